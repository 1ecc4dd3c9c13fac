/*
 * Each back press is offered to the ads first; one they leave goes to the pause menu while that
 * shows, and otherwise pauses a match under way.
 */
#include "app/screens/MatchPauseKeys.h"

#include "app/ads/AdHelper.h"
#include "app/screens/PauseScreen.h"
#include "engine/Game.h"
#include "engine/input/Input.h"
#include "match/GamePlayController.h"

void MatchPauseKeys::PauseIfUnderWay(GamePlayController* ctrl, PauseScreen* pause) {
    if (!ctrl || !ctrl->MatchUnderWay()) return;
    if (pause && pause->Showing()) {
        pause->CancelResume();  // a player who leaves mid-countdown comes back to the menu
        return;
    }
    ctrl->OnGamePause();
}

void MatchPauseKeys::OnBackKey(GamePlayController* ctrl, PauseScreen* pause) {
    if (!ctrl) return;
    if (pause && pause->Showing()) {
        pause->OnBackKey();
        return;
    }
    PauseIfUnderWay(ctrl, pause);
}

void MatchPauseKeys::ReadInput() {
    // The order matters: TakeBackKey is asked only on a frame with a back press.
    if (game().input().backPressed() && !AdHelper::GetInstance()->TakeBackKey()) OnBackKey(Controller, Pause);
}
