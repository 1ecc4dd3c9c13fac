/*
 * Turns the finished challenge into a result the player can read, and carries that result on to
 * whichever way the player leaves the screen. Start takes the outcome from ChallengeManager, books
 * it and fills the texts, and the later steps belong to the buttons. The backup bundle is the
 * shared yardstick: subtracting it from the ended challenge gives this match's own figures, and a
 * paid retry puts it back. Start and OnContinue each ask ChallengeManager for the result, so the
 * challenge data has to stay in place until the player leaves. A tournament result waits as
 * pending between the two, to be either booked or cleared.
 */
#include "app/screens/ManagerScreenChallengeEnd.h"

#include <algorithm>
#include <filesystem>

#include "app/ads/AdHelper.h"
#include "app/flow/MenuController.h"
#include "app/flow/ReplayRecorder.h"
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
#include "progression/PendingTournamentResult.h"
#include "progression/PlayerRecords.h"
#include "progression/ProfileManager.h"

namespace {
const engine::Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);

// An id that is not a team gives an empty name, which also keeps it from indexing the name list.
std::string FullName(TEAM_IDS team) { return TeamData::IsTeam(team) ? TeamData::TeamFullNameList[size_t(team)] : ""; }
}  // namespace

namespace {
// "1 Run", "2 Runs".
std::string Count(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }
}  // namespace

// Reads the counters as they stand at the end: runsToMake is what was still needed, ballToFace the
// balls left. The innings is tested first because the two kinds of challenge word both winning and
// losing differently.
std::string ManagerScreenChallengeEnd::MarginText(const ChallengeDataBundle& c, bool won) {
    // Clamped, so a count that ended below zero reads as 0.
    const int runsShort = std::max(0, c.runsToMake);
    if (c.isFirstInnings)
        return won ? "With " + Count(std::max(0, c.ballToFace), "Ball") + " To Spare"
                   : "Short By " + Count(runsShort, "Run");
    if (won) return "By " + Count(std::max(0, 10 - c.currentWicket), "Wicket");
    // The chase needed runsShort more; the defending side won by one fewer, or tied at one short.
    if (runsShort <= 1) return "Scores Level";
    // With 13 still needed, 12 would have tied, so the margin is "By 12 Runs"; with 2 needed it is
    // "By 1 Run".
    return "By " + Count(runsShort - 1, "Run");
}

void ManagerScreenChallengeEnd::Init() {
    if (RetryConfirmAdPopup) RetryConfirmAdPopup->SetActive(false);
    node()->SetActive(false);
}

// The order matters: the win history and the records are booked before the flush, so that a single
// write covers them along with the pending tournament result.
void ManagerScreenChallengeEnd::Start() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    const ResultBundle r = challenges->CheckChallengeComplete();
    ProfileManager::GetInstance()->SetMatchResult(r.isUserWin);
    BookRecords(r);
    // The win history, the records and a tournament's result waiting to be booked, in one flush.
    if (r.isTournament) PendingTournamentResult::Save(r, challenges->CurrentChallengeBackUp());  // flushes
    else game().prefs().Flush();

    // Continue and the retry set exclude each other: only a lost tournament match hides Continue
    // and shows the retry set.
    const bool lostTournament = !r.isUserWin && r.isTournament;
    if (RetrySet) RetrySet->SetActive(lostTournament);
    if (ContinueButton) ContinueButton->SetActive(!lostTournament);
    if (SaveReplayButton)
        SaveReplayButton->SetActive(game().platform().OffersDownloads() &&
                                    !ReplayRecorder::GetInstance()->LastWritten().empty());
    if (RunsMade) RunsMade->color = r.isUserWin ? kGreen : kRed;
    if (ResultHead) {
        ResultHead->setPicture(r.isUserWin ? WinSprite : LoseSprite);
        ResultHead->SetNativeSize();
    }

    // A challenge can begin with runs, balls and wickets already on the board. Started at 120 for
    // 3 and ended at 150 for 5, it shows 30 runs and 2 wickets.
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

    // The user's side is the batting one, so a user win makes the batting team the winner.
    const TEAM_IDS winner = r.isUserWin ? c.battingTeamId : c.bowlingTeamId;
    const TEAM_IDS loser = r.isUserWin ? c.bowlingTeamId : c.battingTeamId;
    if (WinnerLogo) WinnerLogo->setPicture(TeamData::GetLogo(winner));
    if (LoserLogo) LoserLogo->setPicture(TeamData::GetLogo(loser));
    if (WinnerName) WinnerName->text = FullName(winner);
    if (LoserName) LoserName->text = FullName(loser);

    const std::string margin = MarginText(c, r.isUserWin);
    if (MatchResult) MatchResult->text = margin;

    game().events().Emit("challenge_end", {{"won", r.isUserWin},
                                           {"runs", runs},
                                           {"balls", balls},
                                           {"wickets", wickets},
                                           {"margin", margin},
                                           {"tournament", r.isTournament}});
}

// Runs from Start before its flush. The target comes from the backup, because runsToMake in the
// played bundle has been counted down to what was still needed.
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

    // A streak is announced only when the last session was booked and set a new best of at least
    // 2, so a first day alone is no record. It is appended last, so two match records already fill
    // the lines and leave it to the event log.
    const auto& daily = DailyChase::GetInstance()->LastSession();
    if (daily && daily->booked && daily->newBestStreak && daily->streak >= 2)
        beaten.push_back(PlayerRecords::DailyStreakRecord(daily->streak));
    std::string lines;
    for (size_t i = 0; i < beaten.size(); ++i) {
        game().events().Emit("record", {{"name", beaten[i].name}, {"value", beaten[i].value}});
        // Each beaten record is logged as an event, but only the first MAX_RECORD_LINES reach the
        // screen.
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
        // The 5 is a byte count: a space, the dash's three UTF-8 bytes and a space. The second
        // space becomes the line break; a line without the dash stays whole.
        if (const size_t dash = twoLines.find(" \u2014 "); dash != std::string::npos)
            twoLines.replace(dash, 5, " \u2014\n");
        ShareNote->text = twoLines;
        ShareNote->node()->SetActive(!share.empty());
    }
}

// Fetches the share line afresh instead of reading ShareNote, whose text has a line break added
// and is replaced here by the outcome of the copy.
void ManagerScreenChallengeEnd::OnShare() {
    const std::string share = DailyChase::GetInstance()->ShareLine();
    if (share.empty()) return;
    const bool copied = game().platform().CopyToClipboard(share);
    game().events().Emit("share", {{"text", share}, {"copied", copied}});
    if (ShareNote) ShareNote->text = copied ? "Copied to the clipboard" : "The clipboard cannot be reached";
}

void ManagerScreenChallengeEnd::OnSaveReplay() {
    const std::string& file = ReplayRecorder::GetInstance()->LastWritten();
    if (file.empty()) return;
    const bool handed = game().platform().Download(file);
    // Logs the file name alone, without its folder.
    game().events().Emit("replay_saved",
                         {{"file", std::filesystem::path(file).filename().string()}, {"handed", handed}});
}

// The result is read before ResetChallengeData clears the challenge, and the local copy still
// picks the next screen afterwards. The tournament event is written only when Book reports that it
// booked something.
void ManagerScreenChallengeEnd::OnContinue() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    const ResultBundle r = challenges->CheckChallengeComplete();
    if (r.isTournament) {
        if (PendingTournamentResult::Book())
            game().events().Emit("tournament_result",
                                 {{"stage", IPLTournament::GetInstance()->LastLeagueMatchIndex}, {"won", r.isUserWin}});
    } else {
        challenges->ResetChallengeData();
    }
    if (MenuController* menu = MenuController::Instance())
        menu->ChangeScreen(r.isTournament ? MENU_STATE::TOURNAMENT_STATUS : MENU_STATE::HOME);
    AdHelper::GetInstance()->ShowInterstitialIfDue();
    RootGameController::GetController()->OnResultSeen();
}

// Without a watch button this returns at once and leaves the waiting sign as it is.
void ManagerScreenChallengeEnd::ShowVideoReady(bool ready) {
    if (!BtnConfirmAd) return;
    BtnConfirmAd->interactable = ready;
    if (auto* image = BtnConfirmAd->node()->GetComponent<engine::Image>()) image->alpha = ready ? 1.0f : 0.45f;
    if (WaitingForVideo) WaitingForVideo->SetActive(!ready);
}

// The button is set before the box opens, so it never appears in the state left from an earlier
// opening.
void ManagerScreenChallengeEnd::OnRetry() {
    ShowVideoReady(AdHelper::GetInstance()->CheckRewardAvailable());
    MenuPopups::Open(RetryConfirmAdPopup);
}

// Once the button is enabled the first test fails and the polling stops; only the next OnRetry can
// disable it again.
void ManagerScreenChallengeEnd::Update() {
    // The watch button comes on as soon as a video is ready, as the free power-up offer's does.
    if (BtnConfirmAd && !BtnConfirmAd->interactable && MenuPopups::IsOpen(RetryConfirmAdPopup) &&
        AdHelper::GetInstance()->CheckRewardAvailable())
        ShowVideoReady(true);
}

// Only asks for the video; the challenge is put back in OnRetryRewardReceived.
void ManagerScreenChallengeEnd::OnRetryAdConfirm() { AdHelper::GetInstance()->ShowRewardAd(false); }

// Puts the challenge back to its state before the match, then clears the pending loss and flushes
// before the loading starts.
void ManagerScreenChallengeEnd::OnRetryRewardReceived() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    challenges->SetChallengeData(challenges->CurrentChallengeBackUp());
    // The retry is paid: the lost match it replaces is never booked.
    PendingTournamentResult::Clear();
    game().prefs().Flush();
    game().events().Emit("reward", {{"kind", "NONE"}, {"count", 1}, {"source", "retry"}});
    if (MenuController* menu = MenuController::Instance()) menu->InitiateLoadingGame();
    node()->SetActive(false);
}

void ManagerScreenChallengeEnd::OnBackKey() { MenuPopups::Close(RetryConfirmAdPopup); }
