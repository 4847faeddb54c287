// Where the builds meet: a language one build stored and another lacks, the
// oldest build's one-time firmware judgement, the corrections each build sends,
// data files carried from one build to another.

#include <gtest/gtest.h>

#include "codec/settings_file.h"
#include "support/command_rig.h"
#include "support/link_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

// 3.01 has no Greek: nothing is switched, the design texts stay, and the
// stored name survives a connect and a disconnect.
TEST(SharedLanguage, GreekStoredByAnotherBuildStaysUntouchedIn301)
{
    CommandRig rig(kVariant301);
    rig.fake.store.values[MemoryStore::id(kLangKey, "CurLang")] = "Greek";
    rig.q->FormCreate();
    auto& w = rig.w();
    EXPECT_EQ(w.Jazyk.caption, "Język");
    EXPECT_EQ(w.PortCOM.caption, "Porty");
    EXPECT_EQ(rig.core().text(11), "Time out - błąd w transmisji (Brak Strownika) ");
    for (auto* item : w.JazykMenu.items) {
        if (item != &w.PolskiPL) {
            EXPECT_FALSE(item->checked) << item->name();
        }
    }

    rig.core().ComPort1.port = "COM3";
    rig.connect();
    rig.fake.store.values.clear();
    concerns(rig.q).link.rozlacz1Click();
    EXPECT_EQ(rig.fake.store.get(kLangKey, "CurLang"), "Greek");
    EXPECT_EQ(rig.core().Current_language, "Greek");
}

// 1.05 judges the firmware until its first successful connect and never again.
TEST(OldestBuildFirmware, RefusesSecondGenerationUntilAFirstConnectThenAcceptsAny)
{
    LinkRig r(kVariant105);
    for (int attempt = 0; attempt < 2; ++attempt) {
        r.connectTo(5, 9, 11);
        EXPECT_TRUE(r.down()) << "attempt " << attempt;
        EXPECT_TRUE(r.told().empty());
    }
    r.connectTo(3, 7, 7);
    ASSERT_FALSE(r.down());
    r.link().rozlacz1Click();
    for (auto v : {handshake(5, 9, 11), handshake(4, 0, 0)}) {
        r.connect();
        r.deliver(v);
        r.tick();
        EXPECT_FALSE(r.down()) << int(v[4]) << "." << int(v[5]) << "." << int(v[6]);
        EXPECT_EQ(r.link().firmwareVersion(), "3.07.07");
        r.link().rozlacz1Click();
    }
    EXPECT_TRUE(r.told().empty());

    // A restart judges again.
    LinkRig restarted(kVariant105);
    restarted.connectTo(5, 9, 11);
    EXPECT_TRUE(restarted.down());
}

// 0x44 carries one byte per correction: eight in 3.01, six in 4.00.
TEST(CorrectionsCommand, CarriesTheBuildsCorrections)
{
    struct Case {
        const Variant* v;
        Bytes sent;
    } cases[] = {
        {&kVariant301, {0x44, 0x83, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7E}},
        {&kVariant400, {0x44, 0x83, 0x80, 0x80, 0x80, 0x80, 0x7E}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v->caption);
        CommandRig rig(*c.v);
        rig.connect();
        rig.w().Kor_1.setValue(3);
        const int last = c.v->cylinders < 8 ? 5 : 7;
        rig.w().corrections[last]->setValue(-2);
        rig.cmd().kor_X_Change();
        EXPECT_EQ(rig.queued(), (std::vector<Bytes>{c.sent}));
    }
}

// A save through the menu; the controller answers the read-back with `block`.
Bytes saveThroughMenu(CommandRig& r, const std::string& name, const Bytes& block)
{
    r.fake.dialogs.fileNames.push_back(name);
    concerns(r.q).dataFile.Zapis1Click(&r.w().Zapis1);
    r.tick();
    r.fake.port.deliver(scrambled(block));
    r.tick();
    return r.fake.files.files.at(name + ".qir");
}

Bytes patterned(Bytes block)
{
    for (std::size_t i = 21; i + 1 < block.size(); ++i)
        block[i] = std::uint8_t(i * 5 + 1);
    return block;
}

// 1.05 and 4.00 write the same header for a 3.7.7 controller.
TEST(SharedDataFile, SavedByTheOldestBuildLoadsInTheNewestWithA377Controller)
{
    CommandRig old(kVariant105);
    old.connect(settingsBlock(3, 7, 7));
    const Bytes block = patterned(settingsBlock(3, 7, 7));
    const Bytes file = saveThroughMenu(old, "old", block);

    CommandRig now(kVariant400);
    now.connect(settingsBlock(3, 7, 7));
    now.fake.files.files["old.qir"] = file;
    now.fake.dialogs.fileNames.push_back("old.qir");
    concerns(now.q).dataFile.Odczyt1Click();
    EXPECT_TRUE(now.fake.dialogs.shown.empty());
    const auto q = now.queued();
    ASSERT_EQ(q.size(), 2u);
    Bytes sent{0x1A};
    sent.insert(sent.end(), block.begin() + 21, block.begin() + 21 + 540);
    EXPECT_EQ(q[0], sent);
    EXPECT_EQ(q[1], (Bytes{0x66, 0x00}));
}

// A 5.9.11 file means nothing to the build that knows only 3.7.7.
TEST(SharedDataFile, FileOfA5911ControllerIsRefusedByTheOldestBuild)
{
    CommandRig now(kVariant400);
    now.connect(settingsBlock(5, 9, 11));
    const Bytes file = saveThroughMenu(now, "new", patterned(settingsBlock(5, 9, 11)));

    CommandRig old(kVariant105);
    old.connect(settingsBlock(3, 7, 7));
    old.fake.files.files["new.qir"] = file;
    old.fake.dialogs.fileNames.push_back("new.qir");
    concerns(old.q).dataFile.Odczyt1Click();
    EXPECT_EQ(old.fake.dialogs.shown, std::vector<std::string>{"Data file error"});
    EXPECT_TRUE(old.queued().empty());
    EXPECT_TRUE(old.w().form.enabled);
}

} // namespace
} // namespace qiro::test
