// The bowler: profiles, run-ups and standing marks, the release on the run-up's release frame, the
// change of bowler every over as the next-ball panel reports it, and the panel itself.
#include <gtest/gtest.h>

#include "tests/DataErrorOf.h"
#include "tests/MatchHudScene.h"

using BT = BowlerAttribute::BOWLER_TYPE;
using State = BallDynamics::BALL_STATE;

namespace {

// Checks the bowler on the shared match scene. His type and side choose the run-up and the
// standing mark, and the run-up lets the ball go when its release frame shows. The active
// challenge counts the balls, and every sixth one swaps the two types; the panel then names the
// bowler who has just bowled while the manager already holds the next. The challenge manager is
// reached through GetInstance, so a test that needs a certain ball count sets its own challenge.
class BowlerManagerTest : public ::testing::Test, public MatchHudScene {};

// The comparison is exact, so it holds only while a mark reaches the node unchanged.
bool At(const AnimationManager* a, engine::Vec2 p) {
    return a->node()->localPosition.x == p.x && a->node()->localPosition.y == p.y;
}

}  // namespace

TEST(BowlerAttribute, ProfileOfEachType) {
    struct Case {
        BT type;
        float speed, swing, spin, accuracy;
    };
    for (const Case& c : {Case{BT::FAST, 100, 100, 0, 100}, Case{BT::OFF_SPIN, 100, 0, 100, 100}}) {
        const BowlerAttribute::BowlerProfile p = BowlerAttribute::Profile(c.type);
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.speed, c.speed);
        EXPECT_EQ(p.swing, c.swing);
        EXPECT_EQ(p.spin, c.spin);
        EXPECT_EQ(p.accuracy, c.accuracy);
    }
}

TEST_F(BowlerManagerTest, FirstOverIsFastRoundTheWicketWithTheStandLooping) {
    EXPECT_EQ(bowler->CurrentBowler().type, BT::FAST);
    EXPECT_EQ(bowler->CurrentBowler().swing, 100);
    EXPECT_FALSE(bowler->OverTheWicket);
    EXPECT_EQ(bowler->curBowlerAnim, bowler->BowlerStand);
    EXPECT_TRUE(bowler->BowlerStand->PlayingAnim());
    EXPECT_TRUE(bowler->BowlerStand->Loop);
    EXPECT_TRUE(At(bowler->BowlerStand, bowler->FastPos_RR));

    // The release key sits on frame 15 of the fast run-ups and frame 11 of the off-spin ones only.
    struct Case {
        AnimationManager* anim;
        int frame;
    };
    // The stand's -1 matches no index, so each of its frames must have no event key; a second key
    // in a run-up would fail as well.
    for (const Case& c :
         {Case{bowler->FastBowler_RO, 15}, Case{bowler->FastBowler_RR, 15}, Case{bowler->OffSpinBowler_RO, 11},
          Case{bowler->OffSpinBowler_RR, 11}, Case{bowler->BowlerStand, -1}}) {
        EXPECT_TRUE(c.anim->isListenerAttached);
        for (int i = 0; i < c.anim->totalFrames; ++i)
            EXPECT_EQ(c.anim->FrameList[size_t(i)]->EventKey, i == c.frame ? "release_ball" : "")
                << c.anim->node()->name << i;
    }
}

TEST_F(BowlerManagerTest, EachTypeAndSideHasItsRunUpAndMark) {
    struct Case {
        BT type;
        bool over;
        AnimationManager* runUp;
        engine::Vec2 mark;
    };
    const Case cases[] = {
        {BT::FAST, true, bowler->FastBowler_RO, bowler->FastPos_RO},
        {BT::FAST, false, bowler->FastBowler_RR, bowler->FastPos_RR},
        {BT::OFF_SPIN, true, bowler->OffSpinBowler_RO, bowler->OffSpinPos_RO},
        {BT::OFF_SPIN, false, bowler->OffSpinBowler_RR, bowler->OffSpinPos_RR},
    };
    for (const Case& c : cases) {
        bowler->SetBowler(c.type, c.over);
        EXPECT_EQ(bowler->CurrentBowler().type, c.type);
        EXPECT_EQ(bowler->CurrentBowler().spin, c.type == BT::OFF_SPIN ? 100 : 0);
        EXPECT_EQ(bowler->OverTheWicket, c.over);
        EXPECT_TRUE(At(bowler->BowlerStand, c.mark));

        bowler->StartBowlerRun();
        EXPECT_EQ(bowler->curBowlerAnim, c.runUp);
        EXPECT_TRUE(c.runUp->PlayingAnim());
        EXPECT_FALSE(c.runUp->Loop);
        EXPECT_FALSE(bowler->BowlerStand->PlayingAnim());

        // Back to the stand, on the same bowler's mark (ball 0 of the challenge is no over's end
        // here: the over change is tested below).
        ChallengeManager::GetInstance()->UpdateScore(0, false);
        bowler->Reset();
        EXPECT_EQ(bowler->curBowlerAnim, bowler->BowlerStand);
        EXPECT_TRUE(bowler->BowlerStand->Loop);
        EXPECT_FALSE(c.runUp->PlayingAnim());
        EXPECT_TRUE(At(bowler->BowlerStand, c.mark));
        // A fresh challenge sets the ball count back, so that every case resets at the same count
        // and none drifts to the end of an over.
        ChallengeManager::GetInstance()->SetCurActiveChallenge(Challenge());
    }
}

TEST_F(BowlerManagerTest, BallLeavesTheHandWhenTheReleaseFrameShows) {
    ctrl->SetPauseState(false);  // the player has faced the ball
    for (BT type : {BT::FAST, BT::OFF_SPIN}) {
        bowler->SetBowler(type, true);
        // The second type starts with the first one's ball still in play; the loop below tells the
        // release by the ball leaving INVISIBLE, so it has to be put back first.
        ball->ResetBall();
        ball->SetPitchPoint({0, 150, 0});
        ball->SetBowlerParameters(bowler->CurrentBowler(), true);
        ball->SetBowlingParameter(0.6f, 0.2f, 0, 50);
        bowler->StartBowlerRun();
        const double start = Now();
        int releasedOn = -1;
        // The cap of 200 steps ends a run-up that never releases; releasedOn then stays -1 and the
        // check fails instead of hanging.
        for (int i = 0; i < 200 && releasedOn < 0; ++i) {
            Step();
            if (ball->BallState != State::INVISIBLE) releasedOn = bowler->curBowlerAnim->GetActiveFrameIndex();
        }
        const int expected = type == BT::FAST ? 15 : 11;
        EXPECT_EQ(releasedOn, expected);
        EXPECT_EQ(ball->BallState, State::BOWLER_BALL);
        // Frame 15 shows after the 15 frames before it have each stayed kStay. The release falls
        // on a step, so it may come up to one kFrame off that moment.
        EXPECT_NEAR(Now() - start, expected * kStay, kFrame + 1e-6);
        EXPECT_TRUE(ball->Ball->ActiveSelf());
        EXPECT_TRUE(ball->Shadow->ActiveSelf());
    }
}

TEST(BowlerManagerShortRunUp, RunUpWithoutTheReleaseFrameNeverReleases) {
    // The key sits on index 15 or 11, one past the last frame of these books, so no frame carries
    // it.
    MatchHudScene s(/*fastFrames=*/15, /*spinFrames=*/11);  // frames 0..14 and 0..10
    s.ctrl->SetPauseState(false);
    for (BT type : {BT::FAST, BT::OFF_SPIN}) {
        s.bowler->SetBowler(type, false);
        s.bowler->StartBowlerRun();
        s.Step(80);  // well past the end of the run-up
        EXPECT_EQ(s.ball->BallState, State::INVISIBLE);
        // The bowler waits on the last frame, 14 or 10, with the ball still hidden.
        EXPECT_EQ(s.bowler->curBowlerAnim->GetActiveFrameIndex(), s.bowler->curBowlerAnim->totalFrames - 1);
    }
}

TEST_F(BowlerManagerTest, BowlerChangesAfterEverySixthBallWhileThePanelNamesTheOneWhoBowled) {
    // Per ball: the panel opened at its end, and the bowler standing for the next one.
    struct Row {
        int ball;
        const char* panel;
        BT next;
    };
    // Balls 6, 12 and 18 end an over. On those rows the two columns differ: after ball 6 the panel
    // still says fast, while the off-spinner already stands on his mark.
    const Row rows[] = {
        {1, "Right Arm Fast", BT::FAST},  {5, "Right Arm Fast", BT::FAST},      {6, "Right Arm Fast", BT::OFF_SPIN},
        {7, "Off Spin", BT::OFF_SPIN},    {11, "Off Spin", BT::OFF_SPIN},       {12, "Off Spin", BT::FAST},
        {13, "Right Arm Fast", BT::FAST}, {18, "Right Arm Fast", BT::OFF_SPIN},
    };
    int ball = 0;
    for (const Row& r : rows) {
        // Play carries on from row to row, so ball numbers must rise down the table: the row for 5
        // bowls balls 2 to 5.
        while (ball < r.ball) {
            bowler->StartBowlerRun();
            EndBall(1);
            ++ball;
        }
        SCOPED_TRACE(r.ball);
        EXPECT_EQ(Current().currentBall, r.ball);
        EXPECT_EQ(bowlInfo->text, r.panel);
        EXPECT_EQ(bowlSide->text, "Round the Wicket");
        EXPECT_EQ(bowler->CurrentBowler().type, r.next);
        EXPECT_FALSE(bowler->OverTheWicket);
        EXPECT_TRUE(At(bowler->BowlerStand, r.next == BT::FAST ? bowler->FastPos_RR : bowler->OffSpinPos_RR));
    }
}

TEST_F(BowlerManagerTest, OverChangeCountsTheInningsBallsOfAChallengeStartedMidOver) {
    // The count starts at 22, so the two balls below are 23 and 24, and 24 is a multiple of 6.
    // Counted from the start of the challenge they would be 1 and 2, with no change of bowler.
    ChallengeManager::GetInstance()->SetCurActiveChallenge(Challenge(30, 40, /*currentBall=*/22));
    EndBall(0);  // ball 23
    EXPECT_EQ(bowler->CurrentBowler().type, BT::FAST);
    EndBall(0);  // ball 24 ends the over
    EXPECT_EQ(bowler->CurrentBowler().type, BT::OFF_SPIN);
}

TEST_F(BowlerManagerTest, PanelTextsNameTheBowlerAndSide) {
    struct Case {
        BT type;
        bool over;
        const char* info;
        const char* side;
    };
    for (const Case& c : {Case{BT::FAST, false, "Right Arm Fast", "Round the Wicket"},
                          Case{BT::FAST, true, "Right Arm Fast", "Over the Wicket"},
                          Case{BT::OFF_SPIN, false, "Off Spin", "Round the Wicket"},
                          Case{BT::OFF_SPIN, true, "Off Spin", "Over the Wicket"}}) {
        bowler->SetBowler(c.type, c.over);
        // Here the panel takes the texts from the bowler's current type and side; the other
        // overload is handed the texts ready made.
        panel->ShowNextBallInfo(*bowler, true);
        EXPECT_EQ(bowlInfo->text, c.info);
        EXPECT_EQ(bowlSide->text, c.side);
    }
}

TEST_F(BowlerManagerTest, FacingTheBowlerClosesThePanelAndEndsThePause) {
    // Opening the panel pauses the match, shows the move control and hides the pause button;
    // facing the bowler undoes each of these.
    panel->ShowNextBallInfo("Right Arm Fast", "Round the Wicket", true);
    EXPECT_TRUE(panel->node()->ActiveSelf());
    EXPECT_TRUE(moveControl->ActiveSelf());
    EXPECT_TRUE(ctrl->GamePaused());
    EXPECT_FALSE(pauseButton->ActiveSelf());

    panel->OnFaceBowler();
    EXPECT_FALSE(panel->node()->ActiveSelf());
    EXPECT_FALSE(moveControl->ActiveSelf());
    EXPECT_FALSE(ctrl->GamePaused());
    EXPECT_TRUE(pauseButton->ActiveSelf());
    // No super shot armed: nothing spent.
    EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW_ID::SUPER_SHOT), 6);
}

TEST_F(BowlerManagerTest, SceneValuesRefuseAnEmptyLengthRange) {
    // Only the end of the length range varies; the start is 80, so 200 gives a range and 80 an
    // empty one.
    auto values = [](int lengthEnd) {
        return engine::DataFile::Parse(
            R"({"FastPos_RO": [1, 2], "FastPos_RR": [-1, 2], "OffSpinPos_RO": [3, 4],
            "OffSpinPos_RR": [-3, 4], "PitchLengthStart": 80, "PitchLengthEnd": )" +
                std::to_string(lengthEnd) +
                R"(, "PitchLineStart": -10, "PitchLineEndTop": 20, "PitchLineEndBottom": 15})",
            "bowler.json");
    };
    bowler->LoadSceneValues(values(200));
    EXPECT_EQ(bowler->PitchLengthStart, 80);
    EXPECT_EQ(bowler->PitchLengthEnd, 200);
    EXPECT_EQ(bowler->PitchLineStart, -10);
    EXPECT_TRUE(bowler->FastPos_RO == (engine::Vec2{1, 2}));

    // The message begins with the file name given to Parse and then the field, so a wrong value
    // can be found in the data.
    EXPECT_EQ(DataErrorOf([&] { bowler->LoadSceneValues(values(80)); }),
              "bowler.json: PitchLengthEnd: must differ from PitchLengthStart");

    bowler->LoadSceneData();  // the shipped data keeps a real range
    EXPECT_NE(bowler->PitchLengthStart, bowler->PitchLengthEnd);
}
