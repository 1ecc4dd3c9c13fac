/*
 * Builds the pre-match power-up selector: a three by three grid of elements, plus a column of icon
 * slots on the match HUD when there is one. Clicks go from an element's button to the shared
 * MatchPowerUpSelect with the kind as argument. Each element is set up as soon as its parts exist,
 * and the selector itself last, after its icons, content node and HUD slots are assigned.
 */
#include "scenes/PowerUpSelectLayout.h"

#include <algorithm>
#include <string>

#include "app/screens/HUDManager.h"
#include "app/screens/MatchPowerUpSelect.h"
#include "app/screens/PowerUpSelectElement.h"
#include "art/PowerUpArt.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "progression/PowerUpData.h"

namespace {

constexpr float kCell = 84;  // an element's picture
constexpr float kColumns[3] = {-150, 0, 150};
constexpr float kRows[3] = {82, -30, -142};
constexpr float kSlotScale = 0.6f;  // the HUD shows icons at this share of their size

engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 at) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    return n;
}

engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 at, const std::string& text,
                    float size) {
    auto* t = Place(parent, name, at)->AddComponent<engine::Text>(text, size);
    t->bold = true;
    t->outline = 2;
    return t;
}

}  // namespace

// The names live in a static table built on the first call, so the returned pointers stay valid. A
// kind outside 0 to 8 gives an empty string instead of reading past the table.
const char* PowerUpSelectLayout::ElementName(int kind) {
    static const std::array<std::string, OFFERED> names = [] {
        std::array<std::string, OFFERED> n;
        for (int k = 0; k < OFFERED; ++k) n[size_t(k)] = std::string("PwSelect_") + PowerUpData::Name(PW_ID(k));
        return n;
    }();
    return kind >= 0 && kind < OFFERED ? names[size_t(kind)].c_str() : "";
}

PowerUpSelectLayout::Parts PowerUpSelectLayout::Build(engine::Node* host, engine::Vec2 at, HUDManager* hud) {
    Parts p;
    p.panel = Place(host, "PowerUpSelect", at);
    auto* panelImage = p.panel->AddComponent<engine::Image>(art::PowerUpArt::kSelectPanel);
    // The panel's picture takes no touches itself; the element buttons do.
    panelImage->raycastTarget = false;
    p.select = p.panel->AddComponent<MatchPowerUpSelect>();
    MatchPowerUpSelect* select = p.select;
    // Icons are filled for every kind, not just the nine offered, because the HUD can arm the
    // others during play.
    for (int kind = 0; kind < PowerUpData::KIND_COUNT; ++kind)
        select->PW_Icons[size_t(kind)] = art::PowerUpArt::IconName(kind);

    const char* grades[3] = {"GOLD", "SILVER", "IRON"};
    for (int g = 0; g < 3; ++g) Label(p.panel, std::string("Grade_") + grades[g], {kColumns[g], 146}, grades[g], 20);

    engine::Node* content = Place(p.panel, "Content", {0, 0});
    select->PwScrollContent = content;
    for (int kind = 0; kind < OFFERED; ++kind) {
        // Three consecutive kinds share a grade. Kind 5 gives grade 1 and boost 2, so it lands in
        // the middle column at x 0 and the bottom row at y -142.
        const int grade = kind / 3, boost = kind % 3;
        engine::Node* n = Place(content, ElementName(kind), {kColumns[grade], kRows[boost]});
        n->AddComponent<engine::Image>(art::PowerUpArt::IconName(kind))->setSize({kCell, kCell});
        auto* button = n->AddComponent<engine::Button>();
        // The touch area is 124 by 112. Rows are 112 apart, so areas in a column just meet, and
        // columns 150 apart leave a gap of 26.
        button->size = {kCell + 40, kCell + 28};
        auto* element = n->AddComponent<PowerUpSelectElement>();
        element->PowerUpID = PW_ID(kind);
        element->CountText = Label(n, "Count", {0, -56}, "", 21);
        element->Tick = Place(n, "Tick", {34, 30});
        element->Tick->AddComponent<engine::Image>(art::PowerUpArt::kTick);
        element->Setup();
        // Both values are copied, so the handler keeps this element's kind after the loop has
        // moved on.
        button->onClick = [select, kind] { select->OnPowerUpClick(kind); };
        p.elements[size_t(kind)] = element;
        p.buttons[size_t(kind)] = button;
    }

    // Without a HUD the list still works as a grid, but PwHudSlots gets no entries from here.
    if (hud) {
        // A column down the left edge under the pause button, clear of the umpire and the
        // non-striker at the top of the pitch.
        engine::Node* slots = Place(hud->node(), "PwHudSlots", {-228, 335});
        for (int i = 0; i < HUD_SLOTS; ++i) {
            // Slots go down from the column's origin at y 0, -62, -124 and -186.
            engine::Node* s = Place(slots, "Slot" + std::to_string(i), {0, -float(i) * 62});
            s->localScale = {kSlotScale, kSlotScale, 1};
            select->PwHudSlots.push_back(s->AddComponent<engine::Image>(""));
        }
        hud->PowerUpUI = select;
    }
    // Runs with or without a HUD, and only once everything assigned above is in place.
    select->Setup();
    return p;
}
