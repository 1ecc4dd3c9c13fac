#pragma once
// Builds the power-up inventory pop-up that any screen can host: one row per kind (icon, name, count,
// videos still to watch and a watch button), a close button, and the reward result pop-up that a
// row's pack is announced with. The pop-up starts hidden; showing its object opens it.
#include <array>
#include <string>

#include "progression/PowerUpData.h"

namespace engine {
class Button;
class DataFile;
class Node;
}  // namespace engine
class PopupTransform;
class PowerUpRow;
class RewardResultPopup;

// Builder of the inventory pop-up and the reward result pop-up.
class PowerUpInventoryLayout {
public:
    // Videos watched to the end for one pack of each kind (data/powerups.json "AdsNeededToShow";
    // these when the file has no usable list).
    static constexpr std::array<int32_t, PowerUpData::KIND_COUNT> kAdsNeeded{3, 3, 3, 2, 2, 2, 1, 1, 1, 2, 2};
    // "AdsNeededToShow" of powerups.json: eleven whole numbers from 1 to 1000; engine::DataError
    // naming the entry otherwise.
    static std::array<int32_t, PowerUpData::KIND_COUNT> ReadAdsNeeded(const engine::DataFile& settings);

    struct Parts {
        PopupTransform* inventory = nullptr;
        std::array<PowerUpRow*, PowerUpData::KIND_COUNT> rows{};
        std::array<engine::Button*, PowerUpData::KIND_COUNT> watch{};
        engine::Button* close = nullptr;
        RewardResultPopup* rewardResult = nullptr;
    };

    // Builds both pop-ups under `parent`.
    static Parts Build(engine::Node* parent);
};
