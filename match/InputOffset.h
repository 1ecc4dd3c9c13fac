#pragma once
// How much earlier than the swipe's end a shot starts: the lateness of the player's touches (the
// screen's lag and the player's own), measured by the timing calibration and kept as the preference
// `input_offset_ms`, whole milliseconds from 0 to kMaxMs (0, the default, changes nothing).
#include <vector>

namespace engine {
class PrefStore;
}

class InputOffset {
public:
    static constexpr const char* kPref = "input_offset_ms";
    static constexpr int kMaxMs = 200;

    // The saved offset; anything but a whole number from 0 to kMaxMs is damaged: logged, and 0.
    static int ReadMs(const engine::PrefStore& prefs);
    // Saves `ms`, held to 0..kMaxMs.
    static void SaveMs(engine::PrefStore& prefs, int ms);
    // The median of the lateness of some swipes (seconds, late positive; an even count takes the mean
    // of the middle two), in whole milliseconds held to 0..kMaxMs; 0 without any.
    static int MedianMs(std::vector<double> lateness);
};
