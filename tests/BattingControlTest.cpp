// The batting controls driven by touches on a headless game: the shot-type button's cycle, swipes
// that play shots, the aiming arrows and their pictures, the touch guard, and the move handle's range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"
#include "match/BatsmanManager.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"
#include "match/SwipeControl.h"

using engine::Vec2;
using engine::Vec3;
using ShotType = BattingControl::SHOT_TYPE;
using Anim = BatsmanManager::BATSMAN_ANIM_ID;
using Arrow = SwipeControl::LoftedArrowKind;

namespace {

// Plays touches into a headless game and checks how the batting controls answer. The fixture
// builds the controller, the batsman with his flip-books, the arrows and the controls, links them,
// and takes a first tick so that components start with the links set. Touches go through the
// game's input, one event per tick: a swipe hides the button and draws the arrow while it moves
// and picks the shot on release, and a drag of the handle shifts the batsman. Cases within one
// test share a scene, so they reset the batsman or the controls between shots and drags.
class BattingControlTest : public ::testing::Test {
protected:
    static constexpr Vec2 kButtonCanvas{200, -300};
    static constexpr Vec2 kHandleCanvas{0, -400};
    static constexpr Vec2 kSwipeStart{270, 500};  // screen pixels, clear of the button and the handle

    engine::Game game;
    GamePlayController* ctrl = nullptr;
    BatsmanManager* batsman = nullptr;
    BattingControl* ui = nullptr;
    SwipeControl* swipe = nullptr;
    MovementControl* move = nullptr;
    engine::Image* normal = nullptr;
    engine::Image* shadow = nullptr;
    engine::Image* d0 = nullptr;
    engine::Image* d45 = nullptr;
    engine::Image* d90 = nullptr;
    engine::Image* handle = nullptr;
    engine::Node* button = nullptr;
    engine::Node* rbtw = nullptr;
    // Goes up once per call of ui->ResetRbtw, so a test can see that a reset reached the running
    // control's hook.
    int rbtwResets = 0;
    static constexpr Vec3 batsmanPos{0, 3, 0};  // where the batsman's flip-books stand

    // A flip-book of three 0.1 s frames at the batsman's place.
    static AnimationManager* Book(engine::Node* parent, const std::string& name) {
        std::vector<FlipBookFrame> frames;
        for (int i = 0; i < 3; ++i) frames.push_back({name + "_" + std::to_string(i), 0.1f, ""});
        return BuildFlipBook(parent, name, frames, {batsmanPos.x, batsmanPos.y});
    }
    float BatsmanX() const { return batsman->GetBatsmanPosition().x; }
    static engine::Image* MakeImage(engine::Node* parent, const std::string& name, Vec2 size) {
        auto* image = parent->CreateChild(name)->AddComponent<engine::Image>(name);
        image->setSize(size);
        image->node()->SetActive(false);  // the scene starts with every arrow hidden
        return image;
    }

    void SetUp() override {
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        engine::Node* field = root->CreateChild("Field");
        batsman = field->CreateChild("Batsman")->AddComponent<BatsmanManager>();
        batsman->PlayerStand = Book(field, "stand");
        batsman->GettingReady = Book(field, "getting_ready");
        batsman->Stance = Book(field, "stance");
        for (int i = 0; i < 8; ++i) batsman->NormalShots[i] = Book(field, "normal_" + std::to_string(i));
        for (int i = 0; i < 8; ++i) batsman->LoftedShots[i] = Book(field, "lofted_" + std::to_string(i));
        for (int i = 0; i < 3; ++i) batsman->DefenseShots[i] = Book(field, "defence_" + std::to_string(i));
        ctrl->Batsman = batsman;
        normal = MakeImage(field, "normal_arrow", {50, 20});
        shadow = MakeImage(field, "lofted_arrow_shadow", {40, 20});
        d0 = MakeImage(field, "arrow_d0", {100, 30});
        d45 = MakeImage(field, "arrow_d45", {80, 30});
        d90 = MakeImage(field, "arrow_d90", {20, 30});

        engine::Node* uiNode = root->CreateChild("BattingUI");
        ui = uiNode->AddComponent<BattingControl>();
        button = uiNode->CreateChild("ShotTypeButton");
        // TapButton turns the same constant into screen pixels; if the node were placed elsewhere
        // the taps would miss it.
        button->localPosition = {kButtonCanvas.x, kButtonCanvas.y, 0};
        button->AddComponent<engine::Image>("shot_type_lofted")->setSize({80, 80});
        ui->ShotTypeButton = button->AddComponent<engine::Button>();
        swipe = uiNode->CreateChild("Swipe")->AddComponent<SwipeControl>();
        swipe->normalArrow = normal;
        swipe->loftedArrowShadow = shadow;
        swipe->arrow_d0 = d0;
        swipe->arrow_d45 = d45;
        swipe->arrow_d90 = d90;
        engine::Node* moveNode = uiNode->CreateChild("Move");
        moveNode->localPosition = {kHandleCanvas.x, kHandleCanvas.y, 0};
        move = moveNode->AddComponent<MovementControl>();
        move->MoveIndecator = MakeImage(moveNode, "move_handle", {100, 60});
        // MakeImage leaves its image hidden, which suits the arrows but not the handle.
        move->MoveIndecator->node()->SetActive(true);
        handle = move->MoveIndecator;
        rbtw = uiNode->CreateChild("Running");

        ui->SwipwBatting = swipe;
        ui->MoveBatsman = move;
        ui->Rbtw = rbtw;
        ui->ResetRbtw = [this] { ++rbtwResets; };
        ctrl->BattingUI = ui;
        // Swipes are read only while the match runs, so tests begin unpaused; those that drag the
        // handle pause it first.
        ctrl->SetPauseState(false);
        Frame();  // Start of every component
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
    // The tick after the push lets the game handle this event alone, so a test can look at the
    // state between press, move and release.
    void Down(Vec2 p) {
        game.input().PushDown(p);
        Frame();
    }
    void Move(Vec2 p) {
        game.input().PushMove(p);
        Frame();
    }
    void Up(Vec2 p) {
        game.input().PushUp(p);
        Frame();
    }
    // The release repeats the last move's point, so the length and angle on release are those of
    // delta.
    void Swipe(Vec2 delta) {
        Down(kSwipeStart);
        Move(kSwipeStart + delta);
        Up(kSwipeStart + delta);
    }
    void TapButton() {
        const Vec2 p = engine::Input::CanvasToScreen(kButtonCanvas);
        Down(p);
        Up(p);
    }
    // One drag of the move handle by `dx` pixels, starting on the handle where it is now.
    void DragHandle(float dx) {
        // Read anew for each drag, because an earlier drag may have left the handle away from the
        // centre.
        const Vec2 p = engine::Input::CanvasToScreen(handle->node()->WorldPosition());
        Down(p);
        Move(p);  // the first drag event only marks the start
        // Pixels and canvas units match one to one here: a dx of 129 ends as a MoveOffset of 129.
        Move(p + Vec2{dx, 0});
        Up(p + Vec2{dx, 0});
    }
    static bool Shown(const engine::Image* image) { return image->node()->ActiveSelf(); }
    std::string ButtonPicture() const { return button->GetComponent<engine::Image>()->picture(); }
};

TEST_F(BattingControlTest, ShotTypeButtonCyclesLoftedDefensiveGroundedAndPlaysNoShot) {
    EXPECT_EQ(ui->ShotTypeSelection(), ShotType::LOFTED);
    EXPECT_EQ(ButtonPicture(), "shot_type_lofted");
    EXPECT_FALSE(rbtw->ActiveSelf());  // the running control waits for a hit

    // The list starts at the type after lofted, the one selected at the start, and its last row
    // closes the cycle after three taps.
    const struct {
        ShotType type;
        const char* picture;
    } order[] = {
        {ShotType::DEFENSIVE, "shot_type_defensive"},
        {ShotType::GROUNDED, "shot_type_grounded"},
        {ShotType::LOFTED, "shot_type_lofted"},
    };
    for (const auto& step : order) {
        TapButton();
        EXPECT_EQ(ui->ShotTypeSelection(), step.type);
        EXPECT_EQ(ButtonPicture(), step.picture);
    }
    EXPECT_FALSE(batsman->isPlayingShot());
    EXPECT_EQ(batsman->CurrentAnimId(), Anim::STAND_IDLE);
}

TEST_F(BattingControlTest, SwipePlaysTheShotForItsAngleAndKeepsItsLength) {
    // Angles come from delta with y upwards: (200, 20) is about 6 degrees, (100, -150) about -56
    // and (-150, 100) about 146. The type chosen with the button picks the lofted, normal or
    // defence family, so the presses are part of each case.
    const struct {
        int buttonPresses;  // from lofted: 1 defensive, 2 grounded
        Vec2 delta;
        Anim shot;
    } cases[] = {
        {0, {0, 200}, Anim::LOFTED_STRAIGHT_DRIVE},      // straight up: 90 degrees
        {2, {-200, 0}, Anim::NORMAL_FLICK},              // flat to the left: 180
        {2, {200, 20}, Anim::NORMAL_COVER_DRIVE},        // flat to the right
        {2, {100, -150}, Anim::NORMAL_SQUARE_CUT},       // down to the right
        {1, {150, -150}, Anim::DEFENCE_STRAIGHT_DRIVE},  // -45
        {1, {-150, 100}, Anim::DEFENCE_ON_DRIVE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "swipe " << c.delta.x << "," << c.delta.y);
        while (ui->ShotTypeSelection() != ShotType::LOFTED) TapButton();
        for (int i = 0; i < c.buttonPresses; ++i) TapButton();
        // Ends the shot of the case before; while it played, the next swipe would be ignored.
        batsman->Reset();

        Down(kSwipeStart);
        Move(kSwipeStart + c.delta);
        EXPECT_TRUE(swipe->isPressed);
        EXPECT_FALSE(button->ActiveSelf());  // hidden while swiping
        // Moving only aims: the shot waits for the release, so the angle can still change until
        // then.
        EXPECT_FALSE(batsman->isPlayingShot());
        Up(kSwipeStart + c.delta);

        EXPECT_TRUE(batsman->isPlayingShot());
        EXPECT_EQ(batsman->CurrentAnimId(), c.shot);
        EXPECT_TRUE(button->ActiveSelf());
        EXPECT_FALSE(swipe->isPressed);
        // The length outlives the release: (150, -150) leaves about 212.1 to be read after the
        // arrow is gone.
        EXPECT_FLOAT_EQ(swipe->SwipeDistance(), c.delta.Length());  // the power the contact reads
        EXPECT_FALSE(Shown(swipe->directionIndicator));
        EXPECT_EQ(swipe->directionIndicator->node()->localScale, Vec3(0, 0, 0));
    }
}

TEST_F(BattingControlTest, TenPixelsOrLessIsATapThatPlaysNoShot) {
    // The limit itself is still a tap: 10 draws and plays nothing, while 10.5 does both and hides
    // the button until the release.
    const struct {
        float length;
        bool plays;
    } cases[] = {{0, false}, {10, false}, {10.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        batsman->Reset();
        Down(kSwipeStart);
        Move(kSwipeStart + Vec2{0, c.length});
        EXPECT_EQ(swipe->isPressed, c.plays);
        EXPECT_EQ(Shown(shadow), c.plays);
        EXPECT_EQ(Shown(d90), c.plays);
        EXPECT_EQ(button->ActiveSelf(), !c.plays);
        Up(kSwipeStart + Vec2{0, c.length});
        EXPECT_EQ(batsman->isPlayingShot(), c.plays);
        EXPECT_TRUE(button->ActiveSelf());
    }
}

TEST(SwipeArrows, LoftedArrowPictureAndMirrorByAngle) {
    // The limits 30 and 75 belong to the flatter picture, and the left side repeats them from 180:
    // 105.1 lies 74.9 from the flat line, which gives D45. The sign of the angle does not change
    // the picture. Mirroring begins just past 90 going up, yet includes -90 itself going down, so
    // the two vertical directions differ.
    const struct {
        float A;
        Arrow arrow;
        bool mirrored;
    } cases[] = {
        {0, Arrow::D0, false},       {30, Arrow::D0, false},      {30.1f, Arrow::D45, false},
        {75, Arrow::D45, false},     {75.1f, Arrow::D90, false},  {90, Arrow::D90, false},
        {90.1f, Arrow::D90, true},   {105, Arrow::D90, true},     {105.1f, Arrow::D45, true},
        {150, Arrow::D45, true},     {150.1f, Arrow::D0, true},   {180, Arrow::D0, true},
        {-30, Arrow::D0, false},     {-30.1f, Arrow::D45, false}, {-75, Arrow::D45, false},
        {-75.1f, Arrow::D90, false}, {-89.9f, Arrow::D90, false}, {-90, Arrow::D90, true},
        {-105, Arrow::D90, true},    {-105.1f, Arrow::D45, true}, {-150, Arrow::D45, true},
        {-150.1f, Arrow::D0, true},  {-180, Arrow::D0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.A);
        EXPECT_EQ(SwipeControl::LoftedArrowFor(c.A), c.arrow);
        EXPECT_EQ(SwipeControl::MirrorLoftedArrow(c.A), c.mirrored);
    }
}

TEST_F(BattingControlTest, LoftedSwipeSwitchesArrowPicturesAlongTheDrag) {
    Down(kSwipeStart);
    Move(kSwipeStart + Vec2{100, 0});  // flat to the right
    EXPECT_EQ(swipe->directionIndicator, shadow);
    EXPECT_TRUE(Shown(shadow));
    EXPECT_FALSE(Shown(normal));
    // Both the shadow and the picture start at the batsman's place, not at the touch, which began
    // elsewhere on the screen.
    EXPECT_EQ(shadow->node()->localPosition, batsmanPos);
    // Scale is swipe length over picture width: 100 pixels over the shadow's 40 give 2.5, the same
    // on both axes.
    EXPECT_FLOAT_EQ(shadow->node()->localScale.x, 100.0f / 40);
    EXPECT_FLOAT_EQ(shadow->node()->localScale.y, 100.0f / 40);
    EXPECT_NEAR(shadow->node()->localRotation, 0, 1e-4);
    EXPECT_EQ(swipe->loftedArrow, d0);
    EXPECT_TRUE(Shown(d0));
    EXPECT_EQ(d0->node()->localPosition, batsmanPos);
    EXPECT_FLOAT_EQ(d0->node()->localScale.y, 1.0f);

    Move(kSwipeStart + Vec2{0, 60});  // straight up: the vertical picture replaces the flat one
    EXPECT_EQ(swipe->loftedArrow, d90);
    EXPECT_FALSE(Shown(d0));
    EXPECT_TRUE(Shown(d90));
    EXPECT_EQ(d90->node()->localPosition, batsmanPos);
    EXPECT_NEAR(d90->node()->localRotation, 90, 1e-3);
    // The length is now 60 and the d90 picture is 20 wide, so its scale is 60 / 20 = 3.
    EXPECT_FLOAT_EQ(d90->node()->localScale.x, 3.0f);
    EXPECT_FLOAT_EQ(d90->node()->localScale.y, 3.0f);

    Move(kSwipeStart + Vec2{-80, 0});  // flat to the left: the flat picture, mirrored
    EXPECT_EQ(swipe->loftedArrow, d0);
    EXPECT_FALSE(Shown(d90));
    EXPECT_TRUE(Shown(d0));
    EXPECT_NEAR(d0->node()->localRotation, 180, 1e-3);
    EXPECT_FLOAT_EQ(d0->node()->localScale.x, 0.8f);
    // Turned by 180 degrees the picture would stand upside down; the negative y scale flips it
    // upright again. Its size is 80 / 100 = 0.8.
    EXPECT_FLOAT_EQ(d0->node()->localScale.y, -0.8f);
    Up(kSwipeStart + Vec2{-80, 0});
    EXPECT_FALSE(Shown(d0));
    EXPECT_FALSE(Shown(shadow));

    // Grounded shots draw the plain arrow and leave the lofted pictures alone.
    batsman->Reset();
    TapButton();
    TapButton();
    ASSERT_EQ(ui->ShotTypeSelection(), ShotType::GROUNDED);
    batsman->MoveBatsman(-20);
    Down(kSwipeStart);
    Move(kSwipeStart + Vec2{30, 40});
    EXPECT_EQ(swipe->directionIndicator, normal);
    EXPECT_TRUE(Shown(normal));
    EXPECT_EQ(normal->node()->localPosition, Vec3(-20, 3, 0));  // drawn from where the batsman stands
    // The swipe (30, 40) is 50 pixels long, which over a picture 50 wide gives 1; its angle is
    // about 53.13 degrees.
    EXPECT_FLOAT_EQ(normal->node()->localScale.x, 50.0f / 50);
    EXPECT_NEAR(normal->node()->localRotation, std::atan2(40.0f, 30.0f) * 57.29578f, 1e-3);
    EXPECT_FALSE(Shown(shadow));
    EXPECT_FALSE(Shown(d0) || Shown(d45) || Shown(d90));
    Up(kSwipeStart + Vec2{30, 40});
    EXPECT_FALSE(Shown(normal));
}

TEST_F(BattingControlTest, TouchesAreIgnoredWhileAShotPlaysOrTheMatchIsPaused) {
    Swipe({0, 200});
    ASSERT_TRUE(batsman->isPlayingShot());
    ASSERT_EQ(batsman->CurrentAnimId(), Anim::LOFTED_STRAIGHT_DRIVE);

    // While the shot plays, a new swipe draws nothing and changes nothing.
    Down(kSwipeStart + Vec2{50, 0});
    Move(kSwipeStart + Vec2{-150, 0});
    EXPECT_FALSE(swipe->isPressed);
    EXPECT_FALSE(Shown(shadow) || Shown(d0));
    // The length belongs to the shot in play, so a touch that is ignored must leave it alone.
    EXPECT_FLOAT_EQ(swipe->SwipeDistance(), 200);
    EXPECT_TRUE(button->ActiveSelf());
    Up(kSwipeStart + Vec2{-150, 0});
    EXPECT_EQ(batsman->CurrentAnimId(), Anim::LOFTED_STRAIGHT_DRIVE);
    EXPECT_FLOAT_EQ(swipe->SwipeDistance(), 200);

    // Once the missed shot's animation is over a new swipe is read again; released while paused it
    // plays nothing.
    Frame(20);
    // The shot's book lasts three frames of 0.1 s, and the 20 ticks before this have to cover what
    // is left of it; a longer book needs more ticks.
    ASSERT_FALSE(batsman->isPlayingShot());
    Down(kSwipeStart);
    Move(kSwipeStart + Vec2{0, 100});
    ASSERT_TRUE(swipe->isPressed);
    // The pause falls between move and release, so the swipe is already under way when the guard
    // has to stop it.
    ctrl->SetPauseState(true);
    Up(kSwipeStart + Vec2{0, 100});
    // This check carries the case: a swipe straight up would give the same id that the finished
    // shot has left behind.
    EXPECT_FALSE(batsman->isPlayingShot());
    EXPECT_EQ(batsman->CurrentAnimId(), Anim::LOFTED_STRAIGHT_DRIVE);

    // After the pause the next swipe measures from its own start.
    ctrl->SetPauseState(false);
    // A swipe of 60 left and 80 up is 100 pixels long at about 127 degrees.
    Swipe({-60, 80});
    EXPECT_EQ(batsman->CurrentAnimId(), Anim::LOFTED_ON_DRIVE);
    EXPECT_FLOAT_EQ(swipe->SwipeDistance(), 100);
}

TEST_F(BattingControlTest, DragMovesTheBatsmanOnlyInsideTheOpenRange) {
    // The range is open at both ends: 129 moves the batsman, 130 does not. Each case jumps in one
    // move, so a drag past the end has no earlier position inside to stop at and the offset stays
    // 0.
    const struct {
        float drag;
        float offset;
    } cases[] = {{-130, 0}, {-129, -129}, {0, 0}, {129, 129}, {130, 0}, {159, 0}};
    ctrl->SetPauseState(true);  // the handle is dragged while the next-ball panel waits
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        ui->Reset();
        DragHandle(c.drag);
        EXPECT_FLOAT_EQ(move->MoveOffset(), c.offset);
        EXPECT_FLOAT_EQ(handle->node()->localPosition.y, 0);
        EXPECT_FLOAT_EQ(BatsmanX(), c.offset);
        EXPECT_FALSE(move->started);
    }

    // Within one drag the handle stops at its last position inside the range; the next drag
    // measures from its own start, not from the sum of drags.
    ui->Reset();
    const Vec2 p = engine::Input::CanvasToScreen(handle->node()->WorldPosition());
    Down(p);
    Move(p);
    Move(p + Vec2{100, 0});
    // 200 lies outside, so the handle keeps the 100 it reached in the move before.
    Move(p + Vec2{200, 0});
    EXPECT_FLOAT_EQ(move->MoveOffset(), 100);
    Up(p + Vec2{200, 0});
    // This drag starts with the handle at 100; adding would give 150, out of range, and leave the
    // offset at 100.
    DragHandle(50);
    EXPECT_FLOAT_EQ(move->MoveOffset(), 50);
    EXPECT_FLOAT_EQ(BatsmanX(), 50);
}

TEST_F(BattingControlTest, ResetShowsTheButtonAndCentresTheBatsman) {
    ctrl->SetPauseState(true);
    DragHandle(-80);
    ASSERT_FLOAT_EQ(move->MoveOffset(), -80);
    ASSERT_FLOAT_EQ(BatsmanX(), -80);
    ctrl->SetPauseState(false);
    Down(kSwipeStart);
    Move(kSwipeStart + Vec2{0, 100});
    ASSERT_FALSE(button->ActiveSelf());
    EXPECT_EQ(shadow->node()->localPosition, Vec3(-80, 3, 0));  // arrows start at the moved batsman

    // Called with the finger still down: the button hidden by the swipe comes back without a
    // release.
    ui->Reset();
    EXPECT_TRUE(button->ActiveSelf());
    // One call in total, so neither Start nor the drag has run the hook.
    EXPECT_EQ(rbtwResets, 1);
    EXPECT_FLOAT_EQ(move->MoveOffset(), 0);
    EXPECT_FLOAT_EQ(BatsmanX(), 0);
    EXPECT_EQ(ui->ShotTypeSelection(), ShotType::LOFTED);  // kept from ball to ball
}

}  // namespace
