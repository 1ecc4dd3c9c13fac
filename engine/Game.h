#pragma once
// The running game: owns the clocks, the scheduler, the world of nodes, the scenes, input, audio,
// the preference store, the random source, the event log and the service registry. One exists at a
// time; Game::Current() reaches it. A test makes its own and gets fresh instances of everything.
//
// Per rendered frame: as many ticks as the elapsed time holds, then Update, then sequences waiting for
// the next frame, then deferred destroys, then drawing. Each tick: the timed waits and delayed calls
// due by its time (each at its own moment), then the touches due by then (buttons, drag handles and
// ReadInput), then FixedUpdate of every shown component, then sequences waiting for a tick. Game
// logic thus moves on the tick alone, and the same touches give the same game at any frame rate.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/prefs/PrefStore.h"
#include "engine/sched/Clock.h"
#include "engine/sched/Scheduler.h"

namespace engine {

class World;
class SceneManager;
class Input;
class AudioSystem;
class EventLog;
class Renderer;
class Platform;
class AdService;

struct GameOptions {
    bool headless = true;  // no window and no audio device
    uint64_t seed = 1;
    std::string dataDir;  // empty: no files are written (tests)
    double headlessFrameDelta = 1.0 / 60.0;
    bool window = false;     // open a window (ignored when headless)
    bool offscreen = false;  // render into an offscreen surface (screenshots when headless)
    int renderWidth = 540;   // offscreen size in pixels
    int renderHeight = 960;
    std::string eventsPath;  // "" none, "-" stdout
    // Who the game is: the window's title and the installed application's identifier (the setting
    // "application_identifier" overrides the latter).
    std::string title = "Game";
    std::string applicationId;
    // The saved keys the game knows and the type each must have (checked when the save is read).
    PrefStore::KeyTypes prefKeyTypes;
};

class Game {
public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static Game& Current();
    static Game* CurrentOrNull();

    const GameOptions& options() const { return options_; }
    Services& services() { return services_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    PrefStore& prefs() { return *prefs_; }
    AudioSystem& audio() { return *audio_; }
    EventLog& events() { return *events_; }
    Platform& platform() { return *platform_; }
    AdService& ads() { return *ads_; }
    // Replaces the advertising service (tests put in a scripted one).
    void SetAdService(std::unique_ptr<AdService> ads);
    Renderer* renderer() { return renderer_.get(); }
    // Creates an offscreen renderer if there is none yet; nullptr (logged) when none can be made.
    Renderer* EnsureRenderer();

    // One simulation tick: timed waits due, touches due, FixedUpdate of every shown component, then
    // sequences waiting for a tick.
    void Tick();
    // One rendered frame of `dt` seconds of game time, without drawing.
    void Step(double dt);
    // Steps by the headless frame delta until `seconds` more game time have passed.
    void RunFor(double seconds);
    // Steps until game time reaches `time`.
    void RunUntil(double time);
    // One frame with drawing (when there is a renderer).
    void Frame(double dt);

    // The name of the lock file that marks the data folder as this copy's.
    static constexpr const char* kLockFileName = "runchase.lock";
    // False when another copy of the game holds the data folder: this run saves nothing.
    bool OwnsDataDir() const { return ownsDataDir_; }
    // Time gathered towards the next tick (less than one tick).
    double Accumulator() const { return accumulator_; }
    // Puts the clocks where another run's were (a replay starting where its match started).
    void RestoreClock(const Clock& clock, double accumulator) { clock_ = clock, accumulator_ = accumulator; }

    void RequestQuit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

private:
    static Game* current_;
    GameOptions options_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<EventLog> events_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Renderer> renderer_;
    Services services_;  // last member: game services go first, while the engine still stands
    // Takes the data folder's lock; false when another copy holds it.
    bool LockDataDir();
    double accumulator_ = 0;
    bool quit_ = false;
    int lockFd_ = -1;
    bool ownsDataDir_ = true;
};

}  // namespace engine
