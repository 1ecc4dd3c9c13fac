#pragma once
// The art of the match scene: the ground, the ball and its effects, the batting controls, the HUD,
// the pause menu and every figure frame of the match flip-books (data/flipbooks/match_*.json),
// registered by name. Registering is cheap: nothing is rasterised until a picture is first shown.
//
// Call MatchArt::RegisterAll() (it runs the toolkit's art::RegisterAll() first); calling the
// toolkit's alone afterwards would put the match figures back to the toolkit's size.
//
// Conventions the scene relies on:
// - "ground" is drawn in field units (x right, y up the screen towards the bowler) and its pivot is
//   the field origin, so a node showing it at scale 1 puts field point (x, y) at local (x, y): the
//   figures, stumps and ball can be its children at their field positions. kGroundRect gives the
//   field rectangle it covers.
// - Figure frames stand on their pivot (the ground point between the feet); a figure is about
//   kFigureScale x 100 canvas units tall at scale 1. Unmirrored figures face and move to the right
//   of the screen (+x); a negative x scale turns them to the left.
// - Arrows point along +x with the pivot at the tail (left end, middle height); their width is
//   their length. Every other picture is pivoted at its centre unless its Register call says
//   otherwise.
// - Stumps ("match_stumps", "match_stumps_break_00".."07", shown by the books "stumps_idle_strike",
//   "stumps_idle_nonstrike" and "stumps_break_strike") stand on the foot of the middle stump: place
//   them on the stump marks, field (0, kStrikerStumpsY) and (0, kBowlerStumpsY), scaled by depth.
//   They are about 100 tall and 40 wide.
// - Figure books: "<book>_NN" pictures with kit masks "<book>_NN_kit" (and trim "<book>_NN_kit_trim");
//   the umpire has none. The keeper's diving take leaves his feet at the pivot and dives towards +x.
#include <string>

#include "engine/core/Math.h"

namespace art {

// Registers the match scene's pictures and figure frames.
class MatchArt {
public:
    // Figure units (the rig's figure is about 100 tall) to canvas units.
    static constexpr float kFigureScale = 1.4f;
    // The field rectangle the ground picture covers: x from kGroundLeft, y from kGroundBottom. It
    // reaches past all the camera can show (data/match/ball.json: the field picture's position
    // within GroundRectMin..GroundRectMax at scale GroundEndScale or more), so no edge is ever seen.
    static constexpr float kGroundLeft = -1850, kGroundBottom = -1750;
    static constexpr float kGroundWidth = 3700, kGroundHeight = 4100;
    // Field lines the ground is drawn with (the pitch runs along x = 0).
    static constexpr float kStrikerStumpsY = -60, kBowlerStumpsY = 440;
    static constexpr float kStrikerCreaseY = 0, kBowlerCreaseY = 380;
    static constexpr float kPitchHalfWidth = 115;
    // The boundary rope: the match's boundary ellipse (data/match/controller.json).
    static constexpr float kRopeCentreY = -75, kRopeRx = 1409, kRopeRy = 1294;

    // The directory under the flip-book directory holding the books of the props' pictures, and
    // one of its books (present once they are loaded).
    static constexpr const char* kPropBooksDirectory = "match_props";
    static constexpr const char* kPropBooksMarker = "stumps_idle_strike";

    // Registers the toolkit's pictures, then everything of the match (replacing figure frames of the
    // match flip-books with their match-sized pictures).
    static void RegisterAll();

    // The parts, each registering its own pictures.
    static void RegisterGround();
    static void RegisterProps();
    static void RegisterControls();
    static void RegisterHud();
    static void RegisterFigures();

    // True for a flip-book definition that came from one of the match files.
    static bool IsMatchBook(const std::string& source);
    // Depth shrink the ground is drawn with (an object at field y is shown at this scale).
    static float DepthScale(float y) { return 1.0f - y / 100.0f * 0.0227f; }
};

}  // namespace art
