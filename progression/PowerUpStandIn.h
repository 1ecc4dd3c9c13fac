#pragma once
// What the match HUD and the next-ball panel ask of the power-ups, until the inventory and the
// match selection list exist: the count of a kind, spending one, the HUD slots that show an armed
// power-up, and whether a kind is active. The neutral answers are: nothing in stock, nothing
// active, spending and the HUD slots do nothing. The HUD's two power-up buttons are the nested
// Button.
#include <string>

#include "engine/scene/Component.h"
#include "match/BallEvents.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

// Power-up counts, spending and the active list as the match sees them; neutral by default.
class PowerUpStandIn {
public:
    using PW_ID = BallEvents::PW_ID;

    // One power-up button of the HUD: its count label, the tick shown while it is selected, and the
    // kind it stands for.
    class Button : public engine::ComponentOf<Button> {
    public:
        engine::Text* CountText = nullptr;
        engine::Node* Tick = nullptr;
        PW_ID PowerUpID = PW_ID::NONE;

        bool Selected() const { return isSelected; }
        // Flips the selection; the tick shows and the count turns green while selected.
        void ToggleSelecton();
        // The count label: "x" and the number left.
        void SetElementData(int count);

    private:
        bool isSelected = false;
    };

    virtual ~PowerUpStandIn() = default;

    virtual int GetPowerUpCount(PW_ID /*pwid*/) const { return 0; }
    virtual void UsedPowerUp(PW_ID /*pwid*/) {}
    // Shows an armed power-up in the first free HUD slot and counts it as active.
    virtual void EnableHudShow(PW_ID /*pwid*/) {}
    // Hides the last shown HUD slot; the super shot no longer counts as active.
    virtual void HudShowDisableLast() {}
    virtual bool CheckActive(PW_ID /*pwid*/) const { return false; }
};
