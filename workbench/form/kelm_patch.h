#pragma once
// The calculator's image and the fourteen text fields the workbench writes
// into its copy, each padded with blanks and cut at its width.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qiro {

inline constexpr int kKelmFields = 14;

struct KelmField {
    std::size_t offset = 0; // first character, from the start of the file
    std::size_t width = 0;
};

// Where the fields stand in the carried image, as located when it was built.
struct KelmFieldTable {
    std::size_t size = 0;           // the image's size
    std::size_t codePageOffset = 0; // the description's code page, two bytes
    std::array<KelmField, kKelmFields> fields{};
};

// Translation row of each field; -1: blanks.
inline constexpr std::array<int, kKelmFields> kKelmFieldRows = {146, 147, 148, 149, 152, 150, 151,
                                                                158, 156, -1,  155, 154, 153, 157};
inline constexpr std::array<std::size_t, kKelmFields> kKelmFieldWidths = {
    40, 19, 32, 26, 40, 25, 15, 68, 10, 23, 20, 28, 23, 9};

// Reads the table and checks it against the image: sizes, widths and the
// type and length bytes in front of every field. Returns what is wrong.
std::variant<KelmFieldTable, std::string>
parseKelmFieldTable(std::string_view text, const std::vector<std::uint8_t> &image);

// The image with each field replaced by its text (UTF-8) in the code page,
// padded with blanks and cut at the field's width, and the code page written
// beside the fields. Every other byte is copied unchanged.
std::variant<std::vector<std::uint8_t>, std::string>
KelmTextPatch(const std::vector<std::uint8_t> &image, const KelmFieldTable &table,
              const std::array<std::string, kKelmFields> &texts, int codePage);

} // namespace qiro
