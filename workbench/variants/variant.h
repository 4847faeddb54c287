#pragma once
// What differs between the four programs. Each program's main() fixes one
// profile; the core asks the profile, never a build number.

#include <span>
#include <string_view>

namespace qiro {

struct LanguageDef {
    std::string_view item;   // language menu item, also the stored name
    std::string_view caption;
    std::string_view flag;   // flag button on the Info tab
    int sourceColumn;        // column in the shipped table: 1 de .. 8 el
};

inline constexpr LanguageDef kAllLanguages[] = {
    {"NiemieckiDE", "Deutsch", "GNiemieckiDE", 1}, {"AngielskiGB", "English", "GAngielskiGB", 2},
    {"PolskiPL", "Polski", "GPolskiPL", 3},        {"Russian", "Russian", "GRussian", 4},
    {"Ceski", "Ceski", "GCeski", 5},               {"Turkish", "Turkish", "GTurkish", 6},
    {"Thai", "Thai", "GThai", 7},                  {"Greek", "Greek", "GGreek", 8},
};

struct TabDef {
    std::string_view name;
    std::string_view caption;
    bool shown;
    bool enabled = true;
};

// How the translation table of a build is numbered.
enum class TableLayout {
    Full,     // 159 rows
    Rows145,  // rows 0..144
    Old,      // the oldest build: 121 text rows and 3 link rows, numbered on their own
};

// A code byte of the settings block and the item that shows it.
struct CodedItem {
    int code;
    std::string_view text;
};

// What the settings and live-data decoders and their controls differ in.
struct DecodeProfile {
    std::span<const CodedItem> levelSensors;   // Rodz_czuj_LPG, in item order
    std::span<const CodedItem> reducerSensors; // T_RED_changer
    std::span<const CodedItem> gasSensors;     // T_GAZ_changer
    std::span<const CodedItem> injectors;      // Sel_Typ_wtrysku
    bool petrolLimits;       // minimum RPM and temperature for petrol, fuel kind box
    bool corrections;        // per-cylinder gas corrections, gas bars and the ratio
    bool fullGroupBox;
    bool petrolMapLock;      // the hidden wykres_CheckBox
    bool secondMapChart;     // Chart2 follows the engine type too
    bool largeBarsShown;     // GroupBox6 and the cylinder radios are on view
    bool ownLogWalk;         // the oldest build's listing of the registered-error log
    double gasTimeLowWeight; // ms per unit of the gas time's low byte
    bool secondGasBar;       // Skala_LPG_time1
};

namespace variant_data {
inline constexpr CodedItem kLevelSensors[] = {
    {0, "0-90 Ohm"}, {2, "90-0 Ohm"}, {1, "0-50 kOhm"}, {3, "50-0 kOhm"}, {7, "HAL1"}, {8, "HAL2"},
};
inline constexpr CodedItem kTempSensors[] = {
    {2, "1,7 kOhm"}, {1, "2,2 kOhm"}, {3, "4,5 kOhm"}, {5, "4,7 kOhm"}, {4, "5 kOhm"}, {0, "10 kOhm"},
};
inline constexpr CodedItem kReducerSensors105[] = {{1, "2,2 K"}, {2, "4,7 K"}, {0, "10 K"}};
inline constexpr CodedItem kGasSensors105[] = {{1, "2,2"}};
inline constexpr CodedItem kInjectors400[] = {
    {8, "Valtek/Rail 1 Ohm"}, {9, "Valtek/Rail 2 Ohm"}, {3, "Valtek/Rail 3 Ohm"},
    {1, "Matrix/Magic "},     {6, "BRC"},               {7, "Keihin"},
    {0, "Stefanelli"},        {4, "PLOVEX/OMVL"},
};
inline constexpr CodedItem kInjectors301[] = {
    {8, "Valtek/Rail 1 Ohm"}, {9, "Valtek/Rail 2 Ohm"}, {3, "Valtek/Rail 3 Ohm"},
    {1, "Matrix/Magic "},     {6, "BRC"},               {7, "Keihin"},
    {0, "Stefanelli"},        {4, "OMVL"},
};
inline constexpr CodedItem kInjectors105[] = {
    {8, "Valtek/Rail 1 Ohm"}, {9, "Valtek/Rail 2 Ohm"}, {3, "Valtek/Rail 3 OHM"},
    {1, "Matrix "},           {6, "BRC"},               {7, "Keihin"},
};
inline constexpr DecodeProfile kDecode400{
    kLevelSensors, kTempSensors, kTempSensors, kInjectors400, true, true, true, true, true,
    false, false, 0.001, false};
inline constexpr DecodeProfile kDecode301{
    std::span<const CodedItem>(kLevelSensors, 4), kTempSensors, kTempSensors, kInjectors301,
    true, true, true, true, true, true, false, 0.001, false};
inline constexpr DecodeProfile kDecode303{
    std::span<const CodedItem>(kLevelSensors, 4), kTempSensors, kTempSensors, kInjectors400,
    true, true, true, true, true, true, false, 0.001, false};
inline constexpr DecodeProfile kDecode105{
    std::span<const CodedItem>(kLevelSensors, 2), kReducerSensors105, kGasSensors105,
    kInjectors105, false, false, false, false, false, true, true, 0.00128, true};
} // namespace variant_data

struct Variant {
    std::string_view program;   // file name of the program
    std::string_view caption;   // main window caption
    int width, height;
    bool smallScreenHandling;   // at most 800 px wide: no minimise, pinned to 3,0, taskbar hidden
    bool trimPortNames;         // port names trimmed when the menu is built
    bool portSelectionBox;      // hidden port box feeds the port menu
    std::span<const TabDef> tabs;
    int statusPanels;
    int statusPanel0Width;
    int linkLabels;             // 4, or 2 in the oldest build
    std::span<const LanguageDef> languages;
    TableLayout table;
    bool mapGrid;               // grid and knot editors, map inner pages
    bool calculator;
    bool dialSettings;          // dials and sliders instead of spin edits
    int cylinders;              // LEDs and bars on the panel
    // The controller reports its generation ("ver_1"/"ver_2"): firmware judged on the
    // first chunk of every connect, the Serwis tab and status panel 1 follow the link,
    // and 'M'/'N' carry the service block. The oldest build has none of it.
    bool generations = true;
    DecodeProfile decode = variant_data::kDecode400;
};

namespace variant_data {
inline constexpr TabDef kTabs400[] = {
    {"TabSheet1", "Panel Petrol", true}, {"TabSheet3", "Adaptacja", true},
    {"TabSheet4", "Mapa", true},         {"TabSheet5", "Error", true},
    {"TabSheet7", "Oscyloskop", true},   {"TabSheet10", "Serwis", false},
    {"TabSheet11", "Help", false},       {"TabSheet12", "Info", true},
};
inline constexpr TabDef kTabs30x[] = {
    {"TabSheet1", "Panel Petrol", true}, {"TabSheet2", "Panel Gaz", true},
    {"TabSheet3", "Adaptacja", true},    {"TabSheet4", "Mapa", true},
    {"TabSheet5", "Error", true},        {"TabSheet7", "Oscyloskop", true},
    {"TabSheet8", "Diagnostyka", true},  {"TabSheet9", "Przełącznik", true},
    {"TabSheet10", "Serwis", false},     {"TabSheet11", "Help", false},
    {"TabSheet12", "Info", true},
};
inline constexpr TabDef kTabs105[] = {
    {"TabSheet1", "Panel Petrol", true},  {"TabSheet2", "Panel Gaz", true},
    {"TabSheet3", "Adaptacja", true},     {"TabSheet4", "Mapa", true},
    {"TabSheet5", "Error", true},         {"TabSheet7", "Oscyloskop", true},
    {"TabSheet8", "Diagnostyka", true},   {"TabSheet9", "Przełącznik", true},
    {"TabSheet6", "OBDII", true, false}, {"TabSheet11", "Help", true},
    {"TabSheet12", "Info", true},
};
} // namespace variant_data

inline constexpr Variant kVariant400{
    "QIRO", " ver. 4.00", 1020, 745, true, true, false, variant_data::kTabs400, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 8), TableLayout::Full, true, true, false, 6,
    true, variant_data::kDecode400};

inline constexpr Variant kVariant301{
    "QIRO-3.01", " ver. 3.01", 795, 590, true, false, true, variant_data::kTabs30x, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 7), TableLayout::Rows145, true, false, true, 8,
    true, variant_data::kDecode301};

inline constexpr Variant kVariant303{
    "QIRO-3.03", " ver. 3.03", 795, 590, true, true, false, variant_data::kTabs30x, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 8), TableLayout::Rows145, true, false, true, 8,
    true, variant_data::kDecode303};

inline constexpr Variant kVariant105{
    "QIRO-1.05", " ver. 1.05", 792, 605, false, false, true, variant_data::kTabs105, 1, 50, 2,
    std::span<const LanguageDef>(kAllLanguages, 5), TableLayout::Old, false, false, true, 8,
    false, variant_data::kDecode105};

} // namespace qiro
