#pragma once
// The table of every text the window shows in the user's language.
// Shipped as one UTF-8 table (row, start text, one column per language);
// each build derives its own numbering and columns from it.

#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "codec/table_layout.h"

namespace qiro {

// The shipped table as read: rows 0..158 of the newest build plus the eight
// cylinder names of the oldest build. Columns: 0 start text, 1 de .. 8 el.
// Texts of our own follow under a name instead of a number; every build has
// them, and a language without its own text shows the English one.
struct SourceTable {
    static constexpr int kLanguages = 8;
    static constexpr int kEnglish = 2;
    using Row = std::array<std::string, kLanguages + 1>;
    std::vector<Row> rows;
    std::array<Row, 8> cylinders;
    std::map<std::string, Row, std::less<>> own;
};

struct TableFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

SourceTable parseSourceTable(std::string_view tsv);

class TranslationTable {
public:
    TranslationTable() = default;
    // Builds the table of one build: column 0 holds the start texts, then one
    // column per language the build offers, in menu order.
    TranslationTable(const SourceTable& src, TableLayout layout,
                     std::span<const LanguageDef> languages);

    int rowCount() const { return int(cells_.size()); }
    int columnCount() const { return columns_; }
    // Column 0 of row r: what messages read at the moment they are shown.
    const std::string& text(int row) const { return cell(row, 0); }
    const std::string& cell(int row, int col) const;
    void copyToCurrent(int row, int col) { cells_.at(row).at(0) = cell(row, col); }

    // A text of our own in the current language; empty for an unknown name.
    const std::string& ownText(std::string_view name) const;
    void copyOwnToCurrent(int col);

private:
    int columns_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::map<std::string, std::vector<std::string>, std::less<>> own_;
};

// Row numbers of the newest build's table that other code names.
namespace rows {
inline constexpr int NoController = 11;
inline constexpr int ResetQuestion = 10;
inline constexpr int NewerVersion = 137;
inline constexpr int StatusLastConnection = 120;
inline constexpr int Help = 138;
} // namespace rows

// Names of our own texts.
namespace own {
inline constexpr std::string_view PetrolMeanOutOfRange = "adaptPetrolMeanOutOfRange";
inline constexpr std::string_view MultiplierMeanOutOfRange = "adaptMultiplierMeanOutOfRange";
} // namespace own

} // namespace qiro
