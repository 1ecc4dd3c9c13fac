#pragma once
// The game window (portrait, resizable, HiDPI, F11 for fullscreen) and what its two targets share:
// its size, its events, the display's refresh interval, and reading a frame back by drawing it again
// into a texture of its own. Open picks the target: a window on SDL's software renderer draws into
// its own pixels (software/SoftwareWindow); any other renderer draws and presents the frame itself
// (GpuWindow).
#include <memory>
#include <string>

#include "engine/render/RenderTarget.h"

namespace engine {

class WindowTarget : public RenderTarget {
public:
    // nullptr (and a log line) when SDL cannot make the window or a renderer for it. `rasterWorkers`:
    // the picture cache's worker threads (the software window leaves the other cores to its bands).
    static std::unique_ptr<RenderTarget> Open(const std::string& title, int rasterWorkers);
    ~WindowTarget() override;

    void RefreshSize() override;
    SDL_Window* Window() const override { return window_; }
    void OnWindowEvent(const SDL_Event& e) override;
    void ToggleFullscreen() override;
    uint64_t FramesPresented() const override { return presented_; }
    double RefreshInterval() const override { return refreshInterval_; }

protected:
    // Takes both.
    WindowTarget(SDL_Window* window, SDL_Renderer* renderer);
    // The display's refresh interval for the window, or 0 when frames go unpaced.
    void FindRefreshInterval();
    // The window's own buffer is gone once presented: the last frame is drawn again into a texture
    // and read from there.
    SDL_Surface* ReadBackThroughTexture(const std::function<void()>& drawAgain);

    SDL_Window* window_ = nullptr;
    Pass pass_ = Pass::Shown;
    bool exposed_ = true;  // the window was uncovered or resized: shown whole next
    bool paced_ = true;    // frames are paced to the display (not turned off with SDL_RENDER_VSYNC=0)
    uint64_t presented_ = 0;
    double refreshInterval_ = 0;

private:
    SDL_Texture* frame_ = nullptr;  // a frame drawn again to be read back (screenshots)
    int frameWidth_ = 0, frameHeight_ = 0;
};

// A window drawn through SDL_Renderer, which presents it (with vsync where the renderer has it). In
// the browser the canvas keeps its last frame, so only where a frame changed is drawn; elsewhere a
// frame is drawn whole. A frame that changes nothing is neither drawn nor presented.
//
// Dynamic resolution with the labels at the window's own density (SetFieldScale, ScaledField.cpp):
// a frame is laid out and its pictures made at a fraction of the window's density (Width and Height
// are the field's), the field (every copy of the frame before its first text: the ground, the
// players, the ball) is drawn into a texture of that size and stretched over the window, and the
// texts and everything drawn after them (the HUD, buttons, boxes over the match), their pictures
// made for the window's pixels, go over it at the window's density. A screenshot is drawn whole at
// the field's size.
class GpuWindow : public WindowTarget {
public:
    GpuWindow(SDL_Window* window, SDL_Renderer* renderer);
    ~GpuWindow() override;
    void RefreshSize() override;
    void DrawFrame(Frame& frame) override;
    void Present() override;
    SDL_Surface* ReadBack(const std::function<void()>& drawAgain) override { return ReadBackThroughTexture(drawAgain); }
    uint64_t StillFrames() const override { return stillFrames_; }
    bool WaitedForRefresh() const override { return waited_; }
    void SetFieldScale(float scale) override;
    float FieldScale() const override { return fieldScale_; }
    float OutputDensity() const override {
        return width_ > 0 && outputWidth_ > width_ ? float(outputWidth_) / float(width_) : 1;
    }

private:
    // Draws the frame with its field scaled; false when it is drawn as usual (the scale is 1, no
    // texture for the field).
    bool DrawFieldScaled(Frame& frame, bool incremental);
    float fieldScale_ = 1;
    SDL_Texture* field_ = nullptr;  // the field at fieldScale_, over the whole window
    bool fieldKept_ = false;        // field_ holds the last frame's field
    std::vector<SDL_Rect> fieldAreas_, shownAreas_;
    int outputWidth_ = 0, outputHeight_ = 0;  // the window's pixels (width_, height_: the frame's layout)

    DirtyAreas dirty_;
    bool vsync_ = false;   // the renderer's present waits for the display's refresh
    bool waited_ = false;  // the last frame's present did
    bool still_ = false;   // the last frame changed nothing: nothing to present
    uint64_t stillFrames_ = 0;
};

}  // namespace engine
