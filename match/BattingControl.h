#pragma once
// The batting controls: the shot-type button (lofted, defensive, grounded in turn), the swipe that
// plays the shot (SwipeControl) and the drag handle that moves the batsman sideways before the ball
// (MovementControl). The swipe and the move control reach these controls by way of the match
// controller's BattingUI, and the batsman through these controls (the controller's Batsman).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
class SwipeControl;
class MovementControl;

// Batting controls: shot type, swipe and sideways move, and the running control shown after contact.
class BattingControl : public engine::ComponentOf<BattingControl> {
public:
    // Shot type selected with the shot-type button.
    enum class SHOT_TYPE : int { LOFTED = 0, GROUNDED = 1, DEFENSIVE = 2 };

    // Scene references.
    engine::Button* ShotTypeButton = nullptr;  // its node's image shows the selected type
    std::string LoftSprite = "shot_type_lofted";
    std::string GroundSprite = "shot_type_grounded";
    std::string DefenseSprite = "shot_type_defensive";
    engine::Text* ShotTypeWord = nullptr;  // under the button: the selected type in a word
    SwipeControl* SwipwBatting = nullptr;
    MovementControl* MoveBatsman = nullptr;
    engine::Node* Rbtw = nullptr;     // the running control's object, shown only after contact
    std::function<void()> ResetRbtw;  // the running control's Reset; nothing while unset

    SHOT_TYPE ShotTypeSelection() const { return curShotType; }
    // "LOFTED", "GROUNDED" or "DEFENCE".
    static const char* ShotTypeWordOf(SHOT_TYPE type);

    // Bound to the shot-type button: lofted -> defensive -> grounded -> lofted.
    void SetShotButtonStateSwitch();
    // Shows or hides the shot-type button.
    void SetUIControlState(bool visible);
    // The batsman plays the selected shot type for a swipe at `degree` (-180 to 180), begun at game
    // time `startTime` (now when negative).
    void PlayShot(float degree, double startTime = -1);
    // Start of every ball: button shown, running control and move control reset.
    void Reset();

    // The batsman (the match controller's) as the controls see him; neutral when there is none.
    bool BatsmanPlayingShot() const;
    engine::Vec3 BatsmanPosition() const;
    void MoveBatsmanTo(float x);

    void Awake() override;
    void Start() override;

private:
    void ShowButtonPicture(const std::string& picture);

    SHOT_TYPE curShotType = SHOT_TYPE::LOFTED;
};
