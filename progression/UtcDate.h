#pragma once
// Calendar dates as whole days since 1970-01-01 (UTC), their "YYYY-MM-DD" form, and today's date
// from the system clock.
#include <optional>
#include <string>

namespace UtcDate {

constexpr int kFirstDay = 0;       // 1970-01-01
constexpr int kLastDay = 2932896;  // 9999-12-31

// The day of "YYYY-MM-DD" (exactly ten characters, a real calendar date from 1970 to 9999), or nothing.
std::optional<int> Parse(const std::string& text);
// "YYYY-MM-DD" of a day in [kFirstDay, kLastDay].
std::string Format(int day);
// Today in UTC by the system clock.
int Today();

}  // namespace UtcDate
