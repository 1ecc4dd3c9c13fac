#include "engine/Game.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/ads/HouseAdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/UiInput.h"
#include "engine/scene/World.h"

namespace engine {

Game* Game::current_ = nullptr;

Game::Game(GameOptions options) : options_(std::move(options)), random_(options_.seed), scheduler_(clock_) {
    assert(current_ == nullptr && "only one game at a time");
    current_ = this;
    events_ = std::make_unique<EventLog>(options_.eventsPath, [this] { return clock_.time; });
    prefs_ = std::make_unique<PrefStore>();
    prefs_->SetKeyTypes(options_.prefKeyTypes);
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        ownsDataDir_ = LockDataDir();
        Log::SetFile(options_.dataDir + "/runchase.log");
        prefs_->Open(options_.dataDir + "/preferences.json");
        if (!ownsDataDir_) {
            const std::string why = "another copy of the game is using " + options_.dataDir;
            std::fprintf(stderr, "runchase: %s; this run saves nothing\n", why.c_str());
            Log::Error("The data folder " + options_.dataDir +
                       " is in use by another copy of the game; this run saves nothing");
            if (prefs_->Saving()) prefs_->StopSaving(why);
        } else if (prefs_->Saving()) {
            prefs_->RemoveStaleTemporaries();
        }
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
    if (lockFd_ >= 0) ::close(lockFd_);  // the kernel lets go of the lock with it
    current_ = nullptr;
}

// An advisory lock on a file in the data folder, held as long as the game runs. The kernel drops it
// when the process ends in any way, so a killed game never leaves a stale lock. A folder where no lock
// file can be made (read-only) cannot be saved to either; the store finds that out on its own.
bool Game::LockDataDir() {
    const std::string path = options_.dataDir + "/" + kLockFileName;
    lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (lockFd_ >= 0 && (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(lockFd_);
        lockFd_ = -1;
        Log::Warning("The lock file " + path + " is not a regular file; the data folder is not locked");
        return true;
    }
    if (lockFd_ < 0) {
        Log::Warning("Cannot make the lock file " + path + ": " + std::strerror(errno));
        return true;
    }
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        Log::Warning("Cannot lock " + path + ": " + std::strerror(errno));
        return true;
    }
    return true;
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

// Shortens the last step to land on the target: from 0.99 to 1.0 at 1/60 a frame, it steps 0.01. A
// quit request ends the run early.
void Game::RunUntil(double time) {
    const double dt = options_.headlessFrameDelta;
    while (clock_.frameTime + 1e-9 < time && !quit_) Step(std::min(dt, time - clock_.frameTime));
}

}  // namespace engine
