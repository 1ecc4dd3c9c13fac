#include "actors/NextBallInfo.h"

#include "actors/BowlerManager.h"
#include "app/screens/HUDManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/GamePlayController.h"
#include "progression/PowerUpStandIn.h"

std::string NextBallInfo::BowlerInfoText(BowlerAttribute::BOWLER_TYPE type) {
    return type == BowlerAttribute::BOWLER_TYPE::OFF_SPIN ? "Off Spin" : "Right Arm Fast";
}

std::string NextBallInfo::BowlerSideText(bool overTheWicket) {
    return overTheWicket ? "Over the Wicket" : "Round the Wicket";
}

void NextBallInfo::ShowNextBallInfo(const std::string& info, const std::string& side, bool isFirstBall) {
    if (BowlInfo) BowlInfo->text = info;
    if (BowlSide) BowlSide->text = side;
    node()->SetActive(true);
    if (MoveBatsman) MoveBatsman->SetActive(true);
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (ctrl && ctrl->HudElements) ctrl->HudElements->ShowPowerUpButtons(isFirstBall);
}

void NextBallInfo::ShowNextBallInfo(const BowlerManager& bowler, bool isFirstBall) {
    ShowNextBallInfo(BowlerInfoText(bowler.CurrentBowler().type), BowlerSideText(bowler.OverTheWicket), isFirstBall);
}

void NextBallInfo::OnFaceBowler() {
    node()->SetActive(false);
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (ctrl) ctrl->SetPauseState(false);
    if (MoveBatsman) MoveBatsman->SetActive(false);
    HUDManager* hud = ctrl ? ctrl->HudElements : nullptr;
    if (hud && hud->PwBtn_SuperShot && hud->PwBtn_SuperShot->Selected()) {
        PowerUpStandIn& powerUps = hud->PowerUps();
        powerUps.UsedPowerUp(PowerUpStandIn::PW_ID::SUPER_SHOT);
        hud->PwBtn_SuperShot->SetElementData(powerUps.GetPowerUpCount(PowerUpStandIn::PW_ID::SUPER_SHOT));
    }
}

bool NextBallInfo::Showing() const { return node()->ActiveSelf(); }
