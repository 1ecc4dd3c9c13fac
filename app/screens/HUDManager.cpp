/*
 * Books the outcome of each ball and runs the two power-ups used during a match. ShowBallResult
 * passes a result to the challenge, the tally and the daily chase, then refreshes the footer and
 * shows it; ReverseBallConfirm takes the last ball back out of the same records. A super shot is
 * armed by its button in OnSuperShot but paid for only in SpendArmedSuperShot. bookedDelivery_
 * holds the last delivery booked, so a repeated report changes no score.
 */
#include "app/screens/HUDManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "actors/BallResult.h"
#include "app/screens/HUDFooter.h"
#include "app/screens/MatchPowerUpSelect.h"
#include "app/screens/MenuPopups.h"
#include "app/screens/PowerUpSelectElement.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/MatchTally.h"

const char* HUDManager::OutTypeName(OUT_TYPE t) {
    switch (t) {
        case OUT_TYPE::BOWLED: return "BOWLED";
        case OUT_TYPE::CAUGHT: return "CAUGHT";
        case OUT_TYPE::RUNOUT: return "RUNOUT";
        case OUT_TYPE::NOT_OUT: return "NOT_OUT";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "NOT_OUT";
}

bool HUDManager::CheckActive(PW_ID pwid) const { return PowerUpUI && PowerUpUI->CheckActive(pwid); }

void HUDManager::Start() {
    // The confirmation starts closed (the scene wires the popup after the HUD is created).
    if (ReverseBallPopup) ReverseBallPopup->SetActive(false);
}

void HUDManager::ShowBallResult(int score, OUT_TYPE outState, int addedRun, float dist) {
    // Deliveries are the match controller's; without one every report stands alone.
    const GamePlayController* ctrl = GamePlayController::GetInstance();
    // The -1 used without a controller is never compared, because the test below also requires
    // ctrl; such reports are all booked.
    const int delivery = ctrl ? ctrl->DeliveryNumber() : -1;
    if (ctrl && delivery == bookedDelivery_) {
        engine::Log::Warning("Ball result refused: delivery " + std::to_string(delivery) +
                             " is booked already (score " + std::to_string(score) + ", " + OutTypeName(outState) + ")");
        game().events().Emit("result_refused", {{"score", score},
                                                {"outState", OutTypeName(outState)},
                                                {"addedRun", addedRun},
                                                {"dist", dist},
                                                {"delivery", delivery}});
        return;
    }
    // Recorded before the calls below, so a report for the same delivery arriving while they run
    // is refused too.
    bookedDelivery_ = delivery;
    if (GamePlayController* live = GamePlayController::GetInstance()) live->BallBooked();
    // A negative score adds nothing itself: -1 with an addedRun of 1 books 1 run, and 4 with 0
    // books 4. Only exactly -1 raises the flag passed to UpdateScore.
    const int runs = std::max(score, 0) + addedRun;
    ChallengeManager& challenges = *ChallengeManager::GetInstance();
    challenges.UpdateScore(runs, score == -1);
    // The tally gets the raw score, -1 included, not the clamped runs.
    MatchTally::GetInstance()->OnBall(score);
    // Where the shot ended: the struck ball's last place in play, or the striker's stumps.
    const float stumpsY = ctrl ? ctrl->StrikerWicketPos : -60;
    engine::Vec2 end{0, stumpsY};
    // The ball's own end point counts only if it was hit; otherwise the end stays at x 0 on the
    // stumps line, which is -60 without a controller.
    if (ctrl && ctrl->Ball && ctrl->CheckBallHit()) end = ctrl->Ball->StruckBallEnd();
    MatchTally::GetInstance()->OnBallEnd(end.x, end.y, 0, stumpsY, runs, int(outState));
    // Find may give null, and the step is then skipped.
    if (DailyChase* daily = game().services().Find<DailyChase>()) daily->OnBallBooked();
    // Must follow UpdateScore, since the footer reads the active challenge.
    if (FooterManager) FooterManager->UpdateResult();
    if (RunningPanel) RunningPanel->SetActive(false);

    // Read after booking, so the totals in the event include this ball.
    const ChallengeDataBundle c = challenges.CurrentChallenge();
    game().events().Emit("ball_result", {{"score", score},
                                         {"outState", OutTypeName(outState)},
                                         {"addedRun", addedRun},
                                         {"dist", dist},
                                         {"currentRun", c.currentRun},
                                         {"currentWicket", c.currentWicket},
                                         {"currentBall", c.currentBall},
                                         {"runsToMake", c.runsToMake},
                                         {"ballToFace", c.ballToFace},
                                         {"end", {end.x, end.y}}});
    if (BallCycleFeedBack) BallCycleFeedBack->ShowResult(score, int(outState), dist);
    else engine::Log::Info("Ball result display missing: score " + std::to_string(score));
}

void HUDManager::ShowPowerUpButtons(bool isFirstBall) {
    PowerUpData& powerUps = *PowerUpData::GetInstance();
    // A super shot still selected is switched off first, so the buttons come up unarmed.
    if (PwBtn_SuperShot && PwBtn_SuperShot->Selected()) {
        if (PowerUpUI) PowerUpUI->HudShowDisableLast();
        PwBtn_SuperShot->ToggleSelecton();
    }
    const int superShots = powerUps.GetPowerUpCount(PW_ID::SUPER_SHOT);
    const int reverseBalls = powerUps.GetPowerUpCount(PW_ID::REVERSE_BALL);
    if (PwBtn_SuperShot) PwBtn_SuperShot->node()->SetActive(superShots > 0);
    // Owning some is not enough: with 3 reverse balls and isFirstBall true the button stays
    // hidden.
    if (PwBtn_ReverseBall) PwBtn_ReverseBall->node()->SetActive(reverseBalls >= 1 && !isFirstBall);
    if (PwBtn_SuperShot) PwBtn_SuperShot->SetElementData(superShots);
    if (PwBtn_ReverseBall) PwBtn_ReverseBall->SetElementData(reverseBalls);
}

void HUDManager::OnSuperShot() {
    if (!PwBtn_SuperShot) return;
    // Toggled before Selected is read below, so that test sees the new state and a second press
    // disarms. Nothing is spent here.
    PwBtn_SuperShot->ToggleSelecton();
    if (!PowerUpUI) return;
    if (PwBtn_SuperShot->Selected()) PowerUpUI->EnableHudShow(PW_ID::SUPER_SHOT);
    else PowerUpUI->HudShowDisableLast();
}

void HUDManager::ShowTiming(BallResult::HIT_TIMING t) {
    if (BallCycleFeedBack) BallCycleFeedBack->ShowTiming(t);
}

void HUDManager::SpendArmedSuperShot() {
    // An unarmed button costs nothing. The selection itself is left on here; ShowPowerUpButtons
    // clears it.
    if (!PwBtn_SuperShot || !PwBtn_SuperShot->Selected()) return;
    PowerUpData& powerUps = *PowerUpData::GetInstance();
    powerUps.UsedPowerUp(PW_ID::SUPER_SHOT);
    // Read again after the spending, so the button shows what remains.
    PwBtn_SuperShot->SetElementData(powerUps.GetPowerUpCount(PW_ID::SUPER_SHOT));
}

std::string HUDManager::ReverseBallCostText(int left) {
    return "It costs 1 reverse ball.\nYou have " + std::to_string(left) + " left.";
}

void HUDManager::OnReverseBall() {
    const int left = PowerUpData::GetInstance()->GetPowerUpCount(PW_ID::REVERSE_BALL);
    // With none left the popup never opens, so there is nothing to confirm.
    if (left < 1 || !ReverseBallPopup) return;
    // Rewritten at each opening, because the count changes as reverse balls are spent.
    if (ReverseBallCost) ReverseBallCost->text = ReverseBallCostText(left);
    MenuPopups::Open(ReverseBallPopup);
}

void HUDManager::ReverseBallConfirm() {
    ChallengeManager& challenges = *ChallengeManager::GetInstance();
    // A second confirmation of the same ball would spend a reverse ball and undo nothing.
    if (!challenges.CanReverseLastBall()) {
        engine::Log::Info("Reverse ball: no ball left to undo");
        return;
    }
    // The challenge is rolled back before the footer is refreshed, or the old score would stay on
    // screen. The reverse ball is paid for last, once the undo has been carried out.
    challenges.ReverseLastBall();
    MatchTally::GetInstance()->UndoLastBall();
    if (DailyChase* daily = game().services().Find<DailyChase>()) daily->OnBallReversed();
    if (FooterManager) FooterManager->UpdateResult();
    PowerUpData& powerUps = *PowerUpData::GetInstance();
    powerUps.UsedPowerUp(PW_ID::REVERSE_BALL);
    if (PwBtn_ReverseBall) PwBtn_ReverseBall->SetElementData(powerUps.GetPowerUpCount(PW_ID::REVERSE_BALL));
}
