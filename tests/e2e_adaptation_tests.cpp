// The adaptation end to end: START against the simulator with a running engine
// sends the run's first commands, and STOP reaches the controller.

#include <gtest/gtest.h>

#include <cstdio>

#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "qiro_sim/simulator.h"
#include "support/pty_rig.h"

namespace qiro::test {
namespace {

constexpr std::uint8_t kPoll = 0x55;

class AdaptationOnPty : public PtyRig {
  protected:
    AdaptationOnPty() : PtyRig(7) {}

    std::vector<std::string> sentCommands() {
        std::vector<std::string> out;
        for (const auto &r : sim.received())
            if (r.frame.code() != kPoll)
                out.push_back(r.frame.describe());
        return out;
    }
};

TEST_F(AdaptationOnPty, StartSendsTheFirstStepAndStopReachesTheController) {
    sim.setLiveByte(4, 0x01); // running
    sim.setLiveByte(21, 20);  // 2000 rpm
    sim.setLiveByte(32, 80);  // reducer 80 °C
    sim.setLiveBytes(34, {0xFF, 0xFF});
    sim.setLiveByte(48, 0xFF); // no errors
    startConnect();
    ASSERT_TRUE(waitFor([&] {
        return concerns(q).link.linkUp() && q->w.form.enabled && q->w.RPM_Edit.value >= 1 &&
               q->w.TempWoda.value >= 50 && !q->w.Error_Led.visible;
    }));
    ASSERT_TRUE(waitFor([&] { return concerns(q).link.queue().idle(); }));
    sim.clearReceived();

    char mask[8];
    std::snprintf(mask, sizeof mask, "%02X", concerns(q).commands.injectorMask());
    concerns(q).adaptation.Button_startClick(&q->w.Button_start);
    ASSERT_EQ(concerns(q).core.Adaptation_step, 0);
    // The service write records the start's date first.
    ASSERT_TRUE(waitFor([&] { return sentCommands().size() >= 3; }));
    const auto sent = sentCommands();
    EXPECT_EQ(sent[0].substr(0, 3), "'M'");
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end()),
              (std::vector<std::string>{"'%'", std::string("0x03 02 ") + mask}));
    EXPECT_EQ(concerns(q).core.Adaptation_step, 1);

    concerns(q).adaptation.Button_stopClick(&q->w.Button_stop);
    ASSERT_TRUE(waitFor([&] { return sentCommands().size() >= 4; }));
    EXPECT_EQ(sentCommands().back(), "0x05 00");
    EXPECT_EQ(concerns(q).core.Adaptation_step, -1);
    EXPECT_TRUE(q->w.Button_start.enabled);
    EXPECT_TRUE(q->w.Panel1Gora.enabled);
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace qiro::test
