#pragma once
// The tournament team that the team-selection screen remembers across runs under the preference
// key "lastSelectedTeam": -1 (or absent) means none. A saved value that names no tournament season
// (outside 0 to 15) reads as none, so the screen never selects a button it does not have.
#include <cstdint>

namespace engine {
class PrefStore;
}

// Reads, checks and writes the remembered tournament team, and tells the screen where it sits.
class LastSelectedTeam {
public:
    static constexpr const char* KEY = "lastSelectedTeam";
    static constexpr int32_t NONE = -1;

    // `saved` when it is a tournament team (0 to 15), NONE otherwise.
    static int32_t Sanitize(int32_t saved);
    // The remembered team, checked (default NONE).
    static int32_t Load(const engine::PrefStore& prefs);
    // Remembers `team` (not flushed: the store reaches the disk with the season's own saves).
    static void Save(engine::PrefStore& prefs, int32_t team);

    // Where a checked team sits on the screen: the franchise tab for 0 to 7, the national tab for 8
    // to 15; both lists hold their teams in identifier order.
    static bool IsFranchise(int32_t team) { return team >= 0 && team < 8; }
    static int32_t ButtonIndex(int32_t team) { return team % 8; }
};
