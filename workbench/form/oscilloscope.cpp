/*
 * Plots two instrument readings on a scrolling trace, the pair chosen by one of five radio
 * buttons. A click picks a pair from kPairs, which names, labels and scales both channels. feed
 * copies the checked pair's instrument values into the trace, and a timer stepping every kStepMs
 * scrolls it. The timer stops once the trace is at rest, and feed restarts it when new values take
 * the trace out of rest.
 */
#include "form/oscilloscope.h"

namespace qiro {

// One selectable pair: its radio button, each channel's name, unit and top, and the two
// instruments read by feed, all given as members of Window.
struct Oscilloscope::Pair {
    RadioButton Window::*radio;
    const char *name1, *unit1;
    double top1;
    const char *name2, *unit2;
    double top2; // 0: the lambda bar's top at the click
    Instrument Window::*value1;
    Instrument Window::*value2;
};

namespace {

using P = Oscilloscope;

// A second top of this value stands for the lambda bar's top at the time of the click, so the
// lambda pairs follow that bar's scale.
constexpr double kLambdaTop = 0;

} // namespace

// Names, units and tops of the channels, and the instruments they show.
static const Oscilloscope::Pair kPairs[] = {
    {&Window::OSC_PETROL_LPG, "Petrol", "[ms] ", 40, "Gaz", " [ms]", 40, &Window::Skala_PB_time,
     &Window::Skala_LPG_time},
    {&Window::OSC_MAP_P1, "MAP", "[kPa] ", 250, "P1", " [bar]", 4, &Window::Slala_P_MAP,
     &Window::Skala_P1_MAP},
    {&Window::TEMP_LPG_RED, "Gaz", "[°C] ", 120, "Red", " [°C]", 120, &Window::TempGaz,
     &Window::TempWoda},
    {&Window::RPM_LAMBDA1, "RPM [x 1000]", "  ", 8, "LAMBDA1", " [V]", kLambdaTop,
     &Window::RPM_zegar, &Window::lambda_1},
    {&Window::RPM_LAMBDA2, "RPM [x 1000]", "  ", 8, "LAMBDA2", " [V]", kLambdaTop,
     &Window::RPM_zegar, &Window::lambda_2},
};

Oscilloscope::Oscilloscope(Core &c) : c_(c), w_(c.w), timeBase_(c.env.timers.create()) {
    w_.OSC_PETROL_LPG.caption = "Inj. Petrol / Gaz  [ms]";
    w_.OSC_MAP_P1.caption = "MAP/P1    [kPa] / [bar]";
    w_.TEMP_LPG_RED.caption = "Temp Gaz / Red [°C]";
    w_.RPM_LAMBDA1.caption = "RPM / LAMBDA 1[V]";
    w_.RPM_LAMBDA2.caption = "RPM / LAMBDA 2[V]";
    w_.Oscyloskop.caption = "Oscyloskop";
    // The timer is started at once; advance stops it as soon as the trace is at rest.
    timeBase_->setInterval(trace::Trace::kStepMs);
    timeBase_->setCallback([this] { advance(); });
    timeBase_->start();
}

void Oscilloscope::pick(RadioButton &radio, const Pair &pair, double lambdaTop) {
    // Checks the picked radio and unchecks the other four, so at most one pair is fed.
    for (const auto &p : kPairs)
        (w_.*p.radio).checked = &(w_.*p.radio) == &radio;
    auto &ch = w_.Oscyloskop.trend.channels;
    ch[0].name1 = pair.name1;
    ch[0].valueUnit = pair.unit1;
    ch[0].valueTo = pair.top1;
    ch[1].name1 = pair.name2;
    ch[1].valueUnit = pair.unit2;
    // For RPM/LAMBDA1, top2 is 0, so channel 1 takes lambda_1's top at the click; the other three
    // pairs keep their fixed top and ignore lambdaTop.
    ch[1].valueTo = pair.top2 == kLambdaTop ? lambdaTop : pair.top2;
}

void Oscilloscope::OSC_PETROL_LPGClick(Control *) {
    // The pairs without a lambda channel pass 0 as lambda top, which pick never reads for them.
    pick(w_.OSC_PETROL_LPG, kPairs[0], 0);
}
void Oscilloscope::OSC_MAP_P1Click(Control *) {
    pick(w_.OSC_MAP_P1, kPairs[1], 0);
}
void Oscilloscope::TEMP_LPG_REDClick(Control *) {
    pick(w_.TEMP_LPG_RED, kPairs[2], 0);
}
void Oscilloscope::RPM_LAMBDA1Click(Control *) {
    pick(w_.RPM_LAMBDA1, kPairs[3], w_.lambda_1.valueTo);
}
void Oscilloscope::RPM_LAMBDA2Click(Control *) {
    pick(w_.RPM_LAMBDA2, kPairs[4], w_.lambda_2.valueTo);
}

const Oscilloscope::Pair *Oscilloscope::checkedPair() const {
    // Returns the first checked pair in table order, and null when none is checked, as after
    // clearLambdaPairs with a lambda pair picked.
    for (const auto &p : kPairs)
        if ((w_.*p.radio).checked)
            return &p;
    return nullptr;
}

void Oscilloscope::feed() {
    const Pair *p = checkedPair();
    if (!p)
        return;
    auto &t = w_.Oscyloskop.trend;
    t.setValueCh1(float((w_.*p->value1).value));
    t.setValueCh2(float((w_.*p->value2).value));
    // New values can take the trace out of rest, so a time base that advance stopped is started
    // again here.
    if (!t.atRest() && !timeBase_->running())
        timeBase_->start();
}

void Oscilloscope::clearLambdaPairs() {
    // With both lambda radios cleared and no other pair checked, feed finds no pair and writes
    // nothing.
    w_.RPM_LAMBDA1.checked = false;
    w_.RPM_LAMBDA2.checked = false;
}

// The trace scrolls whether or not a pair is fed. Once every column on screen
// holds the current values a step would draw the same picture, so the time
// base rests until a value changes.
void Oscilloscope::advance() {
    auto &t = w_.Oscyloskop.trend;
    t.step();
    if (t.atRest())
        timeBase_->stop();
}

std::function<void()> Oscilloscope::handlerFor(const Control &c) {
    using H = void (Oscilloscope::*)(Control *);
    const std::pair<Control *, H> table[] = {
        {&w_.OSC_PETROL_LPG, &P::OSC_PETROL_LPGClick}, {&w_.OSC_MAP_P1, &P::OSC_MAP_P1Click},
        {&w_.TEMP_LPG_RED, &P::TEMP_LPG_REDClick},     {&w_.RPM_LAMBDA1, &P::RPM_LAMBDA1Click},
        {&w_.RPM_LAMBDA2, &P::RPM_LAMBDA2Click},
    };
    // The returned closure binds this and the matched control; a control outside the table yields
    // an empty function.
    for (auto [control, h] : table)
        if (control == &c)
            return [this, h = h, control = control] { (this->*h)(control); };
    return {};
}

} // namespace qiro
