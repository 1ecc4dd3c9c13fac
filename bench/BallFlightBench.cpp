// The ball in flight: cost per simulation tick of a struck ball with its trail, and the heap
// allocations made per tick once the trail pool is warm (the goal is none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "match/TrailNode.h"

namespace {

// Controller, field picture, ball with image, shadow and trail template.
struct FlightScene {
    engine::Game game;
    GamePlayController* ctrl;
    BallDynamics* ball;

    FlightScene() {
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        ctrl->GroundSize = {1e6f, 1e6f};  // never out: the ball flies and rolls until it stops
        engine::Node* field = root->CreateChild("Field");
        ctrl->FieldGround = field;
        engine::Node* trail = root->CreateChild("Trail");
        trail->AddComponent<engine::Image>("trail_dot");
        trail->AddComponent<TrailNode>();
        trail->SetActive(false);
        engine::Node* b = field->CreateChild("Ball");
        ball = b->AddComponent<BallDynamics>();
        ball->Ball = b->CreateChild("BallImage");
        ball->Shadow = b->CreateChild("Shadow");
        ball->pf_trail = trail;
        ctrl->Ball = ball;
        ctrl->SetPauseState(false);
        game.Step(engine::Clock::kFixedDelta);
    }

    void Strike() {
        ball->ResetBall();
        ball->node()->localPosition = {0, 0, 0};
        ball->Ball->localPosition = {0, 40, 0};
        ball->SetBallHitParameter(20, 28, 82.5f);
    }
};

void BM_StruckBallTick(benchmark::State& state) {
    FlightScene scene;
    scene.Strike();
    for (int i = 0; i < 40; ++i) scene.game.Step(engine::Clock::kFixedDelta);  // warm the trail pool
    uint64_t ticks = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Strike();
        state.ResumeTiming();
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < 100; ++i) scene.game.Step(engine::Clock::kFixedDelta);
        allocations += bench::AllocationCount() - before;
        ticks += 100;
    }
    state.counters["allocs_per_tick"] = double(allocations) / double(ticks ? ticks : 1);
    state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_StruckBallTick);

}  // namespace
