#pragma once
// A window on SDL's software renderer, which keeps its last frame in the window's own pixels: only
// where a frame changed (DirtyAreas) is drawn again, mostly by the window itself (WindowBlits, in
// bands on the band threads when the change is large), and only those areas are sent to the screen,
// from a thread of its own where the window system allows (Presenter). A frame that comes while the
// last is still on its way is not drawn (dropped).
#include <memory>

#include "engine/render/WindowTarget.h"
#include "engine/render/software/DirtyAreas.h"
#include "engine/render/software/Presenter.h"
#include "engine/render/software/WindowBlits.h"

namespace engine {

class SoftwareWindow : public WindowTarget {
public:
    // Takes both. `rasterWorkers`: the picture cache's threads (the bands take the other cores).
    SoftwareWindow(SDL_Window* window, SDL_Renderer* renderer, int rasterWorkers);
    ~SoftwareWindow() override;

    void BeginFrame() override;
    void DrawFrame(Frame& frame) override;
    void Present() override;
    SDL_Surface* ReadBack(const std::function<void()>& drawAgain) override;
    void WaitUntilShown() override;
    uint64_t FramesDropped() const override { return presenter_ ? presenter_->Dropped() : 0; }
    // Sends the window's pixels through `send` from a thread of its own (see Presenter); on X11 it
    // does so by itself. An empty `send`: from the drawing thread.
    void PresentFromThread(Presenter::Send send) override;
    const Presenter* GetPresenter() const override { return presenter_.get(); }

private:
    // The window's pixels, when the window draws into them itself, or nullptr when it cannot (a
    // screenshot drawn elsewhere, a pixel format it does not write): the renderer draws then.
    SDL_Surface* OwnPixels() const;
    DirtyAreas dirty_;
    std::unique_ptr<WindowBlits> blits_;
    std::unique_ptr<Presenter> presenter_;
    // How the frame reaches the screen: drawn through the renderer, which presents it; or the
    // window's own pixels, shown where they changed, all of them, or (nothing changed) not at all.
    enum class Show { Renderer, Areas, Whole, Nothing };
    Show show_ = Show::Renderer;
    bool dropped_ = false;  // this frame is not drawn: the last one is still on its way
};

}  // namespace engine
