#pragma once
// The batting controls. This is the start of the class: for now it holds only the shot types that
// the batsman's shot choice reads; the shot-type button, swipe and move control are still to come.

// Batting controls: shot type, swipe and sideways move.
class BattingControl {
public:
    // Shot type selected with the shot-type button.
    enum class SHOT_TYPE : int { LOFTED = 0, GROUNDED = 1, DEFENSIVE = 2 };
};
