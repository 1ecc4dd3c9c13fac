/*
 * Converts between calendar dates and whole UTC days by integer arithmetic, and takes today's day
 * from the system clock. Parse checks shape, digits and calendar before it calls DaysFromCivil;
 * Format goes back through CivilFromDays. The two helpers are inverses and must change together.
 */
#include "progression/UtcDate.h"

#include <cstdio>
#include <ctime>

namespace UtcDate {

namespace {
// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar (the usual era arithmetic).
int DaysFromCivil(int y, int m, int d) {
    // January and February count with the previous year, which puts the leap day last. 1970-01-01
    // becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is
    // 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

std::optional<int> Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    if (d > kMonthDays[m - 1] + (m == 2 && Leap(y) ? 1 : 0)) return std::nullopt;
    return DaysFromCivil(y, m, d);
}

std::string Format(int day) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

int Today() {
    const std::time_t now = std::time(nullptr);
    // Rounds down before 1970 as well: -1 second gives day -1, where plain division would give 0.
    return int(now >= 0 ? now / 86400 : (now - 86399) / 86400);
}

}  // namespace UtcDate
