#include "engine/Game.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "engine/ads/HouseAdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/UiInput.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Game* Game::current_ = nullptr;

Game::Game(GameOptions options) : options_(std::move(options)), random_(options_.seed), scheduler_(clock_) {
    assert(current_ == nullptr && "only one game at a time");
    current_ = this;
    events_ = std::make_unique<EventLog>(options_.eventsPath, [this] { return clock_.time; });
    prefs_ = std::make_unique<PrefStore>();
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        Log::SetFile(options_.dataDir + "/runchase.log");
        prefs_->Open(options_.dataDir + "/preferences.json");
    }
    platform_ = std::make_unique<Platform>();
    platform_->SetApplicationIdentifier(prefs_->GetString("application_identifier", options_.applicationId));
    input_ = std::make_unique<Input>();
    audio_ = AudioSystem::Create(options_.headless, clock_, *platform_);
    ads_ = std::make_unique<HouseAdService>();
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    if (!options_.headless && options_.window) renderer_ = Renderer::CreateWindow(options_.title);
    else if (options_.offscreen) renderer_ = Renderer::CreateOffscreen(options_.renderWidth, options_.renderHeight);
}

Game::~Game() {
    // Game services may still talk to the world while they go, so they go first.
    services_.Clear();
    scenes_.reset();
    world_.reset();
    renderer_.reset();
    ads_.reset();
    if (prefs_ && prefs_->Dirty()) prefs_->Flush();
    audio_.reset();
    if (!options_.dataDir.empty()) Log::SetFile("");
    current_ = nullptr;
}

Game& Game::Current() {
    assert(current_ && "no game is running");
    return *current_;
}

Game* Game::CurrentOrNull() { return current_; }

void Game::SetAdService(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }

Renderer* Game::EnsureRenderer() {
    if (!renderer_) renderer_ = Renderer::CreateOffscreen(options_.renderWidth, options_.renderHeight);
    if (!renderer_) Log::Error("Cannot create an offscreen renderer");
    return renderer_.get();
}

void Game::Step(double dt) {
    dt = std::clamp(dt, 0.0, Clock::kMaxFrameDelta) * clock_.timeScale;
    ++clock_.frameCount;
    clock_.deltaTime = dt;
    const double frameTime = clock_.frameTime + dt;

    // Simulation ticks up to the frame's time.
    accumulator_ += dt;
    clock_.inTick = true;
    while (accumulator_ + 1e-9 >= Clock::kFixedDelta) {
        accumulator_ -= Clock::kFixedDelta;
        Tick();
    }
    clock_.inTick = false;
    clock_.frameTime = frameTime;
    clock_.time = frameTime;

    world_->UpdateAll();
    scheduler_.RunFramePass();
    world_->FlushDestroys();
    scenes_->Advance();
}

void Game::Tick() {
    ++clock_.tickCount;
    const double now = double(clock_.tickCount) * Clock::kFixedDelta;
    // Timed waits and delayed calls due since the last tick, each at its own moment.
    scheduler_.RunTimePass(now);
    clock_.fixedTime = now;
    clock_.time = now;
    // The touches that belong to this tick.
    input_->Step(now);
    services_.Get<UiInput>().Dispatch(*input_, *world_);
    world_->ReadInput();
    world_->Tick();
    scheduler_.RunTickPass();
}

void Game::Frame(double dt) {
    Step(dt);
    if (renderer_) renderer_->Draw(*world_);
}

void Game::RunFor(double seconds) { RunUntil(clock_.frameTime + seconds); }

void Game::RunUntil(double time) {
    const double dt = options_.headlessFrameDelta;
    while (clock_.frameTime + 1e-9 < time && !quit_) Step(std::min(dt, time - clock_.frameTime));
}

}  // namespace engine
