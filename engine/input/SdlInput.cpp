/*
 * Turns one SDL event at a time into touches and back presses pushed into Input, and returns what
 * the window itself has to do about it. The held mouse button and the list of held fingers are the
 * state kept between events: a down records a press, moves refresh its place, an up removes it.
 * Moves and ups without a recorded press are dropped, so a press already ended by CancelAll gets
 * no second ending.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

// A window 540 wide over an output 1080 wide gives a scale of 2, so x 100 becomes output pixel 200
// before the letterbox is undone. A size of zero falls back to a scale of 1 instead of dividing by
// zero.
Vec2 SdlInput::WindowToScreen(Vec2 w, const Renderer& r, Vec2 windowSize) {
    float sx = windowSize.x > 0 ? float(r.Width()) / windowSize.x : 1;
    float sy = windowSize.y > 0 ? float(r.Height()) / windowSize.y : 1;
    return Input::CanvasToScreen(r.PixelToCanvas({w.x * sx, w.y * sy}));
}

// Looks up the small number of an SDL finger; an unknown one gives -1 unless `create` is set.
// Freed numbers are used again: with 1 and 3 held, the next finger gets 2.
int64_t SdlInput::FingerFor(int64_t sdlFinger, bool create) {
    for (const Held& h : fingers_)
        if (h.sdlFinger == sdlFinger) return h.finger;
    if (!create) return -1;
    // The smallest finger number from 1 up that no held finger uses.
    int64_t finger = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Held& h) { return h.finger == finger; })) ++finger;
    fingers_.push_back({sdlFinger, finger, {}});
    return finger;
}

void SdlInput::Release(int64_t sdlFinger) {
    std::erase_if(fingers_, [&](const Held& h) { return h.sdlFinger == sdlFinger; });
}

// Each cancel goes out at the last place stored for its press. Clearing the state afterwards makes
// a second call push nothing.
void SdlInput::CancelAll(Input& input) {
    if (mouseDown_) input.Push({RawTouchEvent::Cancel, 0, mouseAt_});
    mouseDown_ = false;
    for (const Held& h : fingers_) input.Push({RawTouchEvent::Cancel, h.finger, h.at});
    fingers_.clear();
}

SdlInput::Action SdlInput::Handle(const SDL_Event& e, Input& input, const Renderer& r, Vec2 windowSize) {
    switch (e.type) {
        case SDL_QUIT: return Action::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST: CancelAll(input); return Action::FocusLost;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: return Action::Resized;
                default: return Action::None;
            }
        case SDL_KEYDOWN:
            // Holding the key down gives one back press, not one for each key repeat.
            if (e.key.repeat) return Action::None;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                input.PushBack(input.GameTimeOfWall(e.key.timestamp));
            if (e.key.keysym.sym == SDLK_F11) return Action::ToggleFullscreen;
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; taking them
            // would press finger 0 beside the real finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                return Action::None;
            mouseDown_ = true;
            mouseAt_ = WindowToScreen({float(e.button.x), float(e.button.y)}, r, windowSize);
            input.PushDown(mouseAt_, 0, input.GameTimeOfWall(e.button.timestamp));
            return Action::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return Action::None;
            mouseAt_ = WindowToScreen({float(e.motion.x), float(e.motion.y)}, r, windowSize);
            input.PushMove(mouseAt_, 0, input.GameTimeOfWall(e.motion.timestamp));
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return Action::None;
            mouseDown_ = false;
            mouseAt_ = WindowToScreen({float(e.button.x), float(e.button.y)}, r, windowSize);
            input.PushUp(mouseAt_, 0, input.GameTimeOfWall(e.button.timestamp));
            return Action::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window.
            Vec2 at = WindowToScreen({e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y}, r, windowSize);
            int64_t finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            const double time = input.GameTimeOfWall(e.tfinger.timestamp);
            if (finger < 0) return Action::None;  // a finger that went down before we looked
            if (e.type == SDL_FINGERDOWN) {
                // Keeps the place for CancelAll, which has no event to take one from.
                for (Held& h : fingers_)
                    if (h.finger == finger) h.at = at;
                input.PushDown(at, finger, time);
            } else if (e.type == SDL_FINGERMOTION) {
                for (Held& h : fingers_)
                    if (h.finger == finger) h.at = at;
                input.PushMove(at, finger, time);
            } else {
                Release(e.tfinger.fingerId);
                input.PushUp(at, finger, time);
            }
            return Action::None;
        }
        default: return Action::None;
    }
}

}  // namespace engine
