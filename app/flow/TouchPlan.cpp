/*
 * Hands over the touches that are due and moves the rest to the front of the same vector, so both
 * keep the order they were planned in.
 */
#include "app/flow/TouchPlan.h"

void TouchPlan::Release(double now, engine::Input& input) {
    size_t kept = 0;
    for (const Planned& p : plan_) {
        if (p.t <= now) input.Push(p.event);
        else plan_[kept++] = p;
    }
    plan_.resize(kept);
}
