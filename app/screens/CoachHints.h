#pragma once
// Short coach hints for a new player's first balls, shown where the player looks: pick the shot
// type, move the handle, press Play, swipe as the ball reaches the bat (the direction picks the
// shot), tap Run after a hit. One hint shows at a time, the first not yet done that fits the moment;
// each goes for good once the player has done it, and the preference "coach_hints_done" (one bit
// per hint) remembers that, across matches and launches. After kRetireAfterBalls balls with hints
// left, the rest are retired too. Hints never take a touch: what lies under them works as before.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class GamePlayController;
class HUDManager;
class PauseScreen;

// Coach hints of the match scene.
class CoachHints : public engine::Component {
public:
    enum Hint : int { SHOT_TYPE = 0, MOVE = 1, PLAY = 2, SWIPE = 3, RUN = 4, COUNT = 5 };
    static constexpr const char* PREF_DONE = "coach_hints_done";    // bit (1 << hint) per done hint
    static constexpr const char* PREF_BALLS = "coach_hints_balls";  // balls faced with hints left
    static constexpr int kRetireAfterBalls = 8;

    // Scene references: the controller, the HUD, the pause menu and the hint's own picture and label
    // (children of this component's node, which is moved to where the hint points).
    GamePlayController* Controller = nullptr;
    HUDManager* Hud = nullptr;
    PauseScreen* Pause = nullptr;
    engine::Image* Panel = nullptr;
    engine::Text* Label = nullptr;

    // Each hint's text and its canvas position.
    static const std::array<std::string, COUNT>& Texts();
    static const std::array<engine::Vec2, COUNT>& Places();
    // The size of a hint's panel for its text at `fontSize`: about 0.6 of the (bold) font size per
    // character of the longest line, a line height per line, and a margin.
    static engine::Vec2 PanelSize(Hint h, float fontSize);

    bool Done(Hint h) const { return (done_ >> int(h) & 1) != 0; }
    // The hint shown now, or COUNT for none.
    Hint Showing() const { return showing_; }

    uint8_t UsedHooks() const override { return kUsesUpdate; }
    void Start() override;
    void Update() override;

private:
    void MarkDone(Hint h);
    Hint Choose() const;
    void Show(Hint h);

    int done_ = 0;
    Hint showing_ = COUNT;
    int startShotType_ = -1;  // shot type when the next-ball panel opened
    bool panelWasUp_ = false;
    bool counted_ = false;  // this ball has been counted towards retiring
};
