#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "Began";
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    back_ = false;
    // A finger that goes down and up within one frame is still seen as Began this frame, where it went
    // down; its moves and Up are kept for the next frame, so every touch shows Began and Ended and a
    // quick swipe keeps its length.
    std::vector<RawTouchEvent>& later = deferred_;
    later.clear();
    for (const RawTouchEvent& e : queue_) {
        if (!later.empty() && e.kind != RawTouchEvent::Back) { later.push_back(e); continue; }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case RawTouchEvent::Down:
                if (it != touches_.end()) { later.push_back(e); break; }
                touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
                break;
            case RawTouchEvent::Move:
                if (it == touches_.end()) break;
                // A touch is seen to begin where it went down; moves in its first frame wait.
                if (it->phase == TouchPhase::Began) { later.push_back(e); break; }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Moved;
                break;
            case RawTouchEvent::Up:
            case RawTouchEvent::Cancel:
                if (it == touches_.end()) break;
                if (it->phase == TouchPhase::Began) { later.push_back(e); break; }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = e.kind == RawTouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
            case RawTouchEvent::Back: back_ = true; break;
        }
    }
    queue_.swap(later);
}

}  // namespace engine
