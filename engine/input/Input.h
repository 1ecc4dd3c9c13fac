#pragma once
// Touches as the game sees them: a virtual screen of 540 x 960 pixels, origin at the bottom left, y up,
// whatever the real window or device. Backends (SDL events, a script, a bot) feed raw presses, each
// with the game time it happened at; before every simulation tick the game applies the presses due by
// then (Step), so a touch acts at the tick it belongs to whatever the frame rate. The mouse is one
// finger; Escape is the back key.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase p);

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;       // virtual screen pixels
    Vec2 deltaPosition;  // since the last input step
    TouchPhase phase = TouchPhase::Began;
    double time = 0;  // game seconds of the press that gave this phase
};

// One raw event from a backend, in virtual screen pixels. `time` is the game time it happened at;
// kNow (the default) means "as soon as the game looks", and is stamped with the step's time.
struct RawTouchEvent {
    static constexpr double kNow = -1;
    enum Kind { Down, Move, Up, Cancel, Back } kind = Down;
    int64_t fingerId = 0;
    Vec2 position;
    double time = kNow;
    bool applied = false;  // already reported to the observer (an event kept for a later step)
};

class Input {
public:
    static constexpr float kScreenWidth = 540;
    static constexpr float kScreenHeight = 960;

    // Backends call these between frames. Presses are kept in time order (a press without a time
    // goes after those queued); one stamped in the future waits for its time.
    void Push(const RawTouchEvent& e);
    void PushDown(Vec2 p, int64_t finger = 0, double time = RawTouchEvent::kNow) {
        Push({RawTouchEvent::Down, finger, p, time});
    }
    void PushMove(Vec2 p, int64_t finger = 0, double time = RawTouchEvent::kNow) {
        Push({RawTouchEvent::Move, finger, p, time});
    }
    void PushUp(Vec2 p, int64_t finger = 0, double time = RawTouchEvent::kNow) {
        Push({RawTouchEvent::Up, finger, p, time});
    }
    void PushBack(double time = RawTouchEvent::kNow) { Push({RawTouchEvent::Back, 0, {}, time}); }
    // Events pushed and not yet taken into a frame (some wait a frame to keep a touch's order).
    size_t PendingEvents() const { return queue_.size(); }

    // Applies the presses due by game time `now` to the touches (one input step): a touch that ended
    // in the last step is gone, the others are stationary until a press moves them. A finger that
    // goes down and up within one step is still seen as Began in it, where it went down; its moves
    // and its Up wait for the next step, so every touch shows Began and Ended.
    void Step(double now);
    // Applies every queued press, whatever its time (tests that step touches by hand).
    void BeginFrame() { Step(kAnyTime); }

    // A wall clock's time (milliseconds, the backend's own clock) to game time: the frame loop says
    // which wall time the last frame's game time was, and a press stamped on that clock lands at the
    // matching game time, never before that frame nor more than a clamped frame after it. The
    // desktop feeds SDL event stamps through it; a browser page can feed DOM event stamps once the
    // anchor is on the same clock.
    void SetWallClock(double wallMs, double gameTime) { wallAnchorMs_ = wallMs, gameAnchor_ = gameTime; }
    double GameTimeOfWall(double wallMs) const;

    // Sees every press once, as it first comes due in Step, with its time (a recorder of the match).
    void SetObserver(std::function<void(const RawTouchEvent&)> observer) { observer_ = std::move(observer); }

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[size_t(i)]; }
    bool backPressed() const { return back_; }
    float screenWidth() const { return kScreenWidth; }
    float screenHeight() const { return kScreenHeight; }
    // Virtual screen pixels to canvas units (origin at the centre, y up).
    static Vec2 ScreenToCanvas(Vec2 p) { return {p.x - kScreenWidth / 2, p.y - kScreenHeight / 2}; }
    static Vec2 CanvasToScreen(Vec2 p) { return {p.x + kScreenWidth / 2, p.y + kScreenHeight / 2}; }

private:
    static constexpr double kAnyTime = 1e300;
    std::vector<RawTouchEvent> queue_;
    std::vector<RawTouchEvent> deferred_;  // events kept for the next step (storage swaps with queue_)
    std::vector<RawTouchEvent> waiting_;   // events not yet due
    std::vector<Touch> touches_;
    bool back_ = false;
    std::function<void(const RawTouchEvent&)> observer_;
    double wallAnchorMs_ = 0;
    double gameAnchor_ = 0;
};

}  // namespace engine
