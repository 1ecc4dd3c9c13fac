#pragma once
// When the match opens its pause menu on its own: the back key, and the window losing focus. Both
// pause only a match under way (the first ball set going), so a card that waits for the first tap
// is never stacked over the pause menu. In the pause menu the back key resumes (the popup goes
// back to the menu).
#include "engine/scene/Component.h"

class GamePlayController;
class PauseScreen;

// The back key and focus loss of the match scene.
class MatchPauseKeys : public engine::Component {
public:
    GamePlayController* Controller = nullptr;
    PauseScreen* Pause = nullptr;  // the match's pause menu

    // Opens the pause menu if the match is under way and not paused by the menu already; with the
    // menu up, a resume being counted down is called off.
    static void PauseIfUnderWay(GamePlayController* ctrl, PauseScreen* pause);
    // The back key: resume from the menu, close the popup, or pause the match.
    static void OnBackKey(GamePlayController* ctrl, PauseScreen* pause);

    uint8_t UsedHooks() const override { return kUsesReadInput; }
    void ReadInput() override;
};
