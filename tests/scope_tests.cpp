// The oscilloscope's pairs and trace, and the curves drawn from live frames.

#include <gtest/gtest.h>

#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro::test {
namespace {

// Builds a 57-byte echo reply and sets bytes 34, 35 and 48 to 0xFF; the default length reaches
// past 48, the highest index set here, and every index the later tests write into a live frame.
Bytes liveFrame(std::size_t length = 57) {
    Bytes f = echoReply(0x55, length);
    f[34] = f[35] = f[48] = 0xFF;
    return f;
}

// One row per oscilloscope radio: the name, unit and top that channel 0 and then channel 1 should
// take once that radio is clicked.
struct PairCase {
    const char *radio;
    std::string name1, unit1;
    double top1;
    std::string name2, unit2;
    double top2;
};

TEST(Oscilloscope, EachRadioSetsItsPairAndChecksItAlone) {
    const PairCase cases[] = {
        {"OSC_PETROL_LPG", "Petrol", "[ms] ", 40, "Gaz", " [ms]", 40},
        {"OSC_MAP_P1", "MAP", "[kPa] ", 250, "P1", " [bar]", 4},
        {"TEMP_LPG_RED", "Gaz", "[°C] ", 120, "Red", " [°C]", 120},
        {"RPM_LAMBDA1", "RPM [x 1000]", "  ", 8, "LAMBDA1", " [V]", 1.0},
        {"RPM_LAMBDA2", "RPM [x 1000]", "  ", 8, "LAMBDA2", " [V]", 1.0},
    };
    WindowHarness h;
    auto &osc = concerns(h.q).oscilloscope;
    auto &ch = h.w().Oscyloskop.trend.channels;
    // Set before any click so the loop can show that a pair's handler writes name1, unit and top
    // but leaves name2 as it was.
    ch[0].name2 = "kept";
    for (const auto &c : cases) {
        Control *radio = h.w().find(c.radio);
        ASSERT_TRUE(radio);
        // The handler is looked up from the control itself, so this also checks that each radio is
        // wired to a handler.
        osc.handlerFor (*radio)();
        EXPECT_EQ(ch[0].name1, c.name1) << c.radio;
        EXPECT_EQ(ch[0].valueUnit, c.unit1) << c.radio;
        EXPECT_EQ(ch[0].valueTo, c.top1) << c.radio;
        EXPECT_EQ(ch[1].name1, c.name2) << c.radio;
        EXPECT_EQ(ch[1].valueUnit, c.unit2) << c.radio;
        EXPECT_EQ(ch[1].valueTo, c.top2) << c.radio;
        EXPECT_EQ(ch[0].name2, "kept");
        // Compares addresses, so in each round the clicked radio must be the only one of the five
        // left checked.
        for (const auto &other : cases)
            EXPECT_EQ(static_cast<RadioButton *>(h.w().find(other.radio))->checked, &other == &c)
                << c.radio << " / " << other.radio;
    }
    EXPECT_EQ(h.w().OSC_MAP_P1.caption, "MAP/P1    [kPa] / [bar]");
}

TEST(Oscilloscope, FeedsTheCheckedPairAfterTheDecode) {
    WindowHarness h;
    auto &ch = h.w().Oscyloskop.trend.channels;
    Bytes f = liveFrame();
    // Big-endian pairs: 0x0064 is 100, read as kPa; 0x0096 is 150, which the test expects as 1.5
    // bar.
    f[25] = 0x00, f[26] = 0x64; // 100 kPa
    f[23] = 0x00, f[24] = 0x96; // 1.50 bar
    concerns(h.q).liveView.Pokaz_parametry(f);
    // With no pair checked yet, the decode feeds nothing and both channels keep their starting 0.
    EXPECT_EQ(ch[0].value, 0);
    EXPECT_EQ(ch[1].value, 0);

    concerns(h.q).oscilloscope.OSC_MAP_P1Click(&h.w().OSC_MAP_P1);
    concerns(h.q).liveView.Pokaz_parametry(f);
    EXPECT_FLOAT_EQ(ch[0].value, 100);
    EXPECT_FLOAT_EQ(ch[1].value, 1.5f);
}

TEST(Oscilloscope, LambdaTopIsCopiedAtTheClick) {
    WindowHarness h;
    auto &osc = concerns(h.q).oscilloscope;
    auto &ch = h.w().Oscyloskop.trend.channels;
    osc.RPM_LAMBDA1Click(&h.w().RPM_LAMBDA1);
    Bytes f = liveFrame();
    f[4] = 1;
    f[22] = 62; // 1.2152 V widens the bar
    concerns(h.q).liveView.Pokaz_parametry(f);
    // 62 × 0.0196 is 1.2152 V, above 1.0, so the lambda bar's top grows to 5 while the scope
    // channel keeps the 1.0 it copied at the click.
    EXPECT_EQ(h.w().lambda_1.valueTo, 5);
    EXPECT_EQ(ch[1].valueTo, 1.0);
    EXPECT_FLOAT_EQ(ch[1].value, float(62 * 0.0196));
    osc.RPM_LAMBDA1Click(&h.w().RPM_LAMBDA1);
    // Only a second click copies the widened top into the channel.
    EXPECT_EQ(ch[1].valueTo, 5);
}

TEST(Oscilloscope, ConnectUnchecksOnlyTheLambdaPairs) {
    for (bool lambda : {true, false}) {
        CommandRig rig;
        auto &osc = concerns(rig.q).oscilloscope;
        if (lambda)
            osc.RPM_LAMBDA2Click(&rig.w().RPM_LAMBDA2);
        else
            osc.OSC_MAP_P1Click(&rig.w().OSC_MAP_P1);
        rig.connect();
        EXPECT_FALSE(rig.w().RPM_LAMBDA2.checked);
        EXPECT_EQ(rig.w().OSC_MAP_P1.checked, !lambda);
        auto &ch = rig.w().Oscyloskop.trend.channels;
        // -1 is a sentinel no decode writes; if it is still there after the frame, nothing was fed
        // to the channel.
        ch[0].value = ch[1].value = -1;
        Bytes f = liveFrame();
        f[21] = 30;
        f[26] = 50;
        concerns(rig.q).liveView.Pokaz_parametry(f);
        // Byte 26 holds 50 for MAP, so channel 0 reads 50 only when MAP/P1 survived the connect.
        EXPECT_EQ(ch[0].value, lambda ? -1.f : 50.f) << lambda;
    }
}

TEST(Oscilloscope, TraceScrollsOnItsOwnTimeBaseWithinBoundedMemory) {
    WindowHarness h;
    auto &trend = h.w().Oscyloskop.trend;
    concerns(h.q).oscilloscope.TEMP_LPG_REDClick(&h.w().TEMP_LPG_RED);
    Bytes f = liveFrame();
    f[33] = 25;
    concerns(h.q).liveView.Pokaz_parametry(f);
    // The trace steps on the fake clock and not on frames: one second of advance adds 1000 /
    // kStepMs columns, each holding the last value fed.
    h.fake.clock.advance(1000);
    EXPECT_EQ(trend.size(), 1000u / trace::Trace::kStepMs);
    EXPECT_FLOAT_EQ(trend.columns().back().ch1, 25);

    // A working day keeps one screen of columns.
    h.fake.clock.advance(8LL * 3600 * 1000);
    // Eight hours of steps still leave exactly kColumns columns, and the oldest of them still
    // holds 25 because no other value was ever fed.
    EXPECT_EQ(trend.size(), trace::Trace::kColumns);
    EXPECT_FLOAT_EQ(trend.columns().front().ch1, 25);
}

// The user's acts as the view hands them on: a radio's click, the connect item.
struct ScopeRig : CommandRig {
    // Filling the handler table lets clicks reach the concerns through dispatch, the way the view
    // hands them on.
    ScopeRig() { q->exposeHandlers(handlers); }
    void click(Control &c) { handlers.dispatch(c, {Gesture::Click, 1}); }
    // The next poll is answered with f, which the tick after decodes.
    void answerPoll(const Bytes &f) {
        tick();
        fake.port.deliver(scrambled(f));
        tick();
    }
    Handlers handlers;
};

TEST(Oscilloscope, TraceScrollsWithNoPairCheckedAndOnlyTheFeedStops) {
    ScopeRig rig;
    auto &trend = rig.w().Oscyloskop.trend;
    const auto steps = [&](long long ms) {
        // The count of revisions during the advance, which is the number of steps the trace took.
        const unsigned before = trend.revision();
        rig.fake.clock.advance(ms);
        return trend.revision() - before;
    };
    // Before the first pick: flat at the design values, but moving.
    EXPECT_EQ(steps(1000), 1000u / trace::Trace::kStepMs);
    EXPECT_EQ(trend.size(), 1000u / trace::Trace::kStepMs);

    rig.click(rig.w().RPM_LAMBDA1);
    ASSERT_TRUE(rig.w().RPM_LAMBDA1.checked);
    // The connect path as a user meets it: the button's click, the device's settings block as the
    // answer, one tick to read it, then settle.
    rig.click(rig.w().polacz);
    rig.fake.port.deliver(scrambled(settingsBlock(5, 9, 11)));
    rig.tick();
    rig.settle();
    ASSERT_TRUE(concerns(rig.q).link.linkUp());
    ASSERT_FALSE(rig.w().RPM_LAMBDA1.checked);

    // The connect unchecked the pair: nothing is fed, the trace goes on with
    // the last values it was given.
    Bytes f = liveFrame();
    f[21] = 30;
    const float rpmBefore = trend.channels[0].value;
    rig.answerPoll(f);
    EXPECT_EQ(trend.channels[0].value, rpmBefore);
    // Feeding stopped, yet the trace still takes one step per kStepMs.
    EXPECT_EQ(steps(2000), 2000u / trace::Trace::kStepMs);
}

TEST(Oscilloscope, ATraceThatCannotChangeRestsUntilTheNextNewValue) {
    ScopeRig rig;
    auto &trend = rig.w().Oscyloskop.trend;
    rig.connect();
    rig.click(rig.w().OSC_MAP_P1);
    Bytes f = liveFrame();
    f[26] = 40;
    // A screen of the same values, then a step would draw the same picture.
    for (int i = 0; i < 200; ++i)
        rig.answerPoll(f);
    ASSERT_EQ(trend.size(), trace::Trace::kColumns);
    const unsigned resting = trend.revision();
    rig.answerPoll(f);
    // Every column already holds the same value, so a further equal answer must leave the revision
    // unchanged.
    EXPECT_EQ(trend.revision(), resting);

    f[26] = 90;
    rig.answerPoll(f);
    rig.fake.clock.advance(1000);
    // A new value wakes the trace: a second of clock gives at least 1000 / kStepMs steps, and the
    // oldest column still shows 40.
    EXPECT_GE(trend.revision(), resting + 1000u / trace::Trace::kStepMs);
    EXPECT_FLOAT_EQ(trend.columns().back().ch1, 90);
    EXPECT_FLOAT_EQ(trend.columns().front().ch1, 40);
}

TEST(TraceModel, ColumnsComeOldestFirstAcrossTheRing) {
    trace::Trace t;
    // kColumns + 3 steps overrun the ring by three, so the values 0, 1 and 2 are dropped.
    for (std::size_t i = 0; i < trace::Trace::kColumns + 3; ++i) {
        t.setValueCh1(float(i));
        t.step();
    }
    const auto cols = t.columns();
    ASSERT_EQ(cols.size(), trace::Trace::kColumns);
    EXPECT_EQ(cols.front().ch1, 3.f);
    EXPECT_EQ(cols.back().ch1, float(trace::Trace::kColumns + 2));
}

// ---- curves on the charts --------------------------------------------------------------

Bytes curveFrame(int k, int kind) {
    // Byte 36 is the curve index k, bytes 37 to 46 get k / 4 + i, byte 47 the curve kind, byte 6
    // is 45 (4.5 ms) and byte 26 is 60 for the marker.
    Bytes f = liveFrame();
    f[36] = std::uint8_t(k);
    for (int i = 37; i <= 46; ++i)
        f[i] = std::uint8_t(k / 4 + i);
    f[47] = std::uint8_t(kind);
    f[6] = 45; // 4.5 ms
    f[26] = 60;
    return f;
}

TEST(CurvesOnCharts, MarkerOnEveryFrameRebuildAt128To134) {
    for (const Variant *v : {&kVariant400, &kVariant105}) {
        WindowHarness h(*v);
        auto &curves = concerns(h.q).curves;
        // k runs 0, 3, …, 255 with kind 2, so the sweep passes through the 128 to 134 band as well
        // as indexes on either side of it.
        for (int k = 0; k < 256; k += 3)
            concerns(h.q).liveView.Pokaz_parametry(curveFrame(k, 2));
        EXPECT_EQ(curves.Chart1.Wskaznik,
                  (curves::Points{{4.5, 60}, {4.5, 500}, {4.5, 60}, {100, 60}}));
        EXPECT_FALSE(curves.Chart1.Wykres_Gaz.empty());
        EXPECT_TRUE(curves.Chart1.Wykres_Petrol.empty());
        EXPECT_FALSE(curves.Chart1.PunktyPetrol.empty());
        const bool knots = v->decode.secondMapChart;
        // Chart 2 mirrors chart 1 only in variants whose decode has a second map chart; in the
        // others it stays empty.
        EXPECT_EQ(curves.Chart2.Wykres_Gaz, knots ? curves.Chart1.Wykres_Gaz : curves::Points{});
        EXPECT_EQ(curves.Chart2.Wskaznik, knots ? curves.Chart1.Wskaznik : curves::Points{});

        // Outside 128..134 the curves stay as drawn.
        const auto drawn = curves.Chart1.Wykres_Gaz;
        concerns(h.q).liveView.Pokaz_parametry(curveFrame(135, 3));
        EXPECT_EQ(curves.Chart1.Wykres_Gaz, drawn);
        EXPECT_EQ(curves.Curve_ready(), "");
        concerns(h.q).liveView.Pokaz_parametry(curveFrame(134, 3));
        // Index 134 lies in the band, so the frame triggers a rebuild that reports ready only in
        // the variant with the second chart, and it empties the gas points.
        EXPECT_EQ(curves.Curve_ready(), knots ? "gotowy" : "");
        EXPECT_TRUE(curves.Chart1.PunktyGaz.empty());
    }
}

TEST(CurvesOnCharts, AnyFrameStaysInsideTheArrays) {
    WindowHarness h;
    // Lengths of 36 bytes or fewer leave byte 36 unset, so those frames carry no index at all; the
    // rest carry 252 to 255, at the top of the arrays.
    for (std::size_t len : {6u, 20u, 47u, 48u, 56u, 500u})
        for (int k : {0, 128, 252, 253, 254, 255}) {
            Bytes f(len, 0xFF);
            f[0] = 0xAA;
            if (len > 36)
                f[36] = std::uint8_t(k);
            concerns(h.q).liveView.Pokaz_parametry(f);
        }
    // Byte 36 stays 0xFF when no k is written, so the last store reaches index 255 and leaves it
    // 0xFF.
    EXPECT_EQ(concerns(h.q).curves.store.petrol()[255], 0xFF);
    EXPECT_EQ(concerns(h.q).curves.store.Curve_last_index, 255);
}

} // namespace
} // namespace qiro::test
