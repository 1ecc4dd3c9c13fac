#pragma once
// The pop-up that announces a pack of five power-ups earned by watching videos in the power-up
// inventory, and adds the pack to the inventory. Of its three panels only the success panel is used.
#include "engine/scene/Component.h"
#include "progression/PowerUpData.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class PopupTransform;

// The reward result pop-up of the menu.
class RewardResultPopup : public engine::Component {
public:
    static constexpr int PACK = 5;
    static constexpr int kInfoLineLength = 28;  // ItemInfo is shown in lines of at most this many characters

    PopupTransform* PendingPanel = nullptr;
    PopupTransform* SuccessPanel = nullptr;
    PopupTransform* FailurePanel = nullptr;
    engine::Image* ItemImage = nullptr;
    engine::Text* ItemInfo = nullptr;
    engine::Text* ItemTag = nullptr;

    // What the success panel says of a kind: "You added 5 ..." and what it does; nullptr outside
    // the eleven kinds.
    static const char* InfoText(PW_ID pw);
    static const char* TagText(PW_ID pw);

    // Hides the three panels.
    void Setup();
    // Shows the success panel for `pw` with its picture and texts and adds the pack to the inventory;
    // a value that is no kind writes and adds nothing.
    void ShowRewardResult(PW_ID pw);
    uint8_t UsedHooks() const override { return 0; }

    // Builds the pop-up's three panels under `parent` (hidden) and sets it up.
    static RewardResultPopup* Build(engine::Node* parent);
};
