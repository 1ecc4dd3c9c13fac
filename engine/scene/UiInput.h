#pragma once
// Sends the first touch to buttons and drag handles: the topmost shown one under the touch (the last
// drawn) takes it. The candidates come from the world's registry of input targets, so a touch costs
// a pass over those, not a walk of the whole tree. Raw touches stay readable by game code.
#include "engine/core/Math.h"
#include "engine/scene/Button.h"

namespace engine {

class Input;
class World;
class Node;
class Button;
class DragHandle;
class Component;

class UiInput {
public:
    void Dispatch(Input& input, World& world);
    // The topmost button, drag handle or blocking image at a canvas point (nullptr: none).
    Component* HitTest(World& world, Vec2 canvasPoint);

private:
    Weak<Button> pressed_;
    Weak<DragHandle> dragging_;
    Vec2 lastPos_;
};

}  // namespace engine
