/*
 * Converts between civil date-time fields and a day count from 1899-12-30 whose fraction is the
 * time of day. Both directions go through a day count since 1970-01-01, produced by two integer
 * calendar routines over 400-year eras of 146097 days and shifted by kUnixEpochDay. fromDays
 * splits its double into a whole day and rounded milliseconds and hands them to fromDayAndMs,
 * which normalises them before the civil conversion.
 */
#include "codec/date_time.h"

#include <cmath>

namespace qiro {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// 1970-01-01 in the day count from 1899-12-30.
constexpr std::int64_t kUnixEpochDay = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counting years from March puts the leap day last, so the month-to-day formula needs no leap
    // test; 1970-01-01 gives y 1969, doy 306, doe 135080, era 4, and returns 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: z counts days from 1970-01-01, months come out counted from March and
// are shifted back, moving January and February into the next year.
void civilFromDays(std::int64_t z, int &y, int &m, int &d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

} // namespace

double toDays(const CivilDateTime &t) {
    const std::int64_t day = daysFromCivil(t.year, t.month, t.day) + kUnixEpochDay;
    const std::int64_t ms =
        ((std::int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    return double(day) + double(ms) / double(kMsPerDay);
}

CivilDateTime fromDayAndMs(std::int64_t day, std::int64_t msOfDay) {
    // Carries whole days out of msOfDay and moves a negative remainder into the day before, so day
    // 10 with -1 ms becomes day 9 at 23:59:59.999.
    day += msOfDay / kMsPerDay;
    msOfDay %= kMsPerDay;
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --day;
    }
    CivilDateTime t;
    civilFromDays(day - kUnixEpochDay, t.year, t.month, t.day);
    t.hour = int(msOfDay / 3'600'000);
    t.minute = int(msOfDay / 60'000 % 60);
    t.second = int(msOfDay / 1000 % 60);
    t.millisecond = int(msOfDay % 1000);
    return t;
}

CivilDateTime fromDays(double days) {
    // Far beyond any date the workbench shows; keeps the conversion defined.
    constexpr double kLimit = 3'000'000;
    if (!std::isfinite(days))
        days = 0;
    days = std::fmax(-kLimit, std::fmin(kLimit, days));
    const double whole = std::floor(days);
    // The rounded milliseconds can reach a full day (1.99999999999 gives 86400000); fromDayAndMs
    // carries that into the next day.
    return fromDayAndMs(std::int64_t(whole), std::llround((days - whole) * double(kMsPerDay)));
}

} // namespace qiro
