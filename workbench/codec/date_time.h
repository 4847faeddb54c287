#pragma once
// Date-times as a day count from 1899-12-30 00:00 with the time of day as the
// fraction, the desktop's classic form, and their civil fields.

#include <cstdint>

namespace qiro {

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const CivilDateTime &) const = default;
};

// Day count of a civil date-time.
double toDays(const CivilDateTime &t);
// Civil fields of a day count, rounded to the millisecond.
CivilDateTime fromDays(double days);
// Civil fields of a whole day plus milliseconds into that day.
CivilDateTime fromDayAndMs(std::int64_t day, std::int64_t msOfDay);

} // namespace qiro
