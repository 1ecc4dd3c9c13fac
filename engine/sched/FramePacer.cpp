#include "engine/sched/FramePacer.h"

namespace engine {

double FramePacer::IntervalForRate(int hertz) {
    // X servers without a real display (and some drivers) report 0.
    return hertz >= 20 && hertz <= 1000 ? 1.0 / double(hertz) : 1.0 / 60.0;
}

double FramePacer::SleepAfter(double now, bool waitedForRefresh) {
    if (interval_ <= 0) return 0;
    if (waitedForRefresh) {
        // The present returned at a refresh: the next frame begins now and is shown at the next.
        started_ = true;
        due_ = now;
        return 0;
    }
    // The frame that just ended was due at due_ (the first one: now); the next is due an interval on.
    if (!started_) due_ = now;
    started_ = true;
    due_ += interval_;
    // Late: the next frame begins at once and the cadence restarts from it. Far ahead (the clock or
    // the interval changed): no more than one interval.
    if (due_ < now) due_ = now;
    if (due_ > now + interval_) due_ = now + interval_;
    return due_ - now;
}

}  // namespace engine
