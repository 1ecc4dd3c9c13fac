#pragma once
// The HUD's small map of the ground: one dot per fielder, placed by mapping the ground linearly onto
// the map.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

// The mini-map of the fielders.
class MiniGround : public engine::ComponentOf<MiniGround> {
public:
    static constexpr float kGroundWidth = 4586.4f;      // ground units across the whole map
    static constexpr float kGroundHeight = 3376.7998f;  // ground units up the whole map

    std::vector<engine::Node*> FieldersPoint;  // dot per fielder id
    engine::Vec2 MiniGroundSize;               // size of the map

    // Puts dot `index` where the fielder stands; an index without a dot is ignored.
    void SetHUDFielderPosition(int index, engine::Vec2 actualFielderPosition);
};
