/*
 * Plays the menus by polling. Each Update first releases planned touches; once none is pending and
 * the wait is over, it looks at the scene tree and takes at most one step, chosen by the first
 * match in a fixed order: video, pop-ups, loading overlay, result, then the other screens. A step
 * usually ends in Tap, which queues a touch in plan_ and moves nextLook_ back so that the next
 * decision sees the changed screen. The bot stores no position in the menus; it reads it anew from
 * the visible nodes.
 */
#include "app/flow/MenuBot.h"

#include <string_view>

#include "app/flow/MenuController.h"
#include "app/flow/ReplayRecorder.h"
#include "app/ui/PopupTransform.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace {
const std::string& ShortName(TEAM_IDS team) {
    static const std::string none;
    return TeamData::IsTeam(team) ? TeamData::TeamShortNameList[size_t(team)] : none;
}
// Relies on the order of TEAM_IDS: ids from INDIA upwards count as national, which decides the tab
// and panel searched.
bool National(TEAM_IDS team) { return int(team) >= int(TEAM_IDS::INDIA); }
}  // namespace

MenuBot* MenuBot::Create(TEAM_IDS user, TEAM_IDS opponent, TEAM_IDS tournament) {
    engine::World& world = engine::Game::Current().world();
    engine::Node* node = world.PersistentRoot()->CreateChild("MenuBot");
    auto* bot = node->AddComponent<MenuBot>();
    bot->userTeam = user;
    bot->opponentTeam = opponent;
    bot->tournamentTeam = tournament;
    return bot;
}

// A node that is active itself but lies under a hidden parent counts as not shown. A null `under`
// gives nullptr, so lookups can be chained.
engine::Node* MenuBot::Shown(engine::Node* under, const std::string& name) const {
    engine::Node* n = under ? under->FindDeep(name) : nullptr;
    return n && n->ActiveInHierarchy() ? n : nullptr;
}

void MenuBot::Tap(engine::Node* node) {
    // The position is taken now but touched 0.2 s later, so the node must not be moving. Called at
    // time 10, this plans the down at 10.2 and the up at 10.28, and the next look comes no earlier
    // than 11.7.
    const engine::Vec2 p = engine::Input::CanvasToScreen(node->WorldPosition());
    const double t = game().clock().time + 0.2;
    plan_.Add(t, {engine::RawTouchEvent::Down, 0, p});
    plan_.Add(t + 0.08, {engine::RawTouchEvent::Up, 0, p});
    nextLook_ = t + AFTER_TAP;
}

TEAM_IDS MenuBot::SelectedIn(engine::Node* list) {
    for (size_t i = 0; list && i < list->ChildCount(); ++i) {
        engine::Node* cell = list->Child(i);
        engine::Node* glow = cell->Find("Glow");
        if (!glow || !glow->ActiveSelf()) continue;
        const std::string& name = cell->name;
        // The cell name carries the team after its first underscore: "User_KKR" gives "KKR".
        // Without an underscore npos + 1 wraps to 0 and the whole name is compared.
        const std::string shortName = name.substr(name.find('_') + 1);
        for (int t = 0; t < TeamData::kTeamCount; ++t)
            if (TeamData::TeamShortNameList[size_t(t)] == shortName) return TEAM_IDS(t);
    }
    return TEAM_IDS::NONE;
}

bool MenuBot::PickTeams(engine::Node* screen) {
    const bool national = National(userTeam);
    // A visible button for the wanted tab is taken to mean its panel is not open yet; the team
    // lists are looked at only once that button is gone.
    if (engine::Node* tab = Shown(screen, national ? "TabNational" : "TabFranchise")) {
        Tap(tab);
        return true;
    }
    engine::Node* panel = Shown(screen, national ? "InternationalPanel" : "IPLPanel");
    if (!panel) return false;
    engine::Node* users = panel->Find("UserList");
    engine::Node* opps = panel->Find("OppList");
    const TEAM_IDS user = SelectedIn(users), opp = SelectedIn(opps);
    engine::Node* wantUser = users ? users->Find("User_" + ShortName(userTeam)) : nullptr;
    engine::Node* wantOpp = opps ? opps->Find("Opp_" + ShortName(opponentTeam)) : nullptr;
    // A team chosen for one side cannot be chosen for the other: move the other side away first.
    if (wantUser && user != userTeam) {
        // With KKR against MI wanted and KKR standing as the opponent of a third team, this look
        // taps Opp_MI and the next one User_KKR.
        if (opp != userTeam) Tap(wantUser);
        else if (wantOpp) Tap(wantOpp);
        else return false;
        return true;
    }
    if (wantOpp && opp != opponentTeam && user != opponentTeam) {
        Tap(wantOpp);
        return true;
    }
    // Also reached when a wanted button is not found; the caller then presses play with the teams
    // as they stand.
    return false;
}

bool MenuBot::PickTournamentTeam(engine::Node* screen) {
    const bool national = National(tournamentTeam);
    if (engine::Node* tab = Shown(screen, national ? "TabNational" : "TabFranchise")) {
        Tap(tab);
        return true;
    }
    engine::Node* panel = Shown(screen, national ? "InternationalPanel" : "IPLPanel");
    engine::Node* list = panel ? panel->Find("UserList") : nullptr;
    // False covers both a missing list and a team already selected; in either case the caller goes
    // on to the play button.
    if (!list || SelectedIn(list) == tournamentTeam) return false;
    engine::Node* want = list->Find("User_" + ShortName(tournamentTeam));
    if (!want) return false;
    Tap(want);
    return true;
}

void MenuBot::OnTournamentStatus(engine::Node* screen) {
    // Checked before the play button, so a finished season ends the run even if that button is
    // still visible.
    if (Shown(screen, "TournamentComplete")) {
        engine::Log::Info("Bot sees the season over; ending the game");
        game().RequestQuit();
        return;
    }
    if (engine::Node* play = Shown(screen, "BtnPlay")) Tap(play);
}

void MenuBot::ReadResult(engine::Node* screen) const {
    auto read = [&](const char* name) -> std::string {
        engine::Node* n = screen->FindDeep(name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "";
    };
    // IsTeam comes first because it guards the index into the name table. Any label other than the
    // exact full name, a missing one included, is logged as lost.
    const bool won = TeamData::IsTeam(userTeam) && read("WinnerName") == TeamData::TeamFullNameList[size_t(userTeam)];
    engine::Log::Info("Bot reads the result: " + std::string(won ? "won" : "lost") + ", " + read("RunsMade") +
                      " runs off " + read("BallsFaced") + " balls, " + read("Wickets") + " wickets, " +
                      read("MatchResult"));
}

engine::Node* MenuBot::Video(engine::World& world) {
    engine::Node* card = world.PersistentRoot()->Find("HouseAd");
    return card && !card->IsDestroyed() ? card : nullptr;
}

engine::Node* MenuBot::VideoControl(engine::Node* video) {
    // The presence of a RewardLine child is what marks a paying video. Close is tried before Skip,
    // so it wins when both are visible.
    const bool pays = video->Find("RewardLine") != nullptr;
    for (const char* control : {"Close", "Skip"}) {
        // Compared as a string_view because == on two char pointers would compare addresses, not
        // text.
        if (pays && std::string_view(control) == "Skip") continue;
        engine::Node* n = video->Find(control);
        if (n && n->ActiveInHierarchy()) return n;
    }
    return nullptr;
}

void MenuBot::Update() {
    engine::Game& g = game();
    const double now = g.clock().time;
    // Due touches go out on every frame, before the throttling below; behind it they would be held
    // back until the next look.
    plan_.Release(now, g.input());
    if (plan_.Pending(now) || now < nextLook_) return;
    nextLook_ = now + LOOK_INTERVAL;
    // Everything it looks for is in the menu scene; searching the match's tree for it is wasted.
    if (g.scenes().ActiveScene() != "Menu") return;

    engine::Node* root = g.world().SceneRoot();
    // A root with no component under it has nothing to read yet; the next look tries again.
    if (!root || !root->GetComponentInChildren<engine::Component>()) return;
    // A video over the menu covers everything: nothing under it takes a touch. (Over the match
    // the match's bot deals with it.)
    engine::Node* video = Video(g.world());
    if (video && MenuController::Instance()) {
        if (engine::Node* control = VideoControl(video)) Tap(control);
        return;
    }
    // Pop-ups next: whatever is open sits over the screen.
    for (const char* popup : {"SuccessPanel", "RewardPanel", "PW_Inventory", "RewardAdPopUp", "RetryConfirmAdPopup",
                              "InfoBox", "ExitBox"}) {
        engine::Node* open = Shown(root, popup);
        if (!open) continue;
        // A pop-up still rising has its controls on the move: wait until it has settled.
        if (auto* motion = open->GetComponent<PopupTransform>(); motion && !motion->isTransformDone) return;
        // The first visible name in the list wins. If none is visible the bot still returns, since
        // the open pop-up covers the screen beneath.
        engine::Node* close = nullptr;
        for (const char* name : {"BtnClose", "Close", "BtnOk", "Ok", "BtnExitBack"})
            if (!close) close = Shown(open, name);
        if (close) Tap(close);
        return;
    }
    if (Shown(root, "LoadingOverlay")) return;
    if (engine::Node* end = Shown(root, "ChallengeEndScreen")) {
        ReadResult(end);
        // Where the screen offers the match's replay file (the browser), the bot takes it once, as a
        // player keeping his match would.
        const std::string& replay = ReplayRecorder::GetInstance()->LastWritten();
        if (engine::Node* save = Shown(end, "BtnSaveReplay"); save && replay != savedReplay_) {
            // Remembering the file name lets the next look pass this branch and reach the continue
            // button, while a different file name gets its own tap.
            savedReplay_ = replay;
            Tap(save);
            return;
        }
        engine::Node* next = Shown(end, "BtnContinue");
        if (!next) next = Shown(end, "BtnDecline");
        if (next) Tap(next);
        return;
    }
    const bool tournament = tournamentTeam != TEAM_IDS::NONE;
    if (engine::Node* dailyScreen = Shown(root, "DailyScreen")) {
        // A bot not set to the daily chase backs out of this screen instead of playing it.
        if (engine::Node* play = daily ? Shown(dailyScreen, "BtnPlay") : Shown(dailyScreen, "BtnBack")) Tap(play);
        return;
    }
    // Must stand before the general home branch, which would send a daily bot to the tournament or
    // quick challenge.
    if (engine::Node* home = daily ? Shown(root, "HomeScreen") : nullptr) {
        if (engine::Node* next = Shown(home, "BtnDaily")) Tap(next);
        return;
    }
    if (engine::Node* home = Shown(root, "HomeScreen")) {
        if (engine::Node* next = Shown(home, tournament ? "BtnTournament" : "BtnQuickChallenge")) Tap(next);
        return;
    }
    // The tournament screens are matched only with a tournament team set; otherwise they fall
    // through to the back button at the end.
    if (engine::Node* select = tournament ? Shown(root, "TournamentSelectScreen") : nullptr) {
        if (!PickTournamentTeam(select))
            if (engine::Node* play = Shown(select, "BtnPlay")) Tap(play);
        return;
    }
    if (engine::Node* status = tournament ? Shown(root, "TournamentStatusScreen") : nullptr) {
        OnTournamentStatus(status);
        return;
    }
    if (engine::Node* qc = Shown(root, "QcSelectScreen")) {
        if (!PickTeams(qc))
            if (engine::Node* play = Shown(qc, "BtnPlay")) Tap(play);
        return;
    }
    // Any other menu screen (the tournament's) leads back home.
    if (engine::Node* back = Shown(root, "BtnBack")) Tap(back);
}
