#include "app/GameSetup.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ads/AdHelper.h"
#include "app/ads/AdsIntegration.h"
#include "app/flow/AutoplayBot.h"
#include "app/flow/MenuBot.h"
#include "app/flow/QuickMatch.h"
#include "app/screens/MatchPauseKeys.h"
#include "app/flow/RootGameController.h"
#include "engine/Game.h"
#include "match/GamePlayController.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/Platform.h"
#include "progression/DailyChase.h"
#include "progression/PowerUpData.h"
#include "progression/UtcDate.h"
#include "app/ads/HouseAdFace.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scenes/SceneManager.h"
#include "scenes/DataCheck.h"
#include "scenes/Scenes.h"

namespace runchase {

void SetGameIdentity(engine::GameOptions& options) {
    options.title = "Run Chase";
    options.applicationId = "com.runchase.cricket";
}

bool IsSceneName(const std::string& name) {
    for (const auto& n : KnownScenes())
        if (n == name) return true;
    return false;
}

std::string SceneNames() {
    std::string all;
    for (const auto& n : KnownScenes()) all += (all.empty() ? "" : ", ") + n;
    return all;
}

void SetUpGame(engine::Game& game, const std::string& scene) {
    RegisterArt(game);
    UseHouseAdFace(game);
    RegisterScenes(game.scenes());
    // The advertising service starts with the game, and the facade polls it from the first frame.
    AdsIntegration::Create();
    AdHelper::GetInstance();
    // Headless runs open no browser; the addresses asked for go to the event log.
    if (game.options().headless) game.platform().SetOpenURLEnabled(false);
    if (game.options().headless) game.platform().SetClipboardEnabled(false);
    std::string first = scene.empty() ? FirstScene() : scene;
    // Straight into the match scene: quick challenges one after another, without the menus.
    QuickMatch::GetInstance()->direct = first == "Game";
    game.events().Emit("game_start", {{"seed", game.random().GetSeed()}, {"scene", first}});
    game.scenes().LoadSceneNow(first);
}

namespace {
TEAM_IDS TeamByShortName(const std::string& shortName) {
    for (size_t i = 0; i < TeamData::TeamShortNameList.size(); ++i)
        if (TeamData::TeamShortNameList[i] == shortName) return TEAM_IDS(int(i));
    return TEAM_IDS::NONE;
}
}  // namespace

bool SetUpGame(engine::Game& game, const CommandLine& cl) {
    try {
        CheckGameData();
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "runchase: %s\n", e.what());
        return false;
    }
    QuickMatch* match = QuickMatch::GetInstance();
    if (cl.teams.size() == 2) {
        match->userTeam = TeamByShortName(cl.teams[0]);
        match->opponentTeam = TeamByShortName(cl.teams[1]);
    }
    match->matchesToPlay = cl.matches;
    std::optional<int> daily = cl.daily.empty() ? std::nullopt : UtcDate::Parse(cl.daily);
    if (daily) {
        match->dailyDay = daily;
        DailyChase::GetInstance()->clockDay = daily;
    }
    // A run seeded from the clock can still be replayed: the log names its seed.
    engine::Log::Info("Seed " + std::to_string(cl.seed) + (cl.seedGiven ? "" : " (from the clock; replay with --seed " + std::to_string(cl.seed) + ")"));
    RootGameController::GetController()->matchesToPlay = cl.matches;
    if (cl.autoplay) {
        AutoplayBot* bot = AutoplayBot::Create(float(cl.skill));
        for (const std::string& name : cl.powerups) bot->powerUps.push_back(PowerUpData::FromName(name));
        MenuBot* menuBot = MenuBot::Create(match->userTeam, match->opponentTeam,
                                           cl.tournament.empty() ? TEAM_IDS::NONE : TeamByShortName(cl.tournament));
        menuBot->daily = daily.has_value();
    }
    SetUpGame(game, cl.scene);
    return true;
}

void OnWindowFocus(engine::Game& game, bool lost) {
    // A player who leaves the window finds the match waiting behind the pause menu.
    if (!lost) return;
    MatchPauseKeys::PauseIfUnderWay(GamePlayController::GetInstance());
    (void)game;
}

bool ShutDownGame(engine::Game& game) {
    game.events().Emit("game_end", {{"frames", game.clock().frameCount}});
    engine::PrefStore& prefs = game.prefs();
    const bool saved = prefs.Flush();
    const bool logged = game.events().Close();
    if (saved && logged) return true;
    std::string what;
    if (!saved)
        what = "could not save to " + prefs.Path() +
               (prefs.Saving() ? "" : " (it could not be read, so it was left as it was)");
    if (!logged) {
        const std::string& path = game.events().Path();
        what += (what.empty() ? "" : "; ") + std::string("could not write the events to ") +
                (path == "-" ? std::string("stdout") : path);
    }
    std::fprintf(stderr, "runchase: %s\n", what.c_str());
    return false;
}

}  // namespace runchase
