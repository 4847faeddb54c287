#pragma once
// Recognising the controller's firmware from bytes [4], [5], [6] of the handshake reply.

#include <cstdint>
#include <string>
#include <vector>

#include "link/link_state.h"

namespace qiro::link {

// "3.7.7": the three bytes in decimal, joined by dots.
std::string versionText(std::uint8_t major, std::uint8_t minor, std::uint8_t patch);

// ver_1 for 3.7.7, ver_2 for 5.9.11, none for any other version.
Generation generationOf(const std::string& version);

// What status panel 0 shows after "QIRO ver. ": 3.07.07. The oldest build shows
// minor and patch as two hexadecimal digits instead.
std::string statusVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t patch,
                          bool hexDigits);

// The first chunk carries a check byte [7] = ([4] + [5] + [6]) * 2, not reduced to a byte.
bool checkByteMatches(const std::vector<std::uint8_t>& chunk);

} // namespace qiro::link
