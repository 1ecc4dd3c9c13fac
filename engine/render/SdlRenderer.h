#pragma once
// The SDL_Renderer implementation of Renderer: a game window (portrait, resizable, HiDPI, vsync, F11
// for fullscreen) or an offscreen surface drawn by SDL's software renderer (screenshots and tests,
// no display needed). Each frame walks the shown nodes depth-first and draws their images and texts
// into the letterboxed canvas.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

#include "engine/input/SdlInput.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/NodeWalk.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTextures.h"
#include "engine/render/software/DirtyAreas.h"
#include "engine/render/software/Presenter.h"
#include "engine/render/software/WindowBlits.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Color;

namespace engine {

class Node;
class Image;
class Text;
struct Picture;
class SpriteRegistry;

class SdlRenderer : public Renderer {
public:
    // nullptr (and a log line) when SDL cannot make them.
    static std::unique_ptr<SdlRenderer> OpenWindow(const std::string& title);
    static std::unique_ptr<SdlRenderer> OpenOffscreen(int width, int height);
    ~SdlRenderer() override;

    void Draw(World& world) override;
    bool SavePNG(const std::string& path) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    Color ReadPixel(int x, int y) override;
    bool PumpEvents(Input& input) override;
    uint64_t RasterStalls() const override { return pictures_ ? pictures_->StallCount() : 0; }
    uint64_t ScenesPrepared() const override { return walk_ ? walk_->ScenesPrepared() : 0; }
    uint64_t FramesDropped() const override { return presenter_ ? presenter_->Dropped() : 0; }
    uint64_t FramesPresented() const override { return presented_; }
    double RefreshInterval() const override { return refreshInterval_; }
    bool WaitedForRefresh() const override { return waited_; }
    // Frames drawn through the renderer that changed nothing, so were neither drawn nor presented.
    uint64_t StillFrames() const { return stillFrames_; }
    // The share of the canvas the last frame drew again (0 when it changed nothing).
    double DrawnShare() const { return drawnShare_; }

    void ToggleFullscreen();
    // The game window (nullptr offscreen), for tests that read what it shows.
    SDL_Window* Window() const { return window_; }
    // Cache sizes, for tests and diagnostics.
    size_t PictureTextureCount() const { return pictures_ ? pictures_->Count() : 0; }
    size_t TextTextureCount() const { return texts_ ? texts_->Count() : 0; }
    const TextTextures* Texts() const { return texts_.get(); }
    size_t TextFontCount() const { return texts_ ? texts_->FontCount() : 0; }
    size_t ResizedPixelCount() const { return pictures_ ? pictures_->Resizes().Count() : 0; }
    // Benchmarks: the software renderer resizes every picture again in the next frame.
    void ForgetResizedPixels() {
        if (pictures_) pictures_->Resizes().Forget();
    }
    // The picture cache (budget, bytes held, stalls), for tests, benchmarks and diagnostics.
    PictureTextures* Pictures() { return pictures_.get(); }
    // A window on the software renderer sends its pixels to the screen from a thread of its own
    // through `send` (see Presenter); on X11 it does so by itself. An empty `send`: from this one.
    void PresentFromThread(Presenter::Send send);
    const Presenter* GetPresenter() const { return presenter_.get(); }
    // How long each frame may spend after presenting on pictures queued for another density.
    double pumpMilliseconds = RenderTuning::kPumpMilliseconds;

private:
    // Sets the allocator up for many large pixel buffers that come and go (glibc).
    static void KeepPixelsApart();
    SdlRenderer() = default;
    struct {
        int x = 0, y = 0, w = 1 << 20, h = 1 << 20;
    } clip_;  // the canvas rectangle in pixels

    bool Setup();
    void RefreshSize();
    // Draws `world` into the current target (without presenting).
    void Render(World& world);
    // The canvas rectangle in pixels (clip_) and the pixels per canvas unit for this output size.
    void PlaceCanvas();
    // Software renderer: copies the texels u0..u1, v0..v1 of `texture` to the pixel rectangle left..right,
    // top..bottom whole pixels at a time, resizing them first unless they are shown at their size.
    // False when it cannot (the caller draws geometry instead).
    bool CopyPixels(SDL_Texture* texture, float left, float top, float right, float bottom, float u0, float v0,
                    float u1, float v1, SDL_Color color);
    SDL_Surface* ReadBack();

    // Gathers where the frame's copies from `first` on differ from the last frame's (dirty_); true
    // when only those areas need drawing, false (dirty_ is the canvas) when the whole frame must be.
    bool FindChanges(size_t first, const SDL_Rect& clip);
    DirtyAreas dirty_;
    // A window on the software renderer draws into its own pixels itself, in bands of rows on the
    // copying threads and this one: the window's pixels, or nullptr when it cannot (another
    // renderer, a screenshot drawn elsewhere, a pixel format it does not write).
    SDL_Surface* DirectTarget() const;
    // The copies such a window draws itself.
    std::unique_ptr<WindowBlits> blits_;
    // Commands begin..end through the renderer, clipped to each dirty area.
    void DrawThroughRenderer(size_t begin, size_t end, bool incremental);
    bool wholeFrame_ = false;  // drawing the window's frame whole (a screenshot of it)
    bool fullFrame_ = false;   // drawing a screenshot's copy of the frame
    // How the frame reaches the screen: the window's pixels drawn here are shown where they changed
    // (dirty_), all of them, or (nothing changed) not at all; otherwise the renderer presents.
    enum class Show { Renderer, Areas, Whole, Nothing };
    Show show_ = Show::Renderer;
    bool exposed_ = true;  // the window was uncovered or resized: shown whole next
    std::unique_ptr<Presenter> presenter_;
    bool dropped_ = false;  // this frame is not drawn: the last one is still on its way
    uint64_t stillFrames_ = 0;
    double drawnShare_ = 1;
    // Presents the frame as show_ says.
    void Present();
    // The display's refresh interval for the window, or 0 when frames go unpaced.
    void FindRefreshInterval();
    double refreshInterval_ = 0;
    bool vsync_ = false;   // the renderer's present waits for the display's refresh
    bool waited_ = false;  // the last frame's present did
    uint64_t presented_ = 0;
    bool Covers(const DrawCommand& c) const;
    std::vector<DrawCommand> commands_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Texture* frame_ = nullptr;    // window: a frame drawn again to be read back (screenshots)
    World* lastWorld_ = nullptr;      // what the last frame drew
    bool videoStarted_ = false;
    int width_ = 0, height_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    float ppu_ = 1;
    std::unique_ptr<PictureTextures> pictures_;
    std::unique_ptr<TextTextures> texts_;
    // The walk over the shown nodes that queues the frame's copies into commands_.
    std::unique_ptr<NodeWalk> walk_;
    SdlInput input_;
};

}  // namespace engine
