/*
 * Builds service page texts: running times split into days, hours, minutes and seconds with
 * caller-supplied words, km estimates from running time and speed, and leading blanks that centre
 * a text.
 */
#include "codec/service_text.h"

#include "codec/utf8.h"

namespace qiro::service {

std::string runningTimeText(std::uint32_t s, const TimeWords &w) {
    const auto n = [](std::uint32_t v) { return std::to_string(v); };
    return n(s / 86400) + " " + w.days + " " + n(s % 86400 / 3600) + " " + w.hours + " " +
           n(s % 3600 / 60) + " " + w.minutes + " " + n(s % 60) + " " + w.seconds;
}

std::int64_t kmOf(std::uint32_t seconds, int factor) {
    // Exact in integers: round(seconds x factor / 3600), halves to even.
    const std::int64_t num = std::int64_t(seconds) * factor;
    // Floor division keeps q and r right for a negative product; 90 seconds at factor 60 give
    // 5400, q 1, r 1800, and q odd rounds to 2.
    std::int64_t q = num / 3600;
    std::int64_t r = num % 3600;
    if (r < 0) {
        r += 3600;
        --q;
    }
    if (r > 1800 || (r == 1800 && q % 2 != 0))
        ++q;
    return q;
}

std::string kmText(std::string_view number, std::string_view kmWord) {
    std::string out = "~ ";
    out += number;
    out += " [";
    out += kmWord;
    out += "]";
    return out;
}

std::string centred(std::string_view text, int width) {
    const int twice = width - int(utf8::length(text)); // twice the blanks wanted
    int blanks = twice / 2;
    // Width 11 and a 4-character text leave 3.5 blanks, raised to 4; width 10 and 5 characters
    // leave 2.5, kept at 2.
    if (twice % 2 != 0 && blanks % 2 != 0)
        ++blanks; // x.5 goes to the even neighbour
    std::string out(blanks > 0 ? std::size_t(blanks) : 0, ' ');
    out += text;
    return out;
}

} // namespace qiro::service
