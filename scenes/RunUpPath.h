#pragma once
// Carries a bowler's run-up flip-book from his mark to the crease: the figure runs in place in its
// frames, and this moves it in step with them, arriving as the release frame shows.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class AnimationManager;

class RunUpPath : public engine::ComponentOf<RunUpPath> {
public:
    AnimationManager* anim = nullptr;
    engine::Vec2 from, to;  // field points: the mark and the release point
    int releaseFrame = 15;
    float scaleFactor100p = 0.0227f;

    uint8_t UsedHooks() const override { return kUsesUpdate; }
    void Update() override;
};
