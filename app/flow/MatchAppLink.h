#pragma once
// The app's side of the match: plays the match's sounds and commentary through the game's sound
// player and commentary, and answers its HUD and pause-menu calls with the controller's HUD and pause menu (when the scene has them). The match scene puts one on its root and installs it on the
// controller; it uninstalls itself when destroyed.
#include "engine/scene/Component.h"
#include "match/MatchAppEvents.h"

class GamePlayController;

// The match's app events, backed by the sound player, the HUD and the pause menu.
class MatchAppLink : public engine::Component, public MatchAppEvents {
public:
    // Makes this the controller's app events.
    void Install(GamePlayController* controller);

    void PlaySFX(SOUND_FILE_ID id) override;
    void PlayCommentry(COMMENTRY_ID id) override;
    void ShowPowerUpButtons(bool isFirstBall) override;
    void SpendSelectedSuperShot() override;
    bool PauseMenuShowing() override;
    void ShowPauseMenu(bool nextballPause) override;

    uint8_t UsedHooks() const override { return 0; }
    void OnDestroy() override;

private:
    GamePlayController* installedOn_ = nullptr;
};
