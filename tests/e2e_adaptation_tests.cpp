// The adaptation end to end: START against the simulator with a running engine
// sends the run's first commands, and STOP reaches the controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "form/intent.h"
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

// Qt timers on which the adaptation's steps (8 s and longer) pass `factor`
// times faster; the link's own timers (at most 3 s) keep their time, so the
// bytes and the polls go as they do in the program.
class QuickSteps : public TimerFactory {
  public:
    explicit QuickSteps(int factor) : factor_(factor) {}
    std::unique_ptr<Timer> create() override { return std::make_unique<Quick>(factor_); }

  private:
    static constexpr int kStepIntervals = 8000;
    class Quick : public Timer {
      public:
        explicit Quick(int factor) : factor_(factor) {}
        void setInterval(int ms) override {
            ms_ = ms;
            t_.setInterval(ms >= kStepIntervals ? ms / factor_ : ms);
        }
        int interval() const override { return ms_; }
        void start() override { t_.start(); }
        void stop() override { t_.stop(); }
        bool running() const override { return t_.running(); }
        void setCallback(std::function<void()> cb) override { t_.setCallback(std::move(cb)); }

      private:
        int factor_;
        int ms_ = 0;
        QtTimer t_;
    };
    int factor_;
};

// A whole run against the simulator as it ships, its engine moving.
class WholeAdaptationOnPty : public AdaptationOnPty {
  protected:
    void SetUp() override {
        AdaptationOnPty::SetUp();
        q.reset(); // the window on the plain timers lets go of the port first
        q = std::make_unique<TQIRO>(kVariant400, quickEnv, shippedTexts());
        q->exposeHandlers(handlers);
    }
    QuickSteps quick{8};
    Env quickEnv = envWith(quick, port);
    Handlers handlers;
};

TEST_F(WholeAdaptationOnPty, TheShippedSimulatorsEngineEndsWithASoundMap) {
    sim.setMotion(true);
    sim.setLiveByte(32, 80); // the drive starts cold: a warm reducer spares two minutes
    startConnect();
    ASSERT_TRUE(waitFor([&] {
        return concerns(q).link.linkUp() && q->w.form.enabled && q->w.RPM_Edit.value >= 1 &&
               q->w.TempWoda.value >= 50 && !q->w.Error_Led.visible && concerns(q).link.queue().idle();
    }));
    sim.clearReceived();

    handlers.dispatch(q->w.Button_start, {Gesture::Click, 0});
    ASSERT_EQ(concerns(q).core.Adaptation_step, 0);
    ASSERT_TRUE(waitFor([&] { return concerns(q).core.Adaptation_step == -1; }, 100000));
    EXPECT_EQ(q->w.Adaptacja_info.caption, concerns(q).core.text(19));

    Bytes map;
    for (const auto &r : sim.received())
        if (r.frame.code() == 0x0B)
            map = r.frame.data();
    ASSERT_EQ(map.size(), 246u);
    // Multipliers a gas engine runs with, nowhere near 0.
    const auto [low, high] = std::minmax_element(map.begin(), map.end());
    EXPECT_GE(*low, 60);
    EXPECT_LE(*high, 250);
    const Bytes block = sim.settings();
    const Bytes stored(block.begin() + sim::kMapAt,
                       block.begin() + sim::kMapAt + sim::kMapPoints);
    EXPECT_EQ(stored, map);
    // The settings read back at the end show the controller's new map.
    ASSERT_TRUE(waitFor([&] {
        for (std::size_t i = 0; i < map.size(); ++i)
            if (concerns(q).core.Correction_map[i].value != map[i])
                return false;
        return true;
    }));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace qiro::test
