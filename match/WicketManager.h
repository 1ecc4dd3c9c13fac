#pragma once
// The stumps at both ends. The striker's stumps stand or break (a bowled ball); the non-striker's
// always stand. WicketRect is the striker's stumps as the incoming ball sees them.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class DataFile;
}

class AnimationManager;

// The stumps and the rectangle a delivery must hit to bowl the batsman.
class WicketManager : public engine::ComponentOf<WicketManager> {
public:
    // Scene references.
    AnimationManager* WicketIdleStrike = nullptr;     // striker's stumps standing
    AnimationManager* WicketBreakStrike = nullptr;    // striker's stumps breaking
    AnimationManager* WicketIdleNonStrike = nullptr;  // non-striker's stumps standing
    // x, y, width, height in the ball plane; the left and bottom edges belong to it, the right and
    // top edges do not.
    engine::Rect WicketRect{5, -75, 40, 105};

    // Both sets of stumps standing.
    void ResetWickets();
    // The striker's stumps break and stay broken until the next reset.
    void StrikerWicketBreak();

    // Applies the values of wickets.json; the key is required and checked (engine::DataError otherwise).
    void LoadSceneValues(const engine::DataFile& f);
    // The striker's stumps of wickets.json, checked.
    static engine::Rect ReadWicketRect(const engine::DataFile& f);

    void Start() override;
};
