/*
 * Sets up and ends matches that run back to back without the menus. StartChallenge picks a
 * challenge, makes it the active one, announces it and clears the tally; LeaveMatch counts the
 * match, then either loads the match scene again or quits the game.
 */
#include "app/flow/QuickMatch.h"

#include "app/flow/ReplayRecorder.h"

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeRecordJson.h"
#include "progression/DailyChase.h"
#include "progression/MatchTally.h"
#include "progression/UtcDate.h"

QuickMatch* QuickMatch::GetInstance() { return &engine::Game::Current().services().Get<QuickMatch>(); }

void QuickMatch::StartChallenge() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    // A replay plays its own challenge again.
    const ReplayFile* replay = ReplayRecorder::GetInstance()->Playback();
    // A replay comes before the daily chase, and the daily chase before a newly made challenge.
    const ChallengeDataBundle c = replay     ? replay->challenge
                                  : dailyDay ? DailyChase::MakeChase(*dailyDay)
                                             : challenges->CreateNewChallenge(completion, userTeam, opponentTeam,
                                                                              MATCH_TYPE::QUICK_CHALLENGE, userTeam);
    challenges->SetCurActiveChallenge(c);
    TeamData::SetMatchKits(c.battingTeamId, c.bowlingTeamId);
    nlohmann::json fields = ChallengeRecordJson(c);
    fields["match"] = replay ? replay->match : matchesPlayed + 1;
    engine::Game& game = engine::Game::Current();
    game.events().Emit("match_start", fields);
    MatchTally::GetInstance()->Reset();
    // A replay takes its random state from its file, so the day's seed is not set over it.
    if (dailyDay && !replay) {
        DailyChase::GetInstance()->SeedMatchRandom(*dailyDay);
        game.events().Emit("daily_start",
                           {{"date", UtcDate::Format(*dailyDay)}, {"chase", ChallengeRecordJson(c)}, {"first", false}});
    }
}

void QuickMatch::LeaveMatch() {
    engine::Game& game = engine::Game::Current();
    if (dailyDay) DailyChase::GetInstance()->RestoreGameRandom();
    ++matchesPlayed;
    // With matchesToPlay at 3, the third call brings matchesPlayed to 3 and quits; at 0 the first
    // test fails and play goes on.
    if (matchesToPlay > 0 && matchesPlayed >= matchesToPlay) {
        game.RequestQuit();
        return;
    }
    game.scenes().LoadSceneAsync("Game");
}
