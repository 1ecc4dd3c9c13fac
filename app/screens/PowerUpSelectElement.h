#pragma once
// One power-up in a selection list: its count label, the tick shown while it is selected and the
// kind it stands for. The HUD's super-shot and reverse-ball buttons are elements of the same kind.
#include "engine/scene/Component.h"
#include "progression/PowerUpData.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// A selectable power-up: tick and count label.
class PowerUpSelectElement : public engine::ComponentOf<PowerUpSelectElement> {
public:
    uint8_t UsedHooks() const override { return 0; }

    engine::Text* CountText = nullptr;
    engine::Node* Tick = nullptr;
    PW_ID PowerUpID = PW_ID::NONE;

    // The state of a new element: not selected, tick hidden, "x" + the kind's count.
    void Setup();
    bool Selected() const { return isSelected; }
    // Flips the selection; the tick shows and the count turns green while selected.
    void ToggleSelecton();
    // The count label: "x" and the number left.
    void SetElementData(int count);

private:
    bool isSelected = false;
};
