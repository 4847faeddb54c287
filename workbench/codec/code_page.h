#pragma once
// Single-byte Windows code pages, for texts that leave the program in a
// fixed-width byte form.

#include <optional>
#include <string>
#include <string_view>

namespace qiro::codepage {

// Whether the code page is one of 874, 1250 .. 1254.
bool supported(int codePage);
// UTF-8 to the code page; a character the page lacks becomes '?'.
// nullopt when the code page is not supported.
std::optional<std::string> fromUtf8(std::string_view text, int codePage);
// The code page's bytes to UTF-8; an undefined byte becomes U+FFFD.
std::optional<std::string> toUtf8(std::string_view bytes, int codePage);

} // namespace qiro::codepage
