#pragma once
// The 2D skeleton every figure of the game is drawn with. A pose (FigurePose) is solved into joint
// positions (pelvis, spine and chest, neck, head, shoulders, elbows, hands, hips, knees, feet, and the
// held prop), and the body is drawn over them in the house style: limbs as thick rounded strokes,
// the head a circle with a cap or helmet, outlines and a flat shade on the side away from the light.
//
// Each figure frame is three pictures: the base "<name>" (skin, shoes, pads, gloves, bat, and the kit
// in neutral grey), the kit mask "<name>_kit" (shirt, trousers and headgear in white and greys, so a
// colour tint gives the kit's first colour; everything drawn in front of the kit is cut out of it)
// and the trim mask "<name>_kit_trim" (the parts in the kit's second colour: collar, sleeve bands,
// trousers and the helmet shell; the trouser and helmet stripes are cut out of it, so they show the
// first colour). The base names its mask in Picture::tintMask.
#include <cairo.h>

#include <string>

#include "art/FigureOutfit.h"
#include "art/FigurePose.h"
#include "engine/core/Math.h"

namespace art {

// Solves and draws figure poses.
class FigureRig {
public:
    // Which picture of a frame is drawn.
    enum class Layer { Base = 0, Kit = 1, Trim = 2 };

    // Bone lengths and thicknesses, in figure units (a figure stands about 100 tall).
    struct Proportions {
        float spine = 30, neck = 2.5f, headRadius = 10, shoulderDrop = 5;
        float upperArm = 18, forearm = 17, thigh = 24, shin = 23, ankle = 3.5f;
        float waistRadius = 8, chestRadius = 10, neckRadius = 3.4f;
        float thighRadius = 6, kneeRadius = 4.4f, ankleRadius = 3.2f;
        float upperArmRadius = 3.9f, elbowRadius = 3.2f, wristRadius = 2.6f;
        // The far shoulder and hip sit a little behind and above the near ones.
        engine::Vec2 farOffset{-1.6f, 1.2f};
    };

    // Joint positions of a solved pose (figure units, y up; angles in radians).
    struct Skeleton {
        engine::Vec2 pelvis, neckBase, chest, head;
        float spineAngle = 0, headAngle = 0;
        engine::Vec2 shoulder[2], elbow[2], hand[2], hip[2], knee[2], ankle[2];
        float toe[2] = {0, 0};
        engine::Vec2 grip;
        float propAngle = 0;
    };

    // The picture box of a frame, in canvas units; `pivot` (0..1, y up) is where the figure's origin
    // (the ground point under it) lies in the box.
    struct FrameBox {
        engine::Vec2 size{150, 150};
        engine::Vec2 pivot{0.5f, 0.12f};
    };

    FigureRig() = default;
    explicit FigureRig(const Proportions& proportions) : p_(proportions) {}
    const Proportions& proportions() const { return p_; }

    // Joint positions of `pose`. Elbows and knees bend the way the pose asks; an end point out of
    // reach leaves the limb straight, pointing at it.
    Skeleton Solve(const FigurePose& pose) const;
    // Draws one layer of the figure with its origin at cairo's (0, 0), y up, one figure unit per unit.
    void Draw(cairo_t* cr, const FigurePose& pose, const FigureOutfit& outfit, Layer layer) const;
    // Registers the frame's pictures (base, and with a kit the kit and trim masks). Draws nothing now.
    void RegisterFrame(const std::string& name, const FigurePose& pose, const FigureOutfit& outfit,
                       const FrameBox& box) const;
    void RegisterFrame(const std::string& name, const FigurePose& pose, const FigureOutfit& outfit) const {
        RegisterFrame(name, pose, outfit, FrameBox{});
    }

    static std::string KitMaskName(const std::string& name) { return name + "_kit"; }
    static std::string TrimMaskName(const std::string& name) { return name + "_kit_trim"; }

private:
    Proportions p_;
};

}  // namespace art
