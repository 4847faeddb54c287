#pragma once
// What differs between the four programs. Each program's main() fixes one
// profile; the core asks the profile, never a build number.

#include <span>
#include <string_view>

#include "codec/table_layout.h"

namespace qiro {

struct TabDef {
    std::string_view name;
    std::string_view caption;
    bool shown;
    bool enabled = true;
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
    bool summaryPetrolBar;   // Skala_PB_time, the petrol time of every cylinder in one bar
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
    .levelSensors = kLevelSensors,
    .reducerSensors = kTempSensors,
    .gasSensors = kTempSensors,
    .injectors = kInjectors400,
    .petrolLimits = true,
    .corrections = true,
    .fullGroupBox = true,
    .petrolMapLock = true,
    .secondMapChart = true,
    .largeBarsShown = false,
    .ownLogWalk = false,
    .gasTimeLowWeight = 0.001,
    .secondGasBar = false,
    .summaryPetrolBar = true,
};
inline constexpr DecodeProfile kDecode301{
    .levelSensors = std::span<const CodedItem>(kLevelSensors, 4),
    .reducerSensors = kTempSensors,
    .gasSensors = kTempSensors,
    .injectors = kInjectors301,
    .petrolLimits = true,
    .corrections = true,
    .fullGroupBox = true,
    .petrolMapLock = true,
    .secondMapChart = true,
    .largeBarsShown = true,
    .ownLogWalk = false,
    .gasTimeLowWeight = 0.001,
    .secondGasBar = false,
    .summaryPetrolBar = true,
};
inline constexpr DecodeProfile kDecode303{
    .levelSensors = std::span<const CodedItem>(kLevelSensors, 4),
    .reducerSensors = kTempSensors,
    .gasSensors = kTempSensors,
    .injectors = kInjectors400,
    .petrolLimits = true,
    .corrections = true,
    .fullGroupBox = true,
    .petrolMapLock = true,
    .secondMapChart = true,
    .largeBarsShown = true,
    .ownLogWalk = false,
    .gasTimeLowWeight = 0.001,
    .secondGasBar = false,
    .summaryPetrolBar = true,
};
inline constexpr DecodeProfile kDecode105{
    .levelSensors = std::span<const CodedItem>(kLevelSensors, 2),
    .reducerSensors = kReducerSensors105,
    .gasSensors = kGasSensors105,
    .injectors = kInjectors105,
    .petrolLimits = false,
    .corrections = false,
    .fullGroupBox = false,
    .petrolMapLock = false,
    .secondMapChart = false,
    .largeBarsShown = true,
    .ownLogWalk = true,
    .gasTimeLowWeight = 0.00128,
    .secondGasBar = true,
    .summaryPetrolBar = false,
};
} // namespace variant_data

struct Variant {
    std::string_view program;   // file name of the program
    std::string_view caption;   // main window caption
    int width, height;
    bool centred;               // placed in the screen's centre at start, else where designed
    bool smallScreenHandling;   // at most 800 px wide: no minimise, pinned to 3,0, taskbar hidden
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
    // The controller reports its generation (ver_1/ver_2): firmware judged on the
    // first chunk of every connect, the Serwis tab and status panel 1 follow the link,
    // 'M'/'N' carry the service block and the service counters are shown. The
    // oldest build has none of it.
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
    .program = "QIRO",
    .caption = " ver. 4.00",
    .width = 1020,
    .height = 745,
    .centred = true,
    .smallScreenHandling = true,
    .portSelectionBox = false,
    .tabs = variant_data::kTabs400,
    .statusPanels = 2,
    .statusPanel0Width = 190,
    .linkLabels = 4,
    .languages = std::span<const LanguageDef>(kAllLanguages, 8),
    .table = TableLayout::Full,
    .mapGrid = true,
    .calculator = true,
    .dialSettings = false,
    .cylinders = 6,
    .generations = true,
    .decode = variant_data::kDecode400,
};

inline constexpr Variant kVariant301{
    .program = "QIRO-3.01",
    .caption = " ver. 3.01",
    .width = 795,
    .height = 590,
    .centred = true,
    .smallScreenHandling = true,
    .portSelectionBox = true,
    .tabs = variant_data::kTabs30x,
    .statusPanels = 2,
    .statusPanel0Width = 190,
    .linkLabels = 4,
    .languages = std::span<const LanguageDef>(kAllLanguages, 7),
    .table = TableLayout::Rows145,
    .mapGrid = true,
    .calculator = false,
    .dialSettings = true,
    .cylinders = 8,
    .generations = true,
    .decode = variant_data::kDecode301,
};

inline constexpr Variant kVariant303{
    .program = "QIRO-3.03",
    .caption = " ver. 3.03",
    .width = 795,
    .height = 590,
    .centred = true,
    .smallScreenHandling = true,
    .portSelectionBox = false,
    .tabs = variant_data::kTabs30x,
    .statusPanels = 2,
    .statusPanel0Width = 190,
    .linkLabels = 4,
    .languages = std::span<const LanguageDef>(kAllLanguages, 8),
    .table = TableLayout::Rows145,
    .mapGrid = true,
    .calculator = false,
    .dialSettings = true,
    .cylinders = 8,
    .generations = true,
    .decode = variant_data::kDecode303,
};

inline constexpr Variant kVariant105{
    .program = "QIRO-1.05",
    .caption = " ver. 1.05",
    .width = 792,
    .height = 605,
    .centred = false,
    .smallScreenHandling = false,
    .portSelectionBox = true,
    .tabs = variant_data::kTabs105,
    .statusPanels = 1,
    .statusPanel0Width = 50,
    .linkLabels = 2,
    .languages = std::span<const LanguageDef>(kAllLanguages, 5),
    .table = TableLayout::Rows121,
    .mapGrid = false,
    .calculator = false,
    .dialSettings = true,
    .cylinders = 8,
    .generations = false,
    .decode = variant_data::kDecode105,
};

} // namespace qiro
