/*
 * Default answers to what the ball asks of the scene: a result is only logged, while sound and
 * commentary pass through the current controller to its app events.
 */
#include "match/BallEvents.h"

#include <string>

#include "engine/core/Log.h"
#include "match/MatchAppEvents.h"

void BallEvents::ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) {
    engine::Log::Info("Ball result: score " + std::to_string(score) + ", out state " + std::to_string(int(outState)) +
                      ", added runs " + std::to_string(addedRun) + ", distance " + std::to_string(dist));
}

void BallEvents::PlaySFX(SOUND_FILE_ID id) {
    // With no controller instance the request is silently dropped.
    if (GamePlayController* c = GamePlayController::GetInstance()) c->App().PlaySFX(id);
}

void BallEvents::PlayCommentry(COMMENTRY_ID id) {
    if (GamePlayController* c = GamePlayController::GetInstance()) c->App().PlayCommentry(id);
}
