#pragma once
// Builds a flip-book object from a list of frames: one child per frame with its image and
// FrameManager, then the AnimationManager that plays them.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}
class AnimationManager;

struct FlipBookFrame {
    std::string picture;
    float stayTime = 0.15f;
    std::string eventKey;
};

// Creates `name` under `parent` with the frames (all hidden, not playing) and returns its player.
AnimationManager* BuildFlipBook(engine::Node* parent, const std::string& name, const std::vector<FlipBookFrame>& frames,
                                engine::Vec2 position = {});
