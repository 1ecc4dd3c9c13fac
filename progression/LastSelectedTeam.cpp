/*
 * Applies one range check to both reading and writing, so an unusable saved number is reported and
 * read as none.
 */
#include "progression/LastSelectedTeam.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

int32_t LastSelectedTeam::Sanitize(int32_t saved) { return saved >= 0 && saved < 16 ? saved : NONE; }

int32_t LastSelectedTeam::Load(const engine::PrefStore& prefs) {
    const int32_t saved = prefs.GetInt(KEY, NONE);
    const int32_t team = Sanitize(saved);
    // An absent key yields NONE, which Sanitize returns unchanged, so a first run logs nothing.
    if (team != saved)
        engine::Log::Warning("lastSelectedTeam " + std::to_string(saved) + " names no tournament team; none chosen");
    return team;
}

void LastSelectedTeam::Save(engine::PrefStore& prefs, int32_t team) { prefs.SetInt(KEY, Sanitize(team)); }
