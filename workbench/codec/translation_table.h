#pragma once
// The table of every text the window shows in the user's language.
// Shipped as one UTF-8 table (row, start text, one column per language);
// each build derives its own numbering and columns from it.

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "codec/table_layout.h"

namespace qiro {

// The shipped table as read: rows 0..158 of the newest build plus the eight
// cylinder names of the oldest build, and the workbench's own messages, keyed
// "msg.<name>" and numbered in no build. Columns: 0 start text, 1 de .. 8 el.
struct SourceTable {
    static constexpr int kLanguages = 8;
    using Row = std::array<std::string, kLanguages + 1>;
    std::vector<Row> rows;
    std::array<Row, 8> cylinders;
    std::map<std::string, Row, std::less<>> messages;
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

    // One of the workbench's own messages as it reads now (column 0), or the
    // English text given when the table has no row for it.
    std::string message(std::string_view key, std::string_view english) const;
    // Every own message in the language of column col; an empty cell reads English.
    void copyMessagesToCurrent(int col);
    // Counts the copies above: own messages read the same until it moves on.
    int messagesRevision() const { return messagesRevision_; }

private:
    int columns_ = 0;
    int messagesRevision_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::map<std::string, std::vector<std::string>, std::less<>> messages_;
};

// Row numbers of the newest build's table that other code names.
namespace rows {
inline constexpr int NoController = 11;
inline constexpr int ResetQuestion = 10;
inline constexpr int NewerVersion = 137;
inline constexpr int StatusLastConnection = 120;
inline constexpr int Help = 138;
} // namespace rows

// Keys of the workbench's own messages.
namespace own {
inline constexpr std::string_view PetrolMeanOutOfRange = "msg.adapt_petrol_mean";
inline constexpr std::string_view MultiplierMeanOutOfRange = "msg.adapt_multiplier_mean";
// Names that assistive technology reads for buttons that show no words.
inline constexpr std::string_view NameUp = "msg.name_up";
inline constexpr std::string_view NameDown = "msg.name_down";
inline constexpr std::string_view NameZoomOut = "msg.name_zoom_out";
inline constexpr std::string_view NameClearSelection = "msg.name_clear_selection";
inline constexpr std::string_view NameIncrease = "msg.name_increase";
inline constexpr std::string_view NameDecrease = "msg.name_decrease";
// Names and descriptions of controls that show no words of their own; "%1"
// stands for a number.
inline constexpr std::string_view NameCylinder = "msg.name_cylinder";
inline constexpr std::string_view NameGasInjector = "msg.name_gas_injector";
inline constexpr std::string_view NameReserve = "msg.name_reserve";
inline constexpr std::string_view NameLevel = "msg.name_level";
inline constexpr std::string_view NameEngineParameters = "msg.name_engine_parameters";
inline constexpr std::string_view DescribeClearErrors = "msg.describe_clear_errors";
inline constexpr std::string_view NameMapChart = "msg.name_map_chart";
inline constexpr std::string_view NameKnotChart = "msg.name_knot_chart";
inline constexpr std::string_view NameMapTable = "msg.name_map_table";
inline constexpr std::string_view NameSelectionArea = "msg.name_selection_area";
inline constexpr std::string_view NameSelectionSteps = "msg.name_selection_steps";
inline constexpr std::string_view NameKnotEditor = "msg.name_knot_editor";
inline constexpr std::string_view NameTime = "msg.name_time";
inline constexpr std::string_view NameDistance = "msg.name_distance";
inline constexpr std::string_view NameTimeOfDay = "msg.name_time_of_day";
inline constexpr std::string_view NameGasShare = "msg.name_gas_share";
inline constexpr std::string_view NameHelp = "msg.name_help";
inline constexpr std::string_view NameCalibrationInfo = "msg.name_calibration_info";
inline constexpr std::string_view NameInstruments = "msg.name_instruments";
inline constexpr std::string_view NamePages = "msg.name_pages";
inline constexpr std::string_view NameStatusBar = "msg.name_status_bar";
// What an LED shows, as assistive technology reads it.
inline constexpr std::string_view StateDark = "msg.state_dark";
inline constexpr std::string_view StateLit = "msg.state_lit";
inline constexpr std::string_view StateFlashing = "msg.state_flashing";
} // namespace own

} // namespace qiro
