#include "engine/scene/SceneManager.h"

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [n, b] : builders_) names.push_back(n);
    return names;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("No scene named \"" + name + "\"");
        return nullptr;
    }
    pending_ = std::make_shared<SceneLoad>();
    pending_->name = name;
    pendingFrames_ = 0;
    return pending_;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!Has(name)) {
        Log::Error("No scene named \"" + name + "\"");
        return false;
    }
    pending_.reset();
    Build(name);
    return true;
}

void SceneManager::Build(const std::string& name) {
    pauseSource_ = nullptr;
    World& world = game_.world();
    world.ReplaceSceneRoot(name);
    active_ = name;
    builders_[name](world.SceneRoot());
    // A scene built at the end of a frame is drawn before the next frame's ticks: its components
    // start now, so that its first picture is the one they set up (menus hidden, labels filled).
    world.StartPending();
}

void SceneManager::Advance() {
    if (!pending_) return;
    std::shared_ptr<SceneLoad> load = pending_;
    ++pendingFrames_;
    if (pendingFrames_ == 1) {  // the frame after the request: report and wait one more frame
        load->progress = 0.5f;
        return;
    }
    pending_.reset();
    Build(load->name);
    load->progress = 1;
    load->done = true;
    if (load->onDone) load->onDone();
}

}  // namespace engine
