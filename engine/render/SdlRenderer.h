#pragma once
// The SDL implementation of Renderer. Each frame walks the shown nodes depth-first and queues copies
// of their images and texts into the letterboxed canvas, then hands them to its target: the game
// window (WindowTarget: drawn through SDL_Renderer, or on the software renderer into its own pixels)
// or an offscreen surface (screenshots and tests, no display needed).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_render.h>

#include "engine/input/SdlInput.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/NodeWalk.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTextures.h"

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
    int Width() const override { return target_->Width(); }
    int Height() const override { return target_->Height(); }
    Color ReadPixel(int x, int y) override;
    bool PumpEvents(Input& input) override;
    uint64_t RasterStalls() const override { return pictures_ ? pictures_->StallCount() : 0; }
    uint64_t ScenesPrepared() const override { return walk_ ? walk_->ScenesPrepared() : 0; }
    uint64_t FramesDropped() const override { return target_->FramesDropped(); }
    uint64_t FramesPresented() const override { return target_->FramesPresented(); }
    double RefreshInterval() const override { return target_->RefreshInterval(); }
    bool WaitedForRefresh() const override { return target_->WaitedForRefresh(); }
    // Frames drawn through the renderer that changed nothing, so were neither drawn nor presented.
    uint64_t StillFrames() const { return target_->StillFrames(); }
    // The share of the canvas the last frame drew again (0 when it changed nothing).
    double DrawnShare() const { return target_->DrawnShare(); }

    // Dynamic resolution for a window drawn through a GPU renderer (the browser's WebGL): frames are
    // laid out and their pictures made at `scale` (0.25 to 1) of the window's density, the field
    // drawn at that density and stretched over the window, the texts and all drawn after them at the
    // window's (see GpuWindow). Other targets stay at 1.
    void SetFieldScale(float scale) { target_->SetFieldScale(scale); }
    float FieldScale() const { return target_->FieldScale(); }

    // The game window (nullptr offscreen), for tests that read what it shows.
    SDL_Window* Window() const { return target_->Window(); }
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
    void PresentFromThread(Presenter::Send send) { target_->PresentFromThread(std::move(send)); }
    const Presenter* GetPresenter() const { return target_->GetPresenter(); }
    // How long each frame may spend after presenting on pictures queued for another density.
    double pumpMilliseconds = RenderTuning::kPumpMilliseconds;

private:
    explicit SdlRenderer(std::unique_ptr<RenderTarget> target) : target_(std::move(target)) {}
    struct {
        int x = 0, y = 0, w = 1 << 20, h = 1 << 20;
    } clip_;  // the canvas rectangle in pixels

    bool Setup();
    // Draws `world` into the target (without presenting).
    void Render(World& world);
    // The canvas rectangle in pixels (clip_) and the pixels per canvas unit for this output size.
    void PlaceCanvas();
    // The last frame's pixels as a surface the caller frees (nullptr before the first frame).
    SDL_Surface* ReadBack();

    // Where the frames go: a window or an offscreen surface. Before the caches, which hold its
    // renderer's textures and go first.
    std::unique_ptr<RenderTarget> target_;
    std::vector<DrawCommand> commands_;
    World* lastWorld_ = nullptr;  // what the last frame drew
    float ppu_ = 1;
    std::unique_ptr<PictureTextures> pictures_;
    std::unique_ptr<TextTextures> texts_;
    // The walk over the shown nodes that queues the frame's copies into commands_.
    std::unique_ptr<NodeWalk> walk_;
    SdlInput input_;
};

}  // namespace engine
