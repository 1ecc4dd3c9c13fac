/*
 * Turns one challenge record into a JSON object, with team and match-type enumerations written as
 * names.
 */
#include "progression/ChallengeRecordJson.h"

#include "progression/TeamData.h"

namespace {
const char* MatchTypeName(MATCH_TYPE t) {
    switch (t) {
        case MATCH_TYPE::INVALID_CHALLENGE: return "INVALID_CHALLENGE";
        case MATCH_TYPE::QUICK_CHALLENGE: return "QUICK_CHALLENGE";
        // Any other value is logged as "IPL", so a new match type needs its own case.
        default: return "IPL";
    }
}
}  // namespace

nlohmann::json ChallengeRecordJson(const ChallengeDataBundle& c) {
    // Each inner pair starts with a string, which makes nlohmann::json build an object here
    // instead of an array.
    return {{"ballToFace", c.ballToFace},
            {"runsToMake", c.runsToMake},
            {"currentBall", c.currentBall},
            {"currentRun", c.currentRun},
            {"currentWicket", c.currentWicket},
            {"battingTeamId", TeamData::TeamIdName(c.battingTeamId)},
            {"bowlingTeamId", TeamData::TeamIdName(c.bowlingTeamId)},
            {"isTournament", c.isTournament},
            {"isFirstInnings", c.isFirstInnings},
            {"oppRun", c.oppRun},
            {"oppBall", c.oppBall},
            {"oppWicket", c.oppWicket},
            {"isComplete", c.isComplete},
            {"challengeID", MatchTypeName(c.challengeID)}};
}
