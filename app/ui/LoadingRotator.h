#pragma once
// A waiting indicator: a spinner that turns 5 degrees every step and a caption whose trailing dots
// count up ("", ".", "..", "...") every `interval` seconds.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

// The turning spinner and counting dots of a waiting indicator.
class LoadingRotator : public engine::ComponentOf<LoadingRotator> {
public:
    engine::Image* RotaeImage = nullptr;  // the spinner
    engine::Text* LoadingText = nullptr;  // the caption
    float interval = 0.3f;                // seconds per dot
    std::string baseText;                 // the caption without its dots
    std::string dots;
    float timer = 0;

    // An indicator object `name` under `parent` at `at`: the spinner with `caption` below it.
    static LoadingRotator* Build(engine::Node* parent, const std::string& name, const std::string& caption,
                                 engine::Vec2 at = {});

    void Start() override;
    void FixedUpdate() override;
    uint8_t UsedHooks() const override { return kUsesFixedUpdate; }
};
