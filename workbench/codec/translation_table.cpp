/*
 * parseSourceTable reads tab-separated text, skipping blank lines and the first non-blank line.
 * Keys starting "msg." fill messages, "cyl" keys fill the eight cylinder rows in file order, and
 * every other key must count 0, 1, 2... in order. TranslationTable then picks rows for a layout
 * and one column per offered language after the start-text column. copyToCurrent and
 * copyMessagesToCurrent switch language by overwriting column 0, which is what text and message
 * read.
 */
#include "codec/translation_table.h"

#include <string>

namespace qiro {
namespace {

// "\n" becomes CRLF; an unknown escape such as "\x" stays as written, and a lone trailing
// backslash is kept.
std::string unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        if (n == 'n')
            out += "\r\n";
        else if (n == 't')
            out += '\t';
        else if (n == '\\')
            out += '\\';
        else {
            out += '\\';
            out += n;
        }
    }
    return out;
}

// Always yields at least one field: "" gives one empty field, and "a\t\tb" gives three.
std::vector<std::string_view> split(std::string_view line, char sep)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        auto p = line.find(sep, start);
        out.push_back(line.substr(start, p == std::string_view::npos ? p : p - start));
        if (p == std::string_view::npos)
            return out;
        start = p + 1;
    }
}

} // namespace

SourceTable parseSourceTable(std::string_view tsv)
{
    SourceTable t;
    int cylinders = 0;
    bool header = true;
    // Counts blank lines too, so errors name the physical line.
    int lineNo = 0;
    for (auto line : split(tsv, '\n')) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        auto f = split(line, '\t');
        // The key plus the start text and eight language columns.
        if (f.size() != SourceTable::kLanguages + 2)
            throw TableFormatError("translation table line " + std::to_string(lineNo) +
                                   ": wrong number of fields");
        std::array<std::string, SourceTable::kLanguages + 1> row;
        for (int c = 0; c <= SourceTable::kLanguages; ++c)
            row[c] = unescape(f[c + 1]);
        if (row[0].empty())
            row[0] = row[3]; // start text defaults to the Polish one
        std::string key(f[0]);
        if (key.rfind("msg.", 0) == 0) {
            // A repeated message key throws instead of overwriting the first.
            if (!t.messages.emplace(key, std::move(row)).second)
                throw TableFormatError("translation table line " + std::to_string(lineNo) +
                                       ": " + key + " twice");
        } else if (key.rfind("cyl", 0) == 0) {
            if (cylinders == 8)
                throw TableFormatError("translation table: too many cylinder rows");
            t.cylinders[cylinders++] = std::move(row);
        } else {
            // The key must equal the row count so far, so "01" or a gap throws.
            if (key != std::to_string(t.rows.size()))
                throw TableFormatError("translation table line " + std::to_string(lineNo) +
                                       ": row out of order");
            t.rows.push_back(std::move(row));
        }
    }
    // The layouts below index up to row 158 and need exactly eight cylinder rows.
    if (t.rows.size() != 159 || cylinders != 8)
        throw TableFormatError("translation table: incomplete");
    return t;
}

TranslationTable::TranslationTable(const SourceTable& src, TableLayout layout,
                                   std::span<const LanguageDef> languages)
    : columns_(int(languages.size()) + 1)
{
    auto take = [&](const std::array<std::string, SourceTable::kLanguages + 1>& r) {
        std::vector<std::string> row;
        row.push_back(r[0]);
        for (const auto& l : languages)
            row.push_back(r[l.sourceColumn]);
        cells_.push_back(std::move(row));
    };
    constexpr int kEnglish = 2;
    for (const auto& [key, r] : src.messages) {
        std::vector<std::string> row{r[0]};
        for (const auto& l : languages)
            row.push_back(r[l.sourceColumn].empty() ? r[kEnglish] : r[l.sourceColumn]);
        messages_.emplace(key, std::move(row));
    }
    switch (layout) {
    case TableLayout::Full:
        for (const auto& r : src.rows)
            take(r);
        break;
    case TableLayout::Rows145:
        for (int i = 0; i <= 144; ++i)
            take(src.rows[i]);
        break;
    // 21 + 65 + 8 + 26 + 4 rows give 124; source rows 21 and 22 are skipped, so new row 33 is
    // source row 35.
    case TableLayout::Rows121:
        for (int i = 0; i <= 20; ++i)
            take(src.rows[i]);
        for (int i = 23; i <= 87; ++i)
            take(src.rows[i]);
        for (const auto& c : src.cylinders)
            take(c);
        for (int i = 88; i <= 113; ++i)
            take(src.rows[i]);
        take(src.rows[138]);
        take(src.rows[139]); // web link
        take(src.rows[141]); // mail target
        take(src.rows[142]); // mail label
        // The group box of row 33 has no text in this build.
        for (auto& c : cells_[33])
            c.clear();
        break;
    }
}

std::string TranslationTable::message(std::string_view key, std::string_view english) const
{
    const auto it = messages_.find(key);
    // An empty column 0 also falls back to the caller's English.
    if (it == messages_.end() || it->second[0].empty())
        return std::string(english);
    return it->second[0];
}

void TranslationTable::copyMessagesToCurrent(int col)
{
    // Column 0 or an out-of-range column changes nothing and leaves the revision as it is.
    if (col <= 0 || col >= columns_)
        return;
    for (auto& [key, row] : messages_)
        row[0] = row[std::size_t(col)];
    ++messagesRevision_;
}

const std::string& TranslationTable::cell(int row, int col) const
{
    // Out-of-range reads return this shared empty string, so the reference stays valid.
    static const std::string empty;
    if (row < 0 || row >= int(cells_.size()) || col < 0 || col >= columns_)
        return empty;
    return cells_[row][col];
}

} // namespace qiro
