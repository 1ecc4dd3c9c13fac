/*
 * Reads, saves and computes the player's touch offset in whole milliseconds, with each path ending
 * between 0 and kMaxMs.
 */
#include "match/InputOffset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

int InputOffset::ReadMs(const engine::PrefStore& prefs) {
    if (!prefs.HasKey(kPref)) return 0;
    // The fallback lies outside the accepted range, so getting it back leads to the warning below
    // instead of passing as a real 0.
    const int none = -1;
    const int ms = prefs.GetInt(kPref, none);
    if (ms >= 0 && ms <= kMaxMs) return ms;
    engine::Log::Warning(std::string("The preference ") + kPref + " is not a whole number from 0 to " +
                         std::to_string(kMaxMs) + "; shots start at the swipe's end");
    return 0;
}

void InputOffset::SaveMs(engine::PrefStore& prefs, int ms) { prefs.SetInt(kPref, std::clamp(ms, 0, kMaxMs)); }

int InputOffset::MedianMs(std::vector<double> lateness) {
    // NaN has no place in an ordering, so std::sort needs it gone first.
    std::erase_if(lateness, [](double s) { return !std::isfinite(s); });
    if (lateness.empty()) return 0;
    std::sort(lateness.begin(), lateness.end());
    const size_t n = lateness.size();
    // For 0.03, 0.04, 0.05 and 0.20 the median is 0.045, which gives 45 ms; the outlier has no
    // pull.
    const double median = n % 2 ? lateness[n / 2] : (lateness[n / 2 - 1] + lateness[n / 2]) / 2;
    return int(std::lround(std::clamp(median * 1000, 0.0, double(kMaxMs))));
}
