#pragma once
// Reading one saved integer with its range: a value outside [lo, hi] is damaged, logged and replaced
// by the default, never trusted.
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

inline int ReadSavedInt(const engine::PrefStore& prefs, const std::string& key, int def, int lo, int hi) {
    const int v = prefs.GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    engine::Log::Warning("Saved value " + std::to_string(v) + " of \"" + key + "\" is outside " + std::to_string(lo) +
                         ".." + std::to_string(hi) + "; using " + std::to_string(def));
    return def;
}
