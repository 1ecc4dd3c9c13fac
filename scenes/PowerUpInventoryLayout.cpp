/*
 * Builds the power-up inventory and reward result pop-ups from nodes under one parent. The
 * inventory gets a panel, a close button and one row per power-up kind, with each kind's number of
 * videos read from powerups.json. Every row is linked to both pop-ups before its Setup, and its
 * watch button calls the row's OnAddMore. Build returns raw pointers to what it made, indexed by
 * kind, for the caller to drive the pop-ups.
 */
#include "scenes/PowerUpInventoryLayout.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ads/AdsIntegration.h"
#include "app/ads/RewardResultPopup.h"
#include "app/screens/PowerUpRow.h"
#include "app/ui/PopupTransform.h"
#include "art/PowerUpArt.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"

namespace {

constexpr float kWatchWidth = 134;  // a row's watch button

// Eleven rows whose watch buttons are finger-sized and do not overlap.
constexpr float kRowTop = 352;
// Also the height of each watch button's touch area, so neighbouring areas meet exactly; raise one
// without the other and they overlap or leave gaps.
constexpr float kRowPitch = 75;

engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 at, float size,
                    engine::TextAlign align) {
    engine::Node* n = parent->CreateChild(name);
    n->localPosition = {at.x, at.y, 0};
    auto* t = n->AddComponent<engine::Text>("", size);
    t->bold = true;
    t->outline = 2;
    t->align = align;
    return t;
}

}  // namespace

// Checks the list's length before reading entries, using the same count for both bounds. The
// result holds plain integers, so the settings file may be a temporary, as it is in Build.
std::array<int32_t, PowerUpData::KIND_COUNT> PowerUpInventoryLayout::ReadAdsNeeded(const engine::DataFile& settings) {
    const engine::DataValue list = settings["AdsNeededToShow"];
    list.Array(kAdsNeeded.size(), kAdsNeeded.size());
    std::array<int32_t, PowerUpData::KIND_COUNT> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = list[i].Integer(1, 1000);
    return out;
}

PowerUpInventoryLayout::Parts PowerUpInventoryLayout::Build(engine::Node* parent) {
    Parts p;
    p.inventory = PopupTransform::Build(parent, "PW_Inventory", {0, 0});
    engine::Node* content = p.inventory->ContentPanel;
    content->AddComponent<engine::Image>(art::PowerUpArt::kInventoryPanel);
    p.rewardResult = RewardResultPopup::Build(parent);
    const std::string gameId = AdsIntegration::GameIdSetting();
    const std::array<int32_t, PowerUpData::KIND_COUNT> adsNeeded =
        ReadAdsNeeded(engine::DataFile::Load("powerups.json"));

    engine::Node* close = content->CreateChild("Close");
    close->localPosition = {222, 432, 0};
    close->AddComponent<engine::Image>(art::PowerUpArt::kCloseButton);
    p.close = close->AddComponent<engine::Button>();
    p.close->size = {80, 80};
    PopupTransform* inventory = p.inventory;
    // Captures the pop-up's own pointer, because p is a local returned by value and a reference to
    // it would dangle by the time of a click.
    p.close->onClick = [inventory] { inventory->OnClosePopUp(); };

    for (int kind = 0; kind < PowerUpData::KIND_COUNT; ++kind) {
        const PW_ID id = PW_ID(kind);
        engine::Node* rowNode = content->CreateChild(std::string("PwRow_") + PowerUpData::Name(id));
        // Rows run downwards from the top: kind 0 sits at y 352 and kind 10 at 352 - 750 = -398.
        rowNode->localPosition = {0, kRowTop - kRowPitch * float(kind), 0};
        rowNode->AddComponent<engine::Image>(art::PowerUpArt::kRow);
        auto* row = rowNode->AddComponent<PowerUpRow>();
        engine::Node* icon = rowNode->CreateChild("Icon");
        icon->localPosition = {-205, 0, 0};
        icon->localScale = {0.62f, 0.62f, 1};
        row->PowerUpIcon = icon->AddComponent<engine::Image>(art::PowerUpArt::IconName(kind));
        Label(rowNode, "Name", {-168, 10}, 19, engine::TextAlign::Left)->text = PowerUpRow::KindTitle(id);
        row->CountText = Label(rowNode, "Count", {-165, -16}, 18, engine::TextAlign::Left);
        row->CountText->color = engine::Color{1, 0.85f, 0.3f, 1};
        engine::Text* videos = Label(rowNode, "VideosLabel", {56, 12}, 15, engine::TextAlign::Center);
        videos->text = "videos";
        row->CounterLabel = Label(rowNode, "Counter", {56, -14}, 24, engine::TextAlign::Center);
        engine::Node* watch = rowNode->CreateChild("Watch");
        // Inside the panel's inner edge (about 238 from the middle).
        watch->localPosition = {166, 0, 0};
        // The picture's right edge falls at 166 + 134 / 2 = 233, just inside the panel's inner
        // edge.
        watch->AddComponent<engine::Image>(art::PowerUpArt::kWatchButton)->setSize({kWatchWidth, 56});
        p.watch[size_t(kind)] = watch->AddComponent<engine::Button>();
        // The touch area is 75 high while the picture is 56, which makes the button easier to hit
        // without reaching into the next row.
        p.watch[size_t(kind)]->size = {kWatchWidth, kRowPitch};
        p.watch[size_t(kind)]->onClick = [row] { row->OnAddMore(); };
        row->PowerId = id;
        row->AdsNeededToShow = adsNeeded[size_t(kind)];
        row->gameId = gameId;
        row->Inventory = inventory;
        row->RewardResult = p.rewardResult;
        // Setup comes last, when the labels, kind, video count and both pop-up links are already
        // in place for it to use.
        row->Setup();
        p.rows[size_t(kind)] = row;
    }
    return p;
}
