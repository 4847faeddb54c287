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
    {"ParametryOBD2", "OBDII", true, false}, {"TabSheet11", "Help", true},
    {"TabSheet12", "Info", true},
};
} // namespace variant_data

inline constexpr Variant kVariant400{
    "QIRO", " ver. 4.00", 1020, 745, true, true, false, variant_data::kTabs400, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 8), TableLayout::Full, true, true, false, 6};

inline constexpr Variant kVariant301{
    "QIRO-3.01", " ver. 3.01", 795, 590, true, false, true, variant_data::kTabs30x, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 7), TableLayout::Rows145, true, false, true, 8};

inline constexpr Variant kVariant303{
    "QIRO-3.03", " ver. 3.03", 795, 590, true, true, false, variant_data::kTabs30x, 2, 190, 4,
    std::span<const LanguageDef>(kAllLanguages, 8), TableLayout::Rows145, true, false, true, 8};

inline constexpr Variant kVariant105{
    "QIRO-1.05", " ver. 1.05", 792, 605, false, false, true, variant_data::kTabs105, 1, 50, 2,
    std::span<const LanguageDef>(kAllLanguages, 5), TableLayout::Old, false, false, true, 8};

} // namespace qiro
