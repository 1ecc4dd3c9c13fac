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
    uint64_t ScenesPrepared() const override { return scenesPrepared_; }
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
    // Rasterises what the scene shows and what its shown nodes show next (their hidden children: the
    // frames of a flip-book), at the density each has now, without drawing; Draw does this by itself
    // on a new scene's first frame.
    void Prepare(World& world);
    // Asks, ahead of need, for the first frame of each flip-book below `node` that is not playing.
    void WarmFlipBooks(Node* node);
    // A window on the software renderer sends its pixels to the screen from a thread of its own
    // through `send` (see Presenter); on X11 it does so by itself. An empty `send`: from this one.
    void PresentFromThread(Presenter::Send send) { target_->PresentFromThread(std::move(send)); }
    const Presenter* GetPresenter() const { return target_->GetPresenter(); }
    // How long each frame may spend after presenting on pictures queued for another density.
    double pumpMilliseconds = RenderTuning::kPumpMilliseconds;

private:
    explicit SdlRenderer(std::unique_ptr<RenderTarget> target) : target_(std::move(target)) {}
    // Maps a node's local coordinates to output pixels: pixel = origin + x * ex + y * ey.
    struct {
        int x = 0, y = 0, w = 1 << 20, h = 1 << 20;
    } clip_;  // the canvas rectangle in pixels
    struct Placement {
        Vec2 origin, ex, ey;
        Vec2 Map(float x, float y) const { return origin + ex * x + ey * y; }
    };

    bool Setup();
    // Draws `world` into the target (without presenting).
    void Render(World& world);
    // The canvas rectangle in pixels (clip_) and the pixels per canvas unit for this output size.
    void PlaceCanvas();
    // `flipBook`: the node's parent when the node is the shown frame of a flip-book.
    void DrawNode(Node* node, const Node* flipBook = nullptr);
    void DrawImage(const Image& image, const Placement& at, const Node* flipBook);
    void DrawImagePictures(const Image& image, const Placement& at, Vec2 size, float fill, float alpha);
    // `masked`: the picture's tint mask flattened over it (nullptr: the picture alone).
    void DrawPicture(const Picture& picture, const PictureTextures::Tint* masked, const Placement& at, Vec2 size,
                     float fill, const Color& tint, float alpha);
    void DrawText(const Text& text, const Placement& at);
    // The walk has queued a text: the pictures after it are made for the output's pixels too.
    bool pastText_ = false;
    // Texts are made for the output's pixels: its pixels per pixel of the frame's layout.
    float TextDensity() const { return target_->OutputDensity(); }
    // The pixel size each label was last shown at, and when that last changed.
    struct TextSize {
        int px = 0;
        double changedAt = -1e9;
    };
    std::unordered_map<const Text*, TextSize> textSizes_;
    double now_ = 0;  // the game time of the frame being drawn
    // Tiles of a large picture over the local rectangle x0..x1, y0..y1 (not turned or mirrored); the
    // tiles near the screen are asked for ahead of need.
    void DrawTiles(const Picture& picture, const PictureTextures::Tiling& tiling, const Placement& at, float x0,
                   float y0, float x1, float y1, SDL_Color color);
    // The tiles of `tiling` the canvas shows of a picture over the local rectangle x0..x1, y0..y1,
    // and the part of the canvas it covers (pixels).
    struct TileSpan {
        bool shown = false;
        float left = 0, top = 0, right = 0, bottom = 0;
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    };
    TileSpan TilesShown(const PictureTextures::Tiling& tiling, const Placement& at, float x0, float y0, float x1,
                        float y1) const;
    // Asks for the tiles of `tiling` on the canvas ahead of need; true when all of them are made.
    bool RequestTiles(const Picture& picture, const PictureTextures::Tiling& tiling, const Placement& at, float x0,
                      float y0, float x1, float y1);
    // Queues texels u0..u1, v0..v1 of `texture` over the local rectangle x0..x1, y0..y1 (v0 at y1).
    void DrawQuad(SDL_Texture* texture, const Placement& at, float x0, float y0, float x1, float y1, float u0, float u1,
                  SDL_Color color, float v0 = 0, float v1 = 1);
    // Software renderer: copies the texels u0..u1, v0..v1 of `texture` to the pixel rectangle left..right,
    // top..bottom whole pixels at a time, resizing them first unless they are shown at their size.
    // False when it cannot (the caller draws geometry instead).
    bool CopyPixels(SDL_Texture* texture, float left, float top, float right, float bottom, float u0, float v0,
                    float u1, float v1, SDL_Color color);
    const Picture* TrimOf(const Picture& mask);
    // The last frame's pixels as a surface the caller frees (nullptr before the first frame).
    SDL_Surface* ReadBack();

    // Where the frames go: a window or an offscreen surface. Before the caches, which hold its
    // renderer's textures and go first.
    std::unique_ptr<RenderTarget> target_;
    std::vector<DrawCommand> commands_;
    // What the walk over the nodes is for: a scene's load (Prepare), a frame (gathering its copies),
    // and within either the pictures shown next (hidden children of a shown node: asked for, not drawn).
    bool preparing_ = false;
    bool gathering_ = false;
    bool ahead_ = false;
    // The request a picture is asked for with, for what the walk is for.
    PictureTextures::Request Asking(bool standIn = false) const;
    uint64_t preparedGeneration_ = ~uint64_t(0);
    uint64_t scenesPrepared_ = 0;
    World* lastWorld_ = nullptr;  // what the last frame drew
    float ppu_ = 1;
    std::unique_ptr<PictureTextures> pictures_;
    std::unique_ptr<TextTextures> texts_;
    SpriteRegistry* registry_ = nullptr;
    uint64_t registryVersion_ = ~uint64_t(0);
    std::unordered_map<const Picture*, const Picture*> trims_;
    // The picture each flip-book (a node whose children are its frames) showed last, which stands in
    // for a frame not made yet; and, by the node that holds the flip-books (a figure), the last one
    // any of them showed, which stands in when the figure takes up another flip-book.
    struct Substitute {
        const Picture* picture = nullptr;
        PictureTextures::Tint tint;
        bool hasTint = false;
        uint64_t frame = 0;          // when it was shown
        const Node* from = nullptr;  // as a figure's: the flip-book that showed it
        bool several = false;        // as a figure's: it showed more than one flip-book in that frame
    };
    uint64_t framesDrawn_ = 0;
    std::unordered_map<const Node*, Substitute> lastFrames_;
    const Node* flipBook_ = nullptr;  // the flip-book of the image being drawn, if it has a stand-in
    // Notes what flipBook_ shows in this frame.
    void RememberShown(const Picture* picture, const PictureTextures::Tint* tint);
    SdlInput input_;
};

}  // namespace engine
