#include "app/screens/ManagerScreenChallengeEnd.h"

#include "app/ads/AdHelper.h"
#include "app/flow/MenuController.h"
#include "app/flow/RootGameController.h"
#include "app/screens/MenuPopups.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/IPLTournament.h"
#include "progression/MatchTally.h"
#include "progression/PlayerRecords.h"
#include "progression/ProfileManager.h"

namespace {
const engine::Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);

std::string FullName(TEAM_IDS team) { return TeamData::IsTeam(team) ? TeamData::TeamFullNameList[size_t(team)] : ""; }
}  // namespace

std::string ManagerScreenChallengeEnd::MarginText(int m, bool runs) {
    return "By " + std::to_string(m) + (runs ? " Run" : " Wicket") + (m < 2 ? "" : "s");
}

void ManagerScreenChallengeEnd::Init() {
    if (RetryConfirmAdPopup) RetryConfirmAdPopup->SetActive(false);
    node()->SetActive(false);
}

void ManagerScreenChallengeEnd::Start() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    const ResultBundle r = challenges->CheckChallengeComplete();
    ProfileManager::GetInstance()->SetMatchResult(r.isUserWin);
    BookRecords(r);
    game().prefs().Flush();

    const bool lostTournament = !r.isUserWin && r.isTournament;
    if (RetrySet) RetrySet->SetActive(lostTournament);
    if (ContinueButton) ContinueButton->SetActive(!lostTournament);
    if (RunsMade) RunsMade->color = r.isUserWin ? kGreen : kRed;
    if (ResultHead) {
        ResultHead->setPicture(r.isUserWin ? WinSprite : LoseSprite);
        ResultHead->SetNativeSize();
    }

    const ChallengeDataBundle& c = r.challengeData;
    const ChallengeDataBundle b = challenges->CurrentChallengeBackUp();
    const int runs = c.currentRun - b.currentRun, balls = c.currentBall - b.currentBall,
              wickets = c.currentWicket - b.currentWicket;
    if (RunsMade) RunsMade->text = std::to_string(runs);
    if (BallsFaced) BallsFaced->text = std::to_string(balls);
    if (Wickets) {
        Wickets->text = std::to_string(wickets);
        Wickets->color = wickets >= 1 ? kRed : kGreen;
    }

    const TEAM_IDS winner = r.isUserWin ? c.battingTeamId : c.bowlingTeamId;
    const TEAM_IDS loser = r.isUserWin ? c.bowlingTeamId : c.battingTeamId;
    if (WinnerLogo) WinnerLogo->setPicture(TeamData::GetLogo(winner));
    if (LoserLogo) LoserLogo->setPicture(TeamData::GetLogo(loser));
    if (WinnerName) WinnerName->text = FullName(winner);
    if (LoserName) LoserName->text = FullName(loser);

    std::string margin;
    if (challenges->CurrentChallenge().isFirstInnings) {
        int m = int(game().random().Range(0.1f, 0.3f) * float(c.currentRun));
        if (m <= 0) m = 2;
        margin = MarginText(m, true);
    } else {
        margin = MarginText(10 - c.currentWicket, false);
    }
    if (MatchResult) MatchResult->text = margin;

    game().events().Emit("challenge_end", {{"won", r.isUserWin},
                                           {"runs", runs},
                                           {"balls", balls},
                                           {"wickets", wickets},
                                           {"margin", margin},
                                           {"tournament", r.isTournament}});
}

void ManagerScreenChallengeEnd::BookRecords(const ResultBundle& r) {
    const ChallengeDataBundle& c = r.challengeData;
    const ChallengeDataBundle b = ChallengeManager::GetInstance()->CurrentChallengeBackUp();
    const MatchTally& tally = *MatchTally::GetInstance();
    MatchSummary match;
    match.won = r.isUserWin;
    match.target = b.runsToMake;
    match.runs = c.currentRun - b.currentRun;
    match.ballsToSpare = c.ballToFace;
    match.sixes = tally.sixes;
    match.contacts = tally.contacts;
    match.perfectContacts = tally.perfectContacts;
    std::vector<NewRecord> beaten = PlayerRecords::GetInstance()->Book(match);

    const auto& daily = DailyChase::GetInstance()->LastSession();
    if (daily && daily->booked && daily->newBestStreak && daily->streak >= 2)
        beaten.push_back(PlayerRecords::DailyStreakRecord(daily->streak));
    std::string lines;
    for (size_t i = 0; i < beaten.size(); ++i) {
        game().events().Emit("record", {{"name", beaten[i].name}, {"value", beaten[i].value}});
        if (i < MAX_RECORD_LINES) lines += (lines.empty() ? "" : "\n") + beaten[i].text;
    }
    if (NewRecords) {
        NewRecords->text = lines;
        NewRecords->node()->SetActive(!lines.empty());
    }

    const std::string share = DailyChase::GetInstance()->ShareLine();
    if (ShareButton) ShareButton->SetActive(!share.empty());
    if (ShareNote) {
        // Two lines: the day, then how it went.
        std::string twoLines = share;
        if (const size_t dash = twoLines.find(" \u2014 "); dash != std::string::npos) twoLines.replace(dash, 5, " \u2014\n");
        ShareNote->text = twoLines;
        ShareNote->node()->SetActive(!share.empty());
    }
}

void ManagerScreenChallengeEnd::OnShare() {
    const std::string share = DailyChase::GetInstance()->ShareLine();
    if (share.empty()) return;
    const bool copied = game().platform().CopyToClipboard(share);
    game().events().Emit("share", {{"text", share}, {"copied", copied}});
    if (ShareNote) ShareNote->text = copied ? "Copied to the clipboard" : "The clipboard cannot be reached";
}

void ManagerScreenChallengeEnd::OnContinue() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    const ResultBundle r = challenges->CheckChallengeComplete();
    if (r.isTournament) {
        IPLTournament* tournament = IPLTournament::GetInstance();
        tournament->UpdateResult(int32_t(r.challengeData.battingTeamId), r.isUserWin);
        game().events().Emit("tournament_result", {{"stage", tournament->LastLeagueMatchIndex}, {"won", r.isUserWin}});
    } else {
        challenges->ResetChallengeData();
    }
    if (MenuController* menu = MenuController::Instance())
        menu->ChangeScreen(r.isTournament ? MENU_STATE::TOURNAMENT_STATUS : MENU_STATE::HOME);
    RootGameController::GetController()->OnResultSeen();
}

void ManagerScreenChallengeEnd::OnRetry() {
    if (BtnConfirmAd) {
        BtnConfirmAd->interactable = AdHelper::GetInstance()->CheckRewardAvailable();
        if (auto* image = BtnConfirmAd->node()->GetComponent<engine::Image>())
            image->alpha = BtnConfirmAd->interactable ? 1.0f : 0.45f;
        if (WaitingForVideo) WaitingForVideo->SetActive(!BtnConfirmAd->interactable);
    }
    MenuPopups::Open(RetryConfirmAdPopup);
}

void ManagerScreenChallengeEnd::OnRetryAdConfirm() { AdHelper::GetInstance()->ShowRewardAd(false); }

void ManagerScreenChallengeEnd::OnRetryRewardReceived() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    challenges->SetChallengeData(challenges->CurrentChallengeBackUp());
    game().events().Emit("reward", {{"kind", "NONE"}, {"count", 1}, {"source", "retry"}});
    if (MenuController* menu = MenuController::Instance()) menu->InitiateLoadingGame();
    node()->SetActive(false);
}

void ManagerScreenChallengeEnd::OnBackKey() { MenuPopups::Close(RetryConfirmAdPopup); }
