#pragma once
// A headless match scene with just the ball: controller, field picture, ball object with image and
// shadow, pitch marker, contact flash and trail template, and a recorder in place of the rest of the
// scene. Each Tick() is one rendered frame of exactly one simulation tick.
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/audio/Commentry.h"
#include "engine/Game.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/BallEvents.h"
#include "match/BatsmanManager.h"
#include "match/GamePlayController.h"
#include "match/TrailNode.h"

// Records every call the ball makes into the scene and the game around it, and answers with settable
// values.
struct RecordingEvents : BallEvents, MatchSound, MatchHud, MatchPowerUps, MatchCelebration {
    using PW_ID = ::PW_ID;
    struct Result {
        int score;
        GamePlayController::OUT_TYPE outState;
        int addedRun;
        float dist;
    };
    std::vector<Result> results;
    std::vector<SOUND_FILE_ID> sounds;
    std::vector<Commentry::COMMENTRY_ID> commentary;
    std::vector<std::tuple<float, float, BowlerAttribute::BOWLER_TYPE>> indicators;
    std::vector<std::pair<engine::Vec3, float>> keeps;
    std::vector<bool> effects;
    mutable std::vector<PW_ID> checked;
    std::set<PW_ID> active;
    std::vector<BallResult::HIT_TIMING> timings;
    std::vector<bool> uiStates;
    int runningShown = 0;
    int fieldersSent = 0;
    float moveOffset = 0;
    float swipeDistance = 0;
    int wicketBreaks = 0;
    int stops = 0;
    bool running = false;
    int runs = 0;
    float keeperOffset = 0;

    bool CheckActive(PW_ID pwid) const override {
        checked.push_back(pwid);
        return active.count(pwid) > 0;
    }
    void ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) override {
        results.push_back({score, outState, addedRun, dist});
    }
    void PlaySFX(SOUND_FILE_ID id) override { sounds.push_back(id); }
    void PlayCommentry(Commentry::COMMENTRY_ID id) override { commentary.push_back(id); }
    void SetIndicator(float movement, float speed, BowlerAttribute::BOWLER_TYPE type) override {
        indicators.emplace_back(movement, speed, type);
    }
    void StrikerWicketBreak() override { ++wicketBreaks; }
    void SetKeepBall(engine::Vec3 pos, float reachTime) override { keeps.emplace_back(pos, reachTime); }
    float GetKeeperOffset() override { return keeperOffset; }
    bool isRunning() override { return running; }
    int Runs() override { return runs; }
    void StopRBTW() override { ++stops; }
    void StartEfect(bool isDouble) override { effects.push_back(isDouble); }
    float MoveOffset() override { return moveOffset; }
    float SwipeDistance() override { return swipeDistance; }
    void SetUIControlState(bool state) override { uiStates.push_back(state); }
    void ShowRunningControl() override { ++runningShown; }
    void ShowTiming(BallResult::HIT_TIMING t) override { timings.push_back(t); }
    void SelectProperFielder() override { ++fieldersSent; }

    // Makes this the controller's scene events and its collaborators (but for the pause menu).
    void Install(GamePlayController& ctrl) {
        ctrl.SetEvents(this);
        ctrl.collaborators.sound = this;
        ctrl.collaborators.hud = this;
        ctrl.collaborators.powerUps = this;
        ctrl.collaborators.celebration = this;
    }
};

struct BallScene {
    RecordingEvents ev;  // outlives the game and its scene
    engine::Game game;
    GamePlayController* ctrl = nullptr;
    BallDynamics* ball = nullptr;
    engine::Node* field = nullptr;
    engine::Node* marker = nullptr;
    engine::Node* flash = nullptr;
    engine::Node* trailTemplate = nullptr;
    BatsmanManager* bat = nullptr;

    BallScene() {
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        ctrl->ScaleFactor100p = 0.0227f;
        ctrl->StrikerWicketPos = -60;
        ctrl->StrikerBatPos = 0;
        ctrl->WicketKeeperPos = -160;
        ctrl->GroundOrigin = {0, 100};
        ctrl->GroundSize = {1350, 1450};
        field = root->CreateChild("Field");
        field->localPosition = {0, -100, 0};
        ctrl->FieldGround = field;
        trailTemplate = root->CreateChild("TrailTemplate");
        trailTemplate->AddComponent<engine::Image>("trail_dot");
        trailTemplate->AddComponent<TrailNode>();
        trailTemplate->SetActive(false);
        marker = field->CreateChild("PitchPoint");
        flash = field->CreateChild("ContactFlash");
        flash->SetActive(false);
        engine::Node* ballNode = field->CreateChild("Ball");
        ball = ballNode->AddComponent<BallDynamics>();
        ball->Ball = ballNode->CreateChild("BallImage");
        ball->Shadow = ballNode->CreateChild("Shadow");
        ball->pitchPoint = marker;
        ball->CollissionEffect = flash;
        ball->pf_trail = trailTemplate;
        ball->BowlingPosFast[0] = {30, 460, 60};
        ball->BowlingPosOffSpin[0] = {25, 450, 50};
        ball->BallScreenRect = {-230, -300, 460, 820};
        ball->GroundRectMin = {-700, -800};
        ball->GroundRectMax = {700, 500};
        ball->GroundEndScale = 0.6f;
        bat = root->CreateChild("Batsman")->AddComponent<BatsmanManager>();
        ctrl->Batsman = bat;
        ctrl->Ball = ball;
        ev.Install(*ctrl);
        ctrl->SetPauseState(false);
        Tick();  // Start of every component
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }

    // A delivery as the controller sets it up, then released.
    void Bowl(engine::Vec3 pitch, float SF, float WF, float PF, float F,
              BowlerAttribute::BOWLER_TYPE type = BowlerAttribute::BOWLER_TYPE::FAST) {
        const bool fast = type == BowlerAttribute::BOWLER_TYPE::FAST;
        BowlerAttribute::BowlerProfile p{type, 100, fast ? 100.0f : 0.0f, fast ? 0.0f : 100.0f, 100};
        ball->SetPitchPoint(pitch);
        ball->SetBowlerParameters(p, true);
        ball->SetBowlingParameter(SF, WF, PF, F);
        ball->StartBowlerBowl();
    }

    // Puts the ball at a field point and height and strikes it.
    void Strike(engine::Vec3 pos, float height, float elevation, float speed, float direction) {
        ball->node()->localPosition = pos;
        ball->Ball->localPosition = {0, height, 0};
        ball->SetBallHitParameter(elevation, speed, direction);
    }

    engine::Vec3 BallPos() const { return ball->node()->localPosition; }
    float Height() const { return ball->GetBallHeight(); }
};

// The same scene as a test fixture.
class BallTestScene : public ::testing::Test, public BallScene {};
