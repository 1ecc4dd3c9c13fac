#pragma once
// Marks a node whose children are the frames of a flip-book: at most one of them shows at a time, and
// they show in order, round to the start. The renderer asks for the frames after the one shown ahead
// of need, makes the first frame of one not playing with its scene, and while a frame is still being
// made draws the one shown last in its place. A flip-book player extends it
// (ComponentOf<Player, FrameSet>), so that the node needs no component more.
#include "engine/scene/Component.h"

namespace engine {

class FrameSet : public ComponentOf<FrameSet> {
public:
    uint8_t UsedHooks() const override { return 0; }
};

}  // namespace engine
