// The whole link over a pseudo-terminal: the real serial-port adapter and Qt
// timers against the controller simulator. Every wait is for a condition with
// a generous deadline; nothing here measures speed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "form/intent.h"
#include "form/tqiro.h"
#include "link/scrambler.h"
#include "platform/qt_platform.h"
#include "qiro_sim/simulator.h"
#include "support/pty_rig.h"

namespace qiro::test {
namespace {

using sim::Fault;
using sim::Firmware;
using sim::Simulator;

// Row indexes into the core's text table; the expected messages are read with core.text and not
// written out here.
constexpr int kRowNoController = 11;
constexpr int kRowNewerVersion = 137;
// 0x66 is the handshake request code and 0x1B the cylinder-count command used as a sample setting.
constexpr std::uint8_t kHandshake = 0x66, kCylinders = 0x1B;

// ---------------------------------------------------------------- adapter

class PortOnPty : public ::testing::Test {
protected:
    // The simulator opens under number 4 in the port folder and the adapter is named COM4 to reach
    // it; sim.open returns nothing on success.
    void SetUp() override
    {
        ASSERT_FALSE(sim.open(portFolder().toStdString(), 4));
        sim.start();
        port.setPortName("COM4");
        port.setReceiveHandler([this](int n) {
            // Replies must reach the handler on the GUI thread, with a positive byte count.
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            EXPECT_GT(n, 0);
            auto b = port.readAll();
            got.insert(got.end(), b.begin(), b.end());
        });
        port.setErrorHandler([this](std::string t) { errors.push_back(std::move(t)); });
    }
    void sendHandshake()
    {
        // The lead byte 0xCC is written as it is, and only the frame bytes AA 66 01 11 are
        // scrambled; write returns no error text on success.
        Bytes w{0xCC};
        for (auto b : Bytes{0xAA, 0x66, 0x01, 0x11})
            w.push_back(qiro::link::scrambleSend(b));
        EXPECT_FALSE(port.write(w));
    }
    ConfigDir config;
    Simulator sim;
    QtSerialPort port;
    Bytes got;
    std::vector<std::string> errors;
};

TEST_F(PortOnPty, OpensAtTheCustomRateAndDeliversTheReplyOnTheGuiThread)
{
    // DTR and RTS are refused by a pseudo-terminal: still a good open.
    ASSERT_EQ(port.open(7200), std::nullopt);
    // The reply is exactly one settings block, and its first byte unscrambles to the 0xAA frame
    // head.
    EXPECT_TRUE(port.isOpen());
    sendHandshake();
    ASSERT_TRUE(waitFor([&] { return got.size() >= sim::kSettingsLength; }));
    EXPECT_EQ(got.size(), sim::kSettingsLength);
    EXPECT_EQ(qiro::link::unscrambleReceive(got[0]), 0xAA);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sim.received().at(0).frame.describe(), "'f' 01");
}

TEST_F(PortOnPty, OpenFailureComesBackAsThePlatformsText)
{
    port.setPortName("COM77"); // no link, no such device
    const auto err = port.open(7200);
    ASSERT_TRUE(err);
    EXPECT_FALSE(err->empty());
    EXPECT_FALSE(port.isOpen());
    // A write to a port that failed to open also returns an error.
    EXPECT_TRUE(port.write({0xCC}).has_value());
}

TEST_F(PortOnPty, VanishedDeviceIsReportedOnceAndClosed)
{
    sim.setFault(Fault::ClosedMidReply);
    ASSERT_EQ(port.open(7200), std::nullopt);
    sendHandshake();
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_FALSE(port.isOpen()) << "an open port on a dead device would signal for ever";
    // Let anything still queued run; a spinning notifier would add reports.
    int turns = 0;
    // Counting turns makes the wait spin the event loop about fifty times, so any queued second
    // report can arrive before the count is checked.
    waitFor([&] { return ++turns > 50; });
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].empty());
}

TEST_F(PortOnPty, WireLogIsOffByDefaultAndShowsHexWhenEnabled)
{
    EXPECT_FALSE(qiroWire().isDebugEnabled());
    EXPECT_TRUE(qiroWire().isWarningEnabled());

    // The list is static because the message handler must be a lambda without captures, so that it
    // converts to a plain function pointer.
    static QStringList lines;
    lines.clear();
    auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx,
                                              const QString& m) {
        if (QByteArray(ctx.category) == "qiro.wire")
            lines << m;
    });
    QLoggingCategory::setFilterRules("qiro.wire.debug=true");
    ASSERT_EQ(port.open(7200), std::nullopt);
    sendHandshake();
    waitFor([&] { return got.size() >= sim::kSettingsLength; });
    // Filter rules and the previous handler are restored before any assertion, so a failing check
    // cannot leave the capture installed for later tests.
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(previous);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith("tx")) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains("cc ")) << "lead byte in hex";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith("rx");
    }));
}

// ---------------------------------------------------------------- the link

class LinkOnPty : public PtyRig {
protected:
    // Each fixture gives PtyRig its own number; the simulator and the COM name used further down
    // match it.
    LinkOnPty() : PtyRig(3) {}
    void connect() { startConnect(); }
    // Down takes both a link state of none and a closed port.
    bool down() const { return concerns(q).link.state() == LinkState::none && !port.isOpen(); }
    bool shown(const std::string& text) const
    {
        const auto& s = dialogs.shown;
        return std::find(s.begin(), s.end(), text) != s.end();
    }
    void connectAndPoll()
    {
        connect();
        ASSERT_TRUE(waitFor([&] { return connected() && w().form.enabled; }));
        ASSERT_TRUE(polls(2));
    }
    // A setting command as its handler queues it, between two replies: queued
    // mid-reply it would cut that reply short (the link's rule), and a late
    // tail would be taken for the command's reply.
    void queue(const Bytes& cmd)
    {
        ASSERT_TRUE(waitFor([&] { return concerns(q).link.state() == LinkState::count; }));
        concerns(q).link.Dodaj_rozkaz(5, cmd);
    }
};

struct FirmwareCase {
    Firmware fw;
    const char* status;
    Generation generation;
};

// Lets gtest print the firmware text for a failing parameter.
void PrintTo(const FirmwareCase& c, std::ostream* os) { *os << c.fw.text(); }

class LinkRecognises : public LinkOnPty, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(LinkRecognises, FirmwareThenPollsAndSendsAQueuedCommand)
{
    const auto& c = GetParam();
    sim.setFirmware(c.fw);
    connectAndPoll();
    EXPECT_EQ(w().StatusBar1.panels[0].text, c.status);
    EXPECT_EQ(concerns(q).core.Controller_generation, c.generation);
    EXPECT_TRUE(w().Polacz_switch.on);
    EXPECT_EQ(sim.receivedCount(kHandshake), 1u);

    // Live values the controller changes reach the gauges on later polls.
    for (std::uint8_t hundreds : {25, 31}) {
        // Live byte 21 is RPM in hundreds: 25 is expected on the gauge as 2500.
        sim.setLiveByte(21, hundreds);
        EXPECT_TRUE(waitFor([&] { return w().RPM_Edit.value == hundreds * 100; }))
            << w().RPM_Edit.value;
    }

    queue({kCylinders, 0x02});
    ASSERT_TRUE(waitFor([&] { return sim.receivedCount(kCylinders) == 1; }));
    ASSERT_TRUE(waitFor([&] { return concerns(q).link.queue().pending().empty(); }));
    EXPECT_EQ(concerns(q).link.retries(), 0);
    EXPECT_TRUE(polls(2)) << "polling goes on after the echo";
    // Once the echo is seen, the command is never sent again, even while polling continues.
    EXPECT_EQ(sim.receivedCount(kCylinders), 1u) << "an echoed command is not sent again";
    const auto got = sim.received();
    const auto cmd = std::find_if(got.begin(), got.end(),
                                  [](const auto& r) { return r.frame.code() == kCylinders; });
    EXPECT_EQ(cmd->frame.describe(), "0x1B 02");
    // Every frame the simulator received had a correct checksum.
    EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](const auto& r) { return r.frame.sumOk; }));
    EXPECT_EQ(sim.settings()[22], 0x02);
    EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Firmwares, LinkRecognises,
                         ::testing::Values(FirmwareCase{{5, 9, 11}, "QIRO ver. 5.09.11", Generation::ver_2},
                                           FirmwareCase{{3, 7, 7}, "QIRO ver. 3.07.07", Generation::ver_1}),
                         [](const auto& i) { return "v" + std::to_string(i.param.fw.major); });

TEST_F(LinkOnPty, SilentControllerGetsFiveHandshakesThenNoControllerMessage)
{
    sim.setFault(Fault::Silent);
    connect();
    // The deadline is 40 s because five unanswered handshakes take longer than the default wait.
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown.empty(); }, 40000));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{concerns(q).core.text(kRowNoController)});
    EXPECT_EQ(sim.receivedCount(kHandshake), 5u);
    EXPECT_TRUE(down());
    EXPECT_TRUE(w().form.enabled);
}

TEST_F(LinkOnPty, BadHeadOnTheHandshakeRetriesAndConnects)
{
    sim.setFault(Fault::BadHead, 1);
    connect();
    ASSERT_TRUE(waitFor([&] { return connected(); }));
    // One bad frame head on the handshake costs at least one more handshake, but the link still
    // connects without a message.
    EXPECT_GE(sim.receivedCount(kHandshake), 2u);
    EXPECT_EQ(w().StatusBar1.panels[0].text, "QIRO ver. 5.09.11");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LinkOnPty, BadHeadOnAReplyWarnsAndAWholeChunkStillCompletes)
{
    connectAndPoll();
    sim.setFault(Fault::BadHead, 1);
    // A bad head on a poll reply shows "Init Error" once, and the link stays up and keeps polling.
    ASSERT_TRUE(waitFor([&] { return shown("Init Error"); }));
    EXPECT_TRUE(polls(2));
    EXPECT_TRUE(connected());
}

TEST_F(LinkOnPty, PollingGoesOnBeneathAnInitErrorBoxHeldOpen)
{
    connectAndPoll();
    bool pollsBeneath = false;
    // Runs while the box is held open; four polls, about a second, must pass with the link still
    // up beneath the box.
    dialogs.holdNext = [&] { pollsBeneath = polls(4) && connected(); }; // about a second
    sim.setFault(Fault::BadHead, 1);
    ASSERT_TRUE(waitFor([&] { return shown("Init Error") && !dialogs.open; }, 40000));
    EXPECT_TRUE(pollsBeneath);
    EXPECT_TRUE(polls(2));
    EXPECT_TRUE(connected());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Init Error"});
}

TEST_F(LinkOnPty, SplitRepliesStillComplete)
{
    sim.setFault(Fault::SplitReply);
    connectAndPoll();
    EXPECT_EQ(w().StatusBar1.panels[0].text, "QIRO ver. 5.09.11");
    queue({kCylinders, 0x01});
    ASSERT_TRUE(waitFor([&] { return concerns(q).link.queue().pending().empty(); }));
    EXPECT_EQ(sim.receivedCount(kCylinders), 1u);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
}

// A reply longer than a frame never completes, so the link times out with the no-controller
// message.
TEST_F(LinkOnPty, OverlongReplyNeverCompletesAndDropsTheLink)
{
    connectAndPoll();
    sim.setFault(Fault::Overlong, 1);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{concerns(q).core.text(kRowNoController)});
    EXPECT_TRUE(down());
    EXPECT_TRUE(w().form.enabled);
}

TEST_F(LinkOnPty, WithheldEchoResendsUntilAcknowledged)
{
    connectAndPoll();
    sim.setFault(Fault::NoEcho, 2);
    queue({kCylinders, 0x03});
    // Two withheld echoes mean three sends of the command, and the third is acknowledged; the
    // retry count then goes back to zero.
    ASSERT_TRUE(waitFor([&] { return sim.receivedCount(kCylinders) == 3; }));
    ASSERT_TRUE(waitFor([&] { return concerns(q).link.queue().pending().empty(); }));
    EXPECT_EQ(concerns(q).link.retries(), 0);
    EXPECT_TRUE(polls(1));
    EXPECT_EQ(sim.receivedCount(kCylinders), 3u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LinkOnPty, EchoNeverComingUsesUpTheRetries)
{
    connectAndPoll();
    sim.setFault(Fault::NoEcho);
    queue({kCylinders, 0x03});
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Time out - Error1"});
    // The first send plus the retries makes four sends; after the last one the link shows "Time
    // out - Error1" and drops.
    EXPECT_EQ(sim.receivedCount(kCylinders), 4u);
    EXPECT_TRUE(down());
}

struct NewerCase {
    const char* what;
    bool checkMatches;
    bool message;
};

void PrintTo(const NewerCase& c, std::ostream* os) { *os << c.what; }

class LinkNewerFirmware : public LinkOnPty, public ::testing::WithParamInterface<NewerCase> {};

TEST_P(LinkNewerFirmware, DropsTheLinkAndTellsOnlyWhenTheCheckByteMatches)
{
    // 4.0.0 is newer than both recognised generations; the flag decides whether its check byte
    // matches.
    sim.setFirmware(Firmware{4, 0, 0, GetParam().checkMatches});
    connect();
    // The box opens once the receive handler has returned.
    const std::size_t boxes = GetParam().message ? 1 : 0;
    ASSERT_TRUE(waitFor([&] {
        return sim.receivedCount(kHandshake) >= 1 && down() && dialogs.shown.size() == boxes;
    }));
    // A box posted by mistake would open during this turn of the event loop, before the check
    // below.
    QCoreApplication::processEvents(); // a box posted by mistake would open now
    if (GetParam().message)
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{concerns(q).core.text(kRowNewerVersion) +
                                                          w().form.caption});
    else
        EXPECT_TRUE(dialogs.shown.empty());
    // With the version refused, the status bar keeps the prefix alone.
    EXPECT_EQ(w().StatusBar1.panels[0].text, "QIRO ver.");
    EXPECT_TRUE(w().form.enabled);
}

INSTANTIATE_TEST_SUITE_P(Versions, LinkNewerFirmware,
                         ::testing::Values(NewerCase{"check_matches", true, true},
                                           NewerCase{"check_off", false, false}),
                         [](const auto& i) { return std::string(i.param.what); });

TEST_F(LinkOnPty, BytesLeftOnTheLineWhileClosedAreNoHandshakeReply)
{
    // What a reply cut short leaves in the driver: the tail of a settings block,
    // or a whole stale frame that would read as a newer firmware.
    const Bytes block = sim::factorySettings(Firmware{});
    Bytes newer = sim::frameReply(kHandshake, Bytes(41, 0));
    // Bytes 4 to 7 get version 4.0.0 and a check byte of 8; reframe then rebuilds the frame around
    // the edited data, which is 46 bytes like the settings-block tail.
    newer[4] = 4, newer[5] = 0, newer[6] = 0, newer[7] = 8; // its check byte matches
    newer = sim::reframe(kHandshake, newer);
    struct Case {
        const char* what;
        Bytes left;
    } cases[] = {
        {"tail of a settings block", Bytes(block.end() - 46, block.end())},
        {"stale frame of another firmware", newer},
    };
    Handlers user;
    q->exposeHandlers(user);
    // The core's port and the adapter are both named COM3 to match the simulator this fixture
    // opened under 3.
    concerns(q).core.ComPort1.port = "COM3";
    port.setPortName("COM3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.left.size(), 46u);
        ASSERT_FALSE(port.isOpen());
        // The bytes wait in the driver while the port is closed, so they are the first thing read
        // after opening.
        ASSERT_TRUE(sim.leaveOnLine(sim::scrambleForWire(c.left)));
        sim.clearReceived();
        dialogs.shown.clear();

        user.dispatch(w().polacz, {Gesture::Click});
        // Any of the three outcomes ends the wait, so a refusal fails at once instead of waiting
        // out the deadline.
        ASSERT_TRUE(waitFor([&] {
            return (connected() && w().form.enabled) || !dialogs.shown.empty() || down();
        }));
        ASSERT_TRUE(connected()) << (dialogs.shown.empty() ? "" : dialogs.shown.front());
        EXPECT_TRUE(polls(2));
        // Only one handshake shows that the stale bytes were dropped and not taken as its reply.
        EXPECT_EQ(sim.receivedCount(kHandshake), 1u);
        EXPECT_EQ(w().StatusBar1.panels[0].text, "QIRO ver. 5.09.11");
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();

        // Disconnecting before the next case keeps the port closed, as the loop asserts at its
        // top.
        user.dispatch(w().rozlacz1, {Gesture::Click});
        ASSERT_TRUE(waitFor([&] { return down(); }));
    }
}

TEST_F(LinkOnPty, PortClosedMidReplyDropsTheLinkWithAMessageAndCanConnectAgain)
{
    connectAndPoll();
    sim.setFault(Fault::ClosedMidReply, 1);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown.empty(); }));
    EXPECT_TRUE(waitFor([&] { return down(); }));
    EXPECT_TRUE(w().form.enabled);
    EXPECT_FALSE(w().Polacz_switch.on);

    // The controller is plugged in again: the same COM name works.
    dialogs.shown.clear();
    // The simulator is reopened under the same number to stand for replugging the controller.
    sim.close();
    ASSERT_FALSE(sim.open(portFolder().toStdString(), 3));
    sim.start();
    connectAndPoll();
    EXPECT_EQ(w().StatusBar1.panels[0].text, "QIRO ver. 5.09.11");
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace qiro::test

int main(int argc, char** argv)
{
    // The Qt application object gives the event loop that the timers, the port notifier and the
    // GUI-thread check rely on.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
