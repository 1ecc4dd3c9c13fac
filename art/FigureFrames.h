#pragma once
// The figure pictures a flip-book definition asks for: one posed frame per picture, all with the
// same dress and picture box.
#include <string>
#include <utility>
#include <vector>

#include "art/FigureOutfit.h"
#include "art/FigurePose.h"
#include "art/FigureRig.h"

namespace art {

// Posed frames of one figure flip-book.
struct FigureFrames {
    std::string flipBook;
    FigureOutfit outfit;
    FigureRig::FrameBox box;
    std::vector<std::pair<std::string, FigurePose>> frames;  // picture name and pose

    // Registers the pictures of every frame (nothing is drawn until shown).
    void Register(const FigureRig& rig) const {
        for (const auto& [picture, pose] : frames) rig.RegisterFrame(picture, pose, outfit, box);
    }
};

}  // namespace art
