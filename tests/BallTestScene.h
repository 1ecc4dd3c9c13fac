#pragma once
// A headless match scene around the ball, built with the match scene's builders: controller, field
// picture, ball (with its shadow, contact flash and trail template), pitch marker, stumps, keeper,
// batting controls, running control and the fielders' manager without fielders; a bare batsman, and
// a recorder as the game around the match. Each Tick() is one rendered frame of exactly one
// simulation tick.
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "actors/AnimationManager.h"
#include "actors/FielderManager.h"
#include "actors/KeeperManager.h"
#include "actors/RBTWControl.h"
#include "app/audio/Commentry.h"
#include "art/MatchArt.h"
#include "engine/Game.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/BatsmanManager.h"
#include "match/BattingControl.h"
#include "match/GamePlayController.h"
#include "match/MovementControl.h"
#include "match/PitchPoint.h"
#include "match/SwipeControl.h"
#include "match/TrailNode.h"
#include "match/WicketManager.h"
#include "scenes/MatchActors.h"

// Records every call the ball and the contact make into the game around the match, and answers
// with settable values.
struct RecordingEvents : MatchSound, MatchHud, MatchPowerUps, MatchCelebration {
    struct Result {
        int score;
        GamePlayController::OUT_TYPE outState;
        int addedRun;
        float dist;
    };
    std::vector<Result> results;
    std::vector<SOUND_FILE_ID> sounds;
    std::vector<Commentry::COMMENTRY_ID> commentary;
    std::vector<bool> effects;
    mutable std::vector<PW_ID> checked;
    std::set<PW_ID> active;
    std::vector<BallResult::HIT_TIMING> timings;

    bool CheckActive(PW_ID pwid) const override {
        checked.push_back(pwid);
        return active.count(pwid) > 0;
    }
    void ShowBallResult(int score, GamePlayController::OUT_TYPE outState, int addedRun, float dist) override {
        results.push_back({score, outState, addedRun, dist});
    }
    void PlaySFX(SOUND_FILE_ID id) override { sounds.push_back(id); }
    void PlayCommentry(Commentry::COMMENTRY_ID id) override { commentary.push_back(id); }
    void StartEfect(bool isDouble) override { effects.push_back(isDouble); }
    void ShowTiming(BallResult::HIT_TIMING t) override { timings.push_back(t); }

    // Makes this the controller's collaborators (but for the pause menu).
    void Install(GamePlayController& ctrl) {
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
    PitchPoint* pitch = nullptr;
    WicketManager* wickets = nullptr;
    KeeperManager* keeper = nullptr;
    RBTWControl* rbtw = nullptr;  // its panel hidden until a contact shows it
    BattingControl* batting = nullptr;
    SwipeControl* swipe = nullptr;
    MovementControl* move = nullptr;
    FielderManager* fielders = nullptr;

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
        // The match scene's own builders, but for the batsman, whose stand-in frame the tests drive.
        using A = runchase::MatchActors;
        const runchase::MatchLayout L;
        art::MatchArt::RegisterAll();  // the match's pictures and flip-books
        marker = A::PitchMarker(field);
        pitch = marker->GetComponent<PitchPoint>();
        ball = A::Ball(field, marker);
        flash = ball->CollissionEffect;
        trailTemplate = ball->pf_trail;
        // The ball's values as these tests compute with them.
        ball->BowlingPosFast[0] = {30, 460, 60};
        ball->BowlingPosFast[1] = {-30, 460, 60};
        ball->BowlingPosOffSpin[0] = {25, 450, 50};
        ball->BowlingPosOffSpin[1] = {-25, 450, 50};
        ball->BallScreenRect = {-230, -300, 460, 820};
        ball->GroundRectMin = {-700, -800};
        ball->GroundRectMax = {700, 500};
        ball->GroundEndScale = 0.6f;
        bat = root->CreateChild("Batsman")->AddComponent<BatsmanManager>();
        ctrl->Batsman = bat;
        ctrl->Ball = ball;
        ctrl->Wickets = wickets = A::Wickets(field, field->CreateChild("StumpsNonStriker"), L.stumpsStriker, *ctrl);
        wickets->WicketRect = {5, -75, 40, 105};
        ctrl->Keeper = keeper = A::Keeper(field, *ctrl, L.keeper);
        engine::Node* canvas = root->CreateChild("Canvas");
        ctrl->BattingUI = batting = A::BattingControls(canvas, bat->node()->CreateChild("Arrows"), L);
        swipe = batting->SwipwBatting;
        move = batting->MoveBatsman;
        ctrl->Rbtw = rbtw = A::RunningControl(batting, A::Runners(field, L.nonStrikerFar), L);
        ctrl->Fielders = fielders = A::Fielders(field, 0);  // tests that want a fielder add him
        ev.Install(*ctrl);
        ctrl->SetPauseState(false);
        Tick();  // Start of every component
    }

    void Tick(int n = 1) {
        // Takes n separate steps instead of one long one, so per-tick work such as the contact
        // test runs n times.
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }

    // A delivery as the controller sets it up, then released.
    void Bowl(engine::Vec3 pitch, float SF, float WF, float PF, float F,
              BowlerAttribute::BOWLER_TYPE type = BowlerAttribute::BOWLER_TYPE::FAST) {
        // The type chooses which skill value is 100: FAST gives 100 then 0, any other type 0 then
        // 100.
        const bool fast = type == BowlerAttribute::BOWLER_TYPE::FAST;
        BowlerAttribute::BowlerProfile p{type, 100, fast ? 100.0f : 0.0f, fast ? 0.0f : 100.0f, 100};
        ball->SetPitchPoint(pitch);
        ball->SetBowlerParameters(p, true);
        ball->SetBowlingParameter(SF, WF, PF, F);
        // Release comes last, once the pitch point, bowler and delivery values are set.
        ball->StartBowlerBowl();
    }

    // Puts the ball at a field point and height and strikes it.
    void Strike(engine::Vec3 pos, float height, float elevation, float speed, float direction) {
        // Goes straight to the ball without the controller's contact test, so no shot or swipe is
        // needed. The position and height are set first so that the flight starts from them.
        ball->node()->localPosition = pos;
        ball->Ball->localPosition = {0, height, 0};
        ball->SetBallHitParameter(elevation, speed, direction);
    }

    engine::Vec3 BallPos() const { return ball->node()->localPosition; }
    // Where the keeper's gloves are for a throw: 0 (standing), 40 or 110 (taking a delivery, mirrored
    // or not).
    void KeeperGlovesAt(float offset) {
        keeper->curState =
            offset == 0 ? KeeperManager::KEEPER_ANIM_STATE::IDLE : KeeperManager::KEEPER_ANIM_STATE::KEEP_NORMAL;
        keeper->animFlipped = offset == 40;
        ASSERT_EQ(keeper->GetKeeperOffset(), offset);
    }
    // The batsman's sideways move, as the move control shows it.
    void MoveOffset(float x) { move->MoveIndecator->node()->localPosition.x = x; }
    // The pitch marker's indicator that shows, or nullptr.
    engine::Image* ShownIndicator() const {
        for (const auto* set : {&pitch->SwingIndecators, &pitch->SpinIndecators})
            for (engine::Image* image : *set)
                if (image->node()->ActiveSelf()) return image;
        return nullptr;
    }
    float Height() const { return ball->GetBallHeight(); }
};

// The same scene as a test fixture.
class BallTestScene : public ::testing::Test, public BallScene {};
