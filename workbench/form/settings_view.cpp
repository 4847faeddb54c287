/*
 * Fills the Panel Petrol, cylinder, log and map controls from the settings block kept in
 * Core::Settings_block. Block returns an optional per offset, so any field beyond a short block
 * leaves its control as it was. Pokaz_ustawienia runs the show steps in a fixed order, then hands
 * the map points to Rysuj_mape and, on builds with generations, the service bytes to Odczyt_serwis
 * through SettingsViewEvents. Ustaw_wersja switches the second-generation controls and tabs, and
 * Sel_cylChange edits the block in place and shows it again.
 */
#include "form/settings_view.h"

#include <optional>
#include <span>

#include "codec/number_text.h"
#include "codec/settings_block.h"

namespace qiro {
namespace {

using settings::Block;

// Longest switch-over delay in seconds the generation takes.
double switchDelayMax(bool second) { return second ? 300 : 60; }

constexpr Rgb kRed{255, 0, 0};

// Selects the item whose code the byte holds; a code outside the table leaves
// no selection, a missing byte leaves the box as it was.
void selectByCode(ComboBox& cb, std::span<const CodedItem> table, std::optional<std::uint8_t> code)
{
    if (!code)
        return;
    // Cleared first, so an unknown code leaves no selection; with duplicate codes the last match
    // wins, and items beyond the box's own list are never picked.
    cb.itemIndex = -1;
    for (std::size_t i = 0; i < table.size() && i < cb.items.size(); ++i)
        if (table[i].code == *code)
            cb.itemIndex = int(i);
}

void selectIndex(ComboBox& cb, std::optional<int> index)
{
    if (!index)
        return;
    // An index outside the box's items leaves no selection.
    cb.itemIndex = *index >= 0 && *index < int(cb.items.size()) ? *index : -1;
}

void items(ComboBox& cb, std::span<const CodedItem> table)
{
    cb.items.clear();
    for (const auto& i : table)
        cb.items.emplace_back(i.text);
}

// Every spin starts at its minimum until a block sets it.
void range(SpinEdit& s, double lo, double hi, double step, int decimals, std::string unit)
{
    s.setRange(lo, hi);
    s.step = step;
    s.decimals = decimals;
    s.unit = std::move(unit);
    s.setValue(lo);
}

// Scales a block byte; a byte of 35 with factor 100 gives 3500 1/min.
template <typename T>
std::optional<double> times(std::optional<T> v, double factor)
{
    if (v)
        return *v * factor;
    return std::nullopt;
}

// bar x 100 in the block: divided, so a byte of 57 shows exactly 0.57.
std::optional<double> hundredths(std::optional<std::uint8_t> v)
{
    if (v)
        return *v / 100.0;
    return std::nullopt;
}

void set(SpinEdit& s, std::optional<double> v)
{
    if (v)
        s.setValue(*v);
}

} // namespace

SettingsView::SettingsView(Core& c, SettingsViewEvents& events)
    : c_(c), w_(c.w), events_(events)
{
    design();
}

void SettingsView::design()
{
    const auto& v = c_.variant();
    const auto& d = v.decode;

    w_.Sel_cyl.items = {"3 cyl.", "4 cyl.", "5 cyl.", "6 cyl.", "8 cyl."};
    w_.Sel_Impuls.items = {"Cewka pojedyncza", "Cewka podwójna", "3 cyl.", "4 cyl.",
                           "5 cyl.", "6 cyl.", "8 cyl."};
    w_.Sel_RPM_signal.items = {"Low  5V", "High 12V"};
    w_.Sel_Typ_silnika.items = {"Standard", "Turbo"};
    items(w_.Sel_Typ_wtrysku, d.injectors);
    items(w_.T_RED_changer, d.reducerSensors);
    items(w_.T_GAZ_changer, d.gasSensors);
    items(w_.Rodz_czuj_LPG, d.levelSensors);
    w_.P1_MAP_changer.items = {"QIRO 01"};
    w_.P1_MAP_changer.enabled = false;
    w_.T_GAZ_changer.enabled = d.gasSensors.size() > 1;

    range(w_.P_pracy_changer, 0.40, 2.50, 0.01, 2, "bar");
    range(w_.P_min_changer, 0.40, 2.50, 0.01, 2, "bar");
    // The dial builds' minimum-pressure slider has 215 positions over that range.
    if (v.dialSettings)
        w_.P_min_changer.step = 2.10 / 215;
    range(w_.Temp_LPG_changer, 20, 90, 1, 0, "°C");
    range(w_.RPM_Prog_przel, 300, 6000, 100, 0, "1/min");
    range(w_.T_CYL_seqence, 0, 2550, 10, 0, "ms");
    range(w_.T_zwloki_changer, 0, 1450, 1, 0, "ms");
    range(w_.RPM_Max_To_Petrol, 0, 12000, 100, 0, "1/min");
    range(w_.RPM_Min_To_Petrol, 0, 6500, 100, 0, "1/min");
    range(w_.Min_Temp_Petrol_changer, -25, 100, 1, 0, "°C");
    range(w_.T_przel_to_LPG, 2, 60, 1, 0, "s");
    w_.T_przel_to_LPG.keepsOffset = true; // half seconds shown as whole ones
    for (auto* s : {&w_.P_pracy_changer, &w_.P_min_changer, &w_.Temp_LPG_changer,
                    &w_.RPM_Prog_przel, &w_.T_CYL_seqence, &w_.T_zwloki_changer,
                    &w_.RPM_Max_To_Petrol, &w_.RPM_Min_To_Petrol, &w_.Min_Temp_Petrol_changer,
                    &w_.T_przel_to_LPG})
        s->dial = v.dialSettings;
    // range sets each to -20, so all eight are set to 0 afterwards.
    for (auto* k : w_.corrections)
        range(*k, -20, 20, 1, 0, "");
    for (auto* k : w_.corrections)
        k->setValue(0);

    // Unit labels of the spin edits; the dials show their units themselves.
    w_.P_min_changer_label.caption = "bar\r\nP. min";
    w_.RPM_Prog_przel_Label.caption = "1/min\r\nRPM";
    w_.RPM_Max_To_Petrol_Label.caption = "1/min\r\nRPM max";
    w_.RPM_Min_To_Petrol_Label.caption = "1/min\r\nRPM min";
    w_.Min_Temp_Petrol_changer_label.caption = "°C\r\nTemp. min";
    for (auto* l : {&w_.P_min_changer_label, &w_.RPM_Prog_przel_Label, &w_.RPM_Max_To_Petrol_Label,
                    &w_.RPM_Min_To_Petrol_Label, &w_.Min_Temp_Petrol_changer_label})
        l->present = !v.dialSettings;

    w_.Full_group_CheckBox.caption = "Full Group";
    w_.Full_group_CheckBox.present = d.fullGroupBox;
    w_.wykres_CheckBox.visible = false;
    w_.wykres_CheckBox.present = d.petrolMapLock;
    w_.LPG_RadioButton.caption = "LPG";
    w_.CNG_RadioButton.caption = "CNG";
    w_.GroupBox15.caption = "Rodzaj paliwa";
    w_.Panel_korekta.caption = "Korekta wtryskiwaczy gazowych   [ms]";
    // The condition is and-ed with present, so labels hidden on dial builds stay hidden.
    for (auto* c : {static_cast<Control*>(&w_.RPM_Min_To_Petrol),
                    static_cast<Control*>(&w_.RPM_Min_To_Petrol_Label),
                    static_cast<Control*>(&w_.Min_Temp_Petrol_changer),
                    static_cast<Control*>(&w_.Min_Temp_Petrol_changer_label)})
        c->present = c->present && d.petrolLimits;
    // Only cylinders the variant has show a correction.
    for (int i = 0; i < 8; ++i)
        w_.corrections[i]->present = d.corrections && i < v.cylinders;
    w_.Panel_korekta.present = d.corrections;

    // Hidden until the generation is known; the oldest build keeps the fuel kind idle.
    for (Control* c : secondGenerationControls())
        c->visible = false;
    if (!d.petrolLimits) {
        w_.GroupBox15.enabled = false;
        w_.LPG_RadioButton.enabled = w_.CNG_RadioButton.enabled = false;
    }

    w_.GroupBox18.caption = "Wskaźnik poziomu";
    w_.Label16.caption = "Odczyt [V]";
    w_.Label17.caption = "Rodzaj czujnika";
    w_.Chart2.present = d.secondMapChart;
    w_.Chart1.rightAxisMax = w_.Chart2.rightAxisMax = 100;
}

bool SettingsView::secondGeneration() const
{
    // A build without generations never counts as second generation.
    return c_.variant().generations && c_.Controller_generation == Generation::ver_2;
}

void SettingsView::Pokaz_ustawienia(const Bytes& block)
{
    // Skips the copy when the kept block itself is passed in.
    if (&block != &c_.Settings_block)
        c_.Settings_block = block;
    Pokaz_ustawienia();
}

void SettingsView::Pokaz_ustawienia()
{
    // The order matters: showCylinders runs before showChecks lights the LEDs, and showNumbers
    // sets the sequence time before it derives Full_group_CheckBox.
    const Block b(c_.Settings_block);
    const auto& d = c_.variant().decode;
    showCylinders(b);
    showSelectors(b);
    showChecks(b);
    showNumbers(b);
    showLevelSensor(b);
    if (d.ownLogWalk)
        listOwnLog(b);
    else
        listLog(b);
    showPetrolLimits(b);
    loadMap(b);
    if (c_.variant().generations)
        handOverService(b);
}

void SettingsView::showCylinders(const Block& b)
{
    const int n = c_.variant().cylinders;
    // Cylinders 4 and up are enabled and greyed again first, undoing any earlier decode's
    // disabling.
    for (int i = 3; i < n; ++i) {
        w_.cylinderRadios[i]->enabled = true;
        w_.cylinderLeds[i]->enabled = true;
        w_.cylinderLeds[i]->offColor = kGrey;
    }

    if (auto code = b.at(settings::kCylinderCode)) {
        w_.Sel_cyl.itemIndex = -1;
        for (int i = 0; i < 5; ++i)
            if (settings::kCylinderCodes[i] == *code)
                w_.Sel_cyl.itemIndex = i;
    }
    // Item 1 means 4 cylinders: LEDs 0..3 get a red off colour, and radios and LEDs from index 4
    // up are disabled.
    static constexpr int kCounts[] = {3, 4, 5, 6, 8};
    const int item = w_.Sel_cyl.itemIndex;
    if (item >= 0 && item < 5) {
        const int count = kCounts[item];
        for (int i = 0; i < n; ++i) {
            if (i < count) {
                w_.cylinderLeds[i]->offColor = kRed;
            } else {
                w_.cylinderRadios[i]->enabled = false;
                w_.cylinderLeds[i]->enabled = false;
            }
        }
    }
}

void SettingsView::showSelectors(const Block& b)
{
    const auto& d = c_.variant().decode;
    if (auto pulse = b.at(settings::kIgnitionPulse))
        selectIndex(w_.Sel_Impuls, *pulse < 7 ? int(*pulse) : -1);
    if (auto high = b.bit(settings::kFlags, settings::kFlagRpmHigh))
        selectIndex(w_.Sel_RPM_signal, *high ? 1 : 0);
    if (auto turbo = b.bit(settings::kFlags, settings::kFlagTurbo))
        selectIndex(w_.Sel_Typ_silnika, *turbo ? 1 : 0);
    // A turbo engine sets the map's right axis to 256, a standard one to 100.
    if (w_.Sel_Typ_silnika.itemIndex >= 0)
        showEngineTypeAxis(w_, c_.variant());
    selectByCode(w_.Sel_Typ_wtrysku, d.injectors, b.at(settings::kInjectorType));
    if (auto sensor = b.at(settings::kPressureSensor))
        w_.P1_MAP_changer.itemIndex = *sensor == 4 ? 0 : -1;
    selectByCode(w_.T_RED_changer, d.reducerSensors, b.at(settings::kReducerSensor));
    selectByCode(w_.T_GAZ_changer, d.gasSensors, b.at(settings::kGasSensor));
}

void SettingsView::showChecks(const Block& b)
{
    const auto& d = c_.variant().decode;
    // The marks keep the boxes' own click handlers idle while the decode sets them.
    if (auto plus = b.bit(settings::kFlags, settings::kFlagInjectorsPlus)) {
        // The caption is '-' only while the decode sets the box.
        w_.Check_Injector_plus.caption = '-';
        w_.Check_Injector_plus.checked = *plus;
        w_.Check_Injector_plus.caption.clear();
    }
    if (d.petrolMapLock)
        if (auto locked = b.bit(settings::kFlags, settings::kFlagPetrolMapLocked))
            w_.wykres_CheckBox.checked = *locked;
    if (auto first = b.bit(settings::kOptions, settings::kOptionFirstDrop)) {
        w_.Check_by_first.caption = '-';
        w_.Check_by_first.checked = *first;
        w_.Check_by_first.caption.clear();
    }
    if (auto cng = b.bit(settings::kOptions, settings::kOptionCng)) {
        w_.LPG_RadioButton.tag = 1;
        w_.LPG_RadioButton.checked = !*cng;
        w_.CNG_RadioButton.checked = *cng;
        w_.LPG_RadioButton.tag = 0;
    }
    if (auto mask = b.at(settings::kActiveInjectors))
        for (int i = 0; i < c_.variant().cylinders; ++i)
            w_.cylinderLeds[i]->lit = (*mask >> i) & 1;
}

void SettingsView::showNumbers(const Block& b)
{
    set(w_.P_pracy_changer, hundredths(b.at(settings::kWorkPressure)));
    set(w_.P_min_changer, hundredths(b.at(settings::kMinPressure)));
    set(w_.RPM_Max_To_Petrol, times(b.at(settings::kRpmToPetrol), 100));
    set(w_.T_zwloki_changer, times(b.at(settings::kPressureErrorTime), 10));
    set(w_.Temp_LPG_changer, times(b.at(settings::kTempToGas), 1));
    set(w_.RPM_Prog_przel, times(b.at(settings::kRpmToGas), 100));

    // Without a generation a two-generation build cannot tell where the delay lies.
    const bool known =
        !c_.variant().generations || c_.Controller_generation != Generation::none;
    if (known) {
        // The generation's limit first: at the first connect the pages still
        // carry the window's 60 s, which would cut a longer delay.
        if (c_.variant().generations)
            w_.T_przel_to_LPG.setMax(switchDelayMax(secondGeneration()));
        set(w_.T_przel_to_LPG, times(b.switchDelayHalfSeconds(secondGeneration()), 0.5));
    }

    set(w_.T_CYL_seqence, times(b.at(settings::kCylinderSequence), 10));
    if (c_.variant().decode.fullGroupBox)
        w_.Full_group_CheckBox.checked = w_.T_CYL_seqence.value == 0;
}

void SettingsView::showLevelSensor(const Block& b)
{
    selectByCode(w_.Rodz_czuj_LPG, c_.variant().decode.levelSensors, b.at(settings::kLevelSensor));
    const char sep = c_.env.locale.decimalSeparator();
    for (int i = 0; i < 4; ++i)
        if (auto volts = b.at(settings::kLevelVoltage1 + i))
            w_.levelVoltages[i]->text = formatFixed(*volts / 51.0, 3, 2, sep);
}

void SettingsView::showPetrolLimits(const Block& b)
{
    const auto& d = c_.variant().decode;
    if (d.petrolLimits) {
        set(w_.RPM_Min_To_Petrol, times(b.at(settings::kMinRpmPetrol), 100));
        if (auto t = b.signedAt(settings::kMinTempPetrol))
            w_.Min_Temp_Petrol_changer.setValue(*t);
    }
    if (!d.corrections)
        return;
    for (int i = 0; i < c_.variant().cylinders && i < 8; ++i) {
        // The first six corrections lie consecutively from kCorrection1; the seventh and eighth
        // start at kCorrection7. A byte of 128 shows 0.
        const std::size_t at = i < 6 ? settings::kCorrection1 + i : settings::kCorrection7 + (i - 6);
        if (auto v = b.at(at))
            w_.corrections[i]->setValue(int(*v) - 128);
    }
}

void SettingsView::listLog(const Block& b)
{
    const std::size_t s = b.logFirst(secondGeneration());
    if (!b.has(s))
        return;
    std::string out;
    int n = 1;
    // An injector entry takes two bytes, its code and a fault byte; any other byte takes one.
    for (std::size_t j = 0; j < settings::kLogLength && b.has(s + j);) {
        const std::uint8_t e = *b.at(s + j);
        if (e == settings::kLogInjector) {
            out += std::to_string(n++) + c_.text(6);
            // The injector byte may lie just past the log; a block that ends
            // before it names no injector.
            const std::uint8_t faults = b.at(s + j + 1).value_or(0xFF);
            // Each cleared bit names an injector: 0xFA lists " 1 3".
            for (int k = 1; k <= 8; ++k)
                if (!((faults >> (k - 1)) & 1)) {
                    out += ' ';
                    out += std::to_string(k);
                }
            out += "\r\n";
            j += 2;
            continue;
        }
        // Codes 1..8 pick a text row; 0 and codes above 8 add nothing and do not advance the entry
        // number.
        static constexpr int kRows[] = {-1, 9, 0, 1, 2, 3, 4, 5, 8};
        if (e >= 1 && e <= 8)
            out += std::to_string(n++) + c_.text(kRows[e]) + "\r\n";
        ++j;
    }
    w_.Register_errors_memo.setText(out);
}

// The oldest build lists injectors from the active mask and follows every
// byte but an empty slot with its value.
void SettingsView::listOwnLog(const Block& b)
{
    const std::size_t s = settings::kLogFirstGen1;
    if (!b.has(s))
        return;
    static constexpr int kRows[] = {-1, 9, 0, 1, 2, 3, 4, 5, 8};
    std::string out;
    int n = 1;
    const std::uint8_t mask = b.at(settings::kActiveInjectors).value_or(0);
    // An injector entry lists the set bits of the active mask, then takes the following byte as
    // the next code within the same step.
    for (std::size_t j = 0; j < settings::kLogLength && b.has(s + j); ++j) {
        std::uint8_t e = *b.at(s + j);
        if (e == settings::kLogInjector) {
            out += std::to_string(n++) + c_.text(6);
            for (int k = 1; k <= 8; ++k)
                if ((mask >> (k - 1)) & 1) {
                    out += ' ';
                    out += std::to_string(k);
                }
            out += "\r\n";
            ++j;
            if (!b.has(s + j))
                break;
            e = *b.at(s + j);
        }
        if (e >= 1 && e <= 8)
            out += std::to_string(n++) + c_.text(kRows[e]) + "\r\n";
        // Every byte other than an empty slot is also written as its number on a line of its own.
        if (e != settings::kLogEmpty)
            out += std::to_string(e) + "\r\n";
    }
    w_.Register_errors_memo.setText(out);
}

void SettingsView::loadMap(const Block& b)
{
    bool any = false;
    // Points are numbered from 1 and stored as {number, byte}; the map is redrawn only if at least
    // one point was read.
    for (std::size_t k = 1; k <= settings::kMapPoints; ++k) {
        if (auto v = b.at(settings::kMapFirst - 1 + k)) {
            c_.Correction_map[k - 1] = {int(k), int(*v)};
            any = true;
        }
    }
    if (any)
        events_.Rysuj_mape("");
}

void SettingsView::handOverService(const Block& b)
{
    Bytes service;
    // kServiceLength bytes, then the reminder byte; bytes missing from a short block are skipped,
    // so Odczyt_serwis may get fewer and leaves the page as it was.
    service.reserve(settings::kServiceLength + 1);
    for (std::size_t i = 0; i < settings::kServiceLength; ++i)
        if (auto v = b.at(settings::kServiceFirst + i))
            service.push_back(*v);
    if (auto v = b.at(settings::kServiceReminder))
        service.push_back(*v);
    events_.Odczyt_serwis(service);
}

// Shown only for a second-generation controller.
std::vector<Control*> SettingsView::secondGenerationControls() const
{
    return {static_cast<Control*>(&w_.GroupBox15),
            static_cast<Control*>(&w_.Min_Temp_Petrol_changer),
            static_cast<Control*>(&w_.Min_Temp_Petrol_changer_label),
            static_cast<Control*>(&w_.RPM_Min_To_Petrol),
            static_cast<Control*>(&w_.RPM_Min_To_Petrol_Label),
            static_cast<Control*>(&w_.Panel_korekta)};
}

void SettingsView::Ustaw_wersja(Generation g)
{
    // An unknown generation leaves the controls as they are.
    if (!c_.variant().generations || g == Generation::none)
        return;
    const bool second = g == Generation::ver_2;
    for (Control* c : secondGenerationControls())
        c->visible = second;
    if (w_.StatusBar1.panels.size() > 1)
        w_.StatusBar1.panels[1].ownerDrawn = !second;
    w_.TabSheet10.tabVisible = second;
    w_.TabSheet11.tabVisible = !second;
    // A first-generation controller also switches the page control to TabSheet1.
    if (!second) {
        const auto& pages = w_.tab_control.pages;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == &w_.TabSheet1)
                w_.tab_control.activePage = int(i);
    }
    w_.T_przel_to_LPG.setMax(switchDelayMax(second));
}

std::optional<std::uint8_t> SettingsView::Sel_cylChange()
{
    auto& block = c_.Settings_block;
    // Nothing changes unless the port is open and the block has more than 10 bytes; nullopt tells
    // the caller there is nothing to send.
    if (!c_.env.port.isOpen() || block.size() <= 10)
        return std::nullopt;
    const int item = w_.Sel_cyl.itemIndex;
    if (item < 0 || item >= 5)
        return std::nullopt;
    const auto code = std::uint8_t(settings::kCylinderCodes[item]);
    // A block too short to hold the count keeps its bytes.
    if (block.size() > settings::kCylinderCode) {
        block[settings::kCylinderCode] = code;
        block[settings::kActiveInjectors] = settings::kCylinderMasks[item];
    }
    // Shows the edited block again and returns the cylinder code to the caller.
    Pokaz_ustawienia();
    return code;
}

void showEngineTypeAxis(Window& w, const Variant& v)
{
    // Item 1 is Turbo, giving 256; any other item, or none, gives 100.
    const double top = w.Sel_Typ_silnika.itemIndex == 1 ? 256 : 100;
    w.Chart1.rightAxisMax = top;
    if (v.decode.secondMapChart)
        w.Chart2.rightAxisMax = top;
}

} // namespace qiro
