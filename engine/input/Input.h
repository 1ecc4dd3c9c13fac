#pragma once
// Touches as the game sees them: a virtual screen of 540 x 960 pixels, origin at the bottom left, y up,
// whatever the real window or device. Backends (SDL events, a script) feed raw presses; once per frame
// Input turns them into touches with phases. The mouse is one finger; Escape is the back key.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase p);

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;       // virtual screen pixels
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One raw event from a backend, in virtual screen pixels.
struct RawTouchEvent {
    enum Kind { Down, Move, Up, Cancel, Back } kind = Down;
    int64_t fingerId = 0;
    Vec2 position;
};

class Input {
public:
    static constexpr float kScreenWidth = 540;
    static constexpr float kScreenHeight = 960;

    // Backends call these between frames.
    void Push(const RawTouchEvent& e) { queue_.push_back(e); }
    // Events pushed and not yet taken into a frame (some wait a frame to keep a touch's order).
    size_t PendingEvents() const { return queue_.size(); }
    void PushDown(Vec2 p, int64_t finger = 0) { Push({RawTouchEvent::Down, finger, p}); }
    void PushMove(Vec2 p, int64_t finger = 0) { Push({RawTouchEvent::Move, finger, p}); }
    void PushUp(Vec2 p, int64_t finger = 0) { Push({RawTouchEvent::Up, finger, p}); }
    void PushBack() { Push({RawTouchEvent::Back, 0, {}}); }

    // The frame loop: applies queued events to this frame's touches.
    void BeginFrame();

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[size_t(i)]; }
    bool backPressed() const { return back_; }
    float screenWidth() const { return kScreenWidth; }
    float screenHeight() const { return kScreenHeight; }
    // Virtual screen pixels to canvas units (origin at the centre, y up).
    static Vec2 ScreenToCanvas(Vec2 p) { return {p.x - kScreenWidth / 2, p.y - kScreenHeight / 2}; }
    static Vec2 CanvasToScreen(Vec2 p) { return {p.x + kScreenWidth / 2, p.y + kScreenHeight / 2}; }

private:
    std::vector<RawTouchEvent> queue_;
    std::vector<RawTouchEvent> deferred_;  // events kept for the next frame (storage swaps with queue_)
    std::vector<Touch> touches_;
    bool back_ = false;
};

}  // namespace engine
