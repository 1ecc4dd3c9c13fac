// The window input backend, fed hand-made SDL events: where presses land on the virtual screen
// (letterbox, HiDPI), which events become touches, and what the window is told.
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Game.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

using engine::SdlInput;
using engine::Vec2;

namespace {

// Motion and button data lie in the same union, so only the member that fits the type may be
// filled. The default which of 0 stands for a plain mouse; SDL_TOUCH_MOUSEID marks an event SDL
// derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// Unlike mouse events, finger positions are fractions of the window from 0 to 1, with y pointing
// down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The repeat count stays 0, which makes this a first press and not a held key.
SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

class SdlInputTest : public ::testing::Test {
protected:
    // outW and outH are output pixels while window is in window coordinates; they differ on a
    // HiDPI screen. Call this before Send, which dereferences the renderer.
    void Open(int outW, int outH, Vec2 window) {
        renderer = engine::Renderer::CreateOffscreen(outW, outH);
        ASSERT_NE(renderer, nullptr);
        windowSize = window;
    }
    SdlInput::Action Send(const SDL_Event& e) { return backend.Handle(e, game.input(), *renderer, windowSize); }
    engine::Input& In() { return game.input(); }

    engine::Game game;
    std::unique_ptr<engine::Renderer> renderer;
    Vec2 windowSize;
    SdlInput backend;
};

TEST_F(SdlInputTest, WindowPointsMapThroughTheLetterboxToTheVirtualScreen) {
    struct Case {
        int outW, outH;
        Vec2 window;    // window size in window coordinates
        Vec2 at;        // a window point
        Vec2 expected;  // on the virtual screen (origin bottom left, y up)
    };
    // The virtual screen is 540 by 960. At 1280 by 720 the scale is 720 / 960 = 0.75, so the
    // canvas is 405 pixels wide with bars of (1280 - 405) / 2 = 437.5. In the last case x = 10 is
    // pixel 20, and (20 - 437.5) / 0.75 = -556.667: points on a bar are not clamped to the canvas.
    const Case cases[] = {
        {540, 960, {540, 960}, {0, 0}, {0, 960}},
        {540, 960, {540, 960}, {540, 960}, {540, 0}},
        {1080, 1920, {540, 960}, {135, 240}, {135, 720}},  // HiDPI: two pixels per window point
        {1080, 1920, {1080, 1920}, {270, 480}, {135, 720}},
        {1280, 720, {1280, 720}, {640, 360}, {270, 480}},      // landscape: bars left and right
        {1280, 720, {1280, 720}, {437.5f, 720}, {0, 0}},       // the canvas starts 437.5 px in
        {1280, 720, {640, 360}, {10, 180}, {-556.667f, 480}},  // on the bar: off the screen
    };
    for (const Case& c : cases) {
        Open(c.outW, c.outH, c.window);
        ExpectNear(SdlInput::WindowToScreen(c.at, *renderer, c.window), c.expected);
    }
}

TEST_F(SdlInputTest, LeftMouseButtonIsFingerZero) {
    Open(1080, 1920, {540, 960});
    Send(Mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is no touch
    // Events sent so far only take effect as touches here, so each check below follows a
    // BeginFrame.
    In().BeginFrame();
    EXPECT_EQ(In().touchCount(), 0);

    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    In().BeginFrame();
    ASSERT_EQ(In().touchCount(), 1);
    EXPECT_EQ(In().GetTouch(0).fingerId, 0);
    EXPECT_EQ(In().GetTouch(0).phase, engine::TouchPhase::Began);
    ExpectNear(In().GetTouch(0).position, {270, 480});

    Send(Mouse(SDL_MOUSEMOTION, 280, 470));
    In().BeginFrame();
    EXPECT_EQ(In().GetTouch(0).phase, engine::TouchPhase::Moved);
    // The pointer moved up by 10 in the window, from 480 to 470, which is +10 on the virtual
    // screen because its y axis points up.
    ExpectNear(In().GetTouch(0).deltaPosition, {10, 10});

    // Mouse events that SDL makes up from touches are not a second finger.
    Send(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
    In().BeginFrame();
    // Had the derived release been taken for the real one, the phase would be Ended.
    EXPECT_EQ(In().GetTouch(0).phase, engine::TouchPhase::Stationary);

    Send(Mouse(SDL_MOUSEBUTTONUP, 300, 400));
    In().BeginFrame();
    EXPECT_EQ(In().GetTouch(0).phase, engine::TouchPhase::Ended);
    // 400 from the top is 960 - 400 = 560 from the bottom. The release brings its own position,
    // with no motion event before it.
    ExpectNear(In().GetTouch(0).position, {300, 560});
    // An ended touch is reported for one frame and is gone in the next.
    In().BeginFrame();
    EXPECT_EQ(In().touchCount(), 0);
}

TEST_F(SdlInputTest, PressesCarryTheGameTimeOfTheirEventStamps) {
    Open(540, 960, {540, 960});
    In().SetWallClock(5000, 1.0);  // the last frame's game time 1.0 was reached at 5000 ms
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // 12 ms after the reference stamp, so the press belongs to game time 1.0 + 0.012 = 1.012.
    down.button.timestamp = 5012;
    SDL_Event finger = Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger.tfinger.timestamp = 5030;
    Send(down);
    Send(finger);
    // Only events up to 1.02 are taken. The finger's press at 1.030 stays queued until the step to
    // 1.04.
    In().Step(1.02);
    ASSERT_EQ(In().touchCount(), 1) << "the finger's press belongs to a later tick";
    EXPECT_NEAR(In().GetTouch(0).time, 1.012, 1e-9);
    In().Step(1.04);
    ASSERT_EQ(In().touchCount(), 2);
    // The touch keeps the time of the press itself, not the 1.04 of the step that delivered it.
    EXPECT_NEAR(In().GetTouch(1).time, 1.030, 1e-9);
}

TEST_F(SdlInputTest, FingersAreTouchesThatDoNotClashWithTheMouse) {
    Open(540, 960, {540, 960});
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));  // SDL numbers fingers from 0 too
    Send(Finger(SDL_FINGERDOWN, 987654321, 0.25f, 1));
    In().BeginFrame();
    ASSERT_EQ(In().touchCount(), 3);
    // Number 0 belongs to the mouse, so SDL's finger 0 becomes 1. The large id after it becomes 2:
    // touches get small numbers of their own, whatever SDL calls the fingers.
    EXPECT_EQ(In().GetTouch(1).fingerId, 1);
    ExpectNear(In().GetTouch(1).position, {270, 480});
    EXPECT_EQ(In().GetTouch(2).fingerId, 2);
    // 0.25 of 540 is 135, and y = 1 is the bottom edge, which is 0 here.
    ExpectNear(In().GetTouch(2).position, {135, 0});

    Send(Finger(SDL_FINGERMOTION, 0, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERUP, 987654321, 0.25f, 1));
    Send(Finger(SDL_FINGERMOTION, 55, 0.1f, 0.1f));  // a finger never seen going down
    In().BeginFrame();
    // Still three: the motion of the unknown finger creates no touch, and the lifted finger is
    // reported once more as Ended.
    ASSERT_EQ(In().touchCount(), 3);
    EXPECT_EQ(In().GetTouch(1).phase, engine::TouchPhase::Moved);
    ExpectNear(In().GetTouch(1).position, {270, 720});
    EXPECT_EQ(In().GetTouch(2).phase, engine::TouchPhase::Ended);
    In().BeginFrame();
    EXPECT_EQ(In().touchCount(), 2);

    // A new finger takes the freed number.
    Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    In().BeginFrame();
    ASSERT_EQ(In().touchCount(), 3);
    // 0 and 1 are still held, so 2 is the lowest free number.
    EXPECT_EQ(In().GetTouch(2).fingerId, 2);
}

TEST_F(SdlInputTest, KeysAndWindowEvents) {
    Open(540, 960, {540, 960});
    struct Case {
        SDL_Event event;
        SdlInput::Action action;
        bool back;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event repeat = Key(SDLK_ESCAPE);
    // A key held down sends repeats, and these must not count as further presses of back.
    repeat.key.repeat = 1;
    const Case cases[] = {
        {Key(SDLK_ESCAPE), SdlInput::Action::None, true},
        {Key(SDLK_AC_BACK), SdlInput::Action::None, true},
        {repeat, SdlInput::Action::None, false},
        {Key(SDLK_F11), SdlInput::Action::ToggleFullscreen, false},
        {Key(SDLK_SPACE), SdlInput::Action::None, false},
        {quit, SdlInput::Action::Quit, false},
        {Window(SDL_WINDOWEVENT_CLOSE), SdlInput::Action::Quit, false},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), SdlInput::Action::FocusLost, false},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED), SdlInput::Action::Resized, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.event), c.action) << c.event.type;
        // Back is reported for one frame only. The repeat case comes right after two real presses
        // and would fail if the flag lingered.
        In().BeginFrame();
        EXPECT_EQ(In().backPressed(), c.back) << c.event.type;
    }
}

TEST_F(SdlInputTest, LosingFocusCancelsHeldTouches) {
    Open(540, 960, {540, 960});
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    In().BeginFrame();
    ASSERT_EQ(In().touchCount(), 2);
    // One event does two things: the caller learns of the lost focus through the action, and the
    // held touches are cancelled in the input.
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)), SdlInput::Action::FocusLost);
    In().BeginFrame();
    // Cancelled touches are still reported for this frame, so that whatever follows them can see
    // the phase.
    ASSERT_EQ(In().touchCount(), 2);
    EXPECT_EQ(In().GetTouch(0).phase, engine::TouchPhase::Canceled);
    EXPECT_EQ(In().GetTouch(1).phase, engine::TouchPhase::Canceled);
    // The release that arrives later is not a second end.
    Send(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    In().BeginFrame();
    In().BeginFrame();
    EXPECT_EQ(In().touchCount(), 0);
}

}  // namespace
