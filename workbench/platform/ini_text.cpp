/*
 * Holds an INI text as a list of lines, each keeping its raw text and the section it falls under,
 * plus the unescaped key and raw value for key lines, so text() writes untouched lines back as
 * they were read. The constructor splits and classifies lines; value finds the last matching key
 * and decodes its value; set rewrites or inserts a single line. Keys use a percent-escape form and
 * values a backslash-and-quote form, with the headers General and %General standing for the root
 * section and a literal section named General. A path is section/key, split at its first slash.
 */
#include "platform/ini_text.h"

#include <algorithm>
#include <cstdint>

namespace qiro {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Only the end drops '\r', so a CRLF line is compared without it while its raw text keeps it.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Setting bit 0x20 maps ASCII capitals to lower case, so "GENERAL" equals
               // "general".
               return (x | 0x20) == (y | 0x20);
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Encodes at most 16 bits as UTF-8 in one to three bytes; every caller passes values no larger
// than 0xFFFF. Example: 0xE9 becomes 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
void appendCodePoint(std::string &out, std::uint32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF)
        cp = 0xFFFD; // half of a pair: no character of its own
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A key's file form: '\' for '/', %XX or %UXXXX for what is not a letter, digit, '_', '-' or '.'.
std::string unescapedKey(std::string_view k) {
    std::string out;
    for (std::size_t i = 0; i < k.size();) {
        const char c = k[i];
        if (c == '\\') {
            out += '/';
            ++i;
            continue;
        }
        if (c == '%') {
            // %U takes four hex digits, a plain % two: "%20" gives a space and "%U00E9" gives é as
            // C3 A9.
            const bool wide = i + 1 < k.size() && k[i + 1] == 'U';
            const std::size_t first = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
            std::uint32_t cp = 0;
            bool ok = first + digits <= k.size();
            for (std::size_t d = 0; ok && d < digits; ++d) {
                const int v = hexValue(k[first + d]);
                ok = v >= 0;
                cp = cp * 16 + std::uint32_t(v);
            }
            // Otherwise the '%' is copied as is and the characters after it are read normally.
            if (ok) {
                appendCodePoint(out, cp);
                i = first + digits;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The code point of the UTF-8 sequence at `i`, which moves past it.
std::uint32_t nextCodePoint(std::string_view s, std::size_t &i) {
    const auto b = std::uint8_t(s[i++]);
    if (b < 0x80)
        return b;
    // The lead byte's range gives the count of continuation bytes: C3 A9 has one, giving (0xC3 &
    // 0x1F) << 6 | 0x29 = 0xE9.
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    std::uint32_t cp = b & (0x3F >> more);
    // Stops early at the end of the string or at a byte that is not a continuation, returning the
    // bits gathered so far.
    for (int n = 0; n < more && i < s.size() && (std::uint8_t(s[i]) & 0xC0) == 0x80; ++n)
        cp = (cp << 6) | (std::uint8_t(s[i++]) & 0x3F);
    return cp;
}

std::string escapedKey(std::string_view k) {
    std::string out;
    for (std::size_t i = 0; i < k.size();) {
        const std::uint32_t c = nextCodePoint(k, i);
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHex[c / 16];
            out += kHex[c % 16];
        } else {
            // Beyond the first plane as the two halves of its UTF-16 pair.
            std::uint32_t units[2] = {c, 0};
            int n = 1;
            if (c > 0xFFFF) {
                // For U+1F600: 0x1F600 - 0x10000 = 0xF600, giving units 0xD83D and 0xDE00, written
                // %UD83D%UDE00.
                units[0] = 0xD800 + ((c - 0x10000) >> 10);
                units[1] = 0xDC00 + ((c - 0x10000) & 0x3FF);
                n = 2;
            }
            for (int u = 0; u < n; ++u) {
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += kHex[(units[u] >> shift) & 0xF];
            }
        }
    }
    return out;
}

std::string sectionName(std::string_view header) {
    header = trimmed(header);
    // A header "general" in any case is the root section and "%general" the section literally
    // named General; sectionHeader writes them back the other way round.
    if (equalsNoCase(header, "general"))
        return {};
    if (equalsNoCase(header, "%general"))
        return "General";
    return unescapedKey(header);
}

std::string sectionHeader(std::string_view section) {
    if (section.empty())
        return "[General]";
    if (section == "General")
        return "[%General]";
    std::string header(1, '[');
    return header.append(escapedKey(section)).append(1, ']');
}

// A value as the file writes it: quoted where it holds ';', ',' or '=' or starts or
// ends with a blank; '\' escapes for quotes, backslashes and control characters.
std::string escapedValue(std::string_view v) {
    std::string out;
    bool quote = false, escapeNextIfHex = false;
    const auto escapeHex = [&out](std::uint8_t c) {
        out += "\\x";
        if (c >= 16)
            out += char(std::tolower(kHex[c / 16]));
        out += char(std::tolower(kHex[c % 16]));
    };
    // The leading '@' is doubled here and copied again by the loop, so "@x" is written "@@x",
    // which plainText reads back as "@x".
    if (!v.empty() && v.front() == '@')
        out += '@'; // a typed value starts with one '@'
    for (const char ch : v) {
        const auto c = std::uint8_t(ch);
        // Any of these anywhere means quotes around the whole value, decided after the loop.
        if (c == ';' || c == ',' || c == '=')
            quote = true;
        // After a \x escape a following hex digit would join the number, so it is escaped too, and
        // so on while hex digits follow: byte 0x01 then 'A' gives \x1\x41.
        if (escapeNextIfHex && hexValue(ch) >= 0) {
            escapeHex(c);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case '\0':
            out += "\\0";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += ch;
            break;
        default:
            if (c <= 0x1F || c == 0x7F) {
                escapeHex(c);
                escapeNextIfHex = true;
            } else {
                out += ch;
            }
        }
    }
    // Quotes also go on when the escaped text starts or ends with a space; a tab is already
    // written as \t, so only a space counts.
    if (!quote && (out.empty() || (out.front() != ' ' && out.back() != ' ')))
        return out;
    std::string quoted;
    quoted.reserve(out.size() + 2);
    quoted.append(1, '"').append(out).append(1, '"');
    return quoted;
}

// The parts of a written value: more than one where unquoted commas split it.
std::vector<std::string> valueParts(std::string_view raw) {
    // Walks the raw value as a state machine: leading blanks are skipped, quotes toggle without
    // being kept, ';' outside quotes ends the value, and backslash escapes are decoded into the
    // current part.
    enum class St { Normal, SkipSpaces, Escape, HexFirst, Hex, Oct } st = St::SkipSpaces;
    std::vector<std::string> parts;
    std::string cur;
    bool inQuotes = false, quoted = false;
    std::uint32_t esc = 0;
    // Trailing blanks are dropped only from parts with no quotes, so a quoted " a " keeps both
    // spaces.
    const auto chop = [&] {
        if (!quoted)
            while (!cur.empty() && (cur.back() == ' ' || cur.back() == '\t'))
                cur.pop_back();
    };
    std::size_t i = 0;
    while (i < raw.size()) {
        const char ch = raw[i];
        switch (st) {
        case St::SkipSpaces:
            if (ch == ' ' || ch == '\t')
                ++i;
            else
                st = St::Normal;
            break;
        case St::Normal:
            ++i;
            if (ch == '\\') {
                st = St::Escape;
            } else if (ch == '"') {
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes)
                    st = St::SkipSpaces;
            } else if (ch == ',' && !inQuotes) {
                chop();
                parts.push_back(std::move(cur));
                cur.clear();
                quoted = false;
                st = St::SkipSpaces;
            } else if (ch == ';' && !inQuotes) {
                i = raw.size(); // a comment to the end of the line
            } else {
                cur += ch;
            }
            break;
        case St::Escape: {
            ++i;
            st = St::Normal;
            static constexpr std::pair<char, char> codes[] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto *code = std::find_if(std::begin(codes), std::end(codes),
                                            [ch](const auto &p) { return p.first == ch; });
            if (code != std::end(codes)) {
                cur += code->second;
            } else if (ch == 'x') {
                esc = 0;
                st = St::HexFirst;
            } else if (ch >= '0' && ch <= '7') {
                esc = std::uint32_t(ch - '0');
                st = St::Oct;
            }
            break;
        }
        case St::HexFirst:
            // Consumes nothing: it only checks that a hex digit follows, otherwise the escape
            // yields nothing and the character is read normally.
            st = hexValue(ch) >= 0 ? St::Hex : St::Normal;
            break;
        case St::Hex:
            if (hexValue(ch) >= 0) {
                // Only the last four hex digits are kept: \x12345 gives 0x2345.
                esc = ((esc << 4) | std::uint32_t(hexValue(ch))) & 0xFFFF;
                ++i;
            } else {
                // The non-digit that ends the number is not consumed, so "\x41z" gives 'A' and
                // then reads 'z' normally.
                appendCodePoint(cur, esc);
                st = St::Normal;
            }
            break;
        case St::Oct:
            if (ch >= '0' && ch <= '7') {
                esc = ((esc << 3) | std::uint32_t(ch - '0')) & 0xFFFF;
                ++i;
            } else {
                appendCodePoint(cur, esc);
                st = St::Normal;
            }
            break;
        }
    }
    // A number that runs to the end of the text is still added here.
    if (st == St::Hex || st == St::Oct)
        appendCodePoint(cur, esc);
    chop();
    parts.push_back(std::move(cur));
    return parts;
}

std::optional<std::string> plainText(std::string_view raw) {
    const auto parts = valueParts(raw);
    if (parts.size() != 1)
        return std::nullopt;
    const std::string_view s = parts.front();
    // Only "@ByteArray(...)" is unwrapped; the other typed forms listed have no plain text and
    // give nullopt, as does a value with several comma parts.
    if (s.size() > 3 && s.front() == '@' && s.back() == ')') {
        constexpr std::string_view bytes = "@ByteArray(";
        if (s.starts_with(bytes))
            return std::string(s.substr(bytes.size(), s.size() - bytes.size() - 1));
        for (std::string_view typed :
             {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid("})
            if (s.starts_with(typed))
                return std::nullopt;
    }
    // A leading "@@" stands for one literal '@', as escapedValue writes it.
    return std::string(s.starts_with("@@") ? s.substr(1) : s);
}

std::pair<std::string, std::string> split(std::string_view path) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos)
        return {{}, std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

} // namespace

IniText::IniText(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last piece has no '\n' and takes the whole rest; a trailing newline leaves text
        // empty, so no extra blank line is kept.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // Every line is kept, comments, blanks and malformed ones included, under the section of
        // the latest header above it.
        Line line{std::string(raw), section, {}, {}, false};
        const std::string_view s = trimmed(raw);
        if (!s.empty() && s.front() == '[') {
            const auto close = s.find(']');
            // A header with no ']' takes the rest of the trimmed line as its name.
            section =
                sectionName(s.substr(1, close == std::string_view::npos ? s.npos : close - 1));
            line.section = section;
            line.header = true;
        } else if (!s.empty() && s.front() != ';' && s.front() != '#') {
            // A line without '=' or with nothing before it stays a plain line with no key.
            if (const auto eq = s.find('='); eq != std::string_view::npos && eq > 0) {
                line.key = unescapedKey(trimmed(s.substr(0, eq)));
                line.rawValue = std::string(trimmed(s.substr(eq + 1)));
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::optional<std::string> IniText::value(std::string_view path) const {
    const auto [section, key] = split(path);
    // Searching from the end lets the last of several lines with the same key win, as the
    // constructor keeps them all.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (!it->key.empty() && it->key == key && it->section == section)
            return plainText(it->rawValue);
    return std::nullopt;
}

void IniText::set(std::string_view path, std::string_view value) {
    auto [section, key] = split(path);
    // The key is stored unescaped so lookups compare it directly; only the raw text holds the
    // escaped form.
    Line line{escapedKey(key) + "=" + escapedValue(value), section, key, {}, false};
    // escapedKey writes '=' as %3D, so the first '=' in the line is always the separator.
    line.rawValue = line.raw.substr(line.raw.find('=') + 1);

    const auto same = [&](const Line &l) { return l.key == key && l.section == section; };
    auto last = std::find_if(lines_.rbegin(), lines_.rend(), same);
    // An existing key is replaced at its last occurrence and keeps its place in the file.
    if (last != lines_.rend()) {
        *last = line;
        // Earlier copies of the key would hide nothing but could mislead a reader.
        const auto kept = std::prev(last.base());
        for (auto it = lines_.begin(); it != lines_.end();) {
            if (it != kept && same(*it)) {
                it = lines_.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    // After the section's last line that is not blank.
    std::optional<std::size_t> after;
    // Blank lines do not move the insertion point, so with header, a=1 and a blank line the new
    // key goes right after a=1.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].section == section && (lines_[i].header || !trimmed(lines_[i].raw).empty()))
            after = i + 1;
    if (after) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(*after), std::move(line));
        return;
    }
    // A new section is set off from non-blank text by one blank line, then gets its header,
    // "[General]" for the root section.
    if (!lines_.empty() && !trimmed(lines_.back().raw).empty())
        lines_.push_back(Line{{}, lines_.back().section, {}, {}, false});
    lines_.push_back(Line{sectionHeader(section), section, {}, {}, true});
    lines_.push_back(std::move(line));
}

// Each line is followed by '\n', so a text read without a final newline gains one.
std::string IniText::text() const {
    std::string out;
    for (const auto &l : lines_)
        out.append(l.raw).append(1, '\n');
    return out;
}

} // namespace qiro
