#pragma once
// Paces a window's frames to the display's refresh. A frame whose present waited for the display
// (vsync) is paced by it; any other frame (a renderer without vsync, or a frame that presented
// nothing because nothing changed) is followed by a sleep until the next refresh is due, so that a
// still screen costs next to nothing and a renderer without vsync does not draw as fast as it can.
//
// Times are seconds on a steady clock. A frame that ran late starts the next at once and the
// cadence goes on from there, rather than hurrying through frames to catch up. A present that says
// it waited for the display but came back at once still leaves frames no closer than three quarters
// of an interval.
namespace engine {

class FramePacer {
public:
    // `interval`: seconds between refreshes; 0 or less leaves frames unpaced (benchmarks).
    explicit FramePacer(double interval = 1.0 / 60.0) { SetInterval(interval); }
    // The display's refresh rate in Hz, or 60 when it is not known (0, or not a sensible rate).
    static double IntervalForRate(int hertz);
    void SetInterval(double interval) { interval_ = interval > 0 ? interval : 0; }
    double Interval() const { return interval_; }
    // A frame's work ended at `now`; `waitedForRefresh`: its present waited for the display. How long
    // to sleep before the next frame begins.
    double SleepAfter(double now, bool waitedForRefresh);

private:
    double interval_ = 0;
    double due_ = 0;    // when the frame that ran last was due to begin
    double began_ = 0;  // when it began
    bool started_ = false;
};

}  // namespace engine
