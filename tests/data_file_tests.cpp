// Loading and saving the data file through the menu, against a scripted
// controller and in-memory files.

#include <gtest/gtest.h>

#include <random>

#include "codec/settings_file.h"
#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro {
namespace {

using test::CommandRig;
using test::scrambled;
using test::settingsBlock;

Bytes randomBlock(std::size_t length, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(length);
    for (auto &v : b)
        v = std::uint8_t(rng());
    b[0] = 0xAA;
    b[1] = std::uint8_t(length >> 8);
    b[2] = std::uint8_t(length);
    b[3] = 0x66;
    return b;
}

struct Firmware {
    std::uint8_t a, b, c;
    const char *version;
    std::size_t sent;
};
constexpr Firmware kVer1{3, 7, 7, "3.07.07", 540};
constexpr Firmware kVer2{5, 9, 11, "5.09.11", 554};

// The frame written on the next tick, its pieces joined, lead byte stripped.
Bytes sentOnNextTick(CommandRig &r) {
    const std::size_t before = r.fake.port.writes.size();
    r.tick();
    Bytes wire;
    for (std::size_t i = before; i < r.fake.port.writes.size(); ++i)
        wire.insert(wire.end(), r.fake.port.writes[i].begin(), r.fake.port.writes[i].end());
    Bytes frame;
    for (std::size_t i = 1; i < wire.size(); ++i)
        frame.push_back(link::unscrambleSend(wire[i]));
    return frame;
}

struct DataFileMenu : ::testing::Test {
    CommandRig h;
    Window &w = h.w();
    DataFile &df = concerns(h.q).dataFile;

    // The user's click, through the window's intent path.
    void click(Control &c) { h.act(c, {Gesture::Click}); }

    void connect(const Firmware &f) { h.connect(settingsBlock(f.a, f.b, f.c)); }
    void offerFile(const std::string &name, const Bytes &content) {
        h.fake.files.files[name] = content;
        h.fake.dialogs.fileNames.push_back(name);
    }
    // Runs a save through its read-back: the controller answers 'f' 00 with `block`.
    void save(const std::string &name, const Bytes &block) {
        h.fake.dialogs.fileNames.push_back(name);
        df.Zapis1Click(&w.Zapis1);
        h.tick();
        h.fake.port.deliver(scrambled(block));
        h.tick();
    }
};

TEST_F(DataFileMenu, LoadSendsTheSettingsPartForEachGeneration) {
    for (const auto &f : {kVer1, kVer2}) {
        CommandRig r;
        r.connect(settingsBlock(f.a, f.b, f.c));
        const Bytes block = randomBlock(760, f.a);
        r.fake.files.files["a.qir"] = *datafile::encode(block, f.version, 17);
        r.fake.dialogs.fileNames.push_back("a.qir");
        concerns(r.q).dataFile.Odczyt1Click();
        EXPECT_EQ(r.fake.dialogs.fileFilters.back(), "*.qir  data file|*.qir");
        const auto q = r.queued();
        ASSERT_EQ(q.size(), 2u);
        ASSERT_EQ(q[0].size(), 1 + f.sent);
        EXPECT_EQ(q[0][0], 0x1A);
        EXPECT_TRUE(std::equal(q[0].begin() + 1, q[0].end(), block.begin() + 21));
        EXPECT_EQ(q[1], (Bytes{0x66, 0x00}));
        EXPECT_FALSE(r.w().form.enabled);
        EXPECT_EQ(r.w().Panel1Gora.color, kGrey);
        EXPECT_EQ(r.core().Timer_Count->interval(), 240 | 0x400);
        // The 0x1A goes out in pieces, then the read-back, whose decode ends the transfer.
        const Bytes frame = sentOnNextTick(r);
        ASSERT_EQ(frame.size(), 1 + 1 + f.sent + 1);
        EXPECT_EQ(frame[1], 0x1A);
        r.fake.port.deliver(scrambled(test::echoReply(0x1A)));
        r.tick(); // live decode of the echo, 'f' 00 promoted
        EXPECT_EQ(sentOnNextTick(r), (Bytes{0xAA, 0x66, 0x00, 0x10}));
        r.fake.port.deliver(scrambled(settingsBlock(f.a, f.b, f.c)));
        r.tick();
        EXPECT_TRUE(r.w().form.enabled);
        EXPECT_EQ(r.core().Timer_Count->interval(), 240);
    }
}

TEST_F(DataFileMenu, BadFilesAreRefusedAndSendNothing) {
    connect(kVer1);
    const Bytes block = randomBlock(760, 1);
    const Bytes good = *datafile::encode(block, "3.07.07", 5);
    Bytes lowerCase = good;
    lowerCase[5] = 'd';
    struct Case {
        const char *what;
        Bytes file;
    } cases[] = {
        {"another firmware", *datafile::encode(block, "5.09.11", 5)},
        {"letter case", lowerCase},
        {"empty", {}},
        {"header only", Bytes(good.begin(), good.begin() + 23)},
        {"one byte short of 540", Bytes(good.begin(), good.begin() + 25 + 2 * 557 - 1)},
        {"another kind", Bytes(2000, 'x')},
        {"huge", Bytes(3 << 20, 0)},
    };
    for (const auto &c : cases) {
        h.fake.dialogs.shown.clear();
        offerFile("f.qir", c.file);
        df.Odczyt1Click();
        EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"Data file error"}) << c.what;
        EXPECT_TRUE(h.queued().empty()) << c.what;
        EXPECT_TRUE(w.form.enabled) << c.what;
    }
    // Exactly long enough for 540 bytes loads.
    offerFile("f.qir", Bytes(good.begin(), good.begin() + 25 + 2 * 557));
    df.Odczyt1Click();
    EXPECT_EQ(h.queued().size(), 2u);
}

TEST_F(DataFileMenu, PipeOrDeviceNamedLikeADataFileIsRefusedUnread) {
    connect(kVer2);
    h.fake.files.special.insert("pipe.qir");
    h.fake.dialogs.fileNames.push_back("pipe.qir");
    click(w.Odczyt1);
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"Data file error"});
    EXPECT_TRUE(h.queued().empty());
    EXPECT_TRUE(w.form.enabled);
}

TEST_F(DataFileMenu, UnreadableFileShowsThePlatformTextAndCancelDoesNothing) {
    connect(kVer2);
    df.Odczyt1Click(); // no name scripted: cancelled
    EXPECT_TRUE(h.fake.dialogs.shown.empty());
    h.fake.files.readError = "x.qir: Permission denied";
    h.fake.dialogs.fileNames.push_back("x.qir");
    df.Odczyt1Click();
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"x.qir: Permission denied"});
    EXPECT_TRUE(h.queued().empty());
    EXPECT_TRUE(w.form.enabled);
}

TEST_F(DataFileMenu, SaveWritesTheReadBackAndLoadsToTheSameBlock) {
    connect(kVer2);
    const Bytes block = randomBlock(760, 9);
    h.fake.locale.localNow.second = 42;
    h.fake.dialogs.fileNames.push_back("test");
    df.Zapis1Click(&w.Zapis1);
    EXPECT_EQ(h.fake.dialogs.fileFilters.back(), "*.qir data file|*.qir");
    EXPECT_FALSE(w.form.enabled);
    // 'f' 00 now, nothing next, the marker after.
    const auto &q = concerns(h.q).link.queue();
    EXPECT_EQ(q.pending(), (Bytes{0xAA, 0x66, 0x00, 0x10}));
    EXPECT_TRUE(q.next().empty());
    EXPECT_TRUE(q.afterNext().isZapis());
    EXPECT_TRUE(h.fake.files.files.empty()); // nothing created yet
    h.tick();
    h.fake.port.deliver(scrambled(block));
    h.tick();
    ASSERT_EQ(h.fake.files.files.count("test.qir"), 1u);
    const Bytes &file = h.fake.files.files["test.qir"];
    EXPECT_EQ(file.size(), 25 + 2 * (760 - 5));
    EXPECT_EQ(file[23], 42 * datafile::key::kMultiplier + datafile::key::kAddend);
    EXPECT_EQ(*datafile::decode(file, "5.09.11"), Bytes(block.begin() + 4, block.end() - 1));
    EXPECT_TRUE(w.form.enabled);
    // A name with an extension is kept.
    save("test.dat", block);
    EXPECT_EQ(h.fake.files.files.count("test.dat"), 1u);
}

TEST_F(DataFileMenu, CancelledSaveAndDisconnectBetweenTheStepsLeaveNoFile) {
    connect(kVer2);
    df.Zapis1Click(&w.Zapis1); // cancelled
    EXPECT_TRUE(h.queued().empty());
    EXPECT_TRUE(w.form.enabled);
    h.fake.dialogs.fileNames.push_back("gone");
    df.Zapis1Click(&w.Zapis1);
    h.tick();
    concerns(h.q).link.rozlacz1Click();
    h.fake.clock.advance(10000);
    EXPECT_TRUE(h.fake.files.files.empty());
    EXPECT_TRUE(w.form.enabled);
}

TEST_F(DataFileMenu, LinkLostWhileTheSaveDialogIsOpenLeavesTheWindowUsable) {
    connect(kVer2);
    h.fake.dialogs.fileNames.push_back("late");
    // The dialog stays open while a poll goes unanswered and the link drops.
    h.fake.dialogs.holdNextFileDialog = [&] { h.fake.clock.advance(4000); };
    click(w.Zapis1);
    ASSERT_FALSE(concerns(h.q).link.linkUp());
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{h.core().text(rows::NoController)});
    EXPECT_TRUE(w.form.enabled);
    EXPECT_EQ(w.Panel1Gora.color, kButtonFace);
    EXPECT_EQ(h.core().Timer_Count->interval(), 240);
    EXPECT_TRUE(h.queued().empty());
    h.fake.clock.advance(10000);
    EXPECT_TRUE(w.form.enabled);
    EXPECT_TRUE(h.fake.files.files.empty());
}

TEST_F(DataFileMenu, SaveBehindAWaitingCommandIsWrittenAfterAFreshReadBack) {
    connect(kVer2);
    // The reminder write: 'N' now, 'M' next. The 'N' goes unanswered and is retried.
    click(w.Ustaw_przeglad_Button);
    h.tick();
    ASSERT_EQ(h.lastFrame().at(1), 0x4E);
    h.fake.port.deliver(scrambled(test::echoReply(0x55)));
    ASSERT_EQ(h.queued().size(), 2u);
    // The save's read takes the 'N''s place; the 'M' still waits before its marker.
    h.fake.dialogs.fileNames.push_back("svc");
    click(w.Zapis1);
    const auto sent = h.settle();
    ASSERT_EQ(h.fake.files.files.count("svc.qir"), 1u) << "the save was dropped";
    const Bytes block = settingsBlock(5, 9, 11);
    EXPECT_EQ(*datafile::decode(h.fake.files.files["svc.qir"], "5.09.11"),
              Bytes(block.begin() + 4, block.end() - 1));
    // Read, the waiting 'M', then the block once more; the marker is never sent.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Bytes{0x66, 0x00}));
    EXPECT_EQ(sent[1].at(0), 0x4D);
    EXPECT_EQ(sent[2], (Bytes{0x66, 0x00}));
    EXPECT_TRUE(concerns(h.q).link.queue().idle());
    EXPECT_TRUE(w.form.enabled);
    EXPECT_TRUE(h.fake.dialogs.shown.empty());
}

TEST_F(DataFileMenu, FailedWriteKeepsTheEarlierFileAndShowsThePlatformText) {
    connect(kVer2);
    h.fake.files.files["keep.qir"] = {1, 2, 3};
    h.fake.files.writeError = "keep.qir: Permission denied";
    save("keep.qir", randomBlock(760, 2));
    EXPECT_EQ(h.fake.files.files["keep.qir"], (Bytes{1, 2, 3}));
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"keep.qir: Permission denied"});
    EXPECT_TRUE(w.form.enabled);
}

// The header takes the firmware version the link judged, whatever the status bar
// happens to show.
TEST_F(DataFileMenu, HeaderVersionComesFromTheLinkNotTheStatusBar) {
    connect(kVer2);
    w.StatusBar1.panels[0].text = "QIRO ver. 3.07.07";
    const Bytes block = randomBlock(760, 5);
    save("own.qir", block);
    const Bytes file = h.fake.files.files.at("own.qir");
    EXPECT_EQ(std::string(file.begin(), file.begin() + 23), "QIRO DATA FILE v5.09.11");

    // A file of the connected firmware loads; one of the version the bar shows does not.
    offerFile("other.qir", *datafile::encode(block, "3.07.07", 3));
    df.Odczyt1Click();
    EXPECT_EQ(h.fake.dialogs.shown, std::vector<std::string>{"Data file error"});
    offerFile("own.qir", file);
    df.Odczyt1Click();
    ASSERT_EQ(h.queued().size(), 2u);
    EXPECT_EQ(h.queued()[0].size(), 1 + kVer2.sent);
}

TEST_F(DataFileMenu, OldestBuildAlwaysWritesAndExpectsTheOneVersion) {
    CommandRig old(kVariant105);
    old.connect(settingsBlock(3, 7, 7));
    const Bytes block = randomBlock(760, 4);
    old.fake.dialogs.fileNames.push_back("old");
    concerns(old.q).dataFile.Zapis1Click(&old.w().Zapis1);
    old.tick();
    old.fake.port.deliver(scrambled(block));
    old.tick();
    const Bytes file = old.fake.files.files.at("old.qir");
    EXPECT_EQ(std::string(file.begin(), file.begin() + 23), "QIRO DATA FILE v3.07.07");

    // That file loads in the newest build with a 3.7.7 controller: 540 bytes.
    connect(kVer1);
    offerFile("old.qir", file);
    df.Odczyt1Click();
    ASSERT_EQ(h.queued().size(), 2u);
    EXPECT_EQ(h.queued()[0].size(), 541u);

    // A 5.9.11 file is refused by the oldest build; its own loads send 540 bytes.
    old.fake.files.files["new.qir"] = *datafile::encode(block, "5.09.11", 3);
    old.fake.dialogs.fileNames.push_back("new.qir");
    concerns(old.q).dataFile.Odczyt1Click();
    EXPECT_EQ(old.fake.dialogs.shown.back(), "Data file error");
    old.fake.dialogs.fileNames.push_back("old.qir");
    concerns(old.q).dataFile.Odczyt1Click();
    ASSERT_FALSE(old.queued().empty());
    EXPECT_EQ(old.queued()[0].size(), 541u);
}

} // namespace
} // namespace qiro
