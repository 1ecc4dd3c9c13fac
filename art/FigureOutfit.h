#pragma once
// What a figure wears and holds: headgear, pads, gloves, sleeves, the prop, and the colours of the
// parts that are not kit. With `kit` set, the shirt, trousers and headgear are kit areas, drawn in
// neutral grey on the base picture and in greyscale on the kit mask so the team colour tints them.
#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace art {

// What the figure wears on its head.
enum class Headgear { None = 0, Cap = 1, Helmet = 2, SunHat = 3 };

// What the figure holds.
enum class PropKind { None = 0, Bat = 1, Ball = 2 };

// The dress of a figure.
struct FigureOutfit {
    Headgear headgear = Headgear::Cap;
    PropKind prop = PropKind::None;
    bool pads = false;  // batting or keeping pads over the shins
    bool battingGloves = false;
    bool keeperGloves = false;
    bool longSleeves = false;
    // True: shirt, trousers and headgear are kit areas with mask pictures. False: they are drawn in
    // `shirt` and `trousers` and no masks are made (an umpire).
    bool kit = true;
    engine::Color skin{0.80f, 0.58f, 0.40f, 1};
    engine::Color hair{0.13f, 0.09f, 0.07f, 1};
    engine::Color shoes{0.96f, 0.96f, 0.96f, 1};
    engine::Color shirt{0.96f, 0.96f, 0.94f, 1};
    engine::Color trousers{0.15f, 0.16f, 0.20f, 1};

    // The dress of a role: "batsman", "bowler", "fielder", "keeper" or "umpire"; nothing otherwise.
    static std::optional<FigureOutfit> Preset(const std::string& role);
};

}  // namespace art
