/*
 * Turns the three handshake version bytes into text, maps exact version strings to a generation,
 * formats the status panel version, and tests the first chunk's check byte.
 */
#include "link/firmware.h"

#include <cstdio>

namespace qiro::link {

std::string versionText(std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

Generation generationOf(const std::string& version)
{
    if (version == "3.7.7")
        return Generation::ver_1;
    if (version == "5.9.11")
        return Generation::ver_2;
    return Generation::none;
}

std::string statusVersion(std::uint8_t major, std::uint8_t minor, std::uint8_t patch,
                          bool hexDigits)
{
    char buf[16];
    // The decimal form keeps only the last two digits of minor and patch, so 3, 7, 107 shows as
    // 3.07.07.
    if (hexDigits)
        std::snprintf(buf, sizeof buf, "%u.%02X.%02X", unsigned(major), unsigned(minor),
                      unsigned(patch));
    else
        std::snprintf(buf, sizeof buf, "%u.%02u.%02u", unsigned(major), unsigned(minor % 100),
                      unsigned(patch % 100));
    return buf;
}

bool checkByteMatches(const std::vector<std::uint8_t>& chunk)
{
    return chunk.size() > 7 && (chunk[4] + chunk[5] + chunk[6]) * 2 == chunk[7];
}

} // namespace qiro::link
