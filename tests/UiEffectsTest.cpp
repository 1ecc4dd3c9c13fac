// The user-interface effects: the pop-up's rise, settle, auto-close and fall (and a close asked for
// while it is still rising), the scale pulse, the ribbon burst and its pool, the waiting caption and
// the alternating highlight rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/AutoTween.h"
#include "app/ui/BorderEmitter.h"
#include "app/ui/LoadingRotator.h"
#include "app/ui/ParticleEffect.h"
#include "app/ui/PopupTransform.h"
#include "app/ui/Ribbon.h"
#include "art/Art.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"

namespace {

// A headless game whose every Step() is one frame of exactly one simulation tick.
struct UiScene {
    engine::Game game;
    engine::Node* root = game.world().SceneRoot();
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
};

class PopupTest : public ::testing::Test, public UiScene {
protected:
    void SetUp() override {
        popup = PopupTransform::Build(root, "Box", {0, 40});
        game.events().SetListener([this](const nlohmann::json& e) {
            if (e["event"] == "popup") shownEvents.push_back(e["shown"].get<bool>());
        });
    }
    float ContentY() const { return popup->ContentPanel->localPosition.y; }
    float BgAlpha() const { return popup->BgPatch->color.a; }
    bool Shown() const { return popup->node()->ActiveSelf(); }
    // Steps until the content has settled; the steps it took (-1: never within `limit`).
    int StepsToSettle(int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (popup->isTransformDone) return i;
        }
        return -1;
    }

    PopupTransform* popup = nullptr;
    std::vector<bool> shownEvents;
};

}  // namespace

TEST_F(PopupTest, RisesFromBelowTheScreenOvershootsAndSettlesOverAFullBackdrop) {
    EXPECT_FALSE(Shown());
    popup->node()->SetActive(true);
    EXPECT_FLOAT_EQ(popup->TargetPos.y, 40);
    EXPECT_FLOAT_EQ(popup->StartPosContent.y, 40 - 960);
    EXPECT_FLOAT_EQ(ContentY(), 40 - 960);
    EXPECT_TRUE(popup->isPopupHidden);  // until it settles
    EXPECT_TRUE(popup->IsOpen());       // open while it rises
    float highest = ContentY();
    int steps = 0;
    while (!popup->isTransformDone && steps < 60) {
        Step();
        ++steps;
        highest = std::max(highest, ContentY());
    }
    // It shoots past its place, is still 5 % of the screen above it after a quarter second, then
    // drops back in.
    EXPECT_EQ(steps, 13);
    EXPECT_GT(highest, 40 + 0.05f * 960);
    EXPECT_FLOAT_EQ(ContentY(), 40);
    EXPECT_FALSE(popup->isPopupHidden);
    EXPECT_TRUE(popup->IsOpen());
    Step(5);
    EXPECT_FLOAT_EQ(BgAlpha(), PopupTransform::kBgAlpha);
    EXPECT_FLOAT_EQ(ContentY(), 40);  // settled and no close asked for: it stays
    EXPECT_EQ(shownEvents, std::vector<bool>{true});
}

TEST_F(PopupTest, AutoCloseStaysTwoSecondsAfterTheBackdropIsFullThenFallsAndHidesItself) {
    popup->AutoClose = true;
    popup->CloseDelay = 2;
    popup->node()->SetActive(true);
    int full = 0;
    while (BgAlpha() < PopupTransform::kBgAlpha && full < 60) {
        Step();
        ++full;
    }
    ASSERT_LT(full, 60);
    Step(95);  // 1.9 s later
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(ContentY(), 40);
    EXPECT_FLOAT_EQ(BgAlpha(), PopupTransform::kBgAlpha);
    int gone = 0;
    while (Shown() && gone < 100) {
        Step();
        ++gone;
    }
    // The close comes at 2 s, then about a quarter second's fall.
    EXPECT_GE(gone, 5 + 10);
    EXPECT_LE(gone, 5 + 20);
    EXPECT_FLOAT_EQ(ContentY(), 40 - 960);
    EXPECT_EQ(shownEvents, (std::vector<bool>{true, false}));
}

TEST_F(PopupTest, ClosingHopsUpThenFallsBelowTheScreenAndAShowingAgainRisesAfresh) {
    popup->node()->SetActive(true);
    ASSERT_GT(StepsToSettle(), 0);
    Step(20);
    popup->OnClosePopUp();
    Step();
    EXPECT_GT(ContentY(), 40);  // the short hop up
    for (int i = 0; i < 40 && Shown(); ++i) Step();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(popup->isTransformDone);

    popup->node()->SetActive(true);
    EXPECT_FLOAT_EQ(ContentY(), 40 - 960);
    EXPECT_NEAR(BgAlpha(), 0.06f, 1e-6);  // the fade-in's first step runs at once
    EXPECT_EQ(StepsToSettle(), 13);
    Step(20);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(BgAlpha(), PopupTransform::kBgAlpha);
    EXPECT_EQ(shownEvents, (std::vector<bool>{true, false, true}));
}

TEST_F(PopupTest, ACloseAskedForWhileRisingIsCarriedOutOnceSettled) {
    popup->node()->SetActive(true);
    Step(4);
    popup->OnClosePopUp();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(StepsToSettle(), 13 - 4);
    EXPECT_TRUE(popup->isPopupHidden);  // the request survived the settling
    for (int i = 0; i < 40 && Shown(); ++i) Step();
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(BgAlpha(), 0);
    // The next showing is not closed by the old request.
    popup->node()->SetActive(true);
    StepsToSettle();
    Step(30);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(BgAlpha(), PopupTransform::kBgAlpha);
}

TEST(AutoTweenTest, NotContinuousStopsNearTheMaximum) {
    UiScene s;
    engine::Node* n = s.root->CreateChild("Caption");
    AutoTween* t = AutoTween::Attach(n, 1.0f, 1.2f, 0.2f, false);
    s.Step();
    int steps = 1;
    while (t->isAnimating && steps < 200) {
        s.Step();
        ++steps;
    }
    ASSERT_FALSE(t->isAnimating);
    EXPECT_LE(engine::Vec3::Distance(n->localScale, t->TweenLimitMax), t->checkRange);
    const engine::Vec3 stopped = n->localScale;
    s.Step(10);
    EXPECT_EQ(n->localScale, stopped);
    // Showing it again starts it again.
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_TRUE(t->isAnimating);
}

TEST(AutoTweenTest, ContinuousPulsesBetweenTheLimits) {
    UiScene s;
    engine::Node* n = s.root->CreateChild("Button");
    AutoTween::Attach(n, 1.0f, 1.2f, 0.2f, true);
    float lo = 10, hi = 0;
    int turns = 0;
    float last = 1;
    bool rising = true;
    for (int i = 0; i < 300; ++i) {
        s.Step();
        const float x = n->localScale.x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        if ((x < last) == rising) {
            rising = !rising;
            ++turns;
        }
        last = x;
    }
    EXPECT_FLOAT_EQ(hi, 1.2f);
    EXPECT_FLOAT_EQ(lo, 1.0f);
    EXPECT_GE(turns, 4);
    EXPECT_FLOAT_EQ(n->localScale.z, 1);
}

namespace {

struct BurstScene : UiScene {
    ParticleEffect* fx = ParticleEffect::Build(root, "Celebration", 6);
    BurstScene() { Step(); }
    std::vector<Ribbon*> Flying() const {
        std::vector<Ribbon*> out;
        for (Ribbon* r : fx->Pool())
            if (r->InFlight()) out.push_back(r);
        return out;
    }
};

}  // namespace

TEST(ParticleEffectTest, OneColumnInTheMiddleOrTwoAtTheCorners) {
    struct Case {
        bool isDouble;
        std::set<float> columns;
    };
    for (const Case& c : {Case{false, {0.0f}}, Case{true, {-270.0f, 270.0f}}}) {
        BurstScene s;
        s.fx->StartEfect(c.isDouble);
        const std::vector<Ribbon*> flying = s.Flying();
        EXPECT_EQ(flying.size(), size_t(6 * c.columns.size())) << c.isDouble;
        std::set<float> xs;
        for (Ribbon* r : flying) {
            xs.insert(r->node()->localPosition.x);
            EXPECT_FLOAT_EQ(r->node()->localPosition.y, -480);
            EXPECT_GE(r->spdY, 15);
            EXPECT_LE(r->spdY, 25);
            EXPECT_GE(r->node()->localScale.x, 0.8f);
            EXPECT_LE(r->node()->localScale.x, 1.5f);
        }
        EXPECT_EQ(xs, c.columns) << c.isDouble;
    }
}

TEST(ParticleEffectTest, RibbonsRiseFallAndGoBackToAPoolThatNeverGrows) {
    BurstScene s;
    const size_t pool = s.fx->Pool().size();
    const size_t children = s.fx->node()->ChildCount();
    std::set<std::string> pictures;
    for (int burst = 0; burst < 3; ++burst) {
        s.fx->StartEfect(true);
        for (Ribbon* r : s.Flying()) pictures.insert(r->RibbonImage->picture());
        float highest = -480;
        for (int i = 0; i < 600 && s.fx->InFlight() > 0; ++i) {
            s.Step();
            for (Ribbon* r : s.Flying()) highest = std::max(highest, r->node()->localPosition.y);
        }
        EXPECT_EQ(s.fx->InFlight(), 0) << "burst " << burst;
        EXPECT_GT(highest, 0);  // thrown well up the screen
    }
    EXPECT_EQ(s.fx->Pool().size(), pool);
    EXPECT_EQ(s.fx->node()->ChildCount(), children);
    // Only the entries before the last are drawn from.
    EXPECT_EQ(pictures.count("ribbon_3"), 0u);
    EXPECT_GE(pictures.size(), 2u);
}

TEST(ParticleEffectTest, BurstsFasterThanRibbonsFallReuseTheOldestRibbons) {
    BurstScene s;
    for (int i = 0; i < 5; ++i) {
        s.fx->StartEfect(true);
        s.Step(3);
    }
    EXPECT_EQ(s.fx->InFlight(), int(s.fx->Pool().size()));
    EXPECT_EQ(s.fx->Pool().size(), size_t(2 * 6 * s.fx->PoolBursts));
}

TEST(LoadingRotatorTest, TurnsAndCyclesItsDotsThroughFourStates) {
    UiScene s;
    LoadingRotator* r = LoadingRotator::Build(s.root, "Loading", "Loading");
    std::vector<std::string> captions;
    for (int i = 0; i < 15 * 5; ++i) {
        s.Step();
        if (captions.empty() || captions.back() != r->LoadingText->text) captions.push_back(r->LoadingText->text);
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
    EXPECT_FLOAT_EQ(r->RotaeImage->node()->localRotation, 5.0f * 75);
}

TEST(BorderEmitterTest, TheTwoRingsTakeTurnsAndStartAfreshWhenShownAgain) {
    UiScene s;
    engine::Node* button = s.root->CreateChild("Button");
    button->AddComponent<engine::Image>("ui_button");
    BorderEmitter* e = BorderEmitter::Attach(button, {180, 90}, engine::Color(1, 0.8f, 0.2f, 1));
    // Drawn under the button: its sibling just before it.
    ASSERT_GE(button->SiblingIndex(), 1);
    EXPECT_EQ(s.root->Child(size_t(button->SiblingIndex() - 1))->name, "Rings");
    engine::Node* r1 = e->R1->node();
    engine::Node* r2 = e->R2->node();
    EXPECT_TRUE(r1->ActiveSelf());
    EXPECT_FALSE(r2->ActiveSelf());
    // A ring starts when it turns up or its alpha jumps back to full.
    int r2Starts = 0, r1Starts = 0, bothHidden = 0;
    float r1Alpha = e->R1->alpha, r2Alpha = 0;
    bool r2Was = false;
    float r1Largest = 0;
    for (int i = 0; i < 200; ++i) {
        s.Step();
        r1Largest = std::max(r1Largest, r1->localScale.x);
        if (r2->ActiveSelf() && (!r2Was || e->R2->alpha > r2Alpha)) ++r2Starts;
        if (r1->ActiveSelf() && e->R1->alpha > r1Alpha) ++r1Starts;
        if (!r1->ActiveSelf() && !r2->ActiveSelf()) ++bothHidden;
        r1Alpha = r1->ActiveSelf() ? e->R1->alpha : -1;
        r2Alpha = r2->ActiveSelf() ? e->R2->alpha : -1;
        r2Was = r2->ActiveSelf();
    }
    EXPECT_GE(r2Starts, 8);
    EXPECT_GE(r1Starts, 8);
    EXPECT_EQ(bothHidden, 0);
    EXPECT_GT(r1Largest, 1.0f);
    EXPECT_LT(r1Largest, 1.2f);

    // Hidden in the middle of a cycle, then shown: the first ring starts again.
    for (int i = 0; i < 60 && e->R1->alpha > 0.3f; ++i) s.Step();
    ASSERT_LE(e->R1->alpha, 0.3f);
    button->SetActive(false);
    s.Step();
    EXPECT_FALSE(r1->ActiveSelf() || r2->ActiveSelf()) << "no rings around a hidden button";
    button->SetActive(true);
    s.Step();
    EXPECT_TRUE(r1->ActiveSelf());
    EXPECT_FLOAT_EQ(e->R1->alpha, 1);
    EXPECT_FLOAT_EQ(r1->localScale.x, 1);
    EXPECT_FALSE(r2->ActiveSelf());
}

// The effects drawn: a settled pop-up over its backdrop with a spinner and a ringed button on it, and
// a burst of ribbons. The frame is kept in the temporary directory for a look.
TEST(UiEffectsPicture, BackdropDimsTheScreenAndTheRingsSpinnerAndRibbonsAreDrawn) {
    engine::GameOptions o;
    o.offscreen = true;
    engine::Game game(o);
    ASSERT_NE(game.renderer(), nullptr);
    art::RegisterAll();
    engine::Node* root = game.world().SceneRoot();
    engine::Node* field = root->CreateChild("Field");
    auto* grass = field->AddComponent<engine::Image>("ui_white");
    grass->setSize({540, 960});
    grass->color = engine::Color(0.3f, 0.65f, 0.25f, 1);
    PopupTransform* popup = PopupTransform::Build(root, "Box");
    auto* panel = popup->ContentPanel->AddComponent<engine::Image>("ui_panel");
    panel->color = engine::Color(0.95f, 0.95f, 1, 1);
    LoadingRotator::Build(popup->ContentPanel, "Loading", "Loading", {0, 40});
    engine::Node* button = popup->ContentPanel->CreateChild("Button");
    button->localPosition = {0, -240, 0};
    button->AddComponent<engine::Image>("ui_button")->color = engine::Color(0.2f, 0.72f, 0.3f, 1);
    BorderEmitter::Attach(button, {280, 120}, engine::Color(0.98f, 0.72f, 0.12f, 1), 1.3f);
    ParticleEffect* fx = ParticleEffect::Build(root, "Celebration", 14);
    popup->node()->SetActive(true);
    for (int i = 0; i < 30; ++i) game.Frame(engine::Clock::kFixedDelta);
    fx->StartEfect(true);
    for (int i = 0; i < 40; ++i) game.Frame(engine::Clock::kFixedDelta);
    engine::Renderer& r = *game.renderer();
    auto at = [&](engine::Vec2 canvas) {
        const engine::Vec2 p = r.CanvasToPixel(canvas);
        return r.ReadPixel(int(p.x), int(p.y));
    };
    // The grass in a corner is dimmed to a dark blue-green; the panel stays light.
    const engine::Color corner = at({-260, 460});
    EXPECT_LT(corner.g, 0.3f);
    const engine::Color centre = at({150, 100});
    EXPECT_GT(centre.r + centre.g + centre.b, 2.4f);
    // Ribbons somewhere over the lower corners, tinted (not white, not the dimmed grass).
    int tinted = 0;
    for (float x = -270; x <= 270; x += 4)
        for (float y = -470; y < 200; y += 4) {
            const engine::Color c = at({x, y});
            const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi > 0.6f && hi - lo > 0.5f) ++tinted;
        }
    EXPECT_GT(tinted, 20);
    r.SavePNG((std::filesystem::temp_directory_path() / "runchase_ui_effects.png").string());
}
