#pragma once
// The window's input backend: turns SDL mouse, touch and key events into the game's raw touches on
// the 540 x 960 virtual screen. The left mouse button is finger 0; real touches get fingers 1 and up.
// Window coordinates are scaled to output pixels (HiDPI windows have more pixels than coordinates)
// and then mapped through the canvas letterbox, so a press on a bar lands outside the screen. Each
// press carries its SDL event stamp, turned into game time through the input's wall clock.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class Input;
class Renderer;

class SdlInput {
public:
    // What an event means for the window besides touches.
    enum class Action { None, Quit, FocusLost, ToggleFullscreen, Resized };

    // `windowSize` in window coordinates; the renderer gives the output size and the letterbox.
    Action Handle(const SDL_Event& event, Input& input, const Renderer& renderer, Vec2 windowSize);
    // Ends a held mouse button and every held finger (the window lost focus).
    void CancelAll(Input& input);

    // Window coordinates to virtual screen pixels.
    static Vec2 WindowToScreen(Vec2 window, const Renderer& renderer, Vec2 windowSize);

private:
    int64_t FingerFor(int64_t sdlFinger, bool create);
    void Release(int64_t sdlFinger);

    bool mouseDown_ = false;
    Vec2 mouseAt_;
    struct Held {
        int64_t sdlFinger;
        int64_t finger;
        Vec2 at;
    };
    std::vector<Held> fingers_;
};

}  // namespace engine
