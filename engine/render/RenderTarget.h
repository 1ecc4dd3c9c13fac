#pragma once
// Where a frame's queued copies are drawn and how they reach the screen: an offscreen surface
// (screenshots and tests), a window drawn through SDL_Renderer (GpuWindow), or a window on SDL's
// software renderer that draws into its own pixels (software/SoftwareWindow). The renderer picks one
// when it opens and hands it every frame's copies: begin the frame, draw its copies, present it;
// read the last frame back for a screenshot.
//
// Every target draws through SDL_Renderer what it does not draw itself (DrawThroughRenderer), within
// the areas of the canvas the frame draws again.
#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/software/DirtyAreas.h"
#include "engine/render/software/Presenter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class PictureTextures;

class RenderTarget {
public:
    // One frame's copies, as the walk over the nodes queued them.
    struct Frame {
        std::vector<DrawCommand>& commands;
        PictureTextures& pictures;
        SDL_Rect clip{};   // the canvas, pixels
        Color clearColor;  // the letterbox bars, and where no copy draws
        double now = 0;    // the game time of the frame
        // What the last copy that covers the whole canvas hides is not drawn, the clearing included:
        // copies before `first` are hidden, and `covered` when commands[first] is that copy.
        size_t first = 0;
        bool covered = false;
    };
    // How the target's next frame is drawn: for the screen, or again for a screenshot.
    enum class Pass {
        Shown,
        WholeAgain,  // the window's own pixels, drawn whole (its screenshot)
        IntoTexture  // a texture of its own, which leaves what the window shows as it was
    };

    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The output's size in pixels, read again (a window that was resized).
    virtual void RefreshSize() {}
    // Dynamic resolution (a window drawn through a GPU renderer only, see GpuWindow): frames are laid
    // out at `scale` (0.25 to 1) of the output's density, Width and Height being the field's; 1: at
    // the output's own.
    virtual void SetFieldScale(float) {}
    virtual float FieldScale() const { return 1; }
    // The output's pixels per pixel of the frame's layout (above 1 only while the field is scaled):
    // texts, and what is drawn after the first of them, are made for the output's pixels.
    virtual float OutputDensity() const { return 1; }

    // Before the frame's copies are gathered.
    virtual void BeginFrame() {}
    // Draws the frame's copies (without presenting). Sets each copy's box.
    virtual void DrawFrame(Frame& frame) = 0;
    virtual void Present() = 0;
    // The last frame's pixels, as a surface the caller frees (nullptr on failure). `drawAgain` gathers
    // and draws the last frame again (through DrawFrame), which the target may need.
    virtual SDL_Surface* ReadBack(const std::function<void()>& drawAgain) = 0;
    // The pixels of the frame drawn, when the target keeps them readable (an offscreen surface).
    virtual SDL_Surface* Pixels() const { return nullptr; }
    // Returns once the frame sent is on the screen.
    virtual void WaitUntilShown() {}

    virtual uint64_t FramesPresented() const { return 0; }
    virtual uint64_t FramesDropped() const { return 0; }
    // Frames that changed nothing, so were neither drawn nor presented (a window through SDL_Renderer).
    virtual uint64_t StillFrames() const { return 0; }
    virtual double RefreshInterval() const { return 0; }
    virtual bool WaitedForRefresh() const { return false; }
    // The share of the canvas the last frame drew again (0 when it changed nothing).
    double DrawnShare() const { return drawnShare_; }

    // Windows only.
    virtual SDL_Window* Window() const { return nullptr; }
    virtual void OnWindowEvent(const SDL_Event&) {}
    virtual void ToggleFullscreen() {}
    virtual void PresentFromThread(Presenter::Send) {}
    virtual const Presenter* GetPresenter() const { return nullptr; }

    // Where the frame's copies start to show (Frame::first and covered).
    static void FindCovered(Frame& frame);

protected:
    RenderTarget() = default;
    // Clears what the frame draws again: `areas` (incremental), else the output, or only the
    // letterbox bars when a copy covers the canvas; and notes the share drawn.
    void Clear(const Frame& frame, const std::vector<SDL_Rect>& areas, bool incremental);
    // Draws commands begin..end through SDL_Renderer, clipped to each of `areas` (only those copies
    // that touch an area when incremental).
    void DrawThroughRenderer(const Frame& frame, size_t begin, size_t end, const std::vector<SDL_Rect>& areas,
                             bool incremental);
    // What the frame is drawn into, for finding where it changed.
    DirtyAreas::Output OutputOf(const Frame& frame) const;

    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    double drawnShare_ = 1;

private:
    // Software renderer: copies the texels u0..u1, v0..v1 of `texture` to the pixel rectangle
    // left..right, top..bottom whole pixels at a time, resizing them first unless they are shown at
    // their size. False when it cannot (the caller draws geometry instead).
    bool CopyPixels(PictureTextures& pictures, const DrawCommand& c);
};

}  // namespace engine
