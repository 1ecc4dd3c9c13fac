#pragma once
// The splash of the start-up scene: the logo for a while, then a short blank, then the menu. While
// it shows, the one-time import of the older edition's save runs and its diagnostic line is written
// to a label of the scene.
#include "engine/scene/Component.h"
#include "engine/sched/Sequence.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class LogoSplashController : public engine::Component {
public:
    float SplashTime = 1.0f;             // seconds; the whole splash lasts twice this
    engine::Node* LogoScreen = nullptr;  // the logo shown first
    engine::Text* DebugPref = nullptr;   // the import's diagnostic line

    void Start() override;
    engine::Sequence SimulateSplash();
};
