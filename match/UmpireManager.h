#pragma once
// The umpire: stands through the ball and raises the finger while an out is shown, until the next
// ball.
#include "engine/scene/Component.h"

class AnimationManager;

// Plays the umpire's standing and out-signal animations.
class UmpireManager : public engine::ComponentOf<UmpireManager> {
public:
    // Scene references.
    AnimationManager* UmPireStand = nullptr;      // standing
    AnimationManager* UmPireSignalOut = nullptr;  // raising the finger
    bool showingOut = false;

    // Gives the batsman out.
    void ShowOut();
    // Back to standing; a standing umpire is left as he is.
    void Reset();

    void Start() override;
};
