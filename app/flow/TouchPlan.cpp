/*
 * Hands due touches to the input and closes the gaps they leave.
 */
#include "app/flow/TouchPlan.h"

#include <algorithm>

#include "engine/sched/Clock.h"

void TouchPlan::Release(double now, engine::Input& input) {
    const double horizon = now + engine::Clock::kMaxFrameDelta;
    size_t kept = 0;
    for (const Planned& p : plan_) {
        if (p.t <= horizon) {
            input.Push(p.event);
            lastReleased_ = std::max(lastReleased_, p.t);
        } else {
            // `kept` never passes the touch being read, so nothing unread is overwritten.
            plan_[kept++] = p;
        }
    }
    plan_.resize(kept);
}
