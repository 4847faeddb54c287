#pragma once
// Texts of the service page: running times, km, centring and the dash texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace qiro::service {

inline constexpr int kTimeWidth = 44;
inline constexpr int kKmWidth = 18;
inline constexpr std::string_view kOverduePrefix = "( - )  ";
// Shown in the reminder edits while no reminder is set.
inline constexpr std::string_view kNoDueTime = "                           ---";
inline constexpr std::string_view kNoDueKm = "           ---";

struct TimeWords {
    std::string days, hours, minutes, seconds;
};

// "d dni h godz m min s sek" of whole seconds.
std::string runningTimeText(std::uint32_t seconds, const TimeWords &words);
// Km driven in the given seconds at `factor` km per hour, halves to even.
std::int64_t kmOf(std::uint32_t seconds, int factor);
// "~ " number " [" km word "]".
std::string kmText(std::string_view number, std::string_view kmWord);
// Leading blanks to centre the text in `width` characters, halves to even.
std::string centred(std::string_view text, int width);

} // namespace qiro::service
