/*
 * Fills and drives the screen for one day's chase, which takes the place of the home screen while
 * it shows. Opening hides the home node, shows this one and refills it, so date, teams, result and
 * streaks are read again each time. The refill keeps the day in day_, and Play later hands that
 * stored day to DailyChase, so the chase started is for the day on display even if the date has
 * changed since. The flag actionPending_ spans the delay between the tap and the match.
 */
#include "app/screens/ManagerScreenDaily.h"

#include "app/flow/LoadingScreen.h"
#include "app/flow/MenuController.h"
#include "art/TeamLogos.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/UtcDate.h"

namespace {
// Returns a reference, so the fallback for an id that is no team has to be a static string that
// outlives the call.
const std::string& FullName(TEAM_IDS team) {
    static const std::string none;
    return TeamData::IsTeam(team) ? TeamData::TeamFullNameList[size_t(team)] : none;
}
// The picture name from TeamLogos stands in only for a real team without a logo; an id that is no
// team keeps whatever GetLogo gave.
std::string Logo(TEAM_IDS team) {
    const std::string logo = TeamData::GetLogo(team);
    return logo.empty() && TeamData::IsTeam(team) ? TeamLogos::PictureName(team) : logo;
}
// Only exactly 1 is singular: 0 gives "0 DAYS" and 1 gives "1 DAY".
std::string Days(int32_t n) { return std::to_string(n) + (n == 1 ? " DAY" : " DAYS"); }
}  // namespace

void ManagerScreenDaily::Open() {
    if (Home) Home->SetActive(false);
    node()->SetActive(true);
    Refresh();
    game().events().Emit("screen", {{"name", "DAILY"}});
}

bool ManagerScreenDaily::IsOpen() const { return node()->ActiveSelf(); }

void ManagerScreenDaily::Refresh() {
    DailyChase& daily = *DailyChase::GetInstance();
    day_ = daily.Today();
    const ChallengeDataBundle c = DailyChase::MakeChase(day_);
    if (DateText) DateText->text = UtcDate::Format(day_) + " (UTC)";
    if (UserLogo) UserLogo->setPicture(Logo(c.battingTeamId));
    if (OppLogo) OppLogo->setPicture(Logo(c.bowlingTeamId));
    if (UserName) UserName->text = FullName(c.battingTeamId);
    if (OppName) OppName->text = FullName(c.bowlingTeamId);
    if (ChallengeText) ChallengeText->text = ChallengeManager::GetChallengeString(c);
    if (SituationText) SituationText->text = LoadingScreen::ScoreLine(c.currentRun, c.currentWicket, c.currentBall);

    // The result is tested before Played, so the under-way text appears only for a day that was
    // started but has no result yet.
    const std::optional<DailyResult> result = daily.ResultOf(day_);
    if (ResultText) {
        if (result) ResultText->text = std::string(result->won ? "WON\n" : "LOST\n") + DailyChase::ResultText(*result);
        else if (daily.Played(day_)) ResultText->text = "Today's attempt is under way";
        else ResultText->text = "Not played yet: the first attempt counts";
        ResultText->color = result
                                ? (result->won ? engine::Color(0.55f, 1, 0.55f, 1) : engine::Color(1, 0.55f, 0.5f, 1))
                                : engine::Color::White();
    }
    if (PlayedStreak) PlayedStreak->text = Days(daily.PlayedStreak(day_));
    if (WonStreak) WonStreak->text = Days(daily.WonStreak(day_));
    if (PlayNote) PlayNote->text = daily.Played(day_) ? "Played today: a new go is practice" : "";
}

void ManagerScreenDaily::OnBack() {
    // Back during the delay would show the home screen, and the delayed call would then still
    // start the match.
    if (actionPending_) return;
    node()->SetActive(false);
    if (Home) Home->SetActive(true);
    game().events().Emit("screen", {{"name", "HOME"}});
}

// A second tap while the first waits for its delay is ignored.
void ManagerScreenDaily::OnPlay() {
    if (actionPending_) return;
    actionPending_ = true;
    Invoke([this] { DelayOnPlay(); }, ACTION_DELAY);
}

void ManagerScreenDaily::DelayOnPlay() {
    // Without this reset, Play and back would stay blocked the next time the screen is opened.
    actionPending_ = false;
    DailyChase::GetInstance()->Choose(day_);
    if (MenuController* menu = MenuController::Instance()) menu->InitiateLoadingGame();
    node()->SetActive(false);
}
