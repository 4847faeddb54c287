#pragma once
// Character-wise helpers over UTF-8 text.

#include <cstddef>
#include <string>
#include <string_view>

namespace qiro::utf8 {

// Number of characters before byte offset `byte`.
std::size_t charIndex(std::string_view s, std::size_t byte);
// Up to `count` characters starting at character `first`.
std::string substr(std::string_view s, std::size_t first, std::size_t count);
std::size_t length(std::string_view s);

} // namespace qiro::utf8
