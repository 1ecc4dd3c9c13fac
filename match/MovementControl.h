#pragma once
// The move control: a drag handle below the batsman. Dragging it sideways moves the handle and the
// batsman by the drag's length (from more than 130 pixels left to less than 160 pixels right of where
// the drag began); each drag measures from its own start. The handle's local x is the move offset
// that the batsman and the bat contact read.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}
class BattingControl;

// Moves the batsman sideways before the ball.
class MovementControl : public engine::ComponentOf<MovementControl> {
public:
    // Open range of drag lengths (pixels) that move the batsman: as far to the off side as to the
    // leg side, so that at either end he stays on the pitch and clear of the shot-type button.
    static constexpr float MIN_DRAG = -130;
    static constexpr float MAX_DRAG = 130;

    engine::Image* MoveIndecator = nullptr;  // scene: the drag handle
    bool started = false;                    // a drag is in progress
    engine::Vec2 startPos;                   // screen point where the drag began

    // Bound to the handle's drag events.
    void OnDragBatsman();
    // Bound to the end of a drag; handle and batsman stay where they are.
    void OnDragEnd();
    // The handle's local x (field units).
    float MoveOffset() const;
    // Every ball starts with the batsman in the middle.
    void Reset();

    void Start() override;

private:
    BattingControl* Batting() const;
};
