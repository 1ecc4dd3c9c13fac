#pragma once
// What the match asks of the app around it: sound and commentary, the HUD's power-up buttons, the
// pause menu and the interstitial on leaving. The app fills one in and the match scene hands it to the controller
// (GamePlayController::AppEvents); until then every call is neutral (silent, nothing shown), so the
// match runs on its own in tests and tools. Leaving the match goes through the controller's
// onLeaveMatch.
#include "match/MatchSounds.h"

// The app's side of the match; each default is the neutral behaviour.
class MatchAppEvents {
public:
    virtual ~MatchAppEvents() = default;

    // Sound player and commentary.
    virtual void PlaySFX(SOUND_FILE_ID id) {}
    virtual void PlayCommentry(COMMENTRY_ID id) {}
    // HUD: the power-up buttons shown with the next-ball panel.
    virtual void ShowPowerUpButtons(bool isFirstBall) {}
    // HUD: the player faces the bowler; a super shot chosen for this ball is spent.
    virtual void SpendSelectedSuperShot() {}
    // Pause menu: whether it is up, and opening it (with the next-ball panel to bring back on resume).
    virtual bool PauseMenuShowing() { return false; }
    virtual void ShowPauseMenu(bool nextballPause) {}
};
