#pragma once
// Scenes by name. Loading is asynchronous: a load asked for in one frame builds the scene in a later
// frame and reports progress from 0 to 1; the old scene's tree is destroyed when the new one is
// built, while objects kept across scenes stay. The active scene can provide a pause source that
// figures read ("is the match paused?"); scenes without one never pause.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Game;
class Node;

// The running load of a scene.
struct SceneLoad {
    std::string name;
    float progress = 0;  // 0 .. 1
    bool done = false;
    std::function<void()> onDone;
};

class SceneManager {
public:
    using Builder = std::function<void(Node* root)>;
    explicit SceneManager(Game& game) : game_(game) {}

    void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> Names() const;

    // Starts loading `name`; nullptr (and a log line) for an unknown name. A newer load replaces one
    // still running.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Loads at once (tests, start-up).
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveScene() const { return active_; }
    bool Loading() const { return bool(pending_); }

    void SetPauseSource(std::function<bool()> source) { pauseSource_ = std::move(source); }
    bool IsPaused() const { return pauseSource_ && pauseSource_(); }

    // Advances a running load; the frame loop calls it once per frame.
    void Advance();

private:
    void Build(const std::string& name);
    Game& game_;
    std::map<std::string, Builder> builders_;
    std::shared_ptr<SceneLoad> pending_;
    int pendingFrames_ = 0;
    std::string active_;
    std::function<bool()> pauseSource_;
};

}  // namespace engine
