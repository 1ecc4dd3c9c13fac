#include "engine/sched/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::IntervalForRate(int hertz) {
    // X servers without a real display (and some drivers) report 0.
    return hertz >= 20 && hertz <= 1000 ? 1.0 / double(hertz) : 1.0 / 60.0;
}

double FramePacer::SleepAfter(double now, bool waitedForRefresh) {
    if (interval_ <= 0) return 0;
    double sleep = 0;
    if (waitedForRefresh) {
        // The present returned at a refresh: the next frame begins now and is shown at the next. A
        // present that says it waits but returns at once (vsync turned off in the driver) still
        // leaves frames no closer than three quarters of an interval.
        if (started_) sleep = std::max(0.0, began_ + 0.75 * interval_ - now);
        due_ = now + sleep;
    } else {
        // The frame that just ended was due at due_ (the first one: now); the next is due an
        // interval on. Late: the next frame begins at once and the cadence restarts from it. Far
        // ahead (the clock or the interval changed): no more than one interval.
        if (!started_) due_ = now;
        due_ = std::clamp(due_ + interval_, now, now + interval_);
        sleep = due_ - now;
    }
    started_ = true;
    began_ = now + sleep;
    return sleep;
}

}  // namespace engine
