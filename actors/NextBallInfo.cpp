/*
 * Fills, opens and closes the next-ball panel. The overload taking a bowler turns his state into
 * two strings and hands them to the string overload, which sets the texts, activates the
 * component's own node and then reaches the move control and the power-ups through the
 * GamePlayController singleton. OnFaceBowler reverses this when the button is tapped. With no
 * controller those outside steps are skipped and only the panel itself changes.
 */
#include "actors/NextBallInfo.h"

#include "actors/BowlerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"

namespace {
// The move control of the match's batting controls, shown only while the panel waits.
void ShowMoveControl(GamePlayController* ctrl, bool shown) {
    if (ctrl && ctrl->BattingUI && ctrl->BattingUI->MoveBatsman) ctrl->BattingUI->MoveBatsman->node()->SetActive(shown);
}
}  // namespace

std::string NextBallInfo::BowlerInfoText(BowlerAttribute::BOWLER_TYPE type) {
    // Any type other than OFF_SPIN reads as fast, so a further bowler type needs its own case
    // here.
    return type == BowlerAttribute::BOWLER_TYPE::OFF_SPIN ? "Off Spin" : "Right Arm Fast";
}

std::string NextBallInfo::BowlerSideText(bool overTheWicket) {
    return overTheWicket ? "Over the Wicket" : "Round the Wicket";
}

void NextBallInfo::ShowNextBallInfo(const std::string& info, const std::string& side, bool isFirstBall) {
    if (BowlInfo) BowlInfo->text = info;
    if (BowlSide) BowlSide->text = side;
    node()->SetActive(true);
    GamePlayController* ctrl = GamePlayController::GetInstance();
    ShowMoveControl(ctrl, true);
    if (ctrl) ctrl->collaborators.PowerUps().ShowPowerUpButtons(isFirstBall);
}

void NextBallInfo::ShowNextBallInfo(const BowlerManager& bowler, bool isFirstBall) {
    ShowNextBallInfo(BowlerInfoText(bowler.CurrentBowler().type), BowlerSideText(bowler.OverTheWicket), isFirstBall);
}

void NextBallInfo::OnFaceBowler() {
    node()->SetActive(false);
    GamePlayController* ctrl = GamePlayController::GetInstance();
    if (ctrl) ctrl->SetPauseState(false);
    ShowMoveControl(ctrl, false);
    if (ctrl) ctrl->collaborators.PowerUps().SpendArmedSuperShot();
}

bool NextBallInfo::Showing() const { return node()->ActiveSelf(); }
