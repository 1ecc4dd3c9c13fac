// The demo scene as a player sees it: the field, the pitch, the batsman in his kit, the button.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace {

struct Counts {
    int green = 0, kit = 0, tan = 0;
};

// Counts pixels of the field green, the demo kit's purple and the pitch's tan in a rectangle.
Counts Sample(engine::Renderer& r, int x0, int y0, int x1, int y1) {
    Counts c;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            engine::Color p = r.ReadPixel(x, y);
            if (p.g > 0.45f && p.r < 0.45f && p.b < 0.45f) ++c.green;
            if (p.b > p.g + 0.15f && p.r > p.g && p.b > 0.3f) ++c.kit;
            if (p.r > 0.7f && p.g > 0.6f && p.b > 0.4f && p.b < 0.7f && p.r > p.b + 0.15f) ++c.tan;
        }
    return c;
}

TEST(DemoScene, ShowsTheFieldThePitchAndAKitTintedBatsman) {
    engine::GameOptions o;
    o.offscreen = true;
    engine::Game game(o);
    runchase::SetUpGame(game, "Demo");
    game.RunFor(1.0);
    engine::Renderer* r = game.renderer();
    ASSERT_NE(r, nullptr);
    r->Draw(game.world());
    EXPECT_GT(Sample(*r, 0, 400, 150, 700).green, 1000) << "outfield on the left";
    EXPECT_GT(Sample(*r, 245, 300, 295, 450).tan, 300) << "pitch up the middle";
    EXPECT_GT(Sample(*r, 230, 480, 350, 660).kit, 50) << "batsman in the kit colour";
}

TEST(DemoScene, TheButtonPlaysAShot) {
    std::vector<std::string> shots;
    engine::Game game;
    game.events().SetListener([&](const nlohmann::json& e) {
        if (e["event"] == "demo_shot") shots.push_back(e.dump());
    });
    runchase::SetUpGame(game, "Demo");
    game.RunFor(0.5);
    game.input().PushDown({270, 80});
    game.RunFor(0.1);
    game.input().PushUp({270, 80});
    game.RunFor(0.1);
    EXPECT_EQ(shots.size(), 1u);
    game.input().PushDown({270, 500});  // away from the button: no shot
    game.RunFor(0.1);
    game.input().PushUp({270, 500});
    game.RunFor(0.1);
    EXPECT_EQ(shots.size(), 1u);
}

}  // namespace
