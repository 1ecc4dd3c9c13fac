#pragma once
// Lays out the match scene's user interface on the 540 x 960 canvas (origin at the centre, y up):
// the HUD with its footer, pause button and the two power-up buttons, the next-ball panel, the
// reverse-ball confirmation, the pause menu and its quit popup. Every button is bound to its handler
// and every piece is handed to the match controller. Pictures are named here and drawn elsewhere.
namespace engine {
class Button;
class Node;
}  // namespace engine
class CoachHints;
class GamePlayController;
class HUDFooter;
class HUDManager;
class NextBallInfo;
class PauseScreen;

// Builder of the match HUD, next-ball panel and pause menu.
class MatchHudLayout {
public:
    // Touch targets are at least this many canvas units across.
    static constexpr float MIN_TARGET = 88;

    // What was built, for the scene and for tests.
    struct Parts {
        HUDManager* hud = nullptr;
        HUDFooter* footer = nullptr;
        NextBallInfo* panel = nullptr;
        PauseScreen* pause = nullptr;
        engine::Node* pauseButton = nullptr;
        engine::Button* faceButton = nullptr;  // the panel's button: face the ball
        engine::Node* reversePopup = nullptr;
        engine::Button* reverseConfirm = nullptr;  // undo the last ball, then close
        engine::Button* reverseClose = nullptr;
        engine::Node* quitPopup = nullptr;
        engine::Button* quitContinue = nullptr;  // leave the match
        engine::Button* quitClose = nullptr;     // back to the pause menu
        CoachHints* hints = nullptr;             // a new player's coach hints
    };

    // Builds everything under `root`, in drawing order (HUD, panel, popups, pause menu), and sets the
    // controller's NextBallPause and PauseButton and its HUD, power-up and pause-menu collaborators. The next-ball
    // panel starts closed (the controller opens it); the ball result display and the fielders' map are not built here.
    static Parts Build(engine::Node* root, GamePlayController* ctrl);
};
