// The Serwis page: decoding the service block, the connect write, the reminder
// writes, the interval fields and the completion of every 'M' command.

#include <gtest/gtest.h>

#include "codec/service_block.h"
#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro {
namespace {

using test::CommandRig;
using test::scrambled;

// Offset in the settings block of the first 64 service bytes.
constexpr std::size_t kServiceAt = 615;
// The reminder flag is stored apart from the other 64 bytes, at this offset.
constexpr std::size_t kFlagAt = 756;

// Builds the same 65-byte little-endian image that service::decode reads, with the counters at
// offsets 0, 4, 16, 31, 42 and 53 and the flag at 64.
struct Block {
    std::uint32_t petrol = 0, gas = 0, due = 0, last = 0, first = 0, lastAdapt = 0;
    bool reminder = false;
    Bytes bytes() const {
        Bytes b(service::kBlockLength, 0);
        const auto put = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + i] = std::uint8_t(v >> (8 * i));
        };
        put(0, petrol);
        put(4, gas);
        put(16, due);
        put(31, last);
        put(42, first);
        put(53, lastAdapt);
        b[64] = reminder ? 1 : 0;
        return b;
    }
};

// A settings block of a 5.9.11 controller holding the service block.
Bytes settingsWith(const Block &s) {
    Bytes b = test::settingsBlock(5, 9, 11);
    const Bytes sb = s.bytes();
    // Only 64 bytes go in one piece; the flag, byte 64, goes to kFlagAt.
    std::copy(sb.begin(), sb.begin() + 64, b.begin() + kServiceAt);
    b[kFlagAt] = sb[64];
    return b;
}

// The reply to 'N' or 'M' carrying a service block.
Bytes serviceReply(std::uint8_t code, const Block &s) {
    const Bytes sb = s.bytes();
    const std::size_t n = sb.size() + 5;
    Bytes r(n, 0);
    r[0] = 0xAA;
    r[1] = std::uint8_t(n >> 8);
    r[2] = std::uint8_t(n);
    r[3] = code;
    std::copy(sb.begin(), sb.end(), r.begin() + 4);
    return r;
}

// Reads a little-endian word, the inverse of Block::bytes.
std::uint32_t le32(const Bytes &b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// h is declared first, so it is built before w and s bind to its window and service.
struct ServicePage : ::testing::Test {
    CommandRig h;
    Window &w = h.w();
    Service &s = concerns(h.q).service;

    // The zero running time in the current language, built from text entries 134, 131, 132 and 133
    // in day, hour, minute, second order.
    std::string zeroTime() const {
        const auto &c = concerns(h.q).core;
        return "0 " + c.text(134) + " 0 " + c.text(131) + " 0 " + c.text(132) + " 0 " + c.text(133);
    }
    // Connects to a controller whose settings block holds the service block, and
    // runs the ticks that promote the connect write, frame it and send it.
    Bytes connectAndSendStamp(const Block &b) {
        concerns(h.q).link.polaczClick(&w.polacz);
        h.fake.port.deliver(scrambled(settingsWith(b)));
        h.tick(); // decode, connect write placed
        h.tick(); // promoted and completed
        h.tick(); // sent
        return h.lastFrame();
    }
    // Decodes a block as the reply to 'N' would.
    void decode(const Block &b) {
        // Drops the four header bytes, so the block arrives with the trailing byte; decoding
        // ignores bytes past 65.
        const Bytes r = serviceReply('N', b);
        s.Odczyt_serwis(Bytes(r.begin() + 4, r.end()));
    }
};

TEST_F(ServicePage, AllZeroBlockShowsZeroTextsDashesAndTheDefaultDate) {
    h.fake.locale.localNow = {2024, 3, 5, 14, 7, 9, 0};
    const Bytes frame = connectAndSendStamp({});
    const std::string zero = zeroTime();
    // 22 − 24 / 2 = 10 blanks for the 24-character start text, as centred gives at width 44.
    EXPECT_EQ(w.Czas_gazu_Edit.text, std::string(std::size_t(22 - zero.size() / 2), ' ') + zero);
    EXPECT_EQ(w.Czas_benzyny_Edit.text, w.Czas_gazu_Edit.text);
    const std::string km = "~ 0 [" + concerns(h.q).core.text(130) + "]";
    ASSERT_EQ(km.size(), 8u);
    // (18 − 8) / 2 = 5 blanks.
    EXPECT_EQ(w.km_gaz_Edit.text, "     " + km);
    EXPECT_EQ(w.km_benzyna_Edit.text, "     " + km);
    EXPECT_EQ(w.gaz_na_benzyna.value, 0);
    EXPECT_FALSE(w.Do_Przeglad_Edit.enabled);
    EXPECT_EQ(w.Do_Przeglad_Edit.text, std::string(27, ' ') + "---");
    EXPECT_EQ(w.km_Do_Przeglad_Edit.text, std::string(11, ' ') + "---");
    // A stored 0 means never set, so both pickers show day 39630.
    EXPECT_DOUBLE_EQ(w.Data_Pierwsza_Pick.value, 39630.0);
    EXPECT_DOUBLE_EQ(w.Data_Ostatnia_Pick.value, 39630.0);
    EXPECT_EQ(w.Data_Pierwsza_time.text, " 00:00:00");
    // The status bar gets the stored date without a time.
    EXPECT_EQ(w.StatusBar1.panels[1].text, " Ostatnie połączenie z PC : 2008-07-01");
    // The connect write: a 68-byte 'M' frame with the PC's time and the default dates.
    ASSERT_EQ(frame.size(), 68u);
    EXPECT_EQ(frame[1], 'M');
    const Bytes block(frame.begin() + 2, frame.end() - 1);
    const double now = toDays(h.fake.locale.localNow);
    // Offset 31 carries the PC's local time in units.
    EXPECT_EQ(le32(block, 31), *service::unitsOf(now));
    EXPECT_EQ(le32(block, 42), service::kNeverSet);
    EXPECT_EQ(le32(block, 53), service::kNeverSet);
    EXPECT_EQ(block[64], 0);
}

TEST_F(ServicePage, StartTextsGiveTwentyFourCharacters) {
    // Before any language is chosen the unit words read as the table starts them.
    EXPECT_EQ(concerns(h.q).core.text(133), "sek");
    const service::TimeWords words{"dni", "godz", "min", "sek"};
    const std::string t = service::runningTimeText(0, words);
    EXPECT_EQ(service::centred(t, service::kTimeWidth), std::string(10, ' ') + t);
}

// 50000 units are half a day after 363000000, which is 2008-07-01.
TEST_F(ServicePage, ConnectStampCompletedWithTheRunningTimesJustRead) {
    Block b;
    b.petrol = 1001;
    b.gas = 2003;
    b.due = 7201;
    b.last = 363000000 + 50000; // noon
    b.first = 363100000;
    b.reminder = true;
    const Bytes frame = connectAndSendStamp(b);
    ASSERT_EQ(frame.size(), 68u);
    const Bytes block(frame.begin() + 2, frame.end() - 1);
    EXPECT_EQ(le32(block, 0), 1001u);
    EXPECT_EQ(le32(block, 4), 2003u);
    // 7201 written back as 7200: the due point goes out even.
    EXPECT_EQ(le32(block, 16), 7200u); // the stored due point, made even
    EXPECT_EQ(le32(block, 42), 363100000u);
    // The zero read from offset 53 goes back out as the never-set mark.
    EXPECT_EQ(le32(block, 53), service::kNeverSet);
    EXPECT_EQ(block[64], 1);
    // The previous stamp is in the status bar, with its time.
    EXPECT_EQ(w.StatusBar1.panels[1].text, " Ostatnie połączenie z PC : 2008-07-01 12:00:00");
    // The stamp's own reply is decoded without a second write or status text.
    h.fake.port.deliver(scrambled(serviceReply('M', b)));
    h.tick();
    h.tick();
    // The next frame sent is 0x55 rather than a second 'M'.
    EXPECT_EQ(h.lastFrame()[1], 0x55);
    EXPECT_EQ(w.StatusBar1.panels[1].text, " Ostatnie połączenie z PC : 2008-07-01 12:00:00");
}

// The remaining time is (due − gas) / 2 seconds. 7201 against 0 gives 3600 s. 7202 against 7200 is
// 1 s overdue, so it is shown with "( - )" and in red. A due point of 0 or 1, or the reminder off,
// gives the dash texts.
TEST_F(ServicePage, DuePointAgainstGasTime) {
    struct Case {
        std::uint32_t gas, due;
        bool reminder;
        const char *time; // after the blanks; nullptr: dash texts
        Rgb color;
    } cases[] = {
        {7200, 7200, true, "0 dni 0 godz 0 min 0 sek", {0, 0, 0}},
        {7202, 7200, true, "( - )  0 dni 0 godz 0 min 1 sek", {255, 0, 0}},
        {0, 7201, true, "0 dni 1 godz 0 min 0 sek", {0, 0, 0}}, // 3600 s
        {0, 0, true, nullptr, {0, 0, 0}},
        {0, 1, true, nullptr, {0, 0, 0}},
        {0, 7200, false, nullptr, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        Block b;
        b.gas = c.gas;
        b.due = c.due;
        b.reminder = c.reminder;
        decode(b);
        if (c.time) {
            const std::string t = c.time;
            EXPECT_TRUE(w.Do_Przeglad_Edit.enabled);
            // Centred at width 44.
            EXPECT_EQ(w.Do_Przeglad_Edit.text, service::centred(t, 44)) << c.gas << "/" << c.due;
        } else {
            EXPECT_FALSE(w.Do_Przeglad_Edit.enabled);
            EXPECT_FALSE(w.km_Do_Przeglad_Edit.enabled);
            EXPECT_EQ(w.Do_Przeglad_Edit.text, std::string(service::kNoDueTime));
        }
        EXPECT_EQ(w.Do_Przeglad_Edit.color, c.color) << c.gas << "/" << c.due;
        EXPECT_EQ(w.km_Do_Przeglad_Edit.color, c.color);
    }
}

// Counters are in half-seconds: 7200000 is 3600000 s, so 40000 km at 40. Only the gas and service
// km use the '.' grouping.
TEST_F(ServicePage, KmTextsRoundAndGroupOnlyTheGasAndServiceKm) {
    h.fake.locale.thousands = '.';
    Block b;
    b.petrol = 2 * 3600000; // 40000 km at 40 km/h
    b.gas = 2 * 3600000;
    // 270 half-seconds past the gas time are 135 s, so 1.5 km rounds to 2.
    b.due = 2 * 3600000 + 2 * 135;
    b.reminder = true;
    decode(b);
    EXPECT_EQ(w.km_benzyna_Edit.text, service::centred("~ 40000 [km]", 18));
    EXPECT_EQ(w.km_gaz_Edit.text, service::centred("~ 40.000 [km]", 18));
    EXPECT_EQ(w.km_Do_Przeglad_Edit.text, service::centred("~ 2 [km]", 18)); // 135 s
    b.due = 2 * 3600000 + 2 * 45;
    decode(b);
    EXPECT_EQ(w.km_Do_Przeglad_Edit.text, service::centred("~ 0 [km]", 18)); // 45 s
    // Gas and petrol times are equal here, giving 50.
    EXPECT_DOUBLE_EQ(w.gaz_na_benzyna.value, 50.0);
}

// A 64-byte block and an empty one both fail to decode, so the 0x55 planted in the gas bytes never
// shows and the kept fields stay.
TEST_F(ServicePage, ShortBlockChangesNothing) {
    Block b;
    b.gas = 7200;
    decode(b);
    const auto text = w.Czas_gazu_Edit.text;
    const auto kept = s.Kept_service_fields;
    Bytes shortBlock = b.bytes();
    shortBlock.resize(64);
    shortBlock[4] = 0x55;
    s.Odczyt_serwis(shortBlock);
    s.Odczyt_serwis({});
    EXPECT_EQ(w.Czas_gazu_Edit.text, text);
    EXPECT_EQ(s.Kept_service_fields->gasTime, kept->gasTime);
}

TEST_F(ServicePage, ReminderAndClearingWritesCarryTheDuePointAhead) {
    h.connect(settingsWith({}));
    for (auto *button : {&w.Ustaw_przeglad_Button, &w.Kasuj_alarm_BitBtn}) {
        // 100 h with 72000 half-seconds of gas give 100 × 7200 + 72000 = 792000 at offset 16.
        w.za_godz.setValue(100);
        s.Ustaw_Click(button);
        // 'N' first, the partial 'M' next.
        ASSERT_EQ(h.queued().size(), 2u);
        EXPECT_EQ(h.queued()[0], (Bytes{'N', 0}));
        // The partial 'M' is 54 bytes; it is completed only after the 'N' reply is decoded.
        EXPECT_EQ(h.queued()[1].size(), 54u);
        EXPECT_EQ(concerns(h.q).link.retries(), 4); // 5, counted down by the queuing
        h.tick();                          // 'N' sent
        Block now;
        now.gas = 72000;
        now.petrol = 500;
        h.fake.port.deliver(scrambled(serviceReply('N', now)));
        h.tick(); // decoded
        h.tick(); // 'M' promoted and completed
        h.tick(); // sent
        const Bytes f = h.lastFrame();
        ASSERT_EQ(f.size(), 68u);
        const Bytes block(f.begin() + 2, f.end() - 1);
        EXPECT_EQ(le32(block, 0), 500u);
        EXPECT_EQ(le32(block, 4), 72000u);
        EXPECT_EQ(le32(block, 16), 100u * 7200 + 72000);
        // The clearing button writes the flag as 0, the reminder button as 1.
        EXPECT_EQ(block[64], button == &w.Kasuj_alarm_BitBtn ? 0 : 1);
        // Answers the 'M' and ticks so the next button starts from an idle queue.
        h.fake.port.deliver(scrambled(serviceReply('M', now)));
        h.tick();
    }
}

TEST_F(ServicePage, IntervalThatDoesNotFitIsRefusedInTheWindowsLanguage) {
    const auto &text = test::shippedTexts().messages.at("msg.service_interval");
    struct Case {
        // Each case pairs a controller variant with a language menu item and the column of the
        // shipped message that language should show.
        const Variant *v;
        MenuItem Window::*item; // nullptr: no language chosen yet
        int column;             // of the shipped table
    } cases[] = {{&kVariant400, nullptr, 0},
                 {&kVariant400, &Window::AngielskiGB, 2},
                 {&kVariant400, &Window::Greek, 8},
                 {&kVariant301, &Window::NiemieckiDE, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.v->caption) + " column " + std::to_string(c.column));
        // A fresh rig per case, so neither the language nor the queue carries over.
        CommandRig r(*c.v);
        r.connect(settingsWith({}));
        if (c.item)
            r.act(r.w().*c.item, {Gesture::Click});
        // 596524 h does not fit in 32 bits, so nothing is queued. The message ends with 596523,
        // the largest count that fits.
        r.act(r.w().za_godz, {Gesture::Set, 596524});
        r.act(r.w().Ustaw_przeglad_Button, {Gesture::Click});
        EXPECT_TRUE(r.queued().empty());
        EXPECT_EQ(r.fake.dialogs.shown, std::vector<std::string>{text[c.column] + " 596523"});
        r.act(r.w().za_godz, {Gesture::Set, 596523});
        r.act(r.w().Ustaw_przeglad_Button, {Gesture::Click});
        EXPECT_EQ(r.queued().size(), 2u);
    }
}

// With nothing kept, the 'M' turns into the read {'N', 0}. After decoding with 1e9 hours set, the
// due point does not fit and the result is the read again. With 1 hour it becomes the 66-byte
// write.
TEST_F(ServicePage, MWithNothingKeptOrAnUnfitDuePointIsSentAsARead) {
    const Bytes partial = service::partialWrite({});
    EXPECT_FALSE(s.Kept_service_fields);
    EXPECT_EQ(s.completeServiceWrite(partial), (Bytes{'N', 0}));
    w.za_godz.setValue(1e9);
    decode({});
    EXPECT_EQ(s.completeServiceWrite(partial), (Bytes{'N', 0}));
    w.za_godz.setValue(1);
    decode({});
    EXPECT_EQ(s.completeServiceWrite(partial).size(), 66u);
}

TEST_F(ServicePage, AdaptationStartWriteCarriesTheStoredDuePointAndThePickers) {
    Block b;
    b.gas = 1000;
    b.due = 7201; // shown as 3600 s, written back as 7200
    b.last = 400000000;
    b.reminder = true;
    w.za_godz.setValue(50);
    decode(b);
    // (7201 − 1000) / 2 = 3100.5 s is shown as 51 min 40 s.
    EXPECT_EQ(w.Do_Przeglad_Edit.text, service::centred("0 dni 0 godz 51 min 40 sek", 44));
    w.Data_Pierwsza_Pick.value = 40000.5;
    w.Data_Ostatnia_Pick.value = 40001.25;
    const Bytes full = s.completeServiceWrite(s.adaptationStartWrite());
    ASSERT_EQ(full.size(), 66u);
    const Bytes block(full.begin() + 1, full.end());
    EXPECT_EQ(le32(block, 4), 1000u);
    EXPECT_EQ(le32(block, 16), 7200u);
    EXPECT_EQ(le32(block, 31), 400000000u);
    // (40000.5 − 36000) × 100000 = 400050000; likewise 40001.25 gives 400125000.
    EXPECT_EQ(le32(block, 42), 400050000u);
    EXPECT_EQ(le32(block, 53), 400125000u);
    EXPECT_EQ(block[64], 1);
}

// The last date always takes the local time. The first takes it only while it is still at its
// default day 39630. One 66-byte 'M' is queued with the last date at offset 53.
TEST_F(ServicePage, AdaptationStartStampsTheDatesAndQueuesTheWrite) {
    h.connect(settingsWith({}));
    h.fake.locale.localNow = {2024, 3, 5, 14, 7, 9, 0};
    const double now = toDays(h.fake.locale.localNow);
    s.stampAdaptationDates();
    // The first date was at its default day: it takes the start time too.
    EXPECT_DOUBLE_EQ(w.Data_Pierwsza_Pick.value, now);
    EXPECT_DOUBLE_EQ(w.Data_Ostatnia_Pick.value, now);
    EXPECT_EQ(w.Data_Ostatnia_time.text, " 14:07:09");
    ASSERT_EQ(h.queued().size(), 1u);
    const Bytes m = h.queued()[0];
    ASSERT_EQ(m.size(), 66u);
    EXPECT_EQ(le32(Bytes(m.begin() + 1, m.end()), 53), *service::unitsOf(now));
    // A first date already set stays.
    w.Data_Pierwsza_Pick.value = 40000;
    h.fake.locale.localNow.day = 6;
    s.stampAdaptationDates();
    EXPECT_DOUBLE_EQ(w.Data_Pierwsza_Pick.value, 40000);
    // The local day moved on by one, so the last date is now + 1.
    EXPECT_DOUBLE_EQ(w.Data_Ostatnia_Pick.value, now + 1);
}

TEST_F(ServicePage, IntervalFieldsFollowEachOther) {
    // Typed values, as the spin edits report them.
    w.za_godz.setValue(100);
    // 100 h at the factor of 40 give 4000 km.
    s.za_godzValueChanged();
    EXPECT_EQ(w.za_km.value, 4000);
    w.za_km.setValue(4010);
    // 4010 / 40 = 100.25 rounds to 100 h. The hours stay the same, and the typed 4010 km is kept.
    s.za_kmValueChanged();
    EXPECT_EQ(w.za_godz.value, 100);
    EXPECT_EQ(w.za_km.value, 4010);
    w.za_km.setValue(4030);
    // 4030 / 40 = 100.75 rounds to 101 h, and the km are reset to 101 × 40 = 4040.
    s.za_kmValueChanged();
    EXPECT_EQ(w.za_godz.value, 101);
    EXPECT_EQ(w.za_km.value, 4040);
    // A change of the factor recomputes neither.
    w.przelicznik.setValue(50);
    s.przelicznikChange();
    EXPECT_EQ(w.za_km.value, 4040);
}

// Unconnected, a factor change writes nothing and leaves the km text. Connected, it queues a read
// whose reply is shown at the new factor: 7200 half-seconds are 1 h, so 50 km at 50.
TEST_F(ServicePage, FactorChangeReadsTheBlockOnlyWhileConnected) {
    Block b;
    b.gas = 7200;
    decode(b);
    const auto km = w.km_gaz_Edit.text;
    w.przelicznik.setValue(50);
    s.przelicznikChange();
    EXPECT_TRUE(h.fake.port.writes.empty());
    EXPECT_EQ(w.km_gaz_Edit.text, km);
    h.connect(settingsWith(b));
    s.przelicznikChange();
    EXPECT_EQ(h.queued(), (std::vector<Bytes>{{'N', 0}}));
    h.tick();
    h.fake.port.deliver(scrambled(serviceReply('N', b)));
    h.tick();
    EXPECT_EQ(w.km_gaz_Edit.text, service::centred("~ 50 [km]", 18));
}

// This variant has no counter widgets. Decoding keeps nothing, and a factor change sends nothing.
TEST_F(ServicePage, OldestBuildHasNoServiceCounters) {
    CommandRig old(kVariant105);
    EXPECT_FALSE(old.w().Czas_gazu_Edit.present);
    concerns(old.q).service.Odczyt_serwis(Block{}.bytes());
    EXPECT_FALSE(concerns(old.q).service.Kept_service_fields);
    concerns(old.q).service.przelicznikChange();
    EXPECT_TRUE(old.fake.port.writes.empty());
}

} // namespace
} // namespace qiro
