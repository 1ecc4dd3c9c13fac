// The types of the saved keys the game knows: composed keys are recognised by their parts, and a key
// that only looks like one of them is left to any type.
#include <gtest/gtest.h>

#include "progression/SavedKeys.h"

namespace {
using Type = engine::PrefStore::Type;
}

TEST(SavedKeys, KnownKeysHaveTheirTypesAndLookalikesNone) {
    struct Case {
        const char* key;
        std::optional<Type> type;
    };
    const Case cases[] = {
        {"PW_Count_0", Type::Int},
        {"PW_Count_10", Type::Int},
        {"PW_Count_11", std::nullopt},
        {"PW_Count_01", std::nullopt},
        {"data_4", Type::Int},
        {"data_13", Type::Int},
        {"data_3", std::nullopt},
        {"TournamentTeamStarted15", Type::Int},
        {"TournamentTeamStarted16", std::nullopt},
        {"RCBMatchWon0", Type::Int},
        {"SAAvgRR8", Type::Float},
        {"NZTotalPoint15", Type::Int},
        {"FinalTeams17", Type::Int},
        {"Q1Teams015", Type::Int},
        {"Q1Teams2", std::nullopt},
        {"updatedIndex12", Type::Int},
        {"plTournamentWonTeam3", Type::Int},
        {"NextChaseStage0", Type::Int},
        {"lastSelectedTeam", Type::Int},
        {"application_identifier", Type::String},
        {"coins", std::nullopt},
        {"KKRAvgRR16", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SavedKeys::TypeOf(c.key), c.type) << c.key;
}
