/*
 * Moves the game between its two scenes and counts matches against an optional limit.
 * OnMatchStarted opens a match by logging it and resetting the tally, OnResultSeen may then ask
 * the game to quit, and LeaveMatch goes back through ChangeState.
 */
#include "app/flow/RootGameController.h"

#include "app/ads/AdHelper.h"
#include "app/audio/SoundHelper.h"
#include "app/flow/MenuController.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeRecordJson.h"
#include "progression/DailyChase.h"
#include "progression/MatchTally.h"

RootGameController* RootGameController::GetController() {
    return &engine::Game::Current().services().Get<RootGameController>();
}

RootGameController::RootGameController() { AdHelper::GetInstance(); }

void RootGameController::ChangeState(GAME_STATE next) {
    engine::Game& game = engine::Game::Current();
    if (next == GAME_STATE::MENU) {
        SoundHelper::GetInstance()->StopAllSound();
        game.scenes().LoadSceneAsync(SceneIds[0]);
    } else if (next == GAME_STATE::INGAME) {
        SoundHelper::GetInstance()->StopAllSound();
        const ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
        // Kits are set before the load is requested, so they are in place when the match scene is
        // built.
        TeamData::SetMatchKits(c.battingTeamId, c.bowlingTeamId);
        if (MenuController* menu = MenuController::Instance()) menu->StartSequence(menu->StartAsyncLoad(SceneIds[1]));
        else game.scenes().LoadSceneAsync(SceneIds[1]);
    }
    // Names the scene asked for, which may still be loading.
    CurrentState = next;
}

void RootGameController::OnMatchStarted() {
    // Counted before the event is written, so the first match is logged as 1.
    ++matchesPlayed;
    nlohmann::json fields = ChallengeRecordJson(ChallengeManager::GetInstance()->CurrentChallenge());
    fields["match"] = matchesPlayed;
    engine::Game::Current().events().Emit("match_start", fields);
    MatchTally::GetInstance()->Reset();
    DailyChase::GetInstance()->OnMatchStarted();
}

void RootGameController::LeaveMatch() {
    DailyChase::GetInstance()->OnMatchLeft();
    ChangeState(GAME_STATE::MENU);
}

void RootGameController::OnResultSeen() {
    // With matchesToPlay at 3, the quit is requested once matchesPlayed reaches 3; at 0 the test
    // never passes.
    if (matchesToPlay > 0 && matchesPlayed >= matchesToPlay) {
        engine::Log::Info("Played the last of " + std::to_string(matchesToPlay) + " matches");
        engine::Game::Current().RequestQuit();
    }
}
