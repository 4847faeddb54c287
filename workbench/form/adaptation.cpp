/*
 * Runs the adaptation as a timer-driven step machine. START checks the engine, locks the window,
 * sets Core's Adaptation_step to 0 and starts Adaptacja_Timer. Each tick looks up the step's row,
 * gathers statistics at some steps, asks about implausible means, sends the step's commands or
 * switches fuel, then moves to row->next. Step 12 builds the map, 13 restores the link's window
 * and 14 ends the run. STOP, a refused question or a lost link end it early.
 */
#include "form/adaptation.h"

#include "codec/number_text.h"

namespace qiro {
namespace {

using namespace adapt;

// Translation rows of the page's texts.
constexpr int kStartEngine = 13, kMapQuestion = 14, kP1Question = 15, kTooCold = 16;
constexpr int kInProgress = 17, kMultiplierText = 18, kFinished = 19, kCanceled = 20;

constexpr double kMinimumRpm = 1, kMinimumReducerTemp = 50;
constexpr int kIdleInterval = 1000;
constexpr int kFirstStepWithoutCancelText = 10; // compared as a number: 99 is above
constexpr std::size_t kMaskByte = 20;
constexpr std::uint8_t kStop = 0x05;

} // namespace

Adaptation::Adaptation(Core &c, Link &link, Commands &commands, AdaptationPeers &peers)
    : c_(c), w_(c.w), link_(link), commands_(commands), peers_(peers) {
    // Every timer tick drives the step machine.
    c_.Adaptacja_Timer->setCallback([this] { Adaptacja_TimerTimer(); });
    w_.Button_start.caption = "START";
    w_.Button_stop.caption = "STOP";
    w_.Adaptacja_progres.enabled = false;
}

// ---- START and STOP ------------------------------------------------------------

void Adaptation::Button_startClick(Control *) {
    // A visible error LED makes START do nothing, with no message.
    if (w_.Error_Led.visible)
        return;
    if (w_.RPM_Edit.value < kMinimumRpm) {
        c_.env.dialogs.message(c_.text(kStartEngine));
        return;
    }
    if (w_.TempWoda.value < kMinimumReducerTemp) {
        c_.env.dialogs.message(c_.text(kTooCold));
        return;
    }
    if (c_.variant().generations && c_.Controller_generation == Generation::ver_2)
        peers_.stampAdaptationDates();

    auto &bar = w_.Adaptacja_progres;
    bar.enabled = true;
    bar.max = 100;
    bar.min = 0;
    bar.step = 1;
    bar.position = 0;
    lockWindow(true);

    // The first step follows after the interval the timer has now.
    c_.Adaptation_step = 0;
    c_.Adaptacja_Timer->start();
    Adaptation_samples = {};
    w_.Adaptacja_info.caption = c_.text(kInProgress);
    const auto &block = c_.Settings_block;
    // Same offset as the settings block's active-injector byte; a block too short to hold it gives
    // mask 0.
    Adaptation_mask = block.size() > kMaskByte ? block[kMaskByte] : 0;
}

void Adaptation::Button_stopClick(Control *sender) {
    // A null sender means an internal end: no STOP command is queued, which matters when the link
    // is already gone.
    if (sender)
        commands_.queue({kStop, 0x00});
    lockWindow(false);
    c_.Adaptacja_Timer->stop();
    w_.Adaptacja_progres.position = 0;
    w_.Adaptacja_progres.enabled = false;
    // Compared before the step is reset, so a run ending at step 10 or later keeps its text.
    if (c_.Adaptation_step < kFirstStepWithoutCancelText)
        w_.Adaptacja_info.caption = c_.text(kCanceled);
    c_.Adaptation_step = kIdle;
}

void Adaptation::TabSheet3Show() {
    w_.Adaptacja_info.caption = ' ';
    if (c_.variant().generations && c_.Controller_generation == Generation::ver_2)
        peers_.przelicznikChange();
}

void Adaptation::lockWindow(bool locked) {
    w_.Panel1Gora.enabled = !locked;
    w_.tab_control.dragAutomatic = locked;
    // Disables the file, port and language menus for the whole run.
    for (auto *menu : {&w_.Pliki1, &w_.PortCOM, &w_.Jazyk})
        menu->enabled = !locked;
    w_.Button_start.enabled = !locked;
}

// ---- recording and the link ------------------------------------------------------

void Adaptation::record(const live::Frame &f) {
    if (running())
        adapt::record(Adaptation_samples, f.bytes());
}

void Adaptation::linkDropped() {
    if (running())
        endForLostLink();
}

void Adaptation::endForLostLink() {
    // Nothing more reaches the controller: never go on to report success.
    Button_stopClick(nullptr);
    w_.Adaptacja_info.caption = c_.text(kCanceled) + "\r\n" + c_.text(rows::NoController);
}

bool Adaptation::send(const Bytes &a, const Bytes &b, const Bytes &c) {
    if (!commands_.queue(a, b, c)) {
        endForLostLink();
        return false;
    }
    return running(); // the queuing itself may have dropped the link
}

bool Adaptation::fuelSwitch() {
    if (!link_.linkUp()) {
        endForLostLink();
        return false;
    }
    commands_.paliwo_SwitchClick(&w_.Button_start);
    return running();
}

// ---- the step machine --------------------------------------------------------------

void Adaptation::setProgress(int n) {
    w_.Adaptacja_progres.position = progressPosition(n);
}

bool Adaptation::plausible(int mean, int low, int high, int row) {
    const int step = c_.Adaptation_step;
    // Halted so no tick runs while the modal question is open.
    c_.Adaptacja_Timer->stop();
    if (outside(mean, low, high)) {
        const bool goOn = c_.env.dialogs.question(c_.text(row));
        // The link runs beneath the question and may have ended the run.
        if (c_.Adaptation_step != step)
            return false;
        if (!goOn) {
            Button_stopClick(&w_.Button_stop);
            return false;
        }
    }
    // Restarted only when the run goes on.
    c_.Adaptacja_Timer->start();
    return true;
}

void Adaptation::Adaptacja_TimerTimer() {
    const int step = c_.Adaptation_step;
    const StepRow *row = stepRow(step);
    // No row for this step, as when idle: the tick does nothing.
    if (!row)
        return;
    if (!link_.linkUp()) {
        endForLostLink();
        return;
    }
    switch (step) {
    case 1:
        Licz_statystyki();
        // A failed check has already stopped the run, so the tick must not advance the step.
        if (!plausible(Adaptation_samples[Map][kMean], kMapLow, kMapHigh, kMapQuestion))
            return;
        break;
    case 5:
        Licz_statystyki();
        if (!plausible(Adaptation_samples[P1][kMean], kP1Low, kP1High, kP1Question))
            return;
        break;
    case 3:
    case 8:
    case 11:
        Licz_statystyki();
        break;
    case 12:
        step12();
        return;
    case 13:
        windowBackToNormal();
        break;
    case 14:
        endRun();
        return;
    default:
        break;
    }
    setProgress(row->progress);
    c_.Adaptacja_Timer->setInterval(row->interval);
    // The fuel switch reads the step (0 begins the run), so it goes first.
    bool going = true;
    if (step <= 2) {
        going = fuelSwitch();
    } else {
        // Step 13 sends with empty means instead of computing them.
        const Means m = step == 13 ? Means{} : means(Adaptation_samples);
        const auto commands = stepCommands(step, Adaptation_mask, m);
        going = send(commands[0], commands.size() > 1 ? commands[1] : Bytes{},
                     commands.size() > 2 ? commands[2] : Bytes{});
    }
    // Advancing only when still running keeps an ended run's step from being overwritten.
    if (going)
        c_.Adaptation_step = row->next;
}

void Adaptation::step12() {
    setProgress(13);
    Licz_statystyki();
    bool plainMap = true;
    for (int i : kPlainMapIndices)
        plainMap = plainMap && peers_.correctionMapValue(i) == 100;
    const Means m = means(Adaptation_samples);
    const Step12 r = computeStep12(m, plainMap);
    if (r.faults.any()) {
        endWithoutMap(m, r.faults);
        return;
    }
    Adaptation_samples[Multiplier][kMean] = r.multiplier;
    w_.Adaptacja_info.caption +=
        "\r\n" + c_.text(kMultiplierText) +
        formatGeneral(r.multiplier / 100.0, c_.env.locale.decimalSeparator());
    // Progress stays at 13; a failed send has already ended the run.
    if (!send(r.mapTail, r.results, *r.map))
        return;
    const StepRow *row = stepRow(12);
    c_.Adaptacja_Timer->setInterval(row->interval);
    c_.Adaptation_step = row->next;
}

// No sound map can be built from these means: nothing of the step is sent, the
// run is stopped as STOP stops it, and the text says which mean was wrong.
void Adaptation::endWithoutMap(const Means &m, const MapFaults &faults) {
    // STOP is queued because the link is still up.
    Button_stopClick(&w_.Button_stop);
    const char sep = c_.env.locale.decimalSeparator();
    std::string info = c_.text(kCanceled);
    if (faults.petrolMean)
        info += "\r\n" + c_.text(own::PetrolMeanOutOfRange) + formatGeneral(m.pm / 10.0, sep);
    if (faults.multiplierMean)
        info += "\r\n" + c_.text(own::MultiplierMeanOutOfRange) + formatGeneral(m.mm / 100.0, sep);
    w_.Adaptacja_info.caption = info;
}

void Adaptation::windowBackToNormal() {
    link_.holdWindow(false);
    link_.enterSlowMode();
}

void Adaptation::endRun() {
    // Slow mode, entered at step 13, is left before the run is marked idle.
    link_.leaveSlowMode();
    c_.Adaptation_step = kIdle;
    setProgress(0);
    c_.Adaptacja_Timer->setInterval(kIdleInterval);
    c_.Adaptacja_Timer->stop();
    Button_stopClick(nullptr);
    // Replaces whatever caption Button_stopClick wrote.
    w_.Adaptacja_info.caption = c_.text(kFinished);
}

} // namespace qiro
