/*
 * Turns a role name into a dress by changing fields of a default FigureOutfit; the name must match
 * exactly, or the result is nullopt.
 */
#include "art/FigureOutfit.h"

namespace art {

std::optional<FigureOutfit> FigureOutfit::Preset(const std::string& role) {
    FigureOutfit o;
    if (role == "batsman") {
        o.headgear = Headgear::Helmet;
        o.prop = PropKind::Bat;
        o.pads = true;
        o.battingGloves = true;
    } else if (role == "bowler") {
        // Set explicitly because the default headgear is a cap.
        o.headgear = Headgear::None;
        o.prop = PropKind::Ball;
    } else if (role == "fielder") {
        o.headgear = Headgear::Cap;
    } else if (role == "keeper") {
        o.headgear = Headgear::Cap;
        o.pads = true;
        o.keeperGloves = true;
    } else if (role == "umpire") {
        o.headgear = Headgear::SunHat;
        o.kit = false;
        o.longSleeves = true;
    } else {
        return std::nullopt;
    }
    return o;
}

}  // namespace art
