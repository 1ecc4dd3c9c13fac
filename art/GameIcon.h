#pragma once
// The game's icon: a red ball with its seam in front of a willow bat, on a navy badge with a gold rim
// over a green pitch, in the match's style. Drawn with cairo at any size, for the desktop entry.
#include <cairo.h>

#include <string>

namespace art {

class GameIcon {
public:
    // Draws the icon into the square (0, 0, size, size), y down.
    static void Draw(cairo_t* cr, float size);
    // Writes the icon as a `pixels` x `pixels` PNG; false when the file cannot be written.
    static bool WritePng(const std::string& path, int pixels);
};

}  // namespace art
