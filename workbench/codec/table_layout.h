#pragma once
// How a build's translation table is numbered, and the languages it offers.
// Shared by every program that shows the shipped texts.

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

// How the translation table of a build is numbered.
enum class TableLayout {
    Full,    // 159 rows
    Rows145, // rows 0..144
    Rows121, // 121 text rows and 3 link rows, numbered on their own
};

} // namespace qiro
