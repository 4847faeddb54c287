#pragma once
// The window description of Form1 as it stands in the calculator's file.

#include <cstdint>
#include <span>

namespace kelm {

std::span<const std::uint8_t> form1Description();

} // namespace kelm
