// Frame pacing: the sleep after each frame keeps frames one refresh apart, whatever each one's work.
#include <gtest/gtest.h>

#include "engine/sched/FramePacer.h"

namespace {

constexpr double kHz60 = 1.0 / 60.0;

// A run of frames: each does `work` seconds from where the sleep before it ended, and the pacer
// says how long to sleep after it.
struct Frame {
    double work;
    bool waitedForRefresh;
    double expectedSleep;
    const char* what;
};

TEST(FramePacer, SleepsToTheNextRefreshAndNeverHurriesToCatchUp) {
    const Frame frames[] = {
        {0.002, false, kHz60, "the first frame: a whole interval after its end"},
        {0.004, false, kHz60 - 0.004, "frames start one interval apart"},
        {0.010, false, kHz60 - 0.010, ""},
        {0.030, false, 0, "late: the next frame begins at once"},
        {0.001, false, kHz60 - 0.001, "and the cadence restarts from it, with no short frames to catch up"},
        {0.016, true, 0, "a present that waited for the display sets the cadence itself"},
        {0.003, false, kHz60 - 0.003, "a still frame after it sleeps to the next refresh"},
        {0.001, true, 0.75 * kHz60 - 0.001, "a present that says it waited but did not keeps frames apart"},
        {0.002, false, kHz60 - 0.002, ""},
    };
    engine::FramePacer pacer(kHz60);
    double now = 100;
    for (const Frame& f : frames) {
        now += f.work;
        const double sleep = pacer.SleepAfter(now, f.waitedForRefresh);
        EXPECT_NEAR(sleep, f.expectedSleep, 1e-9) << f.what;
        now += sleep;
    }
}

TEST(FramePacer, UnpacedFramesNeverSleep) {
    for (double interval : {0.0, -1.0}) {
        engine::FramePacer pacer(interval);
        EXPECT_EQ(pacer.SleepAfter(1.0, false), 0);
        EXPECT_EQ(pacer.SleepAfter(1.001, false), 0);
    }
}

TEST(FramePacer, TheDisplaysRateOrSixtyWhenItIsNotKnown) {
    const struct {
        int hertz;
        double interval;
    } rates[] = {{60, kHz60}, {144, 1.0 / 144}, {30, 1.0 / 30}, {0, kHz60}, {-5, kHz60}, {5, kHz60}, {100000, kHz60}};
    for (const auto& r : rates) EXPECT_DOUBLE_EQ(engine::FramePacer::IntervalForRate(r.hertz), r.interval) << r.hertz;
}

}  // namespace
