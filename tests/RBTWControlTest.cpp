// Running between the wickets: the length of a run, calling a run off in its first half only,
// alternating directions, stopping the batsmen, the reset after a ball, and the run-out decided by
// the ball through the adapter.
#include <gtest/gtest.h>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "actors/RBTWControl.h"
#include "engine/Game.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "tests/BallTestScene.h"

using engine::Vec3;

// Steps a small scene with a running control in it by fixed ticks and checks the icons on the
// panel, the figures on the field, the button and the count of runs. SetUp calls Build, which
// wires the control's fields and ends with one tick; the tests then tap the button, tick on and
// read the state back through the small helpers. One test also adds a controller and a ball that
// share the same control, so the result of a throw depends on whether a run is under way.
class RBTWControlTest : public ::testing::Test {
protected:
    engine::Game game;
    // Build overwrites these three pointers, so a copy taken before a rebuild refers to the old
    // panel.
    RBTWControl* rbtw = nullptr;
    engine::Button* button = nullptr;
    engine::Node* panel = nullptr;

    // The L points lie at x 0 and the R points at x 60; in both lanes the striker's end is at y 0
    // and the runner's at y 500. The first run sets off from kStart instead of kStrikerL.
    static constexpr Vec3 kStart{-10, 10, 0}, kStrikerL{0, 0, 0}, kRunnerL{0, 500, 0};
    static constexpr Vec3 kStrikerR{60, 0, 0}, kRunnerR{60, 500, 0};

    void SetUp() override { Build(300); }

    // Positions the icons at minus and plus half of pitchLength, so a run carries each icon
    // exactly pitchLength units across the panel.
    void Build(float pitchLength) {
        engine::Node* root = game.world().SceneRoot();
        panel = root->CreateChild("RunPanel");
        rbtw = panel->AddComponent<RBTWControl>();
        rbtw->pitchLength = pitchLength;
        engine::Node* striker = panel->CreateChild("StrikerIcon");
        striker->localPosition = {-pitchLength / 2, 0, 0};
        rbtw->Batsman = striker->AddComponent<engine::Image>("icon");
        engine::Node* runner = panel->CreateChild("RunnerIcon");
        runner->localPosition = {pitchLength / 2, 0, 0};
        rbtw->Runner = runner->AddComponent<engine::Image>("icon");
        engine::Node* b = panel->CreateChild("RunButton");
        rbtw->RunStatusButton = b->AddComponent<engine::Image>("face");
        button = b->AddComponent<engine::Button>();
        engine::Node* field = root->CreateChild("Field");
        const std::vector<FlipBookFrame> frames = {{"runner", 0.1f, ""}, {"runner", 0.1f, ""}};
        rbtw->RBTW_RunFront = BuildFlipBook(field, "RunFront", frames);
        rbtw->RBTW_RunBack = BuildFlipBook(field, "RunBack", frames);
        rbtw->RBTW_ReachFront = BuildFlipBook(field, "ReachFront", frames);
        rbtw->RBTW_ReachBack = BuildFlipBook(field, "ReachBack", frames);
        rbtw->RunnerStand = BuildFlipBook(field, "RunnerStand", frames);
        rbtw->groundStrikerPosStart = kStart;
        rbtw->groundStrikerPosL = kStrikerL;
        rbtw->groundRunnerPosL = kRunnerL;
        rbtw->groundStrikerPosR = kStrikerR;
        rbtw->groundRunnerPosR = kRunnerR;
        // This tick comes after all the wiring because the control's home ends and speeds depend
        // on the fields set above.
        Tick();
    }

    // One tick is 0.02 s of game time, so a full run of 0.7 s takes 35 of them.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
    float StrikerX() const { return rbtw->Batsman->node()->localPosition.x; }
    float RunnerX() const { return rbtw->Runner->node()->localPosition.x; }
    // Reads the button's own flag and not its parents': after a reset the panel is hidden while
    // this still gives true.
    bool ButtonShown() const { return button->node()->ActiveSelf(); }
    Vec3 At(AnimationManager* a) const { return a->node()->localPosition; }
    // Taps and runs until the run ends; returns the ticks it took.
    int RunOne() {
        button->Click();
        int ticks = 0;
        // The limit of 100 ticks keeps a run that never ends from hanging the test; the caller
        // then sees 100 instead of 35.
        while (rbtw->isTakingRun && ticks < 100) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(RBTWControlTest, CreationRemembersTheHomeEndsAndBindsTheButton) {
    EXPECT_FLOAT_EQ(rbtw->runningTime, 0.7f);
    // Speeds are distances per tick: 300 units in 0.7 s is about 8.57 units every 0.02 s.
    EXPECT_NEAR(rbtw->speed, 300 / 0.7f * 0.02f, 1e-5);
    EXPECT_EQ(rbtw->hudStrikerPos, (Vec3{-150, 0, 0}));
    EXPECT_EQ(rbtw->hudRunnerPos, (Vec3{150, 0, 0}));
    // The first run leads from kStart (-10, 10) to kRunnerL (0, 500), which is 10 across and 490
    // up, or 14 units up a tick.
    EXPECT_NEAR(rbtw->groundSpeedStriker.x, 10 / 0.7f * 0.02f, 1e-5);
    EXPECT_NEAR(rbtw->groundSpeedStriker.y, 490 / 0.7f * 0.02f, 1e-4);
    // The runner comes the other way, from y 500 to y 0 in the R lane, hence the minus sign.
    EXPECT_NEAR(rbtw->groundSpeedRunner.y, -500 / 0.7f * 0.02f, 1e-4);
    EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_ReachFront);
    EXPECT_EQ(rbtw->RunnerAnim, rbtw->RunnerStand);
    EXPECT_EQ(rbtw->RunStatusButton->picture(), rbtw->TakeRun);
    ASSERT_TRUE(button->onClick);
    button->Click();
    EXPECT_TRUE(rbtw->isTakingRun);
}

TEST_F(RBTWControlTest, ARunTakesSevenTenthsOfASecondWhateverThePitchLength) {
    for (float length : {300.0f, 123.4f}) {
        // The panel and field of the previous Build go first, because the new ones carry the same
        // names and FindDeep looks them up by name on the next pass.
        game.world().SceneRoot()->FindDeep("RunPanel")->Destroy();
        game.world().SceneRoot()->FindDeep("Field")->Destroy();
        Tick();
        Build(length);
        button->Click();
        EXPECT_EQ(rbtw->RunStatusButton->picture(), rbtw->CancelRun);
        EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_RunBack);
        EXPECT_EQ(At(rbtw->StrikerAnim), kStart);
        EXPECT_EQ(rbtw->RunnerAnim, rbtw->RBTW_RunFront);
        EXPECT_TRUE(rbtw->StrikerAnim->Loop);
        // After 34 of the 35 steps the icon is one step short of the far end (at about 141 of 150
        // for a length of 300), so nothing may be scored yet.
        Tick(34);
        EXPECT_TRUE(rbtw->isTakingRun) << length;
        EXPECT_EQ(rbtw->Runs(), 0);
        Tick();  // 35 ticks = 0.7 s
        EXPECT_FALSE(rbtw->isTakingRun) << length;
        EXPECT_EQ(rbtw->Runs(), 1);
        EXPECT_FLOAT_EQ(StrikerX(), length / 2);
        EXPECT_NEAR(RunnerX(), -length / 2, 1e-3);
        EXPECT_TRUE(ButtonShown());
        EXPECT_EQ(rbtw->RunStatusButton->picture(), rbtw->TakeRun);
        // The two arrive at the far end: the striker facing away, the non-striker facing us, lower.
        EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_ReachBack);
        EXPECT_EQ(At(rbtw->StrikerAnim), kRunnerL);
        EXPECT_EQ(rbtw->RunnerAnim, rbtw->RBTW_ReachFront);
        // This is kStrikerR lowered by 100 units; the figure that reaches the near end facing us
        // is placed below the point it ran to.
        EXPECT_EQ(At(rbtw->RunnerAnim), (Vec3{60, -100, 0}));
        EXPECT_FALSE(rbtw->StrikerAnim->Loop);
    }
}

TEST_F(RBTWControlTest, RunCanBeCalledOffOnlyInItsFirstHalf) {
    button->Click();
    Tick(17);  // striker's icon at -150 + 17 * 300/35 < 0
    EXPECT_TRUE(ButtonShown());
    Tick();  // the 18th step passes the middle
    EXPECT_FALSE(ButtonShown());
    // With the 18 ticks before, this makes 35: the run is complete and the button comes back for
    // the next one.
    Tick(17);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(rbtw->Runs(), 1);
}

TEST_F(RBTWControlTest, CancelledRunAddsNothingAndEndsWhereItStarted) {
    button->Click();
    Tick(10);
    const Vec3 strikerAt = At(rbtw->StrikerAnim), runnerAt = At(rbtw->RunnerAnim);
    button->Click();  // go back
    EXPECT_TRUE(rbtw->isGoingBack);
    EXPECT_FALSE(rbtw->isTakingRun);
    EXPECT_TRUE(rbtw->isRunning());
    EXPECT_FALSE(ButtonShown());
    // Both turn about on the spot.
    EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_RunFront);
    EXPECT_EQ(At(rbtw->StrikerAnim), strikerAt);
    EXPECT_EQ(rbtw->RunnerAnim, rbtw->RBTW_RunBack);
    EXPECT_EQ(At(rbtw->RunnerAnim), runnerAt);
    // The way back takes as many ticks as the way out. Ten steps out need ten back, so after nine
    // the batsmen are still running.
    Tick(9);
    EXPECT_TRUE(rbtw->isGoingBack);
    Tick();
    EXPECT_FALSE(rbtw->isRunning());
    EXPECT_EQ(rbtw->Runs(), 0);
    EXPECT_FLOAT_EQ(StrikerX(), -150);
    EXPECT_NEAR(RunnerX(), 150, 1e-3);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(rbtw->RunStatusButton->picture(), rbtw->TakeRun);
    EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_ReachFront);
    EXPECT_EQ(At(rbtw->StrikerAnim), (Vec3{0, -100, 0}));
    EXPECT_EQ(At(rbtw->RunnerAnim), kRunnerR);
}

// The next direction follows from the end the batsmen stand at, not from the number of taps. The
// fourth step leaves x 150, turns after 5 ticks and is back at 150 with the count still 3, so the
// fifth run must again lead to -150.
TEST_F(RBTWControlTest, RunsAlternateDirectionAlsoAfterACancelledRun) {
    // Run 1 away, run 2 home, run 3 away, then run 4 called off (back to the far end), run 4 home.
    struct Step {
        bool cancel;
        float strikerX;
        int runs;
        Vec3 strikerFigure;
    } steps[] = {
        {false, 150, 1, kRunnerL}, {false, -150, 2, {0, -100, 0}}, {false, 150, 3, kRunnerL},
        {true, 150, 3, kRunnerL},  {false, -150, 4, {0, -100, 0}},
    };
    for (const Step& s : steps) {
        if (s.cancel) {
            button->Click();
            Tick(5);
            button->Click();
            for (int i = 0; i < 100 && rbtw->isGoingBack; ++i) Tick();
        } else {
            EXPECT_EQ(RunOne(), 35) << s.runs;
        }
        EXPECT_NEAR(StrikerX(), s.strikerX, 1e-3) << s.runs;
        // The two icons swap ends, so the runner's x is the striker's with the sign turned.
        EXPECT_NEAR(RunnerX(), -s.strikerX, 1e-3) << s.runs;
        EXPECT_EQ(rbtw->Runs(), s.runs);
        EXPECT_EQ(At(rbtw->StrikerAnim), s.strikerFigure) << s.runs;
    }
    // Heading home the figures run from the far points to the near ones, within a run.
    button->Click();
    EXPECT_EQ(rbtw->StrikerAnim, rbtw->RBTW_RunBack);
    Tick(20);
    EXPECT_GT(At(rbtw->StrikerAnim).y, kStrikerL.y);
    EXPECT_LT(At(rbtw->StrikerAnim).y, kRunnerL.y);
    EXPECT_GT(At(rbtw->RunnerAnim).y, kStrikerR.y);
}

TEST_F(RBTWControlTest, StopFreezesTheBatsmenWhereTheyAre) {
    button->Click();
    Tick(20);
    const float iconAt = StrikerX();
    const Vec3 figureAt = At(rbtw->StrikerAnim);
    AnimationManager* shown = rbtw->StrikerAnim;
    rbtw->StopRBTW();
    EXPECT_FALSE(rbtw->isRunning());
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(shown->PlayingAnim());
    // The animation has stopped, but its current frame must stay active or the batsman would
    // vanish from the field.
    EXPECT_TRUE(shown->FrameList[size_t(shown->GetActiveFrameIndex())]->node()->ActiveSelf());
    // Only 15 ticks of the run were left, so 40 would have finished and scored it if anything
    // still moved.
    Tick(40);
    EXPECT_EQ(StrikerX(), iconAt);
    EXPECT_EQ(At(rbtw->StrikerAnim), figureAt);
    EXPECT_EQ(rbtw->Runs(), 0);
    // Stopping standing batsmen only hides the button.
    rbtw->Reset();
    // Reset has hidden the panel and shown the button again, so the check below sees the button go
    // from shown to hidden.
    panel->SetActive(true);
    rbtw->StopRBTW();
    EXPECT_FALSE(ButtonShown());
}

// The second run is cut short on its way home, so the reset has to undo the change of direction as
// well as the positions.
TEST_F(RBTWControlTest, ResetBringsEveryoneHomeAndHidesThePanel) {
    RunOne();
    button->Click();
    Tick(5);
    rbtw->Reset();
    EXPECT_EQ(rbtw->Runs(), 0);
    EXPECT_FALSE(rbtw->isRunning());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(StrikerX(), -150);
    EXPECT_EQ(RunnerX(), 150);
    // A positive speed carries the striker's icon from -150 towards 150, the direction of a first
    // run.
    EXPECT_GT(rbtw->speed, 0);
    EXPECT_GT(rbtw->groundSpeedStriker.y, 0);
    EXPECT_EQ(rbtw->RunnerAnim, rbtw->RunnerStand);
    EXPECT_TRUE(rbtw->RunnerStand->PlayingAnim());
    // Shown again after the next hit, the first run starts from the start point as before.
    panel->SetActive(true);
    EXPECT_EQ(RunOne(), 35);
    EXPECT_EQ(rbtw->Runs(), 1);
}

// The ball reads the running control's state when a throw reaches the keeper: running is a run-out
// with the completed runs added, standing is the completed runs.
TEST_F(RBTWControlTest, ThrowReachingTheKeeperDecidesTheRunOut) {
    RecordingEvents rest;
    engine::Node* root = game.world().SceneRoot();
    auto* ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
    // The throw starts at y 40 and the keeper's line is at -160, which makes the 200 units named
    // below.
    ctrl->WicketKeeperPos = -160;
    ctrl->Rbtw = rbtw;
    rest.Install(*ctrl);
    engine::Node* ballNode = root->CreateChild("Ball");
    auto* ball = ballNode->AddComponent<BallDynamics>();
    ball->Ball = ballNode->CreateChild("BallImage");
    ball->Shadow = ballNode->CreateChild("Shadow");
    ctrl->Ball = ball;
    ctrl->SetPauseState(false);
    Tick();

    using OUT = GamePlayController::OUT_TYPE;
    for (bool runningAtArrival : {true, false}) {
        // The ball stopped the batsmen at the end of the previous pass; without a reset the second
        // pass would not start from home with no runs.
        rbtw->Reset();
        panel->SetActive(true);  // as the contact does
        RunOne();
        if (runningAtArrival) button->Click();             // set off for a second run
        ball->SetBallReturnToKeeper({0, 40}, 170, false);  // 200 units: arrives in well under 35 ticks
        rest.results.clear();
        // The limit of 30 ticks is below the 35 of a run, so a second run begun just before the
        // throw cannot be completed by the time the result arrives.
        for (int i = 0; i < 30 && rest.results.empty(); ++i) Tick();
        ASSERT_EQ(rest.results.size(), 1u);
        if (runningAtArrival) {
            // A run-out is reported with a score of -1, and the one completed run travels
            // separately in addedRun.
            EXPECT_EQ(rest.results[0].score, -1);
            EXPECT_EQ(rest.results[0].outState, OUT::RUNOUT);
            EXPECT_EQ(rest.results[0].addedRun, 1);
        } else {
            EXPECT_EQ(rest.results[0].score, 1);
            EXPECT_EQ(rest.results[0].outState, OUT::NOT_OUT);
        }
        EXPECT_FALSE(rbtw->isRunning()) << "the ball stops the batsmen";
        EXPECT_FALSE(ButtonShown());
    }
}
