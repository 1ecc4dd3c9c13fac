#pragma once
// One action of a fielder (run, catch, pick-up or throw) drawn in every facing: one flip-book per
// FieldingAttribute::DIRECTION_ID.
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class AnimationManager;

// The animations of one fielder action, indexed by facing.
class FielderActionAnim : public engine::ComponentOf<FielderActionAnim> {
public:
    std::vector<AnimationManager*> AnimationList;  // one per DIRECTION_ID

    // Dresses every animation in the fielding team's kit: colour, material, no listener, no events.
    void InitAnims(engine::Color color, const engine::MaterialRef& m);
    // The animation for a facing, or nullptr when the list has none for it.
    AnimationManager* For(int direction) const;
};
