/*
 * Reads the calculator's field table from text and checks it against the image bytes. It then
 * writes translated texts and a code page into a copy of the image. parseKelmFieldTable must
 * succeed first: KelmTextPatch trusts the table's offsets and widths and does not check them
 * again.
 */
#include "form/kelm_patch.h"

#include <sstream>

#include "codec/code_page.h"

namespace qiro {

// Expects, separated by whitespace, "kelm-fields 1", "size N", "codepage N", and then kKelmFields
// lines of the form "field i offset width", with i running from 1 in order. Any other word, a
// wrong number or a short text gives the damaged-table message.
std::variant<KelmFieldTable, std::string>
parseKelmFieldTable(std::string_view text, const std::vector<std::uint8_t> &image) {
    const std::string damaged = "The calculator's field table is damaged";
    std::istringstream in{std::string(text)};
    std::string word;
    int version = 0;
    KelmFieldTable t;
    if (!(in >> word >> version) || word != "kelm-fields" || version != 1)
        return damaged;
    if (!(in >> word >> t.size) || word != "size")
        return damaged;
    if (!(in >> word >> t.codePageOffset) || word != "codepage")
        return damaged;
    for (int i = 0; i < kKelmFields; ++i) {
        int index = 0;
        auto &f = t.fields[std::size_t(i)];
        if (!(in >> word >> index >> f.offset >> f.width) || word != "field" || index != i + 1)
            return damaged;
    }
    // The image must have exactly the byte count recorded when the table was built.
    if (t.size != image.size())
        return "The calculator's image is damaged: " + std::to_string(image.size()) +
               " bytes where " + std::to_string(t.size) + " were built";
    // The code page takes two bytes and the byte before them must be 0x03. For example, offset 100
    // needs at least 102 bytes and image[99] equal to 0x03.
    if (t.codePageOffset < 1 || t.codePageOffset + 2 > image.size() ||
        image[t.codePageOffset - 1] != 0x03)
        return "The calculator's image is damaged: no code page at byte " +
               std::to_string(t.codePageOffset);
    for (int i = 0; i < kKelmFields; ++i) {
        const auto &f = t.fields[std::size_t(i)];
        // Each field needs its expected width, and the two bytes before it must be 0x06 followed
        // by that width; the field must also end inside the image.
        if (f.width != kKelmFieldWidths[std::size_t(i)] || f.offset < 2 ||
            f.offset + f.width > image.size() || image[f.offset - 2] != 0x06 ||
            image[f.offset - 1] != f.width)
            return "The calculator's image is damaged: text field " + std::to_string(i + 1) +
                   " is not at byte " + std::to_string(f.offset);
    }
    return t;
}

std::variant<std::vector<std::uint8_t>, std::string>
KelmTextPatch(const std::vector<std::uint8_t> &image, const KelmFieldTable &table,
              const std::array<std::string, kKelmFields> &texts, int codePage) {
    // Only a copy is patched. When a code page is not available, the error is returned and no
    // partly patched image comes out.
    auto copy = image;
    for (int i = 0; i < kKelmFields; ++i) {
        const auto &f = table.fields[std::size_t(i)];
        auto bytes = codepage::fromUtf8(texts[std::size_t(i)], codePage);
        if (!bytes)
            return "Code page " + std::to_string(codePage) + " is not available";
        // resize pads a short text with spaces and cuts a long one to the field's width.
        bytes->resize(f.width, ' ');
        std::copy(bytes->begin(), bytes->end(), copy.begin() + std::ptrdiff_t(f.offset));
    }
    // The code page is stored low byte first: 1250 (0x04E2) is written as 0xE2 then 0x04.
    copy[table.codePageOffset] = std::uint8_t(codePage & 0xFF);
    copy[table.codePageOffset + 1] = std::uint8_t(codePage >> 8);
    return copy;
}

} // namespace qiro
