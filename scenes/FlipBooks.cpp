/*
 * Copies the picture, stay time and event key of each frame of a named library flip-book; an
 * unknown name gives an empty list.
 */
#include "scenes/FlipBooks.h"

#include "art/FlipBookLibrary.h"

namespace runchase {

std::vector<FlipBookFrame> FlipBookFrames(const std::string& name) {
    std::vector<FlipBookFrame> frames;
    if (const art::FlipBookDef* def = art::FlipBookLibrary::GetInstance()->Find(name))
        for (const art::FlipBookFrame& f : def->frames) frames.push_back({f.picture, f.stayTime, f.eventKey});
    return frames;
}

}  // namespace runchase
