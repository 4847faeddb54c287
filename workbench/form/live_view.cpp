/*
 * Fills the window's gauges, bars, LEDs and error list from live frames. The constructor runs
 * design() once to set every instrument's range, labels and the stopped look. Pokaz_parametry
 * shows a frame of at least kMinimumLength bytes and rebuilds the error list, while bringToRest
 * shows a 500-byte zero frame and keeps the list. show() always runs in the same order: lambdas,
 * engine, injection times, tank, then the events for the oscilloscope, the error list, the curves
 * and the adaptation samples. Each reading is optional, so a position a frame does not carry
 * leaves its instrument unchanged.
 */
#include "form/live_view.h"

#include <cstdint>
#include <limits>
#include <string>

#include "codec/command_codec.h"
#include "codec/number_text.h"

namespace qiro {
namespace {

constexpr Rgb kRed{255, 0, 0};
// listErrors swaps Error_Led between kRed and this colour on every frame shown, so a visible LED
// blinks at the frame rate.
constexpr Rgb kLightRed{255, 60, 60};
constexpr Rgb kLime{0, 255, 0};
constexpr Rgb kGreen{0, 160, 0};

// A lambda bar whose held value passes 1.21 V gets a top of 5. Nothing in this file narrows it
// back to design()'s 1.0.
constexpr double kLambdaWidenAbove = 1.21;
constexpr double kLambdaWideTop = 5;
// These are the RPM dial's stopped and running looks. design() starts stopped, and showEngine
// switches between the two by the engine bit.
constexpr int kStoppedSectorOffset = 300, kStoppedArrow = 2;
constexpr int kRunningSectorOffset = 0, kRunningArrow = 6;

// Instruments take their values as 32-bit floats.
double f32(double v) { return double(float(v)); }

// Rounds to float precision first. For example, 0.1 is stored as 0.100000001490116.
void put(Instrument& i, double v) { i.value = f32(v); }

// Every call resets the colour to its argument, green by default. An empty name1 keeps the
// instrument's current name1.
void look(Instrument& i, double from, double to, int decimals, std::string unit,
          std::string name1 = {}, Rgb color = kGreen)
{
    i.valueFrom = from;
    i.valueTo = to;
    i.decimals = decimals;
    i.valueUnit = std::move(unit);
    if (!name1.empty())
        i.name1 = std::move(name1);
    i.color = color;
}

// Reads back a number written with the given decimal separator, whatever the
// process locale's own decimal point is.
double readBack(const std::string& text, char sep, double fallback)
{
    // If the text does not parse, the fallback is returned unchanged.
    return command::parseDecimal(text, sep).value_or(fallback);
}

} // namespace

LiveView::LiveView(Core& c, LiveViewEvents& events) : c_(c), w_(c.w), events_(events)
{
    design();
}

void LiveView::design()
{
    const auto& v = c_.variant();
    const auto& d = v.decode;
    look(w_.lambda_1, 0, 1.0, 2, "V", "Lambda 1");
    look(w_.lambda_2, 0, 1.0, 2, "V", "Lambda 2");
    look(w_.RPM_zegar, 0, 10, 1, "x1000", "RPM");
    look(w_.RPM_Edit, 0, 10000, 0, "", "RPM");
    look(w_.BATERY_vpp, 0, 20, 2, "V");
    look(w_.TempWoda, 0, 120, 1, "°C", "Red", kRed);
    look(w_.TempGaz, 0, 120, 1, "°C", "Gaz", kRed);
    // Temperatures come as signed bytes; a failed sensor may send 0x80.
    for (auto* t : {&w_.TempWoda, &w_.TempGaz}) {
        // The limits take the full int8 range of -128..127, which is wider than the 0..120 scale
        // shown.
        t->lowest = std::numeric_limits<std::int8_t>::min();
        t->highest = std::numeric_limits<std::int8_t>::max();
    }
    look(w_.Slala_P_MAP, 0, 240, 1, "", "MAP [kPa]");
    look(w_.P_MAP_edit, 0, 240, 1, "[kPa]", "MAP");
    look(w_.Skala_P1_MAP, 0, 3, 2, "", "P1 [bar]");
    look(w_.P1_MAP_edit, 0, 3, 2, "[bar] ", "P1");
    look(w_.Skala_PB_time, 0, 30, 1, "", "PB", kRed);
    w_.Skala_PB_time.name2 = "CYL 1";
    look(w_.Skala_LPG_time, 0, 50, 1, "", "LPG");
    look(w_.Skala_LPG_time1, 0, 50, 1, "", "LPG");
    // showTimes feeds this second gas bar only under the same secondGasBar flag.
    w_.Skala_LPG_time1.present = d.secondGasBar;
    // Every build carries the large petrol bar: the radios label it.
    w_.Skala_PB_time.present = true;

    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i + 1);
        look(*w_.petrolBars[i], 0, 40, 1, "", "PB " + n, kRed);
        look(*w_.gasBars[i], 0, 40, 1, "[ms]", "Gaz " + n);
        // Gas bars exist only when corrections are decoded, and then only for fitted cylinders. A
        // radio exists for each fitted cylinder but shows only with the large bars.
        w_.gasBars[i]->present = d.corrections && i < v.cylinders;
        w_.cylinderRadios[i]->present = i < v.cylinders;
        w_.cylinderRadios[i]->visible = d.largeBarsShown;
        w_.cylinderLeds[i]->caption = n;
        w_.cylinderLeds[i]->onColor = kLime;
    }
    // The gas caption stands over the gas bars; without them it is hidden.
    w_.Label4.visible = w_.gaz_slupek_1.present;
    w_.Cyl_0_show.checked = true;
    w_.GroupBox6.visible = d.largeBarsShown;
    w_.Panel5.caption.clear();

    w_.paliwo_Switch.textOff = "PB";
    w_.paliwo_Switch.textOn = "LPG";
    w_.Zaplon_panel.caption = "Przełącznik";
    for (auto* led : {&w_.rezerwa_led_gora, &w_.Rezerwa_led_panel})
        led->onColor = kRed;
    for (int i = 0; i < 4; ++i) {
        w_.levelLedsTop[i]->caption = w_.levelLedsPanel[i]->caption = std::to_string(i + 1);
        w_.levelLedsTop[i]->onColor = w_.levelLedsPanel[i]->onColor = kLime;
    }
    w_.rezerwa_led_gora.caption = w_.Rezerwa_led_panel.caption = "R";
    w_.U_zbiornika.text = "0.00";
    w_.U_zbiornika.enabled = true;
    w_.Error_Led.color = kRed;

    // The window starts in the stopped look.
    w_.Zaplon_panel.enabled = false;
    // This matches showEngine's stopped branch, so the window looks the same before the first
    // frame as after a stopped-engine frame.
    w_.paliwo_Switch.onColor = w_.paliwo_Switch.offColor = kButtonFace;
    w_.RPM_zegar.sectorOffset = kStoppedSectorOffset;
    w_.RPM_zegar.arrowShape = kStoppedArrow;
}

void LiveView::Pokaz_parametry(const Bytes& bytes)
{
    // A shorter frame is ignored entirely, and no follower event runs.
    if (bytes.size() < live::kMinimumLength)
        return;
    show(live::Frame(bytes), ErrorList::fromFrame);
}

void LiveView::bringToRest()
{
    // The zeros are built once. ErrorList::kept leaves the memo text, but listErrors still
    // recomputes Error_Led.
    static const Bytes zeros(500, 0);
    show(live::Frame(zeros), ErrorList::kept);
}

void LiveView::show(const live::Frame& f, ErrorList list)
{
    showLambdas(f);
    showEngine(f);
    showTimes(f);
    showTank(f);
    // The followers run after the instruments and the error list; the frame may
    // be shorter than the positions they read.
    events_.feedOscilloscope();
    listErrors(f, list);
    events_.feedCurves(f);
    // Adaptation samples are recorded only while Adaptation_step is not -1.
    if (c_.Adaptation_step != -1)
        events_.recordAdaptationSamples(f);
}

void LiveView::showLambdas(const live::Frame& f)
{
    const std::pair<Instrument*, std::size_t> probes[] = {{&w_.lambda_1, live::kLambda1},
                                                          {&w_.lambda_2, live::kLambda2}};
    // The widening loop below tests the bar's held value, not this frame's reading. So a bar that
    // once read 1.3 V keeps the 0..5 range even when later frames lack the probe.
    for (auto [bar, at] : probes)
        if (auto v = f.scaled(at, live::kLambdaVoltsPerUnit))
            put(*bar, *v);
    // Once a probe has read above 1.21 V its bar keeps the wide range.
    for (auto [bar, at] : probes)
        if (bar->value > kLambdaWidenAbove)
            bar->valueTo = kLambdaWideTop;
}

void LiveView::showEngine(const live::Frame& f)
{
    if (auto rpm = f.at(live::kRpm)) {
        // For example, a raw 25 puts 2.5 on the x1000 dial and 2500 in the RPM edit.
        put(w_.RPM_zegar, *rpm / 10.0);
        put(w_.RPM_Edit, *rpm * 100.0);
    }
    if (auto v = f.supplyVolts()) {
        // The supply voltage goes through the locale's text form and is read back. The bar
        // therefore holds the two-decimal value shown, e.g. 13.456 becomes 13.46.
        const char sep = c_.env.locale.decimalSeparator();
        put(w_.BATERY_vpp, readBack(formatFixed(*v, 4, 2, sep), sep, *v));
    }
    if (auto t = f.signedAt(live::kReducerTemp))
        put(w_.TempWoda, *t);
    if (auto t = f.signedAt(live::kGasTemp))
        put(w_.TempGaz, *t);
    if (auto map = f.pressureMapKpa()) {
        put(w_.Slala_P_MAP, *map);
        put(w_.P_MAP_edit, *map);
    }
    if (auto p1 = f.pressureP1Bar()) {
        put(w_.Skala_P1_MAP, *p1);
        put(w_.P1_MAP_edit, *p1);
    }
    // This runs after showLambdas. A stopped engine therefore zeroes both lambda bars over
    // whatever this frame carried.
    if (auto running = f.bit0(live::kEngine)) {
        w_.Zaplon_panel.enabled = *running;
        if (*running) {
            w_.paliwo_Switch.offColor = kRed;
            w_.paliwo_Switch.onColor = kLime;
            w_.RPM_zegar.sectorOffset = kRunningSectorOffset;
            w_.RPM_zegar.arrowShape = kRunningArrow;
        } else {
            w_.paliwo_Switch.offColor = w_.paliwo_Switch.onColor = kButtonFace;
            w_.RPM_zegar.sectorOffset = kStoppedSectorOffset;
            w_.RPM_zegar.arrowShape = kStoppedArrow;
            put(w_.lambda_1, 0);
            put(w_.lambda_2, 0);
        }
    }
    if (auto gas = f.bit0(live::kFuel))
        w_.paliwo_Switch.on = *gas;
}

void LiveView::showTimes(const live::Frame& f)
{
    const auto& v = c_.variant();
    const auto g = f.gasTime(v.decode.gasTimeLowWeight);
    if (g) {
        put(w_.Skala_LPG_time, *g);
        if (v.decode.secondGasBar)
            put(w_.Skala_LPG_time1, *g);
    }
    std::optional<double> p[8];
    // The arrays of bars, radios and LEDs hold 8 entries, so more cylinders are clamped to 8.
    const int cylinders = v.cylinders < 8 ? v.cylinders : 8;
    for (int n = 1; n <= cylinders; ++n) {
        p[n - 1] = f.petrolTime(n);
        if (p[n - 1] && w_.cylinderRadios[n - 1]->checked)
            put(w_.Skala_PB_time, *p[n - 1]);
    }
    for (int n = 1; n <= cylinders; ++n)
        if (p[n - 1])
            put(*w_.petrolBars[n - 1], *p[n - 1]);

    if (!v.decode.corrections)
        return;
    // On ver_1 controllers the correction controls are forced to 0 on every frame. Their bars then
    // show p·r with no correction, and their labels are cleared.
    if (c_.Controller_generation == Generation::ver_1)
        for (int i = 0; i < cylinders; ++i)
            if (w_.corrections[i]->value != 0)
                w_.corrections[i]->setValue(0);
    showGasBars(g, p);
}

void LiveView::showGasBars(std::optional<double> g, const std::optional<double> (&p)[8])
{
    const int cylinders = c_.variant().cylinders < 8 ? c_.variant().cylinders : 8;
    const char sep = c_.env.locale.decimalSeparator();
    const double K = w_.Kor_1.value;
    std::optional<double> r;
    if (g && p[0]) {
        // The ratio r comes from the gas time g, cylinder 1's petrol time and Kor_1 (K). With K=0,
        // g=6 and p1=4: r0 = 128·6/(128·4) = 1.5 and r = 1.5. A petrol time of 0 gives r = 0,
        // which zeroes every computed bar.
        const double r0 = *p[0] > 0 ? 128 * *g / ((K * 100 / 128 + 128) * *p[0]) : 0;
        r = r0 / (K / 1100 + 1);
    }
    auto label = [&](Instrument& bar, double k, std::optional<double> pn) {
        // The label is cleared when the correction or the bar's just-set value is zero. Otherwise
        // it shows the correction's share, e.g. p=4, r=1.5, k=32 gives 4·1.5·32/128 = "1.50".
        if (k == 0 || bar.value == 0) {
            bar.name2.clear();
        } else if (pn && r) {
            bar.name2 = formatFixed(*pn * *r * k / 128, 2, 2, sep);
        }
    };
    if (g) {
        put(w_.gaz_slupek_1, *g);
        label(w_.gaz_slupek_1, K, p[0]);
    }
    // Without r (no gas time, or no petrol time for cylinder 1), bars 2 and up keep their previous
    // values and labels.
    if (!r)
        return;
    for (int n = 2; n <= cylinders; ++n) {
        if (!p[n - 1])
            continue;
        const double k = w_.corrections[n - 1]->value;
        auto& bar = *w_.gasBars[n - 1];
        // The value is p·r·(1+k/128). With p=4, r=1.5, k=32 this is 6 + 1.5 = 7.5.
        put(bar, *p[n - 1] * *r + *r * *p[n - 1] * k / 128);
        label(bar, k, p[n - 1]);
    }
}

void LiveView::showTank(const live::Frame& f)
{
    if (auto s = f.at(live::kTankStep)) {
        // Tank step 0 lights only the reserve pair.
        w_.rezerwa_led_gora.lit = w_.Rezerwa_led_panel.lit = *s == 0;
        for (int i = 0; i < 4; ++i) {
            // Step 4 alone lights the fourth pair; a step above 4 stops at the third.
            const bool on = i < 3 ? *s >= i + 1 : *s == 4;
            w_.levelLedsTop[i]->lit = w_.levelLedsPanel[i]->lit = on;
        }
    }
    if (auto volts = f.scaled(live::kTankVoltage, live::kTankVoltsPerUnit))
        w_.U_zbiornika.text = formatFixed(*volts, 3, 2, c_.env.locale.decimalSeparator());
}

void LiveView::listErrors(const live::Frame& f, ErrorList list)
{
    const auto errors = f.at(live::kErrors);
    const auto faults = f.at(live::kInjectorFaults);
    const auto more = f.at(live::kMoreErrors);
    // The list is rebuilt only for a real frame carrying all three bytes; otherwise the memo keeps
    // its text. Bits are active-low. Each clear bit 2..7 of errors adds text rows 0..5, numbered
    // on from 1. A faults byte other than 0xFF adds row 6 followed by each injector whose bit is
    // clear. Clear bits 0 and 1 of more add rows 7 and 8.
    if (list == ErrorList::fromFrame && errors && faults && more) {
        std::string out;
        int n = 1;
        auto line = [&](int row) { out += std::to_string(n++) + c_.text(row) + "\r\n"; };
        for (int bit = 2; bit <= 7; ++bit)
            if (!((*errors >> bit) & 1))
                line(bit - 2);
        if (*faults != 0xFF) {
            out += std::to_string(n++) + c_.text(6);
            for (int k = 0; k < 8; ++k)
                if (!((*faults >> k) & 1)) {
                    out += ' ';
                    out += std::to_string(k + 1);
                }
            out += "\r\n";
        }
        if (!(*more & 1))
            line(7);
        if (!(*more & 2))
            line(8);
        w_.Actual_errors_Memo.setText(out);
    }
    // The LED follows the memo, not this frame. After bringToRest it stays visible while an
    // earlier list remains.
    w_.Error_Led.visible = !w_.Actual_errors_Memo.empty();
    w_.Error_Led.color = w_.Error_Led.color == kRed ? kLightRed : kRed;
}

void LiveView::RadioButtonxClick(Control* sender)
{
    // Only the clicked radio stays checked. The large petrol bar's "CYL n" label changes only if
    // that cylinder's LED is lit.
    const int cylinders = c_.variant().cylinders < 8 ? c_.variant().cylinders : 8;
    for (int i = 0; i < cylinders; ++i) {
        if (sender != w_.cylinderRadios[i])
            continue;
        for (int j = 0; j < cylinders; ++j)
            w_.cylinderRadios[j]->checked = j == i;
        if (w_.cylinderLeds[i]->lit)
            w_.Skala_PB_time.name2 = "CYL " + std::to_string(i + 1);
    }
}

void LiveView::Error_LedClick(Control*)
{
    // Activates the page that is TabSheet5 by its index. Nothing changes if the control does not
    // hold that page.
    const auto& pages = w_.tab_control.pages;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == &w_.TabSheet5)
            w_.tab_control.activePage = int(i);
}

} // namespace qiro
