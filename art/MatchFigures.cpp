// Figure frames of the match flip-books, drawn by the figure rig at match size: the rig's figure
// units are scaled by MatchArt::kFigureScale, and the frame box (given in figure units) with them.
#include <cairo.h>

#include "art/FigureRig.h"
#include "art/FlipBookLibrary.h"
#include "art/MatchArt.h"
#include "art/Painter.h"

namespace art {

namespace {

void RegisterScaledFrame(const FigureRig& rig, const std::string& name, const FigurePose& pose,
                         const FigureOutfit& outfit, const FigureRig::FrameBox& box, float scale) {
    auto layer = [rig, pose, outfit, box, scale](FigureRig::Layer l) {
        return [rig, pose, outfit, box, scale, l](cairo_t* cr) {
            cairo_scale(cr, scale, scale);
            cairo_translate(cr, box.pivot.x * box.size.x, box.pivot.y * box.size.y);
            rig.Draw(cr, pose, outfit, l);
        };
    };
    const engine::Vec2 size = box.size * scale;
    const std::string mask = outfit.kit ? FigureRig::KitMaskName(name) : std::string();
    Painter::Register(name, size, layer(FigureRig::Layer::Base), box.pivot, Axis::YUp, mask);
    if (!outfit.kit) return;
    Painter::Register(FigureRig::KitMaskName(name), size, layer(FigureRig::Layer::Kit), box.pivot, Axis::YUp);
    Painter::Register(FigureRig::TrimMaskName(name), size, layer(FigureRig::Layer::Trim), box.pivot, Axis::YUp);
}

}  // namespace

void MatchArt::RegisterFigures() {
    FlipBookLibrary* library = FlipBookLibrary::GetInstance();
    library->EnsureLoaded();
    const FigureRig rig;
    for (const FigureFrames& figure : library->Figures()) {
        const FlipBookDef* def = library->Find(figure.flipBook);
        if (!def || !IsMatchBook(def->source)) continue;
        for (const auto& [picture, pose] : figure.frames)
            RegisterScaledFrame(rig, picture, pose, figure.outfit, figure.box, kFigureScale);
    }
}

}  // namespace art
