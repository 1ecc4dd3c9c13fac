#pragma once
// How an image is drawn beyond its picture. A tinting material draws the picture's tint mask tinted with
// the image's colour over the authored base picture; an optional trim colour tints the mask's trim.
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

struct Material {
    std::string name;
    bool tinted = true;  // draw base as authored + tint mask tinted by the image colour
    bool hasTrim = false;
    Color trim = Color::White();
};
using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine
