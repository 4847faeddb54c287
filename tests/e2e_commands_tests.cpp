// Setting commands end to end: a user's change goes through the real port
// adapter on a pseudo-terminal to the controller simulator, which takes it and
// echoes it. Every wait is for a condition with a generous deadline.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "form/tqiro.h"
#include "platform/qt_platform.h"
#include "qiro_sim/simulator.h"
#include "support/pty_rig.h"

namespace qiro::test {
namespace {

using sim::Firmware;
using sim::Simulator;

// Frames with the poll code are filtered out of the simulator's log, so each test compares only
// the setting commands a handler queued.
constexpr std::uint8_t kPoll = 0x55;

class CommandsOnPty : public PtyRig {
  protected:
    CommandsOnPty() : PtyRig(5) {}
    // The firmware is set before connecting so the handshake reply already carries it; the test
    // then waits for link up and an enabled form.
    void connect(const Firmware& fw = {})
    {
        sim.setFirmware(fw);
        startConnect();
        ASSERT_TRUE(waitFor([&] { return concerns(q).link.linkUp() && q->w.form.enabled; }));
        // The queue has run dry and polling goes on.
        const std::size_t polls = sim.receivedCount(kPoll);
        ASSERT_TRUE(waitFor([&] { return sim.receivedCount(kPoll) >= polls + 2; }));
        sim.clearReceived();
    }
    // Waits until the commands have reached the simulator and been echoed.
    std::vector<std::string> delivered(std::size_t n)
    {
        // Rebuilt on every call, because the simulator's log keeps growing while the waits below
        // run.
        auto settingFrames = [&] {
            std::vector<std::string> out;
            for (const auto& r : sim.received())
                if (r.frame.code() != kPoll)
                    out.push_back(r.frame.describe());
            return out;
        };
        EXPECT_TRUE(waitFor([&] { return settingFrames().size() >= n; }));
        // An idle queue means every command was acknowledged, and zero retries means each went out
        // once and was answered by its first echo.
        EXPECT_TRUE(waitFor([&] { return concerns(q).link.queue().idle(); }));
        EXPECT_EQ(concerns(q).link.retries(), 0) << "acknowledged by its echo";
        EXPECT_TRUE(dialogs.shown.empty());
        return settingFrames();
    }
};

TEST_F(CommandsOnPty, WorkingPressureReachesTheControllerAndIsKept)
{
    connect();
    q->w.P_pracy_changer.setValue(1.25);
    concerns(q).commands.P_pracy_changerAValueChanged();
    // 1.25 goes out as 0x7D, that is 125 hundredths, and the simulator keeps that byte at settings
    // offset 36.
    EXPECT_EQ(delivered(1), std::vector<std::string>{"'+' 7D"});
    EXPECT_EQ(sim.settings()[36], 0x7D);
}

TEST_F(CommandsOnPty, InjectorTypeGoesOutAsThreeCommandsInOrder)
{
    connect();
    q->w.Sel_Typ_wtrysku.itemIndex = 1; // "Valtek/Rail 2 Ohm"
    concerns(q).commands.Sel_Typ_wtryskuChange();
    // One choice sends three commands, and their order is checked; 9 from the first command ends
    // up at settings byte 45.
    EXPECT_EQ(delivered(3), (std::vector<std::string>{"0x0E 09", "'$' 06", "'0' 23"}));
    EXPECT_EQ(sim.settings()[45], 9);
}

TEST_F(CommandsOnPty, SwitchOverDelayFollowsTheControllersGeneration)
{
    connect(Firmware{5, 9, 11});
    q->w.T_przel_to_LPG.setValue(150);
    concerns(q).commands.T_przel_to_LPGAValueChanged();
    // 150 goes out as the pair 01 2C, 0x012C = 300; on firmware 5.9.11 the high byte is stored at
    // offset 561 and the low byte at offset 42.
    EXPECT_EQ(delivered(1), std::vector<std::string>{"'\"' 01 2C"});
    EXPECT_EQ(sim.settings()[561], 0x01);
    EXPECT_EQ(sim.settings()[42], 0x2C);
}

TEST_F(CommandsOnPty, SensorTypeChoiceSendsTheCalibrationBetweenItsMarks)
{
    connect();
    auto& w = q->w;
    concerns(q).calibration.Ch_U_LPG_X_Enter(&w.Rodz_czuj_LPG);
    // Entering the control sends '1' 01 on its own. The log is not cleared afterwards, so the
    // three frames expected later include that first one.
    ASSERT_EQ(delivered(1), std::vector<std::string>{"'1' 01"});
    w.Rodz_czuj_LPG.itemIndex = 2; // "0-50 kOhm"
    concerns(q).calibration.Ch_U_LPG_X_Change(&w.Rodz_czuj_LPG);
    EXPECT_EQ(delivered(3), (std::vector<std::string>{"'1' 01", "0x0D 2E 66 9E D1 01", "'1' 00"}));
}

} // namespace
} // namespace qiro::test

namespace qiro::test {
namespace {

TEST_F(CommandsOnPty, AChartEditReachesTheControllerAndReadsBack)
{
    connect();
    auto& map = concerns(q).core.Correction_map;
    const Bytes start = sim.settings();
    // Settings bytes 66 up to 312 hold the 246 map points as the controller had them before the
    // edit.
    const Bytes before(start.begin() + 66, start.begin() + 312);
    concerns(q).mapEditors.AbSpinButton1UpClick(); // no selection: every point one up
    const auto frames = delivered(2);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<sim::ReceivedFrame> sent;
    for (const auto& r : sim.received())
        if (r.frame.code() != kPoll)
            sent.push_back(r.frame);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code(), 0x0B);
    EXPECT_EQ(sent[1].code(), 0x20);
    // The 0x20 frame that follows the map carries this fixed twenty-byte tail.
    const Bytes tail{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(sent[1].data(), tail);
    const Bytes data = sent[0].data();
    ASSERT_EQ(data.size(), 246u);
    const Bytes kept = sim.settings();
    for (std::size_t i = 0; i < 246; ++i) {
        EXPECT_EQ(data[i], before[i] + 1) << i;
        EXPECT_EQ(kept[66 + i], before[i] + 1) << i;
    }

    // Read the block again: the decode reloads the map from the controller.
    for (auto& p : map)
        p.value = 0;
    // 0x66 0x01 is the handshake request ('f' 01), queued at priority 5; its reply is the whole
    // settings block.
    concerns(q).link.Dodaj_rozkaz(5, {0x66, 0x01});
    ASSERT_TRUE(waitFor([&] { return map[0].value == before[0] + 1; }));
    for (std::size_t i = 0; i < 246; ++i)
        EXPECT_EQ(map[i].value, before[i] + 1) << i;
    // The chart series is rebuilt with one point per map entry.
    EXPECT_EQ(q->w.Series1.points.size(), 246u);
}

} // namespace
} // namespace qiro::test
