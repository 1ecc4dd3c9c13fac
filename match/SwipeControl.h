#pragma once
// The batting swipe. A drag anywhere on the screen longer than 10 pixels shows an arrow stretched
// and turned along it, drawn from the batsman; releasing it plays the shot for the swipe's angle.
// Lofted shots draw a flat, diagonal or vertical arrow picture over a ground shadow; the other
// shot types draw one plain arrow. The swipe's length stays readable as the shot's power.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}
class BattingControl;

// Reads the first touch as the batting swipe and draws the aiming arrow.
class SwipeControl : public engine::ComponentOf<SwipeControl> {
public:
    // Which lofted arrow picture a swipe angle uses.
    enum class LoftedArrowKind : int { D0 = 0, D45 = 1, D90 = 2 };

    engine::Vec2 swipeStart;  // screen pixels
    engine::Vec2 swipeEnd;
    engine::Vec3 positionOffset;                  // where the arrows are drawn: the batsman at touch start
    float swipeLength = 0;                        // screen pixels
    bool isPressed = false;                       // the touch has become a swipe (more than 10 pixels)
    engine::Image* loftedArrow = nullptr;         // the lofted arrow in use
    engine::Image* directionIndicator = nullptr;  // the arrow stretched along the swipe

    // Scene references (drawn in the batsman's local space).
    engine::Image* normalArrow = nullptr;        // grounded and defensive shots
    engine::Image* loftedArrowShadow = nullptr;  // ground shadow of the lofted arrow
    engine::Image* arrow_d0 = nullptr;           // lofted arrow for flat swipes
    engine::Image* arrow_d45 = nullptr;          // diagonal
    engine::Image* arrow_d90 = nullptr;          // vertical

    float SwipeDistance() const { return swipeLength; }
    bool isSwipeEnable() const { return shotSwipeEnable; }

    // The lofted arrow for angle A (degrees, -180 to 180).
    static LoftedArrowKind LoftedArrowFor(float A);
    // The lofted arrow is mirrored for swipes to the left.
    static bool MirrorLoftedArrow(float A) { return A > 90 || A <= -90; }
    // The angle of a swipe in degrees, -180 to 180 (y up).
    static float SwipeAngle(engine::Vec2 from, engine::Vec2 to);

    void Reset();
    void OnTouchBegan(engine::Vec2 point);
    void OnTouchMove(engine::Vec2 point);
    // `time`: game time the finger left the screen (now when negative); the shot starts then, less
    // the player's input offset.
    void OnTouchEnd(engine::Vec2 point, double time = -1);

    void Awake() override;
    void Start() override;
    void ReadInput() override;

private:
    // False while a touch must be ignored: swipe disabled, match paused, shot playing, ball hit.
    bool Guard() const;
    BattingControl* Batting() const;
    bool Lofted() const;
    engine::Image* ArrowOf(LoftedArrowKind kind) const;

    bool shotSwipeEnable = true;
    double inputOffset_ = 0;  // seconds a shot starts before the swipe's end (read at the start)
};
