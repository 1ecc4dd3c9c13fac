// The laid-out match HUD, next-ball panel and pause menu played through real touches: every button
// reaches its handler, targets are finger-sized, and the popups close as their buttons say.
#include <gtest/gtest.h>

#include "app/flow/MatchAppLink.h"
#include "app/screens/MenuPopups.h"
#include "engine/input/Input.h"
#include "scenes/MatchHudLayout.h"
#include "tests/MatchHudScene.h"

using PW = PW_ID;

namespace {

// Builds the HUD, next-ball panel and menus around a real controller and drives them with finger
// events and stepped frames, so a tap passes through the input code before a handler runs. The
// constructor sets the challenge first, then adds the controller, which both the layout and the
// app link take. The tests keep to one order: tap, wait out a menu's delay, let boxes settle, then
// tap again. Popups are judged by whether they are open, which can turn false while the node is
// still active and falling.
class MatchHudLayoutTest : public ::testing::Test {
protected:
    MatchHudLayoutTest() {
        ChallengeManager::GetInstance()->SetCurActiveChallenge(MatchHudScene::Challenge());
        ctrl = game.world().SceneRoot()->CreateChild("Controller")->AddComponent<GamePlayController>();
        ui = MatchHudLayout::Build(game.world().SceneRoot(), ctrl);
        game.world().SceneRoot()->AddComponent<MatchAppLink>()->Install(ctrl);
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game.Step(1.0 / 64);
    }
    // A finger down and up on the middle of `node`.
    void Tap(const engine::Node* node) {
        // Node positions are measured from the middle of the canvas and touches from its corner,
        // so a node at 0,0 is pressed at half the width and half the height.
        const engine::Vec2 c = node->WorldPosition();
        const engine::Vec2 screen{c.x + engine::Input::kScreenWidth / 2, c.y + engine::Input::kScreenHeight / 2};
        game.input().PushDown(screen);
        // Press and release each get a step of their own, so the game sees the finger down before
        // it sees it lifted.
        game.Step(engine::Clock::kFixedDelta);
        game.input().PushUp(screen);
        game.Step(engine::Clock::kFixedDelta);
    }
    // The extra frame carries the wait past the asked time: 0.7 s gives 44 + 1 = 45 frames, about
    // 0.703 s.
    void Wait(double seconds) { Step(int(seconds * 64) + 1); }
    // Lets a box rise into place or fall away.
    void Settle() { Wait(0.7); }
    static bool Open(const engine::Node* box) { return MenuPopups::IsOpen(box); }

    engine::Game game;
    // Points into the scene held by the game; the fixture does not delete it.
    GamePlayController* ctrl = nullptr;
    MatchHudLayout::Parts ui;
};

}  // namespace

TEST_F(MatchHudLayoutTest, BuildsClosedAndHandsEveryPieceToTheController) {
    EXPECT_EQ(ctrl->collaborators.hud, ui.hud);
    EXPECT_EQ(ctrl->collaborators.powerUps, ui.hud);
    EXPECT_EQ(ctrl->NextBallPause, ui.panel);
    EXPECT_EQ(ctrl->collaborators.pause, ui.pause);
    EXPECT_EQ(ctrl->PauseButton, ui.pauseButton);
    EXPECT_FALSE(ui.panel->Showing());
    EXPECT_FALSE(ui.reversePopup->ActiveSelf());
    EXPECT_FALSE(ui.pause->Showing());
    EXPECT_FALSE(ui.hud->PwBtn_SuperShot->node()->ActiveSelf());

    std::vector<engine::Button*> buttons = game.world().SceneRoot()->GetComponentsInChildren<engine::Button>(true);
    // The floor of 14 keeps the loop below from passing on an empty or shortened list.
    EXPECT_GE(buttons.size(), 14u);
    for (engine::Button* b : buttons) {
        EXPECT_TRUE(b->onClick) << b->node()->name;
        EXPECT_GE(b->size.x, MatchHudLayout::MIN_TARGET) << b->node()->name;
        EXPECT_GE(b->size.y, MatchHudLayout::MIN_TARGET) << b->node()->name;
    }
}

TEST_F(MatchHudLayoutTest, TouchesPauseResumeFaceAndQuitThroughTheMenus) {
    ui.panel->ShowNextBallInfo("Right Arm Fast", "Round the Wicket", true);
    Tap(ui.pauseButton);
    EXPECT_TRUE(Open(ui.pause->node()));
    EXPECT_FALSE(ui.panel->Showing());
    Settle();

    Tap(ui.pause->BtnResume->node());
    // The menu acts about a second after the tap, so the result is checked only after 65 frames.
    Wait(1);
    EXPECT_TRUE(ui.panel->Showing());
    // Resuming brings the panel back but leaves the match paused; facing the ball is what lifts
    // the pause.
    EXPECT_TRUE(ctrl->GamePaused());
    Settle();
    Tap(ui.faceButton->node());
    EXPECT_FALSE(ctrl->GamePaused());
    EXPECT_FALSE(ui.panel->Showing());

    Tap(ui.pauseButton);
    Settle();
    Tap(ui.pause->BtnHome->node());
    Wait(1);
    EXPECT_TRUE(Open(ui.quitPopup));
    EXPECT_FALSE(Open(ui.pause->node()));
    EXPECT_TRUE(ctrl->GamePaused());
    Settle();
    Tap(ui.quitClose->node());
    Wait(1);
    EXPECT_TRUE(Open(ui.pause->node()));
    EXPECT_FALSE(Open(ui.quitPopup));
    Settle();
    // The box already counted as closed above, yet its node goes inactive only once the fall has
    // ended.
    EXPECT_FALSE(ui.quitPopup->ActiveSelf());  // fallen away

    // Music switch in place: the off button sits where the on button was.
    Tap(ui.pause->BtnSound->node());
    EXPECT_TRUE(ui.pause->BtnNoSound->node()->ActiveSelf());
    Tap(ui.pause->BtnNoSound->node());
    EXPECT_TRUE(ui.pause->BtnSound->node()->ActiveSelf());
}

TEST_F(MatchHudLayoutTest, PowerUpButtonsAndTheReverseBallConfirmation) {
    SetStock(PW::SUPER_SHOT, 1);
    SetStock(PW::REVERSE_BALL, 1);
    // Books four runs on a challenge standing at 50/3 with no balls bowled, which gives the
    // reverse ball something to undo.
    ui.hud->ShowBallResult(4, GamePlayController::OUT_TYPE::NOT_OUT, 0, 0);
    ui.panel->ShowNextBallInfo("Right Arm Fast", "Round the Wicket", false);

    Tap(ui.hud->PwBtn_SuperShot->node());
    EXPECT_TRUE(ui.hud->PwBtn_SuperShot->Selected());

    // Its own box, not the quit box: the question, what it costs and how many are left.
    Tap(ui.hud->PwBtn_ReverseBall->node());
    EXPECT_TRUE(Open(ui.reversePopup));
    EXPECT_EQ(ui.reversePopup->FindDeep("Question")->GetComponent<engine::Text>()->text, "Undo the last ball?");
    EXPECT_EQ(ui.hud->ReverseBallCost->text, "It costs 1 reverse ball.\nYou have 1 left.");
    EXPECT_EQ(ui.reversePopup->Find("Content")->GetComponent<engine::Image>()->picture(), "panel_reverse");
    Settle();
    Tap(ui.reverseClose->node());
    EXPECT_FALSE(Open(ui.reversePopup));
    // Closing the box undoes nothing: the booked ball still counts.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge().currentBall, 1);
    Settle();

    Tap(ui.hud->PwBtn_ReverseBall->node());
    Settle();
    Tap(ui.reverseConfirm->node());
    EXPECT_FALSE(Open(ui.reversePopup));
    // Confirming takes the ball count from 1 back to 0, spends the single reverse ball and returns
    // the footer to 50/3.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge().currentBall, 0);
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW::REVERSE_BALL), 0);
    EXPECT_EQ(ui.footer->Score->text, "50/3");
}
