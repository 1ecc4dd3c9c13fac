// The match scene played as a player plays it: scripted touches on the start card, the next-ball
// panel, swipes and the pause button, with what the event log and the screen then show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/flow/AutoplayBot.h"
#include "app/flow/MatchAppLink.h"
#include "app/ui/ParticleEffect.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/BallEvents.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"

namespace {

class MatchSceneTest : public ::testing::Test {
protected:
    MatchSceneTest() {
        game.events().SetListener([this](const nlohmann::json& e) { events.push_back(e); });
        runchase::SetUpGame(game, "Game");
        game.RunFor(0.2);
    }

    engine::Node* Find(const char* name) { return game.world().SceneRoot()->FindDeep(name); }
    void TapNode(const char* name) {
        engine::Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->ActiveInHierarchy()) << name;
        const engine::Vec2 p = engine::Input::CanvasToScreen(n->WorldPosition());
        game.input().PushDown(p);
        game.RunFor(0.05);
        game.input().PushUp(p);
        game.RunFor(0.05);
    }
    void Swipe(engine::Vec2 from, engine::Vec2 to) {
        game.input().PushDown(from);
        game.RunFor(0.03);
        game.input().PushMove(from + (to - from) * 0.5f);
        game.RunFor(0.03);
        game.input().PushMove(to);
        game.RunFor(0.03);
        game.input().PushUp(to);
        game.RunFor(0.02);
    }
    // Taps the start card, waits for the panel and faces the bowler.
    void FaceFirstBall() {
        TapNode("TapToStart");
        game.RunFor(2.2);
        TapNode("FaceButton");
    }
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // Runs until the ball has released, then returns the time (or -1).
    double RunToRelease(double limit) {
        GamePlayController* c = GamePlayController::GetInstance();
        const double end = game.clock().time + limit;
        while (game.clock().time < end) {
            game.Step(1.0 / 60);
            if (c->Ball->BallState == BallDynamics::BALL_STATE::BOWLER_BALL) return game.clock().time;
        }
        return -1;
    }

    engine::Game game;
    std::vector<nlohmann::json> events;
};

TEST_F(MatchSceneTest, AnUnplayedBallIsADotOrBowledAndBookedOnce) {
    const ChallengeDataBundle before = ChallengeManager::GetInstance()->CurrentChallenge();
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    game.RunFor(6);
    const auto results = Named("ball_result");
    ASSERT_EQ(results.size(), 1u);
    const std::string out = results[0]["outState"];
    EXPECT_TRUE((results[0]["score"] == 0 && out == "NOT_OUT") || (results[0]["score"] == -1 && out == "BOWLED")) << results[0];
    const ChallengeDataBundle after = ChallengeManager::GetInstance()->CurrentChallenge();
    EXPECT_EQ(after.currentBall, before.currentBall + 1);
    EXPECT_EQ(after.currentRun, before.currentRun);
    EXPECT_EQ(after.ballToFace, before.ballToFace - 1);
    // The next ball is prepared behind the next-ball panel.
    EXPECT_TRUE(Find("FaceButton")->ActiveInHierarchy());
    EXPECT_EQ(Named("delivery").size(), 2u);
}

TEST_F(MatchSceneTest, PausingFreezesTheBallAndResumingGoesOn) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    game.RunFor(0.1);
    TapNode("PauseButton");
    ASSERT_EQ(Named("pause").size(), 1u);
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
    const engine::Vec3 held = GamePlayController::GetInstance()->Ball->node()->localPosition;
    game.RunFor(2);
    EXPECT_EQ(GamePlayController::GetInstance()->Ball->node()->localPosition, held);
    EXPECT_TRUE(Find("PauseScreen")->ActiveInHierarchy());
    TapNode("BtnResume");
    game.RunFor(1.1);  // the menu acts a second after the tap
    EXPECT_FALSE(GamePlayController::GetInstance()->GamePaused());
    EXPECT_FALSE(Find("PauseScreen")->ActiveInHierarchy());
    game.RunFor(6);
    EXPECT_EQ(Named("ball_result").size(), 1u);
}

TEST_F(MatchSceneTest, PausingAtTheNextBallPanelBringsItBackAndStaysPaused) {
    TapNode("TapToStart");
    game.RunFor(0.5);
    ASSERT_TRUE(Find("FaceButton")->ActiveInHierarchy());
    GamePlayController::GetInstance()->OnGamePause();  // as the window losing focus does
    EXPECT_FALSE(Find("NextBallPanel")->ActiveInHierarchy());
    TapNode("BtnResume");
    game.RunFor(1.1);
    EXPECT_TRUE(Find("NextBallPanel")->ActiveInHierarchy());
    EXPECT_TRUE(GamePlayController::GetInstance()->GamePaused());
}

TEST_F(MatchSceneTest, ATimedSwipeStrikesTheBallAndTheRunsAreBooked) {
    FaceFirstBall();
    ASSERT_GT(RunToRelease(5), 0);
    GamePlayController* c = GamePlayController::GetInstance();
    // Swipe straight up when the ball is a little above the hitting window.
    while (c->Ball->node()->localPosition.y > 260 && game.clock().time < 30) game.Step(1.0 / 60);
    const ChallengeDataBundle before = ChallengeManager::GetInstance()->CurrentChallenge();
    Swipe({270, 250}, {270, 520});
    ASSERT_EQ(Named("shot").size(), 1u);
    game.RunFor(12);
    ASSERT_EQ(Named("contact").size(), 1u) << "the shot met the ball";
    const auto results = Named("ball_result");
    ASSERT_GE(results.size(), 1u);
    const auto& r = results[0];
    const int score = r["score"], added = r["addedRun"];
    const ChallengeDataBundle after = ChallengeManager::GetInstance()->CurrentChallenge();
    EXPECT_EQ(after.currentRun, before.currentRun + std::max(score, 0) + added);
    EXPECT_EQ(after.currentWicket, before.currentWicket + (score == -1 ? 1 : 0));
}

TEST_F(MatchSceneTest, TheBotPlaysAWholeChallengeAndTheBookingAddsUp) {
    AutoplayBot::Create(1.0f);
    int matchesEnded = 0;
    for (int i = 0; i < 200 * 60 && matchesEnded == 0; ++i) {
        game.Step(1.0 / 60);
        matchesEnded = int(Named("match_end").size());
    }
    ASSERT_EQ(matchesEnded, 1);
    const auto start = Named("match_start").at(0);
    int runs = start["currentRun"], wickets = start["currentWicket"], balls = start["currentBall"];
    for (const auto& r : Named("ball_result")) {
        const int score = r["score"], added = r["addedRun"];
        runs += std::max(score, 0) + added;
        wickets += score == -1 ? 1 : 0;
        balls += 1;
        EXPECT_EQ(int(r["currentRun"]), runs);
        EXPECT_EQ(int(r["currentWicket"]), wickets);
        EXPECT_EQ(int(r["currentBall"]), balls);
    }
    EXPECT_EQ(Named("delivery").size(), Named("ball_result").size());
}

}  // namespace

TEST_F(MatchSceneTest, TheBoundaryBurstThrowsRibbonsOverTheHudAndTheSoundsReachTheSoundPlayer) {
    GamePlayController* ctrl = GamePlayController::GetInstance();
    ASSERT_NE(ctrl, nullptr);
    auto* fx = game.world().SceneRoot()->GetComponentInChildren<ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->node()->Parent(), Find("Canvas"));
    EXPECT_EQ(fx->InFlight(), 0);
    // The ball's call reaches the effect through the actors' and the scene's events.
    ctrl->events().StartEfect(true);
    const int two = fx->InFlight();
    EXPECT_EQ(two, 2 * fx->ParticlaCount);
    game.RunFor(8);
    EXPECT_EQ(fx->InFlight(), 0);
    ctrl->events().StartEfect(false);
    EXPECT_EQ(fx->InFlight(), fx->ParticlaCount);
    // The match's sounds go through the app's side of the match to the sound player.
    ASSERT_NE(ctrl->AppEvents, nullptr);
    EXPECT_NE(dynamic_cast<MatchAppLink*>(ctrl->AppEvents), nullptr);
}
