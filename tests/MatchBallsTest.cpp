// Whole balls of the match scene played through the screen: the start card, the next-ball panel,
// timed swipes, the shot-type and run buttons and the pause menu. The situation around a ball is set
// up where a player could not (a fixed delivery, fielders moved, the innings placed at an over's end);
// everything the batsman does goes through touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/AnimationManager.h"
#include "actors/BallResult.h"
#include "actors/BowlerManager.h"
#include "actors/Fielder.h"
#include "actors/FielderManager.h"
#include "actors/FrameManager.h"
#include "actors/NextBallInfo.h"
#include "actors/RBTWControl.h"
#include "app/GameSetup.h"
#include "app/screens/InstantReplay.h"
#include "app/screens/PauseScreen.h"
#include "app/screens/WagonWheel.h"
#include "app/ui/PopupTransform.h"
#include "art/WagonWheelArt.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "engine/sched/Clock.h"
#include "match/BallDynamics.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/WicketManager.h"
#include "progression/ChallengeManager.h"
#include "progression/MatchTally.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using BowlerType = BowlerAttribute::BOWLER_TYPE;
using ShotType = BattingControl::SHOT_TYPE;

constexpr double kFrame = 1.0 / 60;
constexpr float kTick = float(engine::Clock::kFixedDelta);
constexpr float kWindowTop = 80;    // the ball can be struck from this field depth down
constexpr float kStraight = 82.5f;  // swipe angle of the straight drives
constexpr float kFullPower = 260;   // swipe length (virtual pixels) at full power on the 540 screen

// Far behind the keeper, where no fielder can reach a ball struck forward in time.
constexpr Vec2 kOutOfPlay{0, -1250};

class MatchBallsTest : public ::testing::Test {
protected:
    MatchBallsTest() { NewGame(); }
    ~MatchBallsTest() override {
        // What the ball did, for a failing test.
        if (!HasFailure()) return;
        for (const auto& e : events)
            for (const char* kind :
                 {"delivery", "shot", "contact", "fielder_sent", "ball_result", "dead_ball", "pause", "resume"})
                if (e["event"] == kind) std::cerr << e.dump() << "\n";
        if (C() && C()->Ball) {
            const auto& pts = C()->Ball->SimulatedFieldPositions();
            const Vec3 at = C()->Ball->node()->localPosition;
            std::cerr << "ball at " << at.x << "," << at.y << "; " << pts.size() << " predicted landings";
            if (!pts.empty()) std::cerr << ", last " << pts.back().Position.x << "," << pts.back().Position.y;
            std::cerr << "\n";
        }
    }

    // A fresh game with the match scene behind the start card (the same seed every time, so the
    // same touches play the same ball).
    void NewGame() {
        game_.reset();  // one game at a time
        events.clear();
        shotsBefore_ = 0;
        game_ = std::make_unique<engine::Game>();
        game().events().SetListener([this](const nlohmann::json& e) { events.push_back(e); });
        // These balls are timed as they are played; showing them again is tested on its own.
        game().prefs().SetInt(InstantReplay::PREF_AUTO, autoReplays ? 1 : 0);
        runchase::SetUpGame(game(), "Game");
        game().RunFor(0.2);
        start_ = Challenge();
    }

    engine::Game& game() { return *game_; }
    static GamePlayController* C() { return GamePlayController::GetInstance(); }
    engine::Node* Find(const char* name) { return game().world().SceneRoot()->FindDeep(name); }
    // Shown, and for a box not on its way out.
    bool Shown(const char* name) {
        engine::Node* n = Find(name);
        if (!n || !n->ActiveInHierarchy()) return false;
        const auto* box = n->GetComponent<PopupTransform>();
        return !box || box->IsOpen();
    }

    // Steps frame by frame until `done` holds; false when `limit` seconds pass first.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        const double end = game().clock().time + limit;
        while (!done()) {
            if (game().clock().time >= end) return false;
            game().Step(kFrame);
        }
        return true;
    }

    void Tap(const char* name) {
        engine::Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->ActiveInHierarchy()) << name;
        // A finger lands on a box once it has risen into place.
        for (engine::Node* up = n; up; up = up->Parent())
            if (auto* box = up->GetComponent<PopupTransform>())
                for (int i = 0; i < 100 && !box->isTransformDone; ++i) game().RunFor(0.02);
        const Vec2 p = engine::Input::CanvasToScreen(n->WorldPosition());
        game().input().PushDown(p);
        game().RunFor(0.05);
        game().input().PushUp(p);
        game().RunFor(0.05);
    }

    // Taps the start card for the first ball, then the next-ball panel's button.
    void FaceBall() {
        if (Shown("TapToStart")) Tap("TapToStart");
        ASSERT_TRUE(RunUntil([&] { return Shown("FaceButton"); }, 5)) << "the next-ball panel";
        Tap("FaceButton");
    }

    // Taps the shot-type button until it shows `type`.
    void ChooseShotType(ShotType type) {
        for (int i = 0; i < 3 && C()->BattingUI->ShotTypeSelection() != type; ++i) Tap("ShotType");
        ASSERT_EQ(C()->BattingUI->ShotTypeSelection(), type);
    }

    // Replaces the chosen delivery by a straight one with neither swing nor spin: pitched at
    // `length` and `across` units to the side when it reaches field depth `atDepth` (by default the
    // top of the hitting window). Before the release.
    void AimDelivery(float across, float length, float atDepth = kWindowTop) {
        BallDynamics* ball = C()->Ball;
        ASSERT_EQ(ball->BallState, BallDynamics::BALL_STATE::INVISIBLE) << "aim before the release";
        const BowlerAttribute::BowlerProfile profile = C()->Bowler->CurrentBowler();
        ball->SetBowlerParameters(profile, true);
        const Vec3 from = ball->node()->localPosition;
        const float x = from.x + (across - from.x) * (from.y - length) / (from.y - atDepth);
        ball->SetPitchPoint({x, length, 0});
        if (profile.type == BowlerType::FAST) ball->SetBowlingParameter(0.5f, 0, 0, 40);
        else ball->SetBowlingParameter(0.35f, 0, 0, 80);
    }

    // Faces the next ball, aimed to come to the bat `across` units to the side.
    void FaceStraightBall(float across = 0) {
        FaceBall();
        AimDelivery(across, 150);
    }

    // Some frame of a flip-book is on screen.
    static bool Drawn(const AnimationManager* anim) {
        for (const FrameManager* f : anim->FrameList)
            if (f->node()->ActiveInHierarchy()) return true;
        return false;
    }

    bool Released() { return C()->Ball->BallState == BallDynamics::BALL_STATE::BOWLER_BALL; }

    // Moves every fielder but those in `keep` out of play.
    void ClearTheField(std::vector<int> keep = {}) {
        for (Fielder* f : C()->Fielders->AllFielders) {
            if (std::find(keep.begin(), keep.end(), f->FielderIndex()) != keep.end()) continue;
            f->Reset({kOutOfPlay.x, kOutOfPlay.y, 0});
        }
    }

    // Seconds until the delivery, as it flies now, reaches the top of the hitting window.
    float TimeToWindow() {
        const BallDynamics& b = *C()->Ball;
        float y = b.curBallLinearPos.y, t = b.ballTraverseTime;
        int ticks = 0;
        while (y > kWindowTop && ticks < 1000) {
            t += kTick;
            y -= b.curBallSpeed.y + t * b.curBallAccr;
            ++ticks;
        }
        return float(ticks) * kTick;
    }

    // Swipes at `angle` degrees over `length` pixels, timed so that the shot's best frame is showing
    // when the delivery reaches the bat. Waits for the release.
    void PlayShot(float angle, float length) {
        ASSERT_TRUE(RunUntil([&] { return Released(); }, 6)) << "the release";
        BatsmanManager* bat = C()->Batsman;
        const auto id = BatsmanManager::ChooseShot(C()->BattingUI->ShotTypeSelection(), angle, bat->CurrentAnimId());
        const AnimationManager* anim = bat->ShotAnimation(id);
        ASSERT_NE(anim, nullptr);
        const int perfect = bat->PerfectConnectFrame[int(id)];
        // The shot starts as the finger leaves the screen; its frames keep their own stay times.
        double lead = 0;
        for (int i = 0; i < perfect; ++i) lead += anim->FrameList[size_t(i)]->StayTime;
        lead += 0.5 * anim->FrameList[size_t(perfect)]->StayTime;
        constexpr int kMoves = 3;
        const double swipeTime = (kMoves + 1) * kFrame;
        ASSERT_TRUE(RunUntil([&] { return TimeToWindow() - lead - swipeTime <= 0.5 * kFrame; }, 3));
        const float rad = angle * engine::kDeg2Rad;
        const Vec2 from{270, 300};
        const Vec2 to = from + Vec2{std::cos(rad), std::sin(rad)} * length;
        game().input().PushDown(from);
        game().Step(kFrame);
        for (int i = 1; i <= kMoves; ++i) {
            game().input().PushMove(from + (to - from) * (float(i) / (kMoves + 1)));
            game().Step(kFrame);
        }
        game().input().PushUp(to);
        game().Step(kFrame);
        ASSERT_EQ(Named("shot").size(), 1u + shotsBefore_);
        ++shotsBefore_;
    }

    // Runs until the ball has a result (or `limit` seconds pass), then returns the results so far.
    std::vector<nlohmann::json> RunToResult(double limit = 15) {
        const size_t before = Named("ball_result").size();
        RunUntil([&] { return Named("ball_result").size() > before; }, limit);
        return Named("ball_result");
    }

    // Runs on until the next-ball panel is up again.
    void RunToNextPanel() {
        EXPECT_TRUE(RunUntil([&] { return Shown("FaceButton"); }, 10)) << "the next ball";
    }

    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // Index in `events` of the last event called `name` (or -1).
    int LastIndexOf(const std::string& name) const {
        for (int i = int(events.size()) - 1; i >= 0; --i)
            if (events[size_t(i)]["event"] == name) return i;
        return -1;
    }

    ChallengeDataBundle Challenge() const { return ChallengeManager::GetInstance()->CurrentChallenge(); }
    // The innings' wagon wheel as the result screen draws it, and the plan's point of the field point
    // a ball_result's "end" names.
    WagonWheel WheelNow() {
        WagonWheel wheel;
        wheel.Show(*MatchTally::GetInstance());
        return wheel;
    }
    static Vec2 OnPlan(const nlohmann::json& result) {
        return art::WagonWheelArt::FieldToPlan({result["end"][0].get<float>(), result["end"][1].get<float>()});
    }
    // Runs and wickets booked since the game began (a quick challenge may start part-way through).
    int RunsBooked() const { return Challenge().currentRun - start_.currentRun; }
    int WicketsBooked() const { return Challenge().currentWicket - start_.currentWicket; }
    std::string RunButtonFace() {
        auto* image = Find("RunButton")->GetComponent<engine::Image>();
        return image ? image->picture() : "";
    }

    bool autoReplays = false;
    std::unique_ptr<engine::Game> game_;
    std::vector<nlohmann::json> events;
    size_t shotsBefore_ = 0;
    ChallengeDataBundle start_;
};

// ---- Balls left alone ---------------------------------------------------------------------------

struct UnplayedCase {
    const char* name;
    float atStumps;  // where the delivery passes the stumps line, across
    int score;
    const char* outState;
    bool stumpsBroken;
};

class MatchBallsUnplayedTest : public MatchBallsTest, public ::testing::WithParamInterface<UnplayedCase> {};

TEST_P(MatchBallsUnplayedTest, TheDeliveryDecidesTheBall) {
    const UnplayedCase& c = GetParam();
    const ChallengeDataBundle before = Challenge();
    FaceBall();
    AimDelivery(c.atStumps, 150, C()->StrikerWicketPos);
    const auto results = RunToResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], c.score) << results[0];
    EXPECT_EQ(results[0]["outState"], c.outState);
    EXPECT_EQ(results[0]["addedRun"], 0);
    EXPECT_EQ(Named("contact").size(), 0u);
    EXPECT_EQ(Drawn(C()->Wickets->WicketBreakStrike), c.stumpsBroken);
    EXPECT_NE(Drawn(C()->Wickets->WicketIdleStrike), c.stumpsBroken);
    const ChallengeDataBundle after = Challenge();
    EXPECT_EQ(after.currentRun, before.currentRun);
    EXPECT_EQ(after.currentWicket, before.currentWicket + (c.score == -1 ? 1 : 0));
    EXPECT_EQ(after.currentBall, before.currentBall + 1);
    EXPECT_EQ(after.ballToFace, before.ballToFace - 1);
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u) << "booked once";
}

INSTANTIATE_TEST_SUITE_P(Deliveries, MatchBallsUnplayedTest,
                         ::testing::Values(UnplayedCase{"Bowled", 0, -1, "BOWLED", true},
                                           UnplayedCase{"DotWideOfOff", 120, 0, "NOT_OUT", false},
                                           UnplayedCase{"DotDownLeg", -110, 0, "NOT_OUT", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Boundaries ---------------------------------------------------------------------------------

struct BoundaryCase {
    const char* name;
    ShotType type;
    float angle;   // of the swipe
    float across;  // where the delivery comes to the bat
    int score;
};

class MatchBallsBoundaryTest : public MatchBallsTest, public ::testing::WithParamInterface<BoundaryCase> {};

// A perfectly timed full-power stroke into an empty field: grounded it runs to the rope along the
// ground, lofted it clears it on the full, and the six's display shows its carry.
TEST_P(MatchBallsBoundaryTest, AFullPowerStrokeIntoAnEmptyFieldReachesTheRope) {
    const BoundaryCase& c = GetParam();
    FaceStraightBall(c.across);
    ChooseShotType(c.type);
    ClearTheField();
    PlayShot(c.angle, kFullPower);
    const auto results = RunToResult();
    ASSERT_EQ(Named("contact").size(), 1u);
    EXPECT_EQ(Named("contact")[0]["timing"], "PERFECT");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], c.score) << results[0];
    EXPECT_EQ(results[0]["outState"], "NOT_OUT");
    EXPECT_EQ(results[0]["addedRun"], 0);
    EXPECT_EQ(RunsBooked(), c.score);
    EXPECT_EQ(WicketsBooked(), 0);
    // The wagon wheel's line runs from the stumps to where the log says the ball ended: beyond the rope.
    ASSERT_TRUE(results[0].contains("end"));
    EXPECT_TRUE(
        C()->CheckPositionOutOfBoundary({results[0]["end"][0].get<float>(), results[0]["end"][1].get<float>()}));
    const WagonWheel wheel = WheelNow();
    ASSERT_EQ(wheel.lines.size(), 1u);
    EXPECT_EQ(wheel.lines[0].runs, c.score);
    EXPECT_EQ(wheel.lines[0].to, OnPlan(results[0]));
    EXPECT_EQ(wheel.lines[0].from, art::WagonWheelArt::FieldToPlan({0, C()->StrikerWicketPos}));
    const float dist = results[0]["dist"];
    if (c.score == 4) {
        EXPECT_TRUE(C()->Ball->BallDroppedOnce()) << "along the ground";
        EXPECT_EQ(dist, 0);
        EXPECT_FALSE(Shown("DistPanel")) << "only a six shows its carry";
    } else {
        EXPECT_FALSE(C()->Ball->BallDroppedOnce()) << "on the full";
        // The carry: from the batsman to where the ball would first have come down, in metres.
        const auto& landing = C()->Ball->SimulatedFieldPositions();
        ASSERT_FALSE(landing.empty());
        EXPECT_NEAR(dist, Vec3::Distance(landing.front().Position, C()->Batsman->GetBatsmanPosition()) / 25, 0.01f);
        EXPECT_GT(dist, 50);
        ASSERT_TRUE(Shown("DistPanel"));
        const std::string text = Find("SixDist")->GetComponent<engine::Text>()->text;
        EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{2,3}\.\d\d m)"))) << text;
        EXPECT_EQ(text, BallResult::FormatSixDistance(dist));
    }
    RunToNextPanel();
    EXPECT_FALSE(Shown("DistPanel")) << "the next ball starts without a carry";
    EXPECT_EQ(Named("ball_result").size(), 1u) << "booked once";
}

// The deliveries come to the bat where each stroke reaches it with little deviation.
INSTANTIATE_TEST_SUITE_P(Strokes, MatchBallsBoundaryTest,
                         ::testing::Values(BoundaryCase{"FourThroughCover", ShotType::GROUNDED, 15, 150, 4},
                                           BoundaryCase{"SixStraight", ShotType::LOFTED, kStraight, -80, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchBallsTest, ABallThatTricklesOverTheRopeIsAFourAndNothingMore) {
    // A half-power grounded drive into an empty field, once on the real ground to see where it
    // comes to rest, then on a ground whose rope passes a hair inside that point.
    auto drive = [&] {
        FaceStraightBall(10);
        ChooseShotType(ShotType::GROUNDED);
        ClearTheField();
        PlayShot(kStraight, 0.5f * kFullPower);
    };
    drive();
    ASSERT_TRUE(RunUntil([&] { return !Named("dead_ball").empty(); }, 15)) << "it stops inside this ground";
    const Vec3 rest = C()->Ball->node()->localPosition;
    NewGame();
    GamePlayController& c = *C();
    const float across = (rest.x - c.GroundOrigin.x) / c.GroundSize.x;
    c.GroundSize.y = (rest.y - 0.02f - 2 * c.GroundOrigin.y) / std::sqrt(1 - across * across);
    ASSERT_TRUE(c.CheckPositionOutOfBoundary(rest.xy()));
    drive();
    auto results = RunToResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], 4) << results[0];
    // It rolls to a stop beyond the rope while the four is still on show: that ends nothing more.
    RunToNextPanel();
    EXPECT_EQ(C()->Ball->BallState, BallDynamics::BALL_STATE::INVISIBLE) << "the ball was reset";
    EXPECT_TRUE(Named("dead_ball").empty());
    EXPECT_EQ(Named("ball_result").size(), 1u) << "booked once";
    EXPECT_EQ(RunsBooked(), 4);
    EXPECT_EQ(Challenge().currentBall, start_.currentBall + 1);
}

// ---- Caught -------------------------------------------------------------------------------------

TEST_F(MatchBallsTest, ALoftedShotLandingOnAFielderIsCaughtWhenItComesDown) {
    // The same touches in the same game play the same ball: learn where it comes down first.
    auto play = [&] {
        FaceStraightBall();
        ChooseShotType(ShotType::LOFTED);
        ClearTheField();
        PlayShot(kStraight, 0.6f * kFullPower);
    };
    play();
    ASSERT_TRUE(RunUntil([&] { return !Named("contact").empty(); }, 3));
    ASSERT_FALSE(C()->Ball->SimulatedFieldPositions().empty());
    const BallDynamics::BallPositionData landing = C()->Ball->SimulatedFieldPositions().front();

    NewGame();
    FaceStraightBall();
    ChooseShotType(ShotType::LOFTED);
    ClearTheField({0});
    Fielder* catcher = C()->Fielders->AllFielders[0];
    catcher->Reset(landing.Position);
    PlayShot(kStraight, 0.6f * kFullPower);
    ASSERT_TRUE(RunUntil([&] { return !Named("contact").empty(); }, 3));
    const double contactAt = game().clock().time;
    ASSERT_EQ(C()->Ball->SimulatedFieldPositions().front().Position, landing.Position) << "the same ball";
    ASSERT_EQ(Named("fielder_sent").size(), 1u);
    EXPECT_EQ(Named("fielder_sent")[0]["fielder"], 0);
    EXPECT_EQ(Named("fielder_sent")[0]["fields"], true);

    // He takes it out of the air when it gets to him, not before.
    ASSERT_TRUE(RunUntil([&] { return catcher->curAnimState == Fielder::ANIM::CATCHING; }, 10));
    EXPECT_NEAR(game().clock().time - contactAt, landing.ETA, 0.1);
    EXPECT_FALSE(C()->Ball->BallDroppedOnce());
    const auto results = RunToResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], -1) << results[0];
    EXPECT_EQ(results[0]["outState"], "CAUGHT");
    EXPECT_EQ(results[0]["addedRun"], 0);
    // The wicket's mark on the wagon wheel is where the log says he took it.
    EXPECT_LT(Vec2::Distance({results[0]["end"][0].get<float>(), results[0]["end"][1].get<float>()},
                             catcher->node()->localPosition.xy()),
              60);
    const WagonWheel wheel = WheelNow();
    EXPECT_TRUE(wheel.lines.empty());
    ASSERT_EQ(wheel.wickets.size(), 1u);
    EXPECT_EQ(wheel.wickets[0], OnPlan(results[0]));
    EXPECT_EQ(WicketsBooked(), 1);
    EXPECT_EQ(RunsBooked(), 0);
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

// ---- Running between the wickets ----------------------------------------------------------------

class MatchBallsRunningTest : public MatchBallsTest {
protected:
    // A grounded drive at half power straight to a fielder standing deep: he has to pick it up and
    // throw it back from far, which leaves time to run. Waits for the contact and the run button.
    void DriveToTheDeepFielder() {
        FaceStraightBall();
        ChooseShotType(ShotType::GROUNDED);
        ClearTheField({0});
        C()->Fielders->AllFielders[0]->Reset({0, 650, 0});
        PlayShot(kStraight, 0.5f * kFullPower);
        ASSERT_TRUE(RunUntil([&] { return !Named("contact").empty(); }, 3));
        ASSERT_TRUE(RunUntil([&] { return Shown("RunButton"); }, 1));
        ASSERT_EQ(RunButtonFace(), "rbtw_take_run");
    }
    RBTWControl& Running() { return *C()->Rbtw; }
    // Waits until the batsmen have made their ground at the end they ran to.
    bool RunCompletes(int runs) {
        return RunUntil([&] { return Running().Runs() == runs && !Running().isRunning(); }, 1.5);
    }
};

struct RunsCase {
    const char* name;
    int runs;
};

class MatchBallsRunsTest : public MatchBallsRunningTest, public ::testing::WithParamInterface<RunsCase> {};

TEST_P(MatchBallsRunsTest, RunsCompletedBeforeTheThrowAreBooked) {
    const int runs = GetParam().runs;
    DriveToTheDeepFielder();
    for (int i = 1; i <= runs; ++i) {
        Tap("RunButton");
        EXPECT_EQ(RunButtonFace(), "rbtw_cancel_run");
        ASSERT_TRUE(RunCompletes(i)) << "run " << i;
        EXPECT_EQ(RunButtonFace(), "rbtw_take_run");
        ASSERT_TRUE(Named("ball_result").empty()) << "the throw beat run " << i;
    }
    const auto results = RunToResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], runs) << results[0];
    EXPECT_EQ(results[0]["outState"], "NOT_OUT");
    EXPECT_EQ(results[0]["addedRun"], 0);
    EXPECT_EQ(RunsBooked(), runs);
    EXPECT_EQ(WicketsBooked(), 0);
    EXPECT_FALSE(Shown("RunButton"));
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
    EXPECT_EQ(Running().Runs(), 0) << "the next ball starts with none";
}

INSTANTIATE_TEST_SUITE_P(Runs, MatchBallsRunsTest, ::testing::Values(RunsCase{"One", 1}, RunsCase{"Two", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchBallsRunningTest, RunningUntilTheThrowBeatsTheBatsmenIsARunOutAfterTheRunsMade) {
    DriveToTheDeepFielder();
    // Keep running: every time the batsmen make their ground, go again.
    int taps = 0;
    while (Named("ball_result").empty() && taps < 10) {
        if (Shown("RunButton") && RunButtonFace() == "rbtw_take_run") {
            Tap("RunButton");
            ++taps;
        } else {
            game().Step(kFrame);
        }
    }
    const auto results = RunToResult(0);
    ASSERT_EQ(results.size(), 1u);
    const int made = results[0]["addedRun"];
    EXPECT_GE(made, 1) << "runs were made before the throw came in";
    EXPECT_EQ(results[0]["score"], -1) << results[0];
    EXPECT_EQ(results[0]["outState"], "RUNOUT");
    EXPECT_EQ(made, taps - 1) << "every run but the last was completed";
    EXPECT_EQ(RunsBooked(), made);
    EXPECT_EQ(WicketsBooked(), 1);
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST_F(MatchBallsRunningTest, ARunCalledOffAtOnceAddsNothing) {
    DriveToTheDeepFielder();
    Tap("RunButton");
    Tap("RunButton");  // back in the first half of the run
    EXPECT_FALSE(Shown("RunButton")) << "no call while turning back";
    ASSERT_TRUE(RunUntil([&] { return !Running().isRunning(); }, 1));
    EXPECT_EQ(Running().Runs(), 0);
    EXPECT_TRUE(Shown("RunButton")) << "home again, a run can be called";
    const auto results = RunToResult();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["score"], 0) << results[0];
    EXPECT_EQ(results[0]["outState"], "NOT_OUT");
    EXPECT_EQ(results[0]["addedRun"], 0);
    EXPECT_EQ(RunsBooked(), 0);
    EXPECT_EQ(WicketsBooked(), 0);
}

// ---- A ball at rest ----------------------------------------------------------------------------

// The fielder set to field the ball stops short of it (as one sent for a landing point beyond the
// rope stops at the rope): when the ball comes to rest he is sent on to where it lies, picks it up
// and throws it in, and the ball ends as a throw does.
TEST_F(MatchBallsRunningTest, ABallAtRestIsFetchedByTheFielderSetToFieldIt) {
    DriveToTheDeepFielder();
    ASSERT_EQ(Named("fielder_sent").size(), 1u);
    ASSERT_EQ(Named("fielder_sent")[0]["fields"], true);
    Fielder* chaser = C()->Fielders->AllFielders[0];
    chaser->SetFielderStateAnim(Fielder::ANIM::IDLE, {-600, 600}, {-600, 600}, {});
    ASSERT_TRUE(RunUntil([&] { return C()->Ball->ballSpeedFactor <= 0.001f; }, 10)) << "the ball comes to rest";
    const Vec2 rest = C()->Ball->node()->localPosition.xy();
    const auto results = RunToResult(15);
    ASSERT_EQ(results.size(), 1u) << "the ball at rest has an outcome";
    EXPECT_EQ(results[0]["score"], 0) << results[0];
    EXPECT_EQ(results[0]["outState"], "NOT_OUT");
    EXPECT_TRUE(Named("dead_ball").empty()) << "it was fielded, not dead";
    const auto sent = Named("fielder_sent");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["fielder"], 0);
    EXPECT_EQ(sent[1]["fields"], true);
    EXPECT_NEAR(float(sent[1]["target"][0]), rest.x, 1);
    EXPECT_NEAR(float(sent[1]["target"][1]), rest.y, 1);
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

// With nobody set to field it, the ball is dead the moment it comes to rest, with the runs the
// batsmen had completed by then; running on after that adds nothing.
TEST_F(MatchBallsRunningTest, ABallAtRestWithNobodyToFieldItIsDeadAtOnce) {
    FaceStraightBall();
    ChooseShotType(ShotType::GROUNDED);
    ClearTheField();
    PlayShot(kStraight, 0.3f * kFullPower);
    ASSERT_TRUE(RunUntil([&] { return !Named("contact").empty(); }, 3));
    ASSERT_EQ(Named("fielder_sent").size(), 1u);
    ASSERT_EQ(Named("fielder_sent")[0]["fields"], false);
    double restAt = -1;
    int runsAtRest = -1;
    while (Named("ball_result").empty() && game().clock().time < 60) {
        if (restAt < 0 && C()->Ball->ballSpeedFactor <= 0.001f) {
            restAt = game().clock().time;
            runsAtRest = Running().Runs();
        }
        if (Shown("RunButton") && RunButtonFace() == "rbtw_take_run") Tap("RunButton");
        else game().Step(kFrame);
    }
    ASSERT_GE(restAt, 0) << "the ball came to rest";
    const auto results = RunToResult(0);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(Named("dead_ball").size(), 1u);
    EXPECT_LE(double(results[0]["t"]) - restAt, 0.1 + 2 * kTick) << "decided as it came to rest";
    EXPECT_EQ(results[0]["score"], runsAtRest) << results[0];
    EXPECT_EQ(results[0]["outState"], "NOT_OUT");
    EXPECT_EQ(RunsBooked(), runsAtRest);
}

// ---- The over -----------------------------------------------------------------------------------

struct OverCase {
    const char* name;
    int ballsBefore;  // balls faced before the one played
    bool overEnds;
};

class MatchBallsOverTest : public MatchBallsTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(MatchBallsOverTest, TheLastBallOfAnOverChangesTheBowlerAndTheField) {
    const OverCase& c = GetParam();
    ChallengeDataBundle data = Challenge();
    data.currentBall = c.ballsBefore;
    data.ballToFace = 30;
    data.runsToMake = 200;
    ChallengeManager::GetInstance()->SetChallengeData(data);

    FaceBall();
    const BowlerType bowled = C()->Bowler->CurrentBowler().type;
    const int setBefore = C()->Fielders->currentFieldSet;
    AimDelivery(120, 150);  // a dot ball
    ASSERT_EQ(RunToResult().size(), 1u);
    const int resultAt = LastIndexOf("ball_result");
    RunToNextPanel();
    ASSERT_TRUE(RunUntil([&] { return Named("delivery").size() == 2; }, 1)) << "the next ball is chosen";

    // The panel still names the bowler who just bowled; the change shows at the ball after.
    EXPECT_EQ(Find("BowlInfo")->GetComponent<engine::Text>()->text, NextBallInfo::BowlerInfoText(bowled));
    const BowlerType next = C()->Bowler->CurrentBowler().type;
    ASSERT_GT(LastIndexOf("field_set"), resultAt) << "the field is placed again after the ball";
    const int set = Named("field_set").back()["set"];
    EXPECT_EQ(set, C()->Fielders->currentFieldSet);
    const auto [low, high] = FielderManager::FieldSetChoices(c.ballsBefore + 1);
    if (c.overEnds) {
        EXPECT_NE(next, bowled);
        EXPECT_FALSE(C()->Bowler->OverTheWicket) << "the new bowler comes round the wicket";
        EXPECT_TRUE(set == low || set == high) << set;
    } else {
        EXPECT_EQ(next, bowled);
        EXPECT_EQ(set, setBefore);
    }
    const auto deliveries = Named("delivery");
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1]["bowler"], next == BowlerType::FAST ? "FAST" : "OFF_SPIN");
}

// Ball 36 ends the sixth over and moves the field from the opening sets to the middle overs' ones.
INSTANTIATE_TEST_SUITE_P(Overs, MatchBallsOverTest,
                         ::testing::Values(OverCase{"MidOver", 33, false}, OverCase{"SixthBall", 5, true},
                                           OverCase{"IntoTheMiddleOvers", 35, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pause --------------------------------------------------------------------------------------

TEST_F(MatchBallsTest, PausingInFlightFreezesTheBallAndResumingFinishesTheBall) {
    FaceStraightBall();
    ASSERT_TRUE(RunUntil([&] { return Released(); }, 6));
    game().RunFor(0.15);
    Tap("PauseButton");
    ASSERT_EQ(Named("pause").size(), 1u);
    EXPECT_EQ(Named("pause")[0]["nextBall"], false);
    EXPECT_TRUE(C()->GamePaused());
    EXPECT_TRUE(Shown("PauseScreen"));
    EXPECT_FALSE(Shown("PauseButton"));
    const Vec3 held = C()->Ball->node()->localPosition;
    game().RunFor(3);
    EXPECT_EQ(C()->Ball->node()->localPosition, held);
    EXPECT_TRUE(Named("ball_result").empty());
    // A swipe behind the menu plays nothing.
    game().input().PushDown({270, 300});
    game().RunFor(0.05);
    game().input().PushMove({270, 560});
    game().RunFor(0.05);
    game().input().PushUp({270, 560});
    game().RunFor(0.05);
    EXPECT_TRUE(Named("shot").empty());

    Tap("BtnResume");
    ASSERT_TRUE(RunUntil([&] { return !C()->GamePaused(); }, 2));
    EXPECT_EQ(Named("resume").size(), 1u);
    EXPECT_FALSE(Shown("PauseScreen"));
    EXPECT_FALSE(Shown("NextBallPanel"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_EQ(RunToResult().size(), 1u);
}

// Quitting from the pause menu as the result of a ball runs out behind it: the quit wins. The
// match is left once, the quit box closes, and no next ball is set going.
TEST_F(MatchBallsTest, AQuitRacingTheEndOfABallLeavesTheMatch) {
    // The result stays up long enough to pause and quit behind it. Learn when this ball's result
    // display ends (the next-ball panel opens), then play the same ball again.
    auto longResult = [&] { Find("BallResult")->GetComponent<BallResult>()->StayTime = 4; };
    longResult();
    FaceBall();
    AimDelivery(120, 150);
    ASSERT_EQ(RunToResult().size(), 1u);
    const double resultAt = game().clock().time;
    RunToNextPanel();
    const double displayFor = game().clock().time - resultAt;

    NewGame();
    longResult();
    int left = 0;
    C()->collaborators.leaveMatch = [&] { ++left; };
    FaceBall();
    AimDelivery(120, 150);
    ASSERT_EQ(RunToResult().size(), 1u);
    const double endsAt = game().clock().time + displayFor;
    Tap("PauseButton");
    Tap("BtnHome");
    ASSERT_TRUE(RunUntil([&] { return Shown("QuitPopup"); }, 2));
    // The quit is confirmed so that the match is left 0.2 s before the display ends, inside the
    // half second the menu load waits.
    ASSERT_TRUE(RunUntil([&] { return game().clock().time >= endsAt - 1.25; }, 5));
    Tap("Continue");
    ASSERT_LT(game().clock().time + PauseScreen::ACTION_DELAY, endsAt) << "the quit acts before the ball ends";
    ASSERT_TRUE(RunUntil([&] { return left > 0; }, 2)) << "the match is left";
    EXPECT_FALSE(Shown("QuitPopup")) << "the quit box closes";
    game().RunFor(3);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(Shown("QuitPopup"));
    EXPECT_EQ(Named("delivery").size(), 1u) << "no next ball";
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST_F(MatchBallsTest, LosingFocusAtTheNextBallPanelPausesBehindTheMenuAndBringsThePanelBack) {
    // First ball, so the panel is up between balls.
    FaceBall();
    AimDelivery(120, 150);
    ASSERT_EQ(RunToResult().size(), 1u);
    RunToNextPanel();
    ASSERT_TRUE(Shown("NextBallPanel"));

    runchase::OnWindowFocus(game(), true);
    ASSERT_EQ(Named("pause").size(), 1u);
    EXPECT_EQ(Named("pause")[0]["nextBall"], true);
    EXPECT_TRUE(Shown("PauseScreen"));
    EXPECT_FALSE(Shown("NextBallPanel"));
    game().RunFor(3);
    EXPECT_FALSE(Released()) << "nobody bowls behind the menu";

    Tap("BtnResume");
    game().RunFor(1.1);
    EXPECT_FALSE(Shown("PauseScreen"));
    ASSERT_TRUE(Shown("NextBallPanel"));
    EXPECT_TRUE(C()->GamePaused()) << "the panel holds the match until the batsman faces";
    game().RunFor(3);
    EXPECT_FALSE(Released());

    Tap("FaceButton");
    EXPECT_FALSE(C()->GamePaused());
    AimDelivery(120, 150);
    ASSERT_EQ(RunToResult().size(), 2u);
}

// ---- The instant replay --------------------------------------------------------------------------

// Notes every new place where the ball is drawn, frame by frame.
class BallSampler : public engine::Component {
public:
    std::vector<Vec3> seen;
    void Update() override {
        const BallDynamics* b = GamePlayController::GetInstance()->Ball;
        const Vec3 p = b->node()->localPosition;
        const Vec3 drawn{p.x, p.y, b->Ball && b->Ball->ActiveSelf() ? b->Ball->localPosition.y : -1};
        if (seen.empty() || !(seen.back() == drawn)) seen.push_back(drawn);
    }
};

class MatchBallsReplayTest : public MatchBallsTest {
protected:
    MatchBallsReplayTest() {
        autoReplays = true;
        NewGame();
    }
    InstantReplay* Replay() { return game().world().SceneRoot()->GetComponentInChildren<InstantReplay>(true); }
    // A straight lofted six into an empty field, up to its replay; `live` gets the ball's places from
    // its release on.
    void PlaySix(std::vector<Vec3>* live = nullptr) {
        FaceStraightBall(-80);
        ChooseShotType(ShotType::LOFTED);
        ClearTheField();
        ASSERT_TRUE(RunUntil([&] { return Released(); }, 6));
        BallSampler* sampler = nullptr;
        if (live) {
            sampler = game().world().SceneRoot()->AddComponent<BallSampler>();
            sampler->Update();
        }
        PlayShot(kStraight, kFullPower);
        ASSERT_TRUE(RunUntil([&] { return !Named("replay_start").empty(); }, 15));
        if (live) {
            *live = sampler->seen;
            live->pop_back();  // drawn by the replay's first tick
            sampler->seen.clear();
        }
        ASSERT_EQ(Named("ball_result").size(), 1u);
        ASSERT_EQ(Named("ball_result")[0]["score"], 6);
    }
};

TEST_F(MatchBallsReplayTest, ASixIsShownAgainTheSameBallSlowedAtTheContactAndBooksNothing) {
    std::vector<Vec3> live;
    PlaySix(&live);
    ASSERT_EQ(Named("replay_start").size(), 1u);
    EXPECT_EQ(Named("replay_start")[0]["delivery"], C()->DeliveryNumber());
    EXPECT_EQ(Named("replay_start")[0]["auto"], true);
    EXPECT_TRUE(Shown("ReplayTag"));
    const ChallengeDataBundle booked = Challenge();
    const double startedAt = game().clock().time;
    BallSampler* sampler = game().world().SceneRoot()->GetComponentInChildren<BallSampler>(true);
    sampler->Update();
    bool badgeAtContact = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Replay()->ContactTick() >= 0 && Replay()->Cursor() >= float(Replay()->ContactTick()))
                badgeAtContact = badgeAtContact || Shown("ReplayTiming");
            return !Named("replay_end").empty();
        },
        30));
    EXPECT_EQ(Named("replay_end")[0]["skipped"], false);
    EXPECT_EQ(Named("replay_end")[0]["delivery"], C()->DeliveryNumber());
    // The same ball: its path, place by place, from the release to the end of the clip (the last
    // place drawn is the next ball's).
    std::vector<Vec3> again = sampler->seen;
    again.pop_back();
    ASSERT_GT(again.size(), 40u);
    ASSERT_LE(again.size(), live.size());
    const auto differ = std::mismatch(again.begin(), again.end(), live.begin());
    EXPECT_EQ(differ.first, again.end()) << "the replay's path parts from the ball's at place "
                                         << differ.first - again.begin() << " of " << again.size();
    EXPECT_TRUE(badgeAtContact) << "the timing class shows from the contact";
    // Slower than the ball itself: a quarter speed around the contact and the rope.
    const double took = game().clock().time - startedAt;
    EXPECT_GT(took, Replay()->ClipTicks() * engine::Clock::kFixedDelta + 2.0) << took;
    // It books nothing.
    EXPECT_EQ(Challenge(), booked);
    EXPECT_FALSE(Shown("ReplayTag"));
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
    EXPECT_EQ(Named("replay_start").size(), 1u) << "once a ball";
    EXPECT_EQ(RunsBooked(), 6);
}

TEST_F(MatchBallsReplayTest, ATapSkipsTheReplayAndTheBallEndsAsAlways) {
    PlaySix();
    game().RunFor(0.3);
    Tap("InstantReplayOverlay");
    ASSERT_EQ(Named("replay_end").size(), 1u);
    EXPECT_EQ(Named("replay_end")[0]["skipped"], true);
    EXPECT_FALSE(Shown("ReplayTag"));
    RunToNextPanel();
    EXPECT_EQ(Named("ball_result").size(), 1u);
    EXPECT_EQ(RunsBooked(), 6);
    EXPECT_EQ(Named("shot").size(), 1u) << "the tap played no shot";
}

TEST_F(MatchBallsReplayTest, ThePauseMenuHoldsAReplayWhereItIs) {
    PlaySix();
    game().RunFor(0.3);
    runchase::OnWindowFocus(game(), true);
    ASSERT_TRUE(Shown("PauseScreen"));
    const float held = Replay()->Cursor();
    game().RunFor(3);
    EXPECT_EQ(Replay()->Cursor(), held) << "nothing moves behind the pause menu";
    EXPECT_TRUE(Named("replay_end").empty());
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST_F(MatchBallsReplayTest, SwitchedOffNoneComesByItselfButTheBannerOffersOne) {
    game().prefs().SetInt(InstantReplay::PREF_AUTO, 0);
    NewGame();
    FaceStraightBall(-80);
    ChooseShotType(ShotType::LOFTED);
    ClearTheField();
    PlayShot(kStraight, kFullPower);
    ASSERT_EQ(RunToResult().size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return Shown("ReplayButton"); }, 1));
    Tap("ReplayButton");
    ASSERT_EQ(Named("replay_start").size(), 1u);
    EXPECT_EQ(Named("replay_start")[0]["auto"], false);
    ASSERT_TRUE(RunUntil([&] { return !Named("replay_end").empty(); }, 30));
    RunToNextPanel();
    EXPECT_EQ(Named("replay_start").size(), 1u);
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST(InstantReplaySetting, ASavedValueOutOfRangeLeavesReplaysOn) {
    engine::Game game;
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {7, true}, {-1, true}};
    EXPECT_TRUE(InstantReplay::AutoReplaysOn()) << "on by default";
    for (const auto& [value, on] : cases) {
        game.prefs().SetInt(InstantReplay::PREF_AUTO, value);
        EXPECT_EQ(InstantReplay::AutoReplaysOn(), on) << value;
    }
    InstantReplay::SetAutoReplays(false);
    EXPECT_EQ(game.prefs().GetInt(InstantReplay::PREF_AUTO, 1), 0);
}

}  // namespace
