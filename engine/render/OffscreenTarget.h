#pragma once
// An offscreen surface drawn by SDL's software renderer: screenshots and tests, no display needed.
// Every frame is drawn whole, and its pixels stay readable in the surface.
#include <memory>

#include "engine/render/RenderTarget.h"

namespace engine {

class OffscreenTarget : public RenderTarget {
public:
    // nullptr (and a log line) when SDL cannot make it.
    static std::unique_ptr<OffscreenTarget> Open(int width, int height);
    ~OffscreenTarget() override;

    void DrawFrame(Frame& frame) override;
    void Present() override;
    SDL_Surface* ReadBack(const std::function<void()>& drawAgain) override;
    SDL_Surface* Pixels() const override { return surface_; }

private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    std::vector<SDL_Rect> whole_;  // the one area drawn: the canvas
};

}  // namespace engine
