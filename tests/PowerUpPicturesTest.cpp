// The power-up pop-ups drawn: the inventory with its eleven rows and the reward result, each on the
// screen where it belongs, its icons in their colours, not blank (pictures kept in /tmp/rc).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ads/RewardResultPopup.h"
#include "app/screens/PowerUpRow.h"
#include "app/ui/PopupTransform.h"
#include "art/Art.h"
#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "progression/PowerUpData.h"
#include "scenes/PowerUpInventoryLayout.h"

namespace {

// How far a pixel is from the letterbox colour.
float Distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

engine::Vec2 Pixel(const engine::Node* n) {
    // Screen pixels have y down; the canvas has y up from the centre.
    const engine::Vec2 c = n->WorldPosition();
    return {c.x + engine::Input::kScreenWidth / 2, engine::Input::kScreenHeight / 2 - c.y};
}

}  // namespace

TEST(PowerUpPictures, InventoryAndRewardResult) {
    engine::Game game;
    art::RegisterAll();
    game.EnsureRenderer();
    engine::Renderer& r = *game.renderer();
    std::filesystem::create_directories("/tmp/rc");
    PowerUpInventoryLayout::Parts inv = PowerUpInventoryLayout::Build(game.world().SceneRoot());
    inv.inventory->node()->SetActive(true);
    game.RunFor(1.5);
    r.Draw(game.world());
    r.SavePNG("/tmp/rc/pw_inventory.png");
    for (PowerUpRow* row : inv.rows) {
        const engine::Vec2 p = Pixel(row->PowerUpIcon->node()) + engine::Vec2{0, 24};  // its metal ring
        EXPECT_GT(Distance(r.ReadPixel(int(p.x), int(p.y)), r.clearColor), 0.3f) << row->node()->name;
        EXPECT_GT(p.y, 20);
        EXPECT_LT(p.y, 940);
    }
    // The gold ring of the first row's icon.
    const engine::Vec2 gold = Pixel(inv.rows[0]->PowerUpIcon->node()) + engine::Vec2{0, 24};
    const engine::Color ring = r.ReadPixel(int(gold.x), int(gold.y));
    EXPECT_GT(ring.r, 0.6f);
    EXPECT_GT(ring.r, ring.b + 0.3f);

    inv.inventory->node()->SetActive(false);
    PowerUpData::GetInstance()->ConnectPowerUpSprite(PW_ID::SUPER_SHOT, "powerup_icon_9");
    inv.rewardResult->ShowRewardResult(PW_ID::SUPER_SHOT);
    game.RunFor(1.5);
    r.Draw(game.world());
    r.SavePNG("/tmp/rc/pw_reward.png");
    const engine::Vec2 item = Pixel(inv.rewardResult->ItemImage->node());
    const engine::Color red = r.ReadPixel(int(item.x) - 36, int(item.y));
    EXPECT_GT(red.r, red.g + 0.2f);  // the super shot's red face
}
