#include "engine/input/Input.h"

#include <algorithm>

#include "engine/sched/Clock.h"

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

void Input::Push(const RawTouchEvent& e) {
    // Backends push in time order; a press stamped earlier than some queued one goes before them.
    if (e.time == RawTouchEvent::kNow || queue_.empty() || queue_.back().time <= e.time) {
        queue_.push_back(e);
        return;
    }
    auto at = std::upper_bound(queue_.begin(), queue_.end(), e.time, [](double t, const RawTouchEvent& q) {
        return q.time != RawTouchEvent::kNow && t < q.time;
    });
    queue_.insert(at, e);
}

double Input::GameTimeOfWall(double wallMs) const {
    const double t = gameAnchor_ + (wallMs - wallAnchorMs_) / 1000.0;
    return std::clamp(t, gameAnchor_, gameAnchor_ + Clock::kMaxFrameDelta);
}

void Input::Step(double now) {
    // Touches that ended last step are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    back_ = false;
    if (queue_.empty()) return;
    // A finger that goes down and up within one step is still seen as Began this step, where it went
    // down; its moves and Up are kept for the next step, so every touch shows Began and Ended and a
    // quick swipe keeps its length. Presses not yet due stay queued behind them.
    std::vector<RawTouchEvent>& later = deferred_;
    later.clear();
    std::vector<RawTouchEvent>& waiting = waiting_;
    waiting.clear();
    for (RawTouchEvent e : queue_) {
        if (e.time != RawTouchEvent::kNow && e.time > now + 1e-9) {
            waiting.push_back(e);
            continue;
        }
        if (e.time == RawTouchEvent::kNow) e.time = now == kAnyTime ? 0 : now;
        if (!e.applied) {
            e.applied = true;
            if (observer_) observer_(e);
        }
        if (!later.empty() && e.kind != RawTouchEvent::Back) {
            later.push_back(e);
            continue;
        }
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case RawTouchEvent::Down:
                if (it != touches_.end()) {
                    later.push_back(e);
                    break;
                }
                touches_.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began, e.time});
                break;
            case RawTouchEvent::Move:
                if (it == touches_.end()) break;
                // A touch is seen to begin where it went down; moves in its first step wait.
                if (it->phase == TouchPhase::Began) {
                    later.push_back(e);
                    break;
                }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = TouchPhase::Moved;
                it->time = e.time;
                break;
            case RawTouchEvent::Up:
            case RawTouchEvent::Cancel:
                if (it == touches_.end()) break;
                if (it->phase == TouchPhase::Began) {
                    later.push_back(e);
                    break;
                }
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                it->phase = e.kind == RawTouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                it->time = e.time;
                break;
            case RawTouchEvent::Back: back_ = true; break;
        }
    }
    later.insert(later.end(), waiting.begin(), waiting.end());
    queue_.swap(later);
}

}  // namespace engine
