// One live frame shown in the instruments, the active-error list and banner.

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "support/link_rig.h"
#include "support/window_fixture.h"

namespace qiro::test {
namespace {

// Rounds an expected value through float so it matches controls whose stored value went through
// float precision.
float f32(double v) { return float(v); }

struct Live : ::testing::Test {
    // Every fixture test starts from a window on which FormCreate has already run.
    explicit Live(const Variant& v = kVariant400) : h(v) { h.q->FormCreate(); }
    void show(const Bytes& f) { concerns(h.q).liveView.Pokaz_parametry(f); }
    WindowHarness h;
    // Declared after h, so h is built before this reference is bound to its window.
    Window& w = h.w();
};

struct Byte {
    std::size_t at;
    std::uint8_t value;
};

struct InstrumentCase {
    const char* what;
    std::vector<Byte> bytes;
    const char* control;
    double value;
};

// Each case patches bytes of a default frame. For example, RPM byte 25 reads 2.5 on the dial and
// 2500 as text; MAP bytes 25 and 26 are high byte first, so 0x01 0x00 reads 256; P1 0x0096 (150)
// reads 1.5; petrol bytes 6 and 7 are low byte first, so 0x012C (300) reads 30; the gas time
// 0x000FA0 (4000) reads 4; reducer byte 0xF6 reads as signed, giving -10.
const InstrumentCase kInstrumentCases[] = {
    {"lambda 61", {{22, 61}}, "lambda_1", f32(61 * 0.0196)},
    {"second lambda", {{55, 50}}, "lambda_2", f32(50 * 0.0196)},
    {"RPM dial", {{21, 25}}, "RPM_zegar", 2.5},
    {"RPM read-out", {{21, 25}}, "RPM_Edit", 2500},
    {"supply byte 200", {{29, 200}}, "BATERY_vpp", f32(12.97)},
    {"supply byte 0", {{29, 0}}, "BATERY_vpp", f32(0.70)},
    {"reducer -10", {{32, 0xF6}}, "TempWoda", -10},
    {"reducer -128", {{32, 0x80}}, "TempWoda", -128},
    {"gas 90", {{33, 90}}, "TempGaz", 90},
    {"MAP 100 kPa", {{25, 0x00}, {26, 0x64}}, "Slala_P_MAP", 100},
    {"MAP read-out", {{25, 0x01}, {26, 0x00}}, "P_MAP_edit", 256},
    {"P1 1.50 bar", {{23, 0x00}, {24, 0x96}}, "Skala_P1_MAP", 1.5},
    {"P1 read-out", {{23, 0x00}, {24, 0x96}}, "P1_MAP_edit", 1.5},
    {"petrol 30.0 ms", {{6, 0x2C}, {7, 0x01}}, "Skala_PB_time1", 30},
    {"large bar follows cylinder 1", {{6, 0x2C}, {7, 0x01}}, "Skala_PB_time", 30},
    {"petrol cylinder 6", {{16, 0x0A}, {17, 0x00}}, "Skala_PB_time6", 1},
    {"gas 4.0 ms", {{18, 0x00}, {19, 0x0F}, {20, 0xA0}}, "Skala_LPG_time", 4},
    {"gas bar 1 is the gas time", {{18, 0x00}, {19, 0x0F}, {20, 0xA0}}, "gaz_slupek_1", 4},
};

TEST_F(Live, InstrumentsShowTheirQuantity)
{
    for (const auto& c : kInstrumentCases) {
        Bytes f = liveFrame();
        for (auto b : c.bytes)
            f[b.at] = b.value;
        show(f);
        // The control is looked up by name and its kind is checked before the cast result is read.
        auto* i = static_cast<Instrument*>(w.find(c.control));
        ASSERT_TRUE(i && i->kind() == Control::Kind::Instrument) << c.control;
        EXPECT_DOUBLE_EQ(i->value, c.value) << c.what;
    }
}

TEST(LiveOldest, GasTimeWeighsItsLowByteMoreAndFillsBothBars)
{
    WindowHarness h(kVariant105);
    Bytes f = liveFrame();
    // On this variant byte 20 alone, set to 100, gives 0.128 on both gas bars; byte 51 set to 0x0A
    // gives cylinder 7 a time of 1.
    f[20] = 100;
    f[51] = 0x0A; // cylinder 7
    concerns(h.q).liveView.Pokaz_parametry(f);
    EXPECT_DOUBLE_EQ(h.w().Skala_LPG_time.value, f32(0.128));
    EXPECT_DOUBLE_EQ(h.w().Skala_LPG_time1.value, f32(0.128));
    EXPECT_DOUBLE_EQ(h.w().Skala_PB_time7.value, 1);
}

TEST_F(Live, LambdaRangeWidensAndNeverNarrows)
{
    Bytes f = liveFrame();
    // At raw byte 61 the range stays 1.0; 62 widens lambda_1 to 5 without touching lambda_2, and a
    // later low byte of 10 does not narrow it back.
    f[22] = 61;
    show(f);
    EXPECT_DOUBLE_EQ(w.lambda_1.valueTo, 1.0);
    f[22] = 62;
    show(f);
    EXPECT_DOUBLE_EQ(w.lambda_1.valueTo, 5);
    EXPECT_DOUBLE_EQ(w.lambda_2.valueTo, 1.0);
    f[22] = 10;
    show(f);
    EXPECT_DOUBLE_EQ(w.lambda_1.valueTo, 5);
}

TEST_F(Live, StoppedEngineStillWidensTheRangeThenRestsTheProbes)
{
    Bytes f = liveFrame();
    // With byte 4 zero both probes read 0, yet their raw bytes of 100 still widen both ranges to
    // 5.
    f[4] = 0x00;
    f[22] = 100;
    f[55] = 100;
    show(f);
    EXPECT_DOUBLE_EQ(w.lambda_1.value, 0);
    EXPECT_DOUBLE_EQ(w.lambda_2.value, 0);
    EXPECT_DOUBLE_EQ(w.lambda_1.valueTo, 5);
    EXPECT_DOUBLE_EQ(w.lambda_2.valueTo, 5);
}

TEST_F(Live, RunningAndStoppedLooks)
{
    // Before any frame the dial has the stopped offset of 300.
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 300);
    Bytes f = liveFrame();
    f[5] = 0x01;
    show(f);
    EXPECT_TRUE(w.Zaplon_panel.enabled);
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 0);
    EXPECT_EQ(w.RPM_zegar.arrowShape, 6);
    EXPECT_EQ(w.paliwo_Switch.offColor, (Rgb{255, 0, 0}));
    EXPECT_EQ(w.paliwo_Switch.onColor, (Rgb{0, 255, 0}));
    EXPECT_TRUE(w.paliwo_Switch.on);

    // 0xFE in both bytes clears bit 0, so the stopped look returns even though every other bit is
    // set.
    f[4] = 0xFE; // only bit 0 counts
    f[5] = 0xFE;
    show(f);
    EXPECT_FALSE(w.Zaplon_panel.enabled);
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 300);
    EXPECT_EQ(w.RPM_zegar.arrowShape, 2);
    EXPECT_EQ(w.paliwo_Switch.offColor, kButtonFace);
    EXPECT_EQ(w.paliwo_Switch.onColor, kButtonFace);
    EXPECT_FALSE(w.paliwo_Switch.on);
}

TEST_F(Live, ReadOutTextsUseTheSystemSeparator)
{
    for (char sep : {'.', ','}) {
        // The separator comes from the fake locale: byte 30 set to 127 reads "2" sep "49", and
        // byte 30 set to 0 reads "0" sep "00".
        h.fake.locale.dec = sep;
        Bytes f = liveFrame();
        f[30] = 127;
        show(f);
        EXPECT_EQ(w.U_zbiornika.text, std::string("2") + sep + "49");
        f[30] = 0;
        show(f);
        EXPECT_EQ(w.U_zbiornika.text, std::string("0") + sep + "00");
        // The supply text is read back under the same separator.
        f[29] = 200;
        show(f);
        EXPECT_DOUBLE_EQ(w.BATERY_vpp.value, f32(12.97)) << sep;
    }
}

// The application runs under the system's C locale, which may write a decimal
// comma; the supply text must still read back under the window's separator.
TEST_F(Live, SupplyReadBackIgnoresTheProcessLocale)
{
    struct Restore {
        // The name is copied into a string because a later setlocale call may overwrite the buffer
        // it returns; the destructor puts the process locale back for later tests.
        std::string name = std::setlocale(LC_NUMERIC, nullptr);
        ~Restore() { std::setlocale(LC_NUMERIC, name.c_str()); }
    } restore;
    const char* found = nullptr;
    // The first of these locales that is installed becomes the process locale; if none is
    // installed the test is skipped.
    for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8",
                             "cs_CZ.UTF-8", "ru_RU.UTF-8"})
        if ((found = std::setlocale(LC_NUMERIC, name)))
            break;
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    for (char sep : {'.', ','}) {
        h.fake.locale.dec = sep;
        Bytes f = liveFrame();
        f[29] = 200;
        f[30] = 127;
        show(f);
        EXPECT_DOUBLE_EQ(w.BATERY_vpp.value, f32(12.97)) << sep;
        EXPECT_EQ(w.U_zbiornika.text, std::string("2") + sep + "49");
    }
}

// ---- Gas bars

struct RatioCase {
    const char* what;
    // Written into bytes 18 to 20 as whole microseconds.
    double g;   // gas time, ms, as whole microseconds
    int p1, p2; // petrol times in 0.1 ms
    int K, k2;  // corrections of cylinders 1 and 2
    double bar2;
    const char* text1;
    const char* text2;
};

const RatioCase kRatioCases[] = {
    {"documented example", 4.0, 50, 50, 0, 10, 4.3125, "", "0.31"},
    {"no correction", 4.0, 50, 50, 0, 0, 4.0, "", ""},
    {"negative correction", 4.0, 50, 50, 0, -10, 3.6875, "", "-0.31"},
    {"no petrol time", 4.0, 0, 50, 0, 10, 0, "", ""},
    // r = 40: a correction text above 99 ms takes the exponent form.
    {"large ratio", 4.0, 1, 255, 0, 20, 1179.375, "", "1.6E2"},
    {"cylinder 1 corrected", 4.0, 50, 50, 10, 0, 4.0 / (10 * 100.0 / 128 + 128) * 128 /
                                                     (10 / 1100.0 + 1),
     "0.29", ""},
};

TEST_F(Live, GasBarsFollowTheRatioAndCorrections)
{
    for (const auto& c : kRatioCases) {
        w.Kor_1.setValue(c.K);
        w.kor_2.setValue(c.k2);
        Bytes f = liveFrame();
        // 4.0 ms becomes 4000 us, written high byte first as 0x00 0x0F 0xA0.
        const int us = int(c.g * 1000);
        f[18] = std::uint8_t(us >> 16);
        f[19] = std::uint8_t(us >> 8);
        f[20] = std::uint8_t(us);
        // Only the low bytes are set; petrol time 1 is at bytes 6 and 7, and time 2 is at bytes 8
        // and 9.
        f[6] = std::uint8_t(c.p1);
        f[8] = std::uint8_t(c.p2);
        show(f);
        EXPECT_DOUBLE_EQ(w.gaz_slupek_1.value, f32(c.g)) << c.what;
        EXPECT_DOUBLE_EQ(w.gaz_slupek_2.value, f32(c.bar2)) << c.what;
        EXPECT_EQ(w.gaz_slupek_1.name2, c.text1) << c.what;
        EXPECT_EQ(w.gaz_slupek_2.name2, c.text2) << c.what;
    }
}

TEST_F(Live, FirstGenerationZeroesTheCorrections)
{
    w.Kor_1.setValue(5);
    w.kor_6.setValue(-3);
    // Under ver_2 a decode keeps the corrections; under ver_1 a decode zeroes them.
    h.core().Controller_generation = Generation::ver_2;
    show(liveFrame());
    EXPECT_DOUBLE_EQ(w.Kor_1.value, 5);
    h.core().Controller_generation = Generation::ver_1;
    show(liveFrame());
    EXPECT_DOUBLE_EQ(w.Kor_1.value, 0);
    EXPECT_DOUBLE_EQ(w.kor_6.value, 0);
}

// ---- Tank level

TEST_F(Live, TankStepLightsItsLeds)
{
    struct Case {
        std::uint8_t step;
        bool reserve;
        bool levels[4];
    };
    // Step 0 lights the reserve LEDs alone, step 1 lights one level and step 4 lights all four,
    // while step 7 lights three.
    for (auto c : {Case{0, true, {false, false, false, false}},
                   Case{1, false, {true, false, false, false}},
                   Case{4, false, {true, true, true, true}},
                   Case{7, false, {true, true, true, false}}}) {
        Bytes f = liveFrame();
        f[31] = c.step;
        show(f);
        EXPECT_EQ(w.rezerwa_led_gora.lit, c.reserve) << int(c.step);
        EXPECT_EQ(w.Rezerwa_led_panel.lit, c.reserve) << int(c.step);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.levelLedsTop[i]->lit, c.levels[i]) << int(c.step) << " led " << i;
            EXPECT_EQ(w.levelLedsPanel[i]->lit, c.levels[i]) << int(c.step) << " led " << i;
        }
    }
}

// ---- Active errors and banner

TEST_F(Live, ActiveErrorsAreListedInTheLanguage)
{
    // Choosing the English menu item makes the error texts English.
    concerns(h.q).languages.Check_jazyk(&w.AngielskiGB);
    struct Case {
        std::uint8_t e34, e35, e48;
        std::string expected;
    };
    // A cleared bit marks an error: 0xFB clears bit 2 of byte 34 (voltage), 0xFA clears bits 0 and
    // 2 of byte 35 (injectors 1 and 3), and 0xFF everywhere lists nothing. Each text is numbered
    // from 1 and ends with CRLF.
    const Case cases[] = {
        {0xFB, 0xFA, 0xFF, "1 - Voltage error\r\n2 - Injector Error : 1 3\r\n"},
        {0xFF, 0x00, 0xFF, "1 - Injector Error : 1 2 3 4 5 6 7 8\r\n"},
        {0xFF, 0xFF, 0xFC, "1 - Incorrect settings\r\n2 - Voltage error\r\n"},
        {0x7F, 0xFF, 0xFF, "1 - Incorrect Work Petrol Controller\r\n"},
        {0xFF, 0xFF, 0xFF, ""},
    };
    for (const auto& c : cases) {
        Bytes f = liveFrame();
        f[34] = c.e34;
        f[35] = c.e35;
        f[48] = c.e48;
        show(f);
        EXPECT_EQ(w.Actual_errors_Memo.text(), c.expected);
        // The banner shows exactly when the list is not empty.
        EXPECT_EQ(w.Error_Led.visible, !c.expected.empty());
    }
}

TEST_F(Live, BannerAlternatesOnEveryDecode)
{
    const Rgb red{255, 0, 0}, light{255, 60, 60};
    // Before any decode the banner is red; each decode swaps between light and red, even while the
    // banner stays hidden.
    EXPECT_EQ(w.Error_Led.color, red);
    std::vector<Rgb> seen;
    for (int i = 0; i < 3; ++i) {
        show(liveFrame());
        seen.push_back(w.Error_Led.color);
    }
    EXPECT_EQ(seen, (std::vector<Rgb>{light, red, light}));
    EXPECT_FALSE(w.Error_Led.visible);
}

TEST_F(Live, ZeroFrameOfTheDisconnectRestsEverything)
{
    Bytes f = liveFrame();
    f[5] = 1;
    f[21] = 30;
    f[22] = 40;
    f[29] = 200;
    f[31] = 3;
    f[6] = 50;
    show(f);
    // An all-zero frame, as sent on a disconnect, clears every error bit, so every error is
    // listed; supply byte 0 reads 0.70 and tank step 0 lights the reserve LED.
    show(Bytes(500, 0));
    for (auto* i : {&w.lambda_1, &w.lambda_2, &w.RPM_zegar, &w.RPM_Edit, &w.TempWoda,
                    &w.TempGaz, &w.Slala_P_MAP, &w.P_MAP_edit, &w.Skala_P1_MAP,
                    &w.P1_MAP_edit, &w.Skala_PB_time, &w.Skala_PB_time1, &w.Skala_LPG_time,
                    &w.gaz_slupek_1, &w.gaz_slupek_2})
        EXPECT_DOUBLE_EQ(i->value, 0) << i->name();
    EXPECT_DOUBLE_EQ(w.BATERY_vpp.value, f32(0.70));
    EXPECT_EQ(w.U_zbiornika.text, "0.00");
    EXPECT_FALSE(w.paliwo_Switch.on);
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 300);
    EXPECT_TRUE(w.rezerwa_led_gora.lit);
    EXPECT_FALSE(w.Gaz_led_1g.lit);
    EXPECT_EQ(w.Actual_errors_Memo.lines.size(), 10u); // nine texts and the trailing break
    EXPECT_NE(w.Actual_errors_Memo.text().find(" 1 2 3 4 5 6 7 8"), std::string::npos);
    EXPECT_TRUE(w.Error_Led.visible);
}

// ---- Handlers

TEST_F(Live, RadioLabelsTheLargeBarWhenItsCylinderIsActive)
{
    w.Cyl_2_led.lit = true;
    w.Cyl_3_led.lit = false;
    // The label names the cylinder after the button's index, so Cyl_2_show gives "CYL 3" when
    // Cyl_2_led is lit; Cyl_3_show with its LED unlit checks the button but keeps the old label.
    concerns(h.q).liveView.RadioButtonxClick(&w.Cyl_2_show);
    EXPECT_EQ(w.Skala_PB_time.name2, "CYL 3");
    concerns(h.q).liveView.RadioButtonxClick(&w.Cyl_3_show);
    EXPECT_EQ(w.Skala_PB_time.name2, "CYL 3");
    EXPECT_TRUE(w.Cyl_3_show.checked);
    EXPECT_FALSE(w.Cyl_0_show.checked);
    Bytes f = liveFrame();
    // The large bar then follows cylinder 4, whose time at byte 12 is 0x64 (100), that is 10.
    f[12] = 0x64; // cylinder 4: 10.0 ms
    show(f);
    EXPECT_DOUBLE_EQ(w.Skala_PB_time.value, 10);
}

TEST_F(Live, BannerClickShowsTheErrorPage)
{
    // Whichever page was active, clicking the banner switches to TabSheet5.
    for (int page : {0, 5, 7}) {
        w.tab_control.activePage = page;
        concerns(h.q).liveView.Error_LedClick(&w.Error_Led);
        EXPECT_EQ(w.tab_control.pages[w.tab_control.activePage], &w.TabSheet5);
    }
}

// ---- Feeds

TEST_F(Live, FeedsRunAfterTheInstrumentsOnEveryDecode)
{
    // Records the order of the calls and reads the RPM text when the oscilloscope is fed, which
    // shows the instruments were filled before the feeds run.
    struct Followers : LiveViewEvents {
        explicit Followers(Window& w) : w(w) {}
        Window& w;
        std::vector<std::string> calls;
        double seenRpm = -1;
        void feedOscilloscope() override
        {
            calls.push_back("osc");
            seenRpm = w.RPM_Edit.value;
        }
        void feedCurves(const live::Frame& f) override
        {
            calls.push_back("curves " + std::to_string(f.size()));
        }
        void recordAdaptationSamples(const live::Frame&) override { calls.push_back("adapt"); }
    } followers(w);
    // A separate view wired to the recorder, so the window's own followers are not involved.
    LiveView view(h.core(), followers);
    const auto show = [&](const Bytes& b) { view.Pokaz_parametry(b); };
    const auto& calls = followers.calls;
    const auto& seenRpm = followers.seenRpm;
    Bytes f = liveFrame();
    f[21] = 12;
    show(f);
    // A nonzero adaptation step adds the adapt call after the curves on the second decode.
    h.core().Adaptation_step = 3;
    show(f);
    // A five-byte buffer runs no feeds at all.
    show(Bytes(5, 0xAA));
    EXPECT_EQ(calls, (std::vector<std::string>{"osc", "curves 56", "osc", "curves 56", "adapt"}));
    // Byte 21 set to 12 reads 1200, already in place when the oscilloscope is fed.
    EXPECT_DOUBLE_EQ(seenRpm, 1200);
}

// ---- What a decode must not touch, and bad input

TEST_F(Live, DecodeQueuesNothing)
{
    auto& link = concerns(h.q).link;
    h.core().ComPort1.port = "COM3";
    // Connects, completes the handshake and queues one command, so the link is in the count state
    // with work pending.
    link.polaczClick(&w.polacz);
    h.fake.port.deliver(scrambled(handshake(5, 9, 11)));
    link.Dodaj_rozkaz(4, {0x09, 25}, Bytes{0x0A, 1});
    ASSERT_EQ(link.state(), LinkState::count);
    const auto queue = link.queue();
    const auto writes = h.fake.port.writes.size();
    show(liveFrame());
    show(Bytes(500, 0));
    // Decoding a frame or an all-zero buffer leaves the state, queue, retry count and port writes
    // exactly as they were.
    EXPECT_EQ(link.state(), LinkState::count);
    EXPECT_EQ(link.queue(), queue);
    EXPECT_EQ(link.retries(), 3);
    EXPECT_EQ(h.fake.port.writes.size(), writes);
}

TEST_F(Live, ShortBuffersChangeNothingOrOnlyWhatTheyHold)
{
    Bytes f = liveFrame();
    f[21] = 25;
    f[55] = 40;
    show(f);
    const double lambda2 = w.lambda_2.value;
    const Rgb banner = w.Error_Led.color;

    // Five bytes reach neither the running bit nor the banner toggle, so both stay as the full
    // frame left them.
    show(Bytes{0xAA, 0, 5, 0x55, 0x00}); // five bytes: still running
    EXPECT_EQ(w.RPM_zegar.sectorOffset, 0);
    EXPECT_EQ(w.Error_Led.color, banner);

    // Six bytes reach the fuel bit at byte 5; the RPM and lambda_2 readings stay from the full
    // frame.
    show(Bytes{0xAA, 0, 6, 0x55, 0x01, 0x01}); // six bytes: the fuel bit is read
    EXPECT_TRUE(w.paliwo_Switch.on);
    EXPECT_DOUBLE_EQ(w.RPM_Edit.value, 2500);
    EXPECT_DOUBLE_EQ(w.lambda_2.value, lambda2);

    // A 55-byte frame ends at index 54, so RPM updates to 3000 while lambda_2, read from byte 55,
    // keeps its value.
    Bytes upTo54 = liveFrame(55);
    upTo54[4] = 1;
    upTo54[21] = 30;
    show(upTo54);
    EXPECT_DOUBLE_EQ(w.RPM_Edit.value, 3000);
    EXPECT_DOUBLE_EQ(w.lambda_2.value, lambda2);
}

TEST(LiveGarbage, AnyLengthAndContentStaysInBounds)
{
    // A fixed seed makes the run repeatable: every variant and generation decodes random buffers
    // of each length from 0 to 800, and the error list never grows beyond eleven lines.
    std::mt19937 rng(99);
    for (const Variant* v : {&kVariant400, &kVariant301, &kVariant105}) {
        WindowHarness h(*v);
        for (Generation g : {Generation::none, Generation::ver_1, Generation::ver_2}) {
            h.core().Controller_generation = g;
            for (std::size_t len = 0; len <= 800; ++len) {
                Bytes f(len);
                for (auto& x : f)
                    x = std::uint8_t(rng());
                concerns(h.q).liveView.Pokaz_parametry(f);
            }
        }
        EXPECT_LE(h.w().Actual_errors_Memo.lines.size(), 11u);
    }
}

} // namespace
} // namespace qiro::test
