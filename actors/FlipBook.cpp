/*
 * Assembles a flip-book as a small node tree, with children numbered from 0 in playing order.
 */
#include "actors/FlipBook.h"

#include "actors/AnimationManager.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

AnimationManager* BuildFlipBook(engine::Node* parent, const std::string& name, const std::vector<FlipBookFrame>& frames,
                                engine::Vec2 position) {
    engine::Node* anim = parent->CreateChild(name);
    anim->localPosition = {position.x, position.y, 0};
    for (size_t i = 0; i < frames.size(); ++i) {
        engine::Node* f = anim->CreateChild(name + "_" + std::to_string(i));
        // The image goes on before FrameManager, whose Awake looks for it on the same node.
        f->AddComponent<engine::Image>(frames[i].picture);
        auto* fm = f->AddComponent<FrameManager>();
        fm->StayTime = frames[i].stayTime;
        fm->EventKey = frames[i].eventKey;
    }
    return anim->AddComponent<AnimationManager>();
}
