/*
 * Counts characters as bytes that are not 10xxxxxx continuation bytes, so any stray byte counts as
 * one character of its own.
 */
#include "codec/utf8.h"

namespace qiro::utf8 {
namespace {
bool isLead(unsigned char c) { return (c & 0xC0) != 0x80; }
} // namespace

std::size_t charIndex(std::string_view s, std::size_t byte)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size() && i < byte; ++i)
        n += isLead(static_cast<unsigned char>(s[i]));
    // A byte offset past the end counts the characters it would reach.
    if (byte > s.size())
        n += byte - s.size();
    return n;
}

std::string substr(std::string_view s, std::size_t first, std::size_t count)
{
    // If first lies at or past the end, begin stays at s.size() and the result is empty. If count
    // runs past the end, end stays at s.size().
    std::size_t ch = 0, begin = s.size(), end = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isLead(static_cast<unsigned char>(s[i])))
            continue;
        if (ch == first)
            begin = i;
        if (ch == first + count) {
            end = i;
            break;
        }
        ++ch;
    }
    return begin >= end ? std::string{} : std::string(s.substr(begin, end - begin));
}

std::size_t length(std::string_view s) { return charIndex(s, s.size()); }

} // namespace qiro::utf8
