/*
 * Gives the HUD's neutral ball result: one log line, with the out state written as its enum
 * number.
 */
#include "match/MatchCollaborators.h"

#include <string>

#include "engine/core/Log.h"

void MatchHud::ShowBallResult(int score, BallOutType outState, int addedRun, float dist) {
    engine::Log::Info("Ball result: score " + std::to_string(score) + ", out state " + std::to_string(int(outState)) +
                      ", added runs " + std::to_string(addedRun) + ", distance " + std::to_string(dist));
}
