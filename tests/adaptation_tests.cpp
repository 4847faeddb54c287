// The adaptation on the window: a whole run on the manual clock against a
// scripted controller, the refusals, the questions, STOP and a dropped link.

#include <gtest/gtest.h>

#include "form/intent.h"
#include "support/command_rig.h"

namespace qiro::test {
namespace {

// A question box that lets time pass beneath it before it is answered.
struct HoldingDialogs : ScriptedDialogs {
    // Empty by default. When a test sets it, it runs before the scripted answer is taken, so a
    // test can advance the manual clock or inspect the step timer while the box is still open.
    std::function<void()> whileAsking;
    // The hook runs first, then the base class decides the answer, so a hook can change the rig's
    // state but never the reply.
    bool question(std::string_view t) override {
        if (whileAsking)
            whileAsking();
        return ScriptedDialogs::question(t);
    }
};

// A live frame of a warm running engine: MAP 40 kPa, P1 1.00 bar, petrol 6.0 ms,
// multiplier 1.00, gas 30 °C, no errors.
struct Engine {
    // Raw frame units, going by the comment above: petrol 60 reads as 6.0 ms, and p1 100 and
    // multiplier 100 read as 1.00. Tests change these fields before START to steer the means that
    // the run checks.
    std::uint8_t rpm = 20, reducer = 80, map = 40, p1 = 100, petrol = 60, multiplier = 100;
    // Each reply is built on echoReply for the requested code, so every request gets a frame that
    // answers that code. The `index` argument is written into the frame and comes from the rig's
    // running counter.
    Bytes frame(std::uint8_t code, std::uint8_t index) const {
        Bytes f = echoReply(code, 57);
        f[4] = 0x01;
        f[6] = petrol;
        f[21] = rpm;
        f[24] = p1;
        f[26] = map;
        f[28] = multiplier;
        f[32] = reducer;
        f[33] = 30;
        f[34] = f[35] = f[48] = 0xFF;
        f[36] = index;
        return f;
    }
};

// A connected window on the fake environment whose step timer records every step. run() advances
// the manual clock and answers each write with a settings block or an engine frame.
struct AdaptRig {
    FakeEnv fake;
    HoldingDialogs dialogs;
    // Built from `fake` and `dialogs`, which are declared above it, so every reference it holds is
    // to an already constructed member.
    Env env{fake.store,  fake.ports, dialogs,   fake.shell, fake.taskbar,
            fake.screen, fake.clock, fake.port, fake.locale, fake.files};
    std::unique_ptr<TQIRO> q;
    Engine engine;
    // While true, answer() still marks writes as seen but delivers nothing, as a controller that
    // has stopped replying would.
    bool silent = false;
    // Raises by one per engine frame and wraps at 256 as a uint8_t.
    std::uint8_t index = 0;
    std::size_t seen = 0; // writes already answered

    // A snapshot taken right after a step's handler returns.
    struct StepRecord {
        int step;
        long long at; // ms since START
        std::vector<Bytes> queued;
        int progress;
        std::string info;
    };
    std::vector<StepRecord> steps;
    long long startedAt = 0;

    // The port name is set on both the window and the fake port so the connect click finds it. The
    // settings block answers that connect, and 3 s of answered traffic leave the link up before
    // any test acts.
    AdaptRig() {
        q = std::make_unique<TQIRO>(kVariant400, env, shippedTexts());
        concerns(q).core.ComPort1.port = "COM3";
        fake.port.name = "COM3";
        // Every step is recorded as it leaves the queue.
        concerns(q).core.Adaptacja_Timer->setCallback([this] {
            // Read before the handler runs, because the handler moves Adaptation_step on; the
            // record therefore names the step that ran, not the one it scheduled.
            const int step = concerns(q).core.Adaptation_step;
            concerns(q).adaptation.Adaptacja_TimerTimer();
            // `at` counts from the START click, so step 0 recorded 1000 ms after START means one
            // timer interval of 1 s.
            steps.push_back({step, fake.clock.now - startedAt, queued(),
                             w().Adaptacja_progres.position, w().Adaptacja_info.caption});
        });
        // Fills `handlers` so that start() can dispatch a click the way the window does.
        q->exposeHandlers(handlers);
        concerns(q).link.polaczClick(&w().polacz);
        fake.port.deliver(scrambled(settingsBlock(5, 9, 11)));
        run(3000);
    }
    Handlers handlers;
    Window &w() { return q->w; }
    Core &core() { return concerns(q).core; }
    Adaptation &adaptation() { return concerns(q).adaptation; }

    // START as the user clicks it.
    void start() {
        // Taken before the dispatch so every StepRecord::at counts from the click.
        startedAt = fake.clock.now;
        handlers.dispatch(w().Button_start, {Gesture::Click, 0});
    }

    // Advances virtual time in small slices, answering every request written.
    void run(long long ms) {
        // Slices of at most 40 ms, with the last one shortened so the clock stops exactly at
        // `end`. For example, run(7960) makes 199 slices of 40 ms, and each write is answered
        // within one slice of virtual time.
        const long long end = fake.clock.now + ms;
        while (fake.clock.now < end) {
            fake.clock.advance(std::min<long long>(40, end - fake.clock.now));
            answer();
        }
    }
    // Polls in 40 ms runs, giving up after `limit` (400 s by default). The ASSERT only leaves this
    // helper, so the calling test carries on after a failure.
    void runUntilStep(int step, long long limit = 400000) {
        const long long end = fake.clock.now + limit;
        while (core().Adaptation_step != step && fake.clock.now < end)
            run(40);
        ASSERT_EQ(core().Adaptation_step, step);
    }
    void answer() {
        // Every write not yet answered is joined into one buffer, so several writes made in one
        // slice get a single reply chosen by the first of them.
        auto &writes = fake.port.writes;
        if (seen == writes.size())
            return;
        Bytes wire;
        for (; seen < writes.size(); ++seen)
            wire.insert(wire.end(), writes[seen].begin(), writes[seen].end());
        // A buffer shorter than 3 bytes has no command byte to read.
        if (silent || wire.size() < 3)
            return;
        // Only code 0x66 is answered with the settings block; every other code gets an engine
        // frame echoing that code.
        const std::uint8_t code = link::unscrambleSend(wire[2]);
        if (code == 0x66)
            fake.port.deliver(scrambled(settingsBlock(5, 9, 11)));
        else
            fake.port.deliver(scrambled(engine.frame(code, index++)));
    }
    // Returns the link queue as bare commands, in order: the pending frame with its first and last
    // byte dropped (skipped if it has fewer than 2 bytes), then the next and after-next slots when
    // they are filled. That gives at most three entries.
    std::vector<Bytes> queued() {
        std::vector<Bytes> out;
        const auto &queue = concerns(q).link.queue();
        const Bytes &pending = queue.pending();
        if (pending.size() >= 2)
            out.emplace_back(pending.begin() + 1, pending.end() - 1);
        for (const auto *slot : {&queue.next(), &queue.afterNext()})
            if (!slot->empty())
                out.push_back(slot->command());
        return out;
    }
    // The state while a run goes on: the panel and the menus are disabled, START is disabled, and
    // tab dragging is automatic.
    bool locked() {
        auto &x = w();
        return !x.Panel1Gora.enabled && x.tab_control.dragAutomatic && !x.Pliki1.enabled &&
               !x.PortCOM.enabled && !x.Jazyk.enabled && !x.Button_start.enabled;
    }
    // The mirror of locked(), plus step -1, a stopped step timer, and a progress bar at 0 and
    // disabled.
    bool idle() {
        auto &x = w();
        return core().Adaptation_step == -1 && x.Panel1Gora.enabled &&
               !x.tab_control.dragAutomatic && x.Pliki1.enabled && x.PortCOM.enabled &&
               x.Jazyk.enabled && x.Button_start.enabled && !core().Adaptacja_Timer->running() &&
               x.Adaptacja_progres.position == 0 && !x.Adaptacja_progres.enabled;
    }
    // Expectations take messages from the window's own text table, never from literals.
    std::string text(int row) { return core().text(row); }
};

// Puts `head` first and pads with `fill` up to `size`. For example, with({0x06}, 247) gives 0x06
// followed by 246 zeros.
Bytes with(std::initializer_list<std::uint8_t> head, std::size_t size, std::uint8_t fill = 0) {
    Bytes b(head);
    b.resize(size, fill);
    return b;
}

// One 0x0B byte followed by 246 shaped values, 247 bytes in all, the same length as the 0x06
// command that step 13 queues. Each value is 104 + shapeOffset(i).
Bytes expectedMap() {
    // Petrol mean 6.0 ms in the run at indices 55..61 (offset -2); the plain map
    // makes the multiplier 1.02, so the base is 104.
    Bytes m{0x0B};
    for (int i = 1; i <= 246; ++i)
        m.push_back(std::uint8_t(104 + adapt::shapeOffset(i)));
    return m;
}

// A whole run with in-bounds means. 300 s of clock covers it, since the last step, 14, runs at 272
// s.
TEST(AdaptationRun, StepsQueueTheirCommandsOnTime) {
    AdaptRig rig;
    rig.start();
    EXPECT_TRUE(rig.locked());
    EXPECT_TRUE(rig.w().Button_stop.enabled);
    rig.run(300000);

    // The closing text is the wait text, then CRLF, then row 18 followed by the multiplier 1.02
    // that expectedMap's comment derives.
    const std::string wait = rig.text(17);
    const std::string done = wait + "\r\n" + rig.text(18) + "1.02";
    using Q = std::vector<Bytes>;
    const Bytes tail{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 60, 0xFF, 0, 0, 0, 0, 0, 0, 0};
    // Each row holds step, ms since START, queued commands, progress and info. The gaps are 8 s
    // (1000 to 9000), then 30 s, then 20 s steps with 15 s between steps 9, 10 and 11. Step 99
    // falls between 8 and 9 and keeps progress at 64; step 14 resets it to 0.
    const std::vector<AdaptRig::StepRecord> expected = {
        {0, 1000, Q{{0x25}, {0x03, 0x02, 0x0F}}, 7, wait},
        {1, 9000, Q{{0x03, 0x02, 0x0F}}, 14, wait},
        {2, 39000, Q{{0x03, 0x02, 0x0F}}, 21, wait},
        {3, 59000, Q{{0x19, 60, 1, 0x80}, {0x03, 0x03, 0x01}}, 29, wait},
        {4, 79000, Q{{0x03, 0x03, 0x05}}, 36, wait},
        {5, 99000, Q{{0x03, 0x03, 0x0F}}, 43, wait},
        {6, 119000, Q{{0x03, 0x02, 0x0F}}, 50, wait},
        {7, 139000, Q{{0x03, 0x02, 0x0F}}, 57, wait},
        {8, 159000, Q{{0x19, 60, 1, 100}}, 64, wait},
        {99, 179000, Q{{0x03, 0x03, 0x0F}}, 64, wait},
        {9, 199000, Q{{0x03, 0x02, 0x0F}}, 71, wait},
        {10, 214000, Q{{0x03, 0x02, 0x0F}}, 79, wait},
        {11, 229000, Q{{0x19, 60, 1, 100}, {0x03, 0x03, 0x0F}}, 86, wait},
        {12, 249000, Q{tail, {0x02, 100, 60, 100, 30, 60}, expectedMap()}, 93, done},
        {13, 264000, Q{with({0x06}, 247), {0x66, 0x00}}, 100, done},
        {14, 272000, Q{}, 0, rig.text(19)},
    };
    // ASSERT, so a wrong count stops the test before the loop indexes past either vector.
    ASSERT_EQ(rig.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto &got = rig.steps[i];
        const auto &want = expected[i];
        SCOPED_TRACE("step " + std::to_string(want.step));
        EXPECT_EQ(got.step, want.step);
        EXPECT_EQ(got.at, want.at);
        EXPECT_EQ(got.queued, want.queued);
        EXPECT_EQ(got.progress, want.progress);
        EXPECT_EQ(got.info, want.info);
    }
    // After the run the step timer is back at 1000 ms and Timer_Count at 240. No question was
    // asked, since MAP 40 and P1 100 lie inside the bounds tested below.
    EXPECT_TRUE(rig.idle());
    EXPECT_EQ(rig.core().Adaptacja_Timer->interval(), 1000);
    EXPECT_EQ(rig.core().Timer_Count->interval(), 240);
    EXPECT_TRUE(rig.dialogs.asked.empty());
}

// ---- a run that leaves no sound map -------------------------------------------------

TEST(AdaptationRun, MeansThatLeaveNoSoundMapEndItAsCancelledAndNameTheMean) {
    struct Case {
        const char *what;
        std::uint8_t petrol, multiplier;
        std::vector<std::string> lines; // after the cancel text
    };
    // Raw frame values: multiplier 0 gives a mean of 0, petrol 5, 250 and 9 give 0.5, 25 and 0.9
    // ms. When both means are wrong, petrol is named before the multiplier.
    const Case cases[] = {
        {"no multiplier sample", 60, 0, {"Mean multiplier out of range = 0"}},
        {"petrol mean 0.5 ms", 5, 100, {"Mean petrol injection time out of range [ms] = 0.5"}},
        {"petrol mean 25 ms", 250, 100, {"Mean petrol injection time out of range [ms] = 25"}},
        {"both",
         9,
         0,
         {"Mean petrol injection time out of range [ms] = 0.9",
          "Mean multiplier out of range = 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AdaptRig rig;
        // Switches the window to English so the mean lines, written here in English, can match.
        rig.handlers.dispatch(rig.w().AngielskiGB, {Gesture::Click, 1});
        rig.engine.petrol = c.petrol;
        rig.engine.multiplier = c.multiplier;
        rig.run(1000); // no frame of the earlier engine is decoded after START
        rig.start();
        rig.run(300000);

        // At least 14 records: steps 0 to 12 plus step 99.
        ASSERT_GE(rig.steps.size(), 14u);
        const auto &last = rig.steps.back();
        // The run ends at step 12, so steps 13 and 14 never run.
        EXPECT_EQ(last.step, 12);
        // Nothing of the step goes out, no map above all: only the stop command.
        EXPECT_EQ(last.queued, (std::vector<Bytes>{{0x05, 0x00}}));
        // The cancel text, then each named mean on its own CRLF-separated line.
        std::string info = rig.text(20);
        for (const auto &l : c.lines)
            info += "\r\n" + l;
        EXPECT_EQ(rig.w().Adaptacja_info.caption, info);
        EXPECT_TRUE(rig.idle());
        // No step ever queued a command opening with 0x0B, the byte a map write starts with.
        for (const auto &s : rig.steps)
            for (const auto &b : s.queued)
                EXPECT_NE(b.front(), 0x0B);
    }
}

// The same multiplier failure with Polish chosen: the mean line follows the window's language.
TEST(AdaptationRun, TheWrongMeanIsNamedInTheWindowsLanguage) {
    AdaptRig rig;
    rig.handlers.dispatch(rig.w().PolskiPL, {Gesture::Click, 1});
    rig.engine.multiplier = 0;
    rig.run(1000);
    rig.start();
    rig.run(300000);
    EXPECT_EQ(rig.w().Adaptacja_info.caption,
              rig.text(20) + "\r\nŚredni mnożnik poza zakresem = 0");
}

// ---- START's refusals ------------------------------------------------------------

TEST(AdaptationStart, RefusesAStoppedEngineAColdReducerAndAnError) {
    struct Case {
        double rpm, temp;
        bool banner;
        int row; // -1: starts; 0: refused silently
    };
    // Edge pairs, set straight on the widgets: rpm 0 is refused with row 13 while 1 starts; a
    // temperature of 49 is refused with row 16 while 50 starts. A visible error banner refuses
    // without any dialog.
    for (auto c : {Case{0, 80, false, 13}, Case{1, 80, false, -1}, Case{20, 49, false, 16},
                   Case{20, 50, false, -1}, Case{20, 80, true, 0}}) {
        AdaptRig rig;
        rig.w().RPM_Edit.value = c.rpm;
        rig.w().TempWoda.value = c.temp;
        rig.w().Error_Led.visible = c.banner;
        rig.start();
        // std::to_string of a double prints six decimals, for example "20.000000 rpm 80.000000".
        const std::string what = std::to_string(c.rpm) + " rpm " + std::to_string(c.temp);
        if (c.row < 0) {
            EXPECT_EQ(rig.core().Adaptation_step, 0) << what;
            EXPECT_TRUE(rig.locked()) << what;
            EXPECT_TRUE(rig.dialogs.shown.empty()) << what;
            continue;
        }
        // A refused START leaves the window idle and the information text empty.
        EXPECT_TRUE(rig.idle()) << what;
        EXPECT_EQ(rig.w().Adaptacja_info.caption, "") << what;
        if (c.row == 0)
            EXPECT_TRUE(rig.dialogs.shown.empty()) << what;
        else
            EXPECT_EQ(rig.dialogs.shown, std::vector<std::string>{rig.text(c.row)}) << what;
    }
}

// ---- the questions -------------------------------------------------------------------

struct QuestionCase {
    const char *what;
    std::uint8_t map, p1;
    int askedAtStep; // -1: nothing asked
    int row;
};

// Lets gtest name each parameter by `what` in its output.
void PrintTo(const QuestionCase &c, std::ostream *os) {
    *os << c.what;
}

class AdaptationQuestion : public ::testing::TestWithParam<QuestionCase> {};

// Runs to step 6 because both questions come before it: the MAP question at step 1 and the P1
// question at step 5.
TEST_P(AdaptationQuestion, AsksOnlyOutsideTheBounds) {
    const auto &c = GetParam();
    AdaptRig rig;
    rig.engine.map = c.map;
    rig.engine.p1 = c.p1;
    rig.run(1000); // no frame of the earlier engine is decoded after START
    rig.start();
    int askedAt = -1;
    // Set after START, so only questions asked by the run are recorded.
    rig.dialogs.whileAsking = [&] {
        askedAt = rig.core().Adaptation_step;
        // The step timer rests while the box is open.
        EXPECT_FALSE(rig.core().Adaptacja_Timer->running());
    };
    rig.runUntilStep(6);
    EXPECT_EQ(askedAt, c.askedAtStep);
    if (c.askedAtStep < 0)
        EXPECT_TRUE(rig.dialogs.asked.empty());
    else
        EXPECT_EQ(rig.dialogs.asked, std::vector<std::string>{rig.text(c.row)});
}

// MAP is asked about at step 1 below 20 or above 60, and 0 (no sample) is asked about too. P1 is
// asked about at step 5 below 50 or above 160. The edges 20, 60, 50 and 160 pass silently.
INSTANTIATE_TEST_SUITE_P(Bounds, AdaptationQuestion,
                         ::testing::Values(QuestionCase{"MAP 19", 19, 100, 1, 14},
                                           QuestionCase{"MAP 20", 20, 100, -1, 0},
                                           QuestionCase{"MAP 60", 60, 100, -1, 0},
                                           QuestionCase{"MAP 61", 61, 100, 1, 14},
                                           QuestionCase{"MAP 0: no sample", 0, 100, 1, 14},
                                           QuestionCase{"P1 49", 40, 49, 5, 15},
                                           QuestionCase{"P1 50", 40, 50, -1, 0},
                                           QuestionCase{"P1 160", 40, 160, -1, 0},
                                           QuestionCase{"P1 161", 40, 161, 5, 15}));

// MAP 10 triggers the step-1 question, and the scripted answer is No.
TEST(AdaptationQuestion, NoAtStepOneStopsAndKeepsTheInterval) {
    AdaptRig rig;
    rig.engine.map = 10;
    rig.dialogs.answers = {false};
    rig.run(1000);
    rig.start();
    // The run ends after two records, queuing only the stop command and showing the cancel text.
    rig.run(9000); // step 0 at 1 s, step 1 at 9 s
    EXPECT_EQ(rig.steps.size(), 2u);
    EXPECT_EQ(rig.steps.back().queued, (std::vector<Bytes>{{0x05, 0x00}}));
    EXPECT_EQ(rig.w().Adaptacja_info.caption, rig.text(20));
    EXPECT_TRUE(rig.idle());
    // The interval stays at the 8 s that separated step 0 from step 1.
    EXPECT_EQ(rig.core().Adaptacja_Timer->interval(), 8000);

    // A new START runs its first step after those 8 s.
    rig.engine.map = 40;
    rig.start();
    // 7960 ms after the new START no step has run. Another 80 ms crosses the 8000 ms mark, and
    // start() reset `startedAt`, so the record reads 8000.
    rig.run(7960);
    EXPECT_EQ(rig.steps.size(), 2u);
    rig.run(80);
    ASSERT_EQ(rig.steps.size(), 3u);
    EXPECT_EQ(rig.steps.back().at, 8000);
}

// ---- STOP ------------------------------------------------------------------------------

TEST(AdaptationStop, CancelTextOnlyBelowStepTen) {
    // STOP is pressed while steps 99, 9 and 1 are pending. Only 99 keeps the wait text (row 17); 9
    // and 1 show the cancel text (row 20).
    for (int pending : {99, 9, 1}) {
        AdaptRig rig;
        rig.start();
        rig.runUntilStep(pending);
        rig.run(2000); // the step's commands are through
        rig.adaptation().Button_stopClick(&rig.w().Button_stop);
        // After STOP the queue holds only the stop command.
        EXPECT_EQ(rig.queued(), (std::vector<Bytes>{{0x05, 0x00}})) << pending;
        EXPECT_TRUE(rig.idle()) << pending;
        EXPECT_EQ(rig.w().Adaptacja_info.caption, pending == 99 ? rig.text(17) : rig.text(20))
            << pending;
        // A further 60 s without any new record shows that the step timer really stopped.
        const auto stepsBefore = rig.steps.size();
        rig.run(60000);
        EXPECT_EQ(rig.steps.size(), stepsBefore) << pending;
    }
}

// ---- a link that drops ---------------------------------------------------------------

TEST(AdaptationLinkDrop, EndsTheRunAsStopWithoutSendingAndSaysSo) {
    struct Case {
        const char *what;
        std::function<void(AdaptRig &)> fail;
    };
    // The controller goes quiet, writes fail, or the controller goes quiet while the step-1
    // question box is open and 30 s pass beneath it.
    const Case cases[] = {
        {"controller silent", [](AdaptRig &r) { r.silent = true; }},
        {"port lost", [](AdaptRig &r) { r.fake.port.writeError = "Device gone"; }},
        {"question open while the link drops",
         [](AdaptRig &r) {
             // The rig outlives the hook because both live for the same loop iteration. run() is
             // re-entered from inside question().
             r.dialogs.whileAsking = [&r] {
                 r.silent = true;
                 r.run(30000);
             };
         }},
    };
    for (const auto &c : cases) {
        AdaptRig rig;
        // The third case is told apart by its address.
        const bool atQuestion = &c == &cases[2];
        if (atQuestion) {
            // MAP 10 makes step 1 ask. The hook must be installed before START, because the
            // question comes during the run.
            rig.engine.map = 10;
            rig.run(1000);
            c.fail(rig);
        }
        rig.start();
        // The first two cases fail the link only once step 5 is reached, in the middle of the run.
        rig.runUntilStep(atQuestion ? 1 : 5);
        if (!atQuestion)
            c.fail(rig);
        rig.run(300000);
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(rig.idle());
        // The dropped link leaves the link state at none, the cancel text followed by row 11, an
        // enabled form, and step 14 never run.
        EXPECT_EQ(concerns(rig.q).link.state(), LinkState::none);
        EXPECT_EQ(rig.w().Adaptacja_info.caption, rig.text(20) + "\r\n" + rig.text(11));
        EXPECT_TRUE(rig.w().form.enabled);
        for (const auto &s : rig.steps)
            EXPECT_NE(s.step, 14);
    }
}

// ---- recording and the page ---------------------------------------------------------

TEST(AdaptationRecording, OnlyWhileARunGoesOn) {
    AdaptRig rig;
    // Counts the raw petrol value 60 among the first 256 recorded petrol samples.
    auto count = [&] {
        const auto &a = rig.adaptation().Adaptation_samples[adapt::Petrol];
        return std::count(a.begin(), a.begin() + 256, 60);
    };
    rig.run(2000);
    // Before START nothing is recorded, even though frames arrive.
    EXPECT_EQ(count(), 0);
    rig.start();
    rig.run(3000); // the start's service write goes first
    // Within 3 s of START, five or more frames were recorded.
    EXPECT_GE(count(), 5);
    EXPECT_EQ(rig.adaptation().Adaptation_mask, 0x0F);
}

TEST(AdaptationPage, ShowingItBlanksTheInfo) {
    AdaptRig rig;
    rig.w().Adaptacja_info.caption = "x";
    rig.adaptation().TabSheet3Show();
    // Showing the page sets a single space, not an empty string.
    EXPECT_EQ(rig.w().Adaptacja_info.caption, " ");
}

} // namespace
} // namespace qiro::test
