/*
 * Carries a run from start-up to exit. The SetUpGame that takes a command line checks the data,
 * stores the match settings in the shared QuickMatch, DailyChase and RootGameController instances
 * and creates the bots; it then calls the other SetUpGame, which registers pictures and scenes,
 * starts the ads and loads the first scene. The load comes last so that the scene finds those
 * settings in place. BeforeFrame, OnWindowFocus and ShutDownGame pass frames, focus loss and the
 * end of the run to the one ReplayRecorder.
 */
#include "app/GameSetup.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ads/AdHelper.h"
#include "app/ads/AdsIntegration.h"
#include "app/ads/HouseAdFace.h"
#include "app/flow/AutoplayBot.h"
#include "app/flow/MenuBot.h"
#include "app/flow/QuickMatch.h"
#include "app/flow/ReplayRecorder.h"
#include "app/flow/RootGameController.h"
#include "app/screens/MatchPauseKeys.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "match/GamePlayController.h"
#include "match/InputOffset.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/PowerUpData.h"
#include "progression/UtcDate.h"
#include "scenes/DataCheck.h"
#include "scenes/Scenes.h"

namespace runchase {

void SetGameIdentity(engine::GameOptions& options) {
    options.title = "Run Chase";
    options.applicationId = kApplicationIdentifier;
}

// The whole name must match, capitals included: "game" is not "Game".
bool IsSceneName(const std::string& name) {
    for (const auto& n : KnownScenes())
        if (n == name) return true;
    return false;
}

std::string SceneNames() {
    std::string all;
    // The separator goes in front of a name, and only once the text has something in it, so A and
    // B give "A, B" with no comma left over.
    for (const auto& n : KnownScenes()) all += (all.empty() ? "" : ", ") + n;
    return all;
}

// Registers what a scene may look up before loading one. An empty name selects FirstScene().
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
    // Sent before the load, so whatever the first scene logs comes after "game_start".
    game.events().Emit("game_start", {{"seed", game.random().GetSeed()}, {"scene", first}});
    game.scenes().LoadSceneNow(first);
}

namespace {
// A team's position in TeamShortNameList is its TEAM_IDS value, so the list and the enum must keep
// the same order. An unknown name gives NONE.
TEAM_IDS TeamByShortName(const std::string& shortName) {
    for (size_t i = 0; i < TeamData::TeamShortNameList.size(); ++i)
        if (TeamData::TeamShortNameList[i] == shortName) return TEAM_IDS(int(i));
    return TEAM_IDS::NONE;
}
}  // namespace

// False comes only from a DataError in the two reading steps, before any match setting is stored.
// True means either a game ready to run or a digest run that has already asked to quit.
bool SetUpGame(engine::Game& game, const CommandLine& cl) {
    try {
        CheckGameData();
        ChallengeManager::GetInstance()->curve = ChallengeCurve::Read(engine::DataFile::Load("challenges.json"));
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "runchase: %s\n", e.what());
        return false;
    }
    if (cl.dailyDigest > 0) {
        // The generator's fingerprint for the tests, in place of a game: one line, then the run ends.
        const int first = UtcDate::Parse(cl.daily).value_or(UtcDate::kFirstDay);
        // The format writes 16 zero-padded digits and the terminator, 17 bytes in all: a digest of
        // 255 becomes 00000000000000ff.
        char hex[19];
        std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)DailyChase::Digest(first, cl.dailyDigest));
        // As text: a browser's numbers keep only 53 bits.
        const nlohmann::json fields = {{"first", UtcDate::Format(first)}, {"dates", cl.dailyDigest}, {"digest", hex}};
        game.events().Emit("daily_digest", fields);
        // The path "-" means the events already go to stdout; printing there as well would show
        // the digest twice.
        if (game.events().Path() != "-") {
            nlohmann::json line = {{"event", "daily_digest"}};
            line.update(fields);
            std::printf("%s\n", line.dump().c_str());
        }
        game.RequestQuit();
        return true;
    }
    QuickMatch* match = QuickMatch::GetInstance();
    // Anything but exactly two names leaves the teams of QuickMatch as they are. A name that is
    // not in the list is stored as NONE.
    if (cl.teams.size() == 2) {
        match->userTeam = TeamByShortName(cl.teams[0]);
        match->opponentTeam = TeamByShortName(cl.teams[1]);
    }
    match->matchesToPlay = cl.matches;
    std::optional<int> daily = cl.daily.empty() ? std::nullopt : UtcDate::Parse(cl.daily);
    // Both objects get the same day, so the match and the daily chase agree on the date. Without a
    // valid date neither is touched.
    if (daily) {
        match->dailyDay = daily;
        DailyChase::GetInstance()->clockDay = daily;
    }
    // A run seeded from the clock can still be replayed: the log names its seed.
    engine::Log::Info("Seed " + std::to_string(cl.seed) +
                      (cl.seedGiven ? "" : " (from the clock; replay with --seed " + std::to_string(cl.seed) + ")"));
    RootGameController::GetController()->matchesToPlay = cl.matches;
    // Saved only when the option was given, so a run without it keeps the stored offset. An
    // explicit 0 counts as given.
    if (cl.inputOffsetMs) InputOffset::SaveMs(game.prefs(), *cl.inputOffsetMs);
    // Every match is recorded into the data folder, unless this run is itself a replay.
    ReplayRecorder* replays = ReplayRecorder::GetInstance();
    // An empty data folder also turns recording off, as there is nowhere to put the file.
    replays->enabled = !game.options().dataDir.empty() && !replays->PlayingBack();
    if (cl.autoplay) {
        AutoplayBot* bot = AutoplayBot::Create(float(cl.skill));
        for (const std::string& name : cl.powerups) bot->powerUps.push_back(PowerUpData::FromName(name));
        bot->style = AutoplayBot::StyleFromName(cl.botStyle);
        bot->power = float(cl.botPower);
        // Reads the teams stored in QuickMatch above, so it must stay below that step. No
        // tournament and an unknown tournament team both arrive as NONE.
        MenuBot* menuBot = MenuBot::Create(match->userTeam, match->opponentTeam,
                                           cl.tournament.empty() ? TEAM_IDS::NONE : TeamByShortName(cl.tournament));
        menuBot->daily = daily.has_value();
    }
    SetUpGame(game, cl.scene);
    return true;
}

void BeforeFrame(engine::Game& game, double dt) {
    (void)game;
    ReplayRecorder::GetInstance()->BeforeFrame(dt);
}

void OnWindowFocus(engine::Game& game, bool lost) {
    // A player who leaves the window finds the match waiting behind the pause menu.
    if (!lost) return;
    ReplayRecorder::GetInstance()->FocusLost();
    const std::vector<MatchPauseKeys*> keys = game.world().SceneRoot()->GetComponentsInChildren<MatchPauseKeys>(true);
    // Without any MatchPauseKeys in the scene the second argument is null; with several, the first
    // one found supplies it.
    MatchPauseKeys::PauseIfUnderWay(GamePlayController::GetInstance(), keys.empty() ? nullptr : keys.front()->Pause);
}

// No match, or a ball live for exactly 30 s, gives "". The message drops the fraction: 30.6 s is
// reported as 30 s.
std::string FrozenBall() {
    const GamePlayController* match = GamePlayController::GetInstance();
    if (!match || match->LiveBallSeconds() <= kLongestBallSeconds) return {};
    return "delivery " + std::to_string(match->DeliveryNumber()) + " has been live for " +
           std::to_string(int(match->LiveBallSeconds())) + " s of game time without a result";
}

bool ShutDownGame(engine::Game& game) {
    // A match still under way is saved as far as it went.
    ReplayRecorder::GetInstance()->EndMatch(false);
    // Has to come after EndMatch and before Close, so that it is the last event of the run.
    game.events().Emit("game_end", {{"frames", game.clock().frameCount}});
    engine::PrefStore& prefs = game.prefs();
    const bool saved = prefs.Flush();
    // Both results are taken before either is judged, so a failed save does not keep the event log
    // from being closed.
    const bool logged = game.events().Close();
    if (saved && logged) return true;
    // One line covers both failures: "could not save to X; could not write the events to stdout".
    // The reason in brackets is added only when the preferences say they are not saving.
    std::string what;
    if (!saved)
        what = "could not save to " + prefs.Path() + (prefs.Saving() ? "" : " (" + prefs.NotSavingReason() + ")");
    if (!logged) {
        const std::string& path = game.events().Path();
        what += (what.empty() ? "" : "; ") + std::string("could not write the events to ") +
                (path == "-" ? std::string("stdout") : path);
    }
    std::fprintf(stderr, "runchase: %s\n", what.c_str());
    return false;
}

}  // namespace runchase
