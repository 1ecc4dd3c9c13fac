#pragma once
// One key pose of a figure, in figure units (about 100 from the soles to the top of the head) with
// the origin on the ground under the figure and y up. The figure faces +x and is seen from its right
// side: the right arm and leg (index 1, `R`) are the near ones, drawn in front of the body; the left
// ones (index 0, `L`) are behind it. A negative x scale on the node mirrors it (a left-hander).
//
// The body is posed by a few numbers and end points; elbows and knees follow by two-bone inverse
// kinematics, so a pose is quick to write: where the pelvis is, how far the spine leans, where the
// hands and feet are, and how a held prop (a bat, a ball) is held.
#include <cstdint>

#include "engine/core/Math.h"

namespace art {

// Indices of the paired limbs.
enum class Side : int { L = 0, R = 1 };

// Which hands hold the prop: bit 1 the left hand, bit 2 the right.
enum class Hold : uint8_t { None = 0, L = 1, R = 2, Both = 3 };

// A figure pose. Angles are in degrees.
struct FigurePose {
    engine::Vec2 pelvis{0, 50};
    float lean = 0;  // spine tilt from upright, positive towards the facing side (+x)
    float head = 0;  // head nod relative to the spine, positive looks forward and down
    engine::Vec2 hand[2] = {{6, 45}, {4, 44}};
    engine::Vec2 foot[2] = {{6, 1}, {-6, 0}};  // where each ankle meets the ground (y: lift above it)
    float toe[2] = {0, 0};                     // sole angle, positive lifts the toes
    // Which way elbows and knees bend: +1 turns the joint counter-clockwise off the line from root to
    // end, -1 clockwise. Facing +x, knees bend forward with +1 and elbows hang back with -1.
    float elbow[2] = {-1, -1};
    float knee[2] = {1, 1};
    // The prop: `grip` is where the top hand closes on a bat handle; `prop` is the direction from the
    // handle to the toe of the bat (0 = +x, 90 = up). Holding hands are placed on the handle (the left
    // at the grip, the right just below it); a free hand goes to its own `hand` point. A ball sits in
    // whichever hand holds it; with `hold` None it is not drawn (it has been let go).
    engine::Vec2 grip{14, 44};
    float prop = -80;
    Hold hold = Hold::Both;
    // True for a prop with a handle (a bat): holding hands sit on the handle. False for a ball.
    bool onHandle = true;
    // Drawing order: the far arm in front of the body (reaching across the chest), and the prop
    // behind the body (a bat carried behind the back).
    bool farArmFront = false;
    bool propBehind = false;

    // Distance along the handle from the top hand to the bottom hand.
    static constexpr float kGripGap = 6.0f;

    bool Holds(Side side) const { return (uint8_t(hold) & (side == Side::L ? 1 : 2)) != 0; }
    // Where the hand is: on the handle when it holds a handled prop, else its own point.
    engine::Vec2 HandAt(Side side) const;

    // The pose a fraction `t` of the way from `a` to `b`: points and angles blend straight (so a bat
    // can swing through more than half a turn), hands that let go of or take the handle move
    // from where they were; bend signs, the hold and the drawing order switch at the half-way point.
    static FigurePose Blend(const FigurePose& a, const FigurePose& b, float t);
};

}  // namespace art
