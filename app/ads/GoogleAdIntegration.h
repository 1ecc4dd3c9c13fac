#pragma once
// A control-bound helper that asks the advertising service for its default video. Its three
// settings are not used and nothing happens when it starts.
#include <string>

#include "engine/scene/Component.h"

// Shows the service's default video when a control asks.
class GoogleAdIntegration : public engine::ComponentOf<GoogleAdIntegration> {
public:
    std::string androidID, BannerID, InterID;

    void ShowInterstial();
    uint8_t UsedHooks() const override { return 0; }
};
