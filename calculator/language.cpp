/*
 * Works out which language column of the workbench's translation table the window description's
 * texts were written in, and picks the workbench's own texts from that column. languageOf reads
 * each text field as UTF-8 once. For every language column it then counts the fields whose text
 * equals the table cell cut to the field's placeholder width, ignoring trailing blanks. The column
 * with the highest count wins. ownText looks a message up by key and falls back from the chosen
 * column to column 2 and then to the caller's English text.
 */
#include "language.h"

#include <optional>

#include "codec/code_page.h"
#include "codec/utf8.h"
#include "kelm_fields.h"

namespace kelm {
namespace {

// languageOf indexes kFieldRows and kTextFields with the same i, so the row table needs exactly
// one entry per text field.
static_assert(std::size(kFieldRows) == kTextFieldCount);

std::string_view trimmedRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A field's text as UTF-8, or nothing when the description lacks it.
std::optional<std::string> fieldText(const Form &f, const TextField &field) {
    const Object *o = f.find(field.object);
    const Value *v = o ? o->find(field.property) : nullptr;
    // A non-negative item picks one entry of a list value; an index past the list's end counts as
    // a missing field.
    if (v && field.item >= 0)
        v = field.item < int(v->items.size()) ? &v->items[std::size_t(field.item)] : nullptr;
    if (!v || v->kind != Value::Kind::String)
        return std::nullopt;
    // toUtf8's optional result passes straight through, so bytes the code page cannot convert also
    // yield nothing.
    return qiro::codepage::toUtf8(v->bytes, f.codePage);
}

} // namespace

int languageOf(const Form &f, const qiro::SourceTable &texts) {
    int best = 0, bestCount = 0;
    // Each field is converted once, not once per language column.
    std::optional<std::string> shown[kTextFieldCount];
    for (std::size_t i = 0; i < kTextFieldCount; ++i)
        shown[i] = fieldText(f, kTextFields[i]);
    // Column 0 is never tried, so best stays 0 when no column matches any field.
    for (int lang = 1; lang <= qiro::SourceTable::kLanguages; ++lang) {
        int count = 0;
        for (std::size_t i = 0; i < kTextFieldCount; ++i) {
            const int row = kFieldRows[i];
            if (row < 0 || row >= int(texts.rows.size()) || !shown[i])
                continue;
            const std::string &text = texts.rows[std::size_t(row)][std::size_t(lang)];
            // The table cell is cut to the placeholder's size, the same width the field holds,
            // before the two are compared.
            const std::string cut = qiro::utf8::substr(text, 0, kTextFields[i].placeholder.size());
            // An empty cell never counts, and trailing blanks are dropped on both sides, so "abc
            // " in a field matches "abc" in the table.
            count += !cut.empty() && trimmedRight(cut) == trimmedRight(*shown[i]);
        }
        // Only a strictly higher count replaces the best, so on a tie the lower column is kept.
        if (count > bestCount)
            best = lang, bestCount = count;
    }
    return best;
}

std::string ownText(const qiro::SourceTable &texts, int language, std::string_view key,
                    std::string_view english) {
    // Column 2 is the fallback whenever the chosen column gives nothing.
    constexpr int kEnglish = 2;
    const auto it = texts.messages.find(key);
    if (it == texts.messages.end())
        return std::string(english);
    const auto &row = it->second;
    // Column 0, a column out of range or an empty cell falls through to the English column, and
    // then to the caller's text when that column is empty too.
    if (language > 0 && language <= qiro::SourceTable::kLanguages &&
        !row[std::size_t(language)].empty())
        return row[std::size_t(language)];
    return row[kEnglish].empty() ? std::string(english) : row[kEnglish];
}

} // namespace kelm
