#pragma once
// Draws the shown nodes (active scene, then the objects that survive scene changes) with
// SDL_Renderer, into a window or an offscreen surface. The 540 x 960 canvas (origin at the centre,
// y up) is letterboxed into the output at its real pixel density; pictures are rasterised at the
// density they are shown at and cached.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Input;

class Renderer {
public:
    virtual ~Renderer() = default;
    // A resizable portrait window sized to fit the display.
    static std::unique_ptr<Renderer> CreateWindow(const std::string& title);
    // An offscreen surface of width x height pixels.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);

    // Draws one frame of `world`.
    virtual void Draw(World& world) = 0;
    // Writes the last drawn frame to a PNG file.
    virtual bool SavePNG(const std::string& path) = 0;
    // Output size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Reads the colour of a pixel of the last drawn frame (tests).
    virtual Color ReadPixel(int x, int y) = 0;
    // Pictures rasterised in the middle of a frame in play (not while a scene loads) so far.
    virtual uint64_t RasterStalls() const { return 0; }
    // Scenes whose pictures were rasterised before their first frame so far.
    virtual uint64_t ScenesPrepared() const { return 0; }
    // Frames not drawn because the one before was still on its way to the screen.
    virtual uint64_t FramesDropped() const { return 0; }
    // Frames that sent anything to the screen (a frame that changes nothing sends nothing).
    virtual uint64_t FramesPresented() const { return 0; }
    // Window only: seconds between the display's refreshes, which frames are paced to; 0 when frames
    // are not paced (offscreen, or vsync turned off with SDL_RENDER_VSYNC=0 for benchmarks).
    virtual double RefreshInterval() const { return 0; }
    // The last frame's present waited for the display's refresh (vsync).
    virtual bool WaitedForRefresh() const { return false; }

    // Window only: turns SDL events into touches, the back key and quit. False when the user closed
    // the window. F11 toggles fullscreen. Focus loss is reported through FocusLost().
    virtual bool PumpEvents(Input& input) { return true; }
    bool FocusLost() {
        bool f = focusLost_;
        focusLost_ = false;
        return f;
    }

    // Canvas point to output pixel (y down) and back, with the letterbox applied.
    Vec2 CanvasToPixel(Vec2 canvas) const;
    Vec2 PixelToCanvas(Vec2 pixel) const;
    float PixelsPerUnit() const;

    Color clearColor{0.05f, 0.07f, 0.06f, 1};  // the letterbox bars

protected:
    bool focusLost_ = false;
};

}  // namespace engine
