#pragma once
// The kinds of computer bowler and the profile of one bowler: the numbers the bowler hands to the
// ball flight when a delivery is chosen. (The bowler figure itself lives in BowlerManager.)

// Bowler kinds and the bowler profile record.
class BowlerAttribute {
public:
    // Saved and compared by value.
    enum class BOWLER_TYPE : int { FAST = 0, OFF_SPIN = 1 };

    // One bowler: speed, swing, spin and accuracy on a 0 to 100 scale.
    struct BowlerProfile {
        BOWLER_TYPE type = BOWLER_TYPE::FAST;
        float speed = 0;
        float swing = 0;
        float spin = 0;
        float accuracy = 0;
    };
};
