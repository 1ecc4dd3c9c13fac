#include "app/screens/MatchPauseKeys.h"

#include "app/screens/PauseScreen.h"
#include "engine/Game.h"
#include "engine/input/Input.h"
#include "match/GamePlayController.h"

void MatchPauseKeys::PauseIfUnderWay(GamePlayController* ctrl) {
    if (!ctrl || !ctrl->MatchUnderWay()) return;
    if (ctrl->PauseMenu && ctrl->PauseMenu->Showing()) {
        ctrl->PauseMenu->CancelResume();  // a player who leaves mid-countdown comes back to the menu
        return;
    }
    ctrl->OnGamePause();
}

void MatchPauseKeys::OnBackKey(GamePlayController* ctrl) {
    if (!ctrl) return;
    if (ctrl->PauseMenu && ctrl->PauseMenu->Showing()) {
        ctrl->PauseMenu->OnBackKey();
        return;
    }
    PauseIfUnderWay(ctrl);
}

void MatchPauseKeys::ReadInput() {
    if (game().input().backPressed()) OnBackKey(Controller);
}
