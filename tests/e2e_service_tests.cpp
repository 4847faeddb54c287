// The connect stamp and the data file end to end: the real port adapter on a
// pseudo-terminal against the controller simulator, real files in a temporary
// folder. Every wait is for a condition with a generous deadline.

#include <gtest/gtest.h>

#include "codec/service_block.h"
#include "codec/settings_file.h"
#include "support/pty_rig.h"

namespace qiro::test {
namespace {

using sim::Firmware;

constexpr std::uint8_t kPoll = 0x55;

std::uint32_t le32(const Bytes &b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

class ServiceOnPty : public PtyRig {
  protected:
    ServiceOnPty() : PtyRig(8) {}
    void connect(const Firmware &fw = {}) {
        sim.setFirmware(fw);
        startConnect();
        ASSERT_TRUE(waitFor([&] { return connected() && q->w.form.enabled; }));
        const std::size_t polls = sim.receivedCount(kPoll);
        ASSERT_TRUE(waitFor([&] { return sim.receivedCount(kPoll) >= polls + 2; }));
    }
    bool idle() { return concerns(q).link.queue().idle() && q->w.form.enabled; }
};

TEST_F(ServiceOnPty, ConnectStampsThePcTimeWithAFullServiceWrite) {
    locale.localNow = {2025, 1, 2, 3, 4, 5, 0};
    const Bytes before = sim.service();
    connect();
    ASSERT_TRUE(waitFor([&] { return sim.receivedCount(0x4D) == 1; }));
    const auto records = sim.received();
    const auto it = std::find_if(records.begin(), records.end(),
                                 [](const auto &r) { return r.frame.code() == 0x4D; });
    ASSERT_NE(it, records.end());
    const Bytes &frame = it->frame.bytes;
    EXPECT_TRUE(it->frame.sumOk);
    ASSERT_EQ(frame.size(), 68u);
    const Bytes block(frame.begin() + 2, frame.end() - 1);
    EXPECT_EQ(le32(block, 31), *service::unitsOf(toDays(locale.localNow)));
    // Running times and due point as the controller reported them.
    EXPECT_EQ(le32(block, 0), le32(before, 0));
    EXPECT_EQ(le32(block, 4), le32(before, 4));
    EXPECT_EQ(le32(block, 16), le32(before, 16));
    EXPECT_EQ(block[64], before[64]);
    EXPECT_EQ(sim.service(), block);
    // The status bar shows the stamp of the connection before.
    EXPECT_NE(q->w.StatusBar1.panels[1].text.find("2015-06-"), std::string::npos);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ServiceOnPty, SaveAndLoadRoundTripTheSettings) {
    connect();
    const Bytes original = sim.settings();
    dialogs.fileNames.push_back("saved");
    concerns(q).dataFile.Zapis1Click(&q->w.Zapis1);
    ASSERT_TRUE(waitFor([&] { return files.files.count("saved.qir") == 1 && idle(); }));
    const Bytes file = files.files["saved.qir"];
    EXPECT_EQ(std::string(file.begin(), file.begin() + 23), "QIRO DATA FILE v5.09.11");

    // Another controller state; loading the file puts the saved settings back.
    for (std::size_t i = 21; i < 575; ++i)
        sim.setSettingsByte(i, std::uint8_t(original[i] ^ 0x5A));
    dialogs.fileNames.push_back("saved.qir");
    concerns(q).dataFile.Odczyt1Click();
    ASSERT_TRUE(waitFor([&] { return sim.receivedCount(0x1A) == 1 && idle(); }))
        << (dialogs.shown.empty() ? "" : dialogs.shown[0]);
    const Bytes now = sim.settings();
    EXPECT_TRUE(std::equal(now.begin() + 21, now.begin() + 575, original.begin() + 21));
    // The window holds the read-back.
    ASSERT_GE(concerns(q).core.Settings_block.size(), 575u);
    EXPECT_TRUE(std::equal(now.begin() + 21, now.begin() + 575,
                           concerns(q).core.Settings_block.begin() + 21));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ServiceOnPty, FailedWriteKeepsTheEarlierFileAndTheLink) {
    connect();
    files.files["taken.qir"] = {1, 2, 3};
    files.writeError = "taken.qir: Permission denied";
    dialogs.fileNames.push_back("taken.qir");
    concerns(q).dataFile.Zapis1Click(&q->w.Zapis1);
    ASSERT_TRUE(waitFor([&] { return !dialogs.shown.empty() && idle(); }));
    EXPECT_EQ(dialogs.shown[0], "taken.qir: Permission denied");
    EXPECT_EQ(files.files["taken.qir"], (Bytes{1, 2, 3}));
    EXPECT_TRUE(connected());
}

} // namespace
} // namespace qiro::test
