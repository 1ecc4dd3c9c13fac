#pragma once
// The per-ball result display. This is the start of the class: for now it holds only the timing
// classes that the bat-ball contact shows; the display itself is still to come.

// Result display of one ball (timing badge, result badge).
class BallResult {
public:
    // How well a shot was timed; the value indexes the timing pictures.
    enum class HIT_TIMING : int {
        TOO_EARLY = 0,
        EARLY = 1,
        JUST_EARLY = 2,
        PERFECT = 3,
        JUST_LATE = 4,
        LATE = 5,
        TOO_LATE = 6,
    };
};
