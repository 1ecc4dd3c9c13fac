#pragma once
// Builds the pre-match power-up selection list on any card that hosts it (the nine boosts in a grid,
// grades across, strength, accuracy and timing down, each with its count and tick), and the HUD
// slots that show the active power-ups along the top of the match HUD. The super shot and the
// reverse ball are not offered here: the HUD arms them ball by ball.
#include <array>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
class HUDManager;
class MatchPowerUpSelect;
class PowerUpSelectElement;

// Builder of the match's power-up selector.
class PowerUpSelectLayout {
public:
    static constexpr int OFFERED = 9;  // the boosts, kinds 0 to 8
    static constexpr int HUD_SLOTS = 4;

    struct Parts {
        MatchPowerUpSelect* select = nullptr;
        engine::Node* panel = nullptr;
        std::array<PowerUpSelectElement*, OFFERED> elements{};  // by kind
        std::array<engine::Button*, OFFERED> buttons{};
    };

    // Builds the list on `host` centred at `at` and the HUD slots under the HUD, binds every
    // element to the selector, sets up the selector and makes it the HUD's (hud may be nullptr).
    static Parts Build(engine::Node* host, engine::Vec2 at, HUDManager* hud);
    // Object name of the element of `kind` ("PwSelect_GOLD_TIMING").
    static const char* ElementName(int kind);
};
