#pragma once
// The walk over the shown nodes of the world (the active scene, then the objects kept across scenes)
// that turns them into a frame's draw commands: images and their tint masks, flip-books (frame sets),
// large pictures in tiles, and text. A scene's first frame is preceded by its load: the same walk
// asks for the pictures the scene shows (and shows next) without drawing, so that they are made
// before it shows.
#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/PictureTextures.h"

namespace engine {

class Node;
class Image;
class Text;
class World;
struct Picture;
class SpriteRegistry;
class TextTextures;

class NodeWalk {
public:
    // Where the 540 x 960 canvas lies in the output: its rectangle in pixels and the pixels per
    // canvas unit (the canvas's centre is the rectangle's).
    struct Canvas {
        SDL_Rect clip{0, 0, 1 << 20, 1 << 20};
        float ppu = 1;
        Vec2 centre;
        // Output pixels per pixel of the frame's layout: texts, and what is drawn after the first
        // of them, are made for the output's pixels (above 1 only while the field is drawn smaller).
        float outputDensity = 1;
        Vec2 ToPixel(Vec2 canvas) const { return {centre.x + canvas.x * ppu, centre.y - canvas.y * ppu}; }
    };

    NodeWalk(PictureTextures& pictures, TextTextures& texts) : pictures_(&pictures), texts_(&texts) {}

    // Queues the frame's copies of `world` into `commands` (cleared first); a new scene is loaded
    // first. Pictures never seen before are made by the workers together, and the frame waits a
    // little for them, then is gathered again; what is still missing shows in a later frame.
    void Gather(World& world, const Canvas& canvas, std::vector<DrawCommand>& commands);
    // Scenes whose pictures were rasterised before their first frame so far.
    uint64_t ScenesPrepared() const { return scenesPrepared_; }
    // The game time of the frame gathered last.
    double Now() const { return now_; }

private:
    // Maps a node's local coordinates to output pixels: pixel = origin + x * ex + y * ey.
    struct Placement {
        Vec2 origin, ex, ey;
        Vec2 Map(float x, float y) const { return origin + ex * x + ey * y; }
    };

    // Rasterises what the scene shows and what its shown nodes show next (their hidden children: the
    // frames of a flip-book), at the density each has now, without drawing.
    void Prepare(World& world);
    // Asks, ahead of need, for the first frame of each flip-book below `node` that is not playing.
    void WarmFlipBooks(Node* node);
    // Follows the registry: a replaced picture drops the textures and trims made for the old one.
    void Sync(World& world);
    // `flipBook`: the node's parent when the node is the shown frame of a flip-book.
    void DrawNode(Node* node, const Node* flipBook = nullptr);
    void DrawImage(const Image& image, const Placement& at, const Node* flipBook);
    void DrawImagePictures(const Image& image, const Placement& at, Vec2 size, float fill, float alpha);
    // `masked`: the picture's tint mask flattened over it (nullptr: the picture alone).
    void DrawPicture(const Picture& picture, const PictureTextures::Tint* masked, const Placement& at, Vec2 size,
                     float fill, const Color& tint, float alpha);
    void DrawText(const Text& text, const Placement& at);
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
    const Picture* TrimOf(const Picture& mask);
    // The request a picture is asked for with, for what the walk is for.
    PictureTextures::Request Asking(bool standIn = false) const;
    // Notes what flipBook_ shows in this frame.
    void RememberShown(const Picture* picture, const PictureTextures::Tint* tint);

    PictureTextures* pictures_;
    TextTextures* texts_;
    Canvas canvas_;
    // The walk has queued a text: the pictures after it are made for the output's pixels too.
    bool pastText_ = false;
    float TextDensity() const { return canvas_.outputDensity; }
    std::vector<DrawCommand>* commands_ = nullptr;
    // What the walk is for: a scene's load (Prepare), a frame (gathering its copies), and within
    // either the pictures shown next (asked for, not drawn).
    bool preparing_ = false;
    bool gathering_ = false;
    bool ahead_ = false;
    uint64_t preparedGeneration_ = ~uint64_t(0);
    uint64_t scenesPrepared_ = 0;
    double now_ = 0;  // the game time of the frame being drawn
    SpriteRegistry* registry_ = nullptr;
    uint64_t registryVersion_ = ~uint64_t(0);
    std::unordered_map<const Picture*, const Picture*> trims_;
    // The pixel size each label was last shown at, and when that last changed.
    struct TextSize {
        int px = 0;
        double changedAt = -1e9;
    };
    std::unordered_map<const Text*, TextSize> textSizes_;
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
};

}  // namespace engine
