// The remembered tournament team: values that name no season read as none.
#include "progression/LastSelectedTeam.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PrefStore.h"

// Seasons run from 0 to 15. Teams 0 to 7 are franchises whose button equals the team; 8 to 15 are
// not, and their button is the team less 8, so 11 gives 3.
TEST(LastSelectedTeam, SavedValuesOutsideTheSeasonsReadAsNone) {
    struct Case {
        bool present;
        int saved;
        int32_t team;
        bool franchise;
        int32_t button;
    };
    for (const Case& c : {Case{false, 0, -1, false, 0}, Case{true, -1, -1, false, 0}, Case{true, 0, 0, true, 0},
                          Case{true, 5, 5, true, 5}, Case{true, 7, 7, true, 7}, Case{true, 8, 8, false, 0},
                          Case{true, 11, 11, false, 3}, Case{true, 15, 15, false, 7}, Case{true, 16, -1, false, 0},
                          Case{true, 17, -1, false, 0}, Case{true, -2, -1, false, 0}, Case{true, INT_MAX, -1, false, 0},
                          Case{true, INT_MIN, -1, false, 0}}) {
        SCOPED_TRACE(c.saved);
        engine::PrefStore prefs;
        // Without this write the key is missing, which must read like a saved -1.
        if (c.present) prefs.SetInt(LastSelectedTeam::KEY, c.saved);
        const int32_t team = LastSelectedTeam::Load(prefs);
        EXPECT_EQ(team, c.team);
        // The last two columns of a NONE row are not checked.
        if (team == LastSelectedTeam::NONE) continue;
        EXPECT_EQ(LastSelectedTeam::IsFranchise(team), c.franchise);
        EXPECT_EQ(LastSelectedTeam::ButtonIndex(team), c.button);
    }
}

TEST(LastSelectedTeam, SaveWritesTheKeyWithoutFlushing) {
    engine::PrefStore prefs;
    LastSelectedTeam::Save(prefs, 12);
    EXPECT_EQ(prefs.GetInt("lastSelectedTeam"), 12);
    EXPECT_TRUE(prefs.Dirty());
    // 40 lies outside the seasons, so -1 is stored in its place.
    LastSelectedTeam::Save(prefs, 40);
    EXPECT_EQ(prefs.GetInt("lastSelectedTeam"), -1);
}
