/*
 * Builds the reward pop-up and pays out the pack when it is shown. Build creates the panels and
 * labels, keeps them in the public pointers and hides the panels through Setup. ShowRewardResult
 * then switches to the success panel, fills it from the text table and adds the pack to the
 * inventory. Showing and paying are one step, so each call with a valid kind adds another pack.
 */
#include "app/ads/RewardResultPopup.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/screens/HUDFooter.h"
#include "app/ui/PopupTransform.h"
#include "art/PowerUpArt.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace {

// The two texts of one kind. The rows of kTexts are indexed by the PW_ID value and must stay in
// that order. The 5 in the wording is typed out, so it has to be changed together with PACK.
struct Texts {
    const char* info;
    const char* tag;
};

// The player-facing words of each kind, as the game has always shown them.
constexpr Texts kTexts[PowerUpData::KIND_COUNT] = {
    {"You added 5 Golden Strength to your inventory", "+50% Hitting Strenth !!"},
    {"You added 5 Golden Accuracy to your inventory", "+50% Hit Accuracy !!"},
    {"You added 5 Golden Timing to your inventory", "+50% Hit Timing !!"},
    {"You added 5 Silver Strength to your inventory", "+20% Hitting Strength !!"},
    {"You added 5 Silver Accuracy to your inventory", "+20% Hit Accuracy !!"},
    {"You added 5 Silver Timing to your inventory", "+20% Hit Timing !!"},
    {"You added 5 Iron Strength to your inventory", "+10% Hitting Strength !!"},
    {"You added 5 Iron Accuracy to your inventory", "+10% Hit Accuracy !!"},
    {"You added 5 Iron Timing to your inventory", "+10% Hit Timing !!"},
    {"You added 5 Super Shots to your inventory", "Hit for a Super Shot"},
    {"You added 5 Ball Reverses to your inventory", "Undo last ball result !"},
};

// Makes an outlined text on its own child node and returns it empty for the caller to fill; the
// position is relative to the parent.
engine::Text* Label(engine::Node* parent, const char* name, engine::Vec2 at, float size, bool bold) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    auto* t = n->AddComponent<engine::Text>("", size);
    t->bold = bold;
    t->outline = 2;
    return t;
}

// One panel: a framed box with a line of text and a button that closes it.
PopupTransform* Panel(engine::Node* parent, const char* name, const char* line) {
    PopupTransform* popup = PopupTransform::Build(parent, name, {0, 0});
    popup->ContentPanel->AddComponent<engine::Image>(art::PowerUpArt::kRewardPanel);
    // The success panel passes no line, because Build gives it its own labels.
    if (line) Label(popup->ContentPanel, "Line", {0, 20}, 26, true)->text = line;
    engine::Node* ok = popup->ContentPanel->CreateChild("Ok");
    ok->localPosition = {0, -190, 0};
    ok->AddComponent<engine::Image>(art::PowerUpArt::kOkButton);
    // The handler holds a plain pointer, so the button must not outlive the pop-up it closes.
    ok->AddComponent<engine::Button>()->onClick = [popup] { popup->OnClosePopUp(); };
    return popup;
}

}  // namespace

// The kind is checked before it is used as an index, so other values give nullptr instead of
// reading outside the table.
const char* RewardResultPopup::InfoText(PW_ID pw) { return PowerUpData::IsKind(pw) ? kTexts[int(pw)].info : nullptr; }
const char* RewardResultPopup::TagText(PW_ID pw) { return PowerUpData::IsKind(pw) ? kTexts[int(pw)].tag : nullptr; }

void RewardResultPopup::Setup() {
    // Panels that have not been assigned are skipped.
    for (PopupTransform* p : {PendingPanel, SuccessPanel, FailurePanel})
        if (p) p->node()->SetActive(false);
}

// Widgets that are missing are skipped, but the pack is added and logged all the same. With lines
// of 28 characters, "You added 5 Golden Strength" (27) fills the first line and "to your
// inventory" goes on the second.
void RewardResultPopup::ShowRewardResult(PW_ID pw) {
    if (!PowerUpData::IsKind(pw)) return;
    if (PendingPanel) PendingPanel->node()->SetActive(false);
    if (FailurePanel) FailurePanel->node()->SetActive(false);
    if (SuccessPanel) SuccessPanel->node()->SetActive(true);
    PowerUpData* data = PowerUpData::GetInstance();
    if (ItemImage) {
        // The same image serves each reward, so a rotation left on it is cleared before the new
        // picture appears.
        ItemImage->node()->localRotation = 0;
        ItemImage->setPicture(data->GetIconSprite(pw));
    }
    // Two lines at a size that reads at a glance.
    if (ItemInfo) ItemInfo->text = HUDFooter::Wrapped(InfoText(pw), kInfoLineLength);
    if (ItemTag) ItemTag->text = TagText(pw);
    data->IncreasedPowerUp(pw, PACK);
    // Must follow setPicture, since the native size is that of the current picture.
    if (ItemImage) ItemImage->SetNativeSize();
    game().events().Emit("reward", {{"kind", PowerUpData::Name(pw)}, {"count", PACK}, {"source", "row"}});
}

RewardResultPopup* RewardResultPopup::Build(engine::Node* parent) {
    engine::Node* holder = parent->CreateChild("RewardResult");
    auto* popup = holder->AddComponent<RewardResultPopup>();
    popup->PendingPanel = Panel(holder, "PendingPanel", "Getting your reward ...");
    popup->FailurePanel = Panel(holder, "FailurePanel", "No reward this time");
    popup->SuccessPanel = Panel(holder, "SuccessPanel", nullptr);
    engine::Node* content = popup->SuccessPanel->ContentPanel;
    engine::Node* item = content->CreateChild("ItemImage");
    item->localPosition = {0, 85, 0};
    // The scale works on top of the native size: an icon 100 wide appears 140 wide.
    item->localScale = {1.4f, 1.4f, 1};
    popup->ItemImage = item->AddComponent<engine::Image>("");
    popup->ItemInfo = Label(content, "ItemInfo", {0, -34}, 22, true);
    popup->ItemTag = Label(content, "ItemTag", {0, -90}, 26, true);
    popup->ItemTag->color = engine::Color{1, 0.85f, 0.25f, 1};
    // Runs once the pointers are assigned; any earlier, Setup would skip the panels and leave them
    // visible.
    popup->Setup();
    return popup;
}
