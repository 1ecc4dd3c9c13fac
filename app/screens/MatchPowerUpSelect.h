#pragma once
// The power-ups of one match: the selection list shown with the pre-match card (at most one grade
// of each boost, only kinds in stock), the spending of the chosen ones when the match starts, the
// HUD slots that show what is active, and the answer to whether a kind is active, which the ball
// and the bat contact ask during play.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "progression/PowerUpData.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class PowerUpSelectElement;

// The match's power-up selector, held by the HUD.
class MatchPowerUpSelect : public engine::Component {
public:
    uint8_t UsedHooks() const override { return 0; }

    engine::Node* PwScrollContent = nullptr;                      // holds the selection elements
    std::vector<engine::Image*> PwHudSlots;                       // in display order
    std::array<std::string, PowerUpData::KIND_COUNT> PW_Icons{};  // pictures of the HUD slots
    std::vector<PowerUpSelectElement*> PwElementList;
    std::vector<PW_ID> SelectedList;  // active in this match, in the order chosen

    // Collects the elements under PwScrollContent (hidden ones included), empties the selection
    // and hides every HUD slot.
    void Setup();
    // An element's button: toggles the kind when it is in stock, dropping the other grades of its
    // boost when it becomes selected.
    void OnPowerUpClick(int id);
    void CheckGroupSelection(PW_ID pwid);
    void DeSelectElement(PW_ID pwid);
    // The match starts: spends one of each selected kind and shows it in a HUD slot; the event log
    // hears which kinds were spent.
    void UpdatePowerUpUsed();
    // Shows `pwid` in the first free HUD slot and counts it as active.
    void EnableHudShow(PW_ID pwid);
    // Hides the last shown HUD slot; the super shot no longer counts as active.
    void HudShowDisableLast();
    bool CheckActive(PW_ID pwid) const;
};
