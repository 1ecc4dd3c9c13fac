#pragma once
// One frame of a flip-book: the image on the frame's own object, how long it stays, and its event key.
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Image.h"

class FrameManager : public engine::ComponentOf<FrameManager> {
public:
    uint8_t UsedHooks() const override { return 0; }
    float StayTime = 0.15f;
    engine::Image* Frame = nullptr;
    std::string EventKey;

    void Awake() override;
    // Makes sure Frame is set; with a material, gives the image that material and tints it `color`.
    void LoadFrameData(engine::Color color, const engine::MaterialRef& targetMaterial);
    void SetEvent(const std::string& key) { EventKey = key; }
};
