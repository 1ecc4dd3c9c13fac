#include "engine/render/NodeWalk.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextTextures.h"
#include "engine/scene/FrameSet.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return Uint8(std::lround(Clamp(v, 0, 1) * 255.0f)); }
uint32_t Rgb(const Color& c) { return (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b); }
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void NodeWalk::Gather(World& world, const Canvas& canvas, std::vector<DrawCommand>& commands) {
    canvas_ = canvas;
    commands_ = &commands;
    // A new scene's pictures are made before its first frame is drawn.
    if (world.SceneGeneration() != preparedGeneration_) Prepare(world);
    Sync(world);
    now_ = world.game().clock().frameTime;
    pictures_->NextFrame(now_);
    texts_->NextFrame();
    ++framesDrawn_;
    const auto gather = [&] {
        commands.clear();
        pastText_ = false;
        gathering_ = true;
        DrawNode(world.SceneRoot());
        DrawNode(world.PersistentRoot());
        gathering_ = false;
    };
    gather();
    if (pictures_->WaitForStalls()) gather();
}

void NodeWalk::Sync(World& world) {
    registry_ = &world.game().services().Get<SpriteRegistry>();
    if (registry_->Version() != registryVersion_) {
        registryVersion_ = registry_->Version();
        trims_.clear();
        lastFrames_.clear();
    }
    pictures_->Sync(registry_->Replacements());
}

void NodeWalk::Prepare(World& world) {
    Sync(world);
    preparedGeneration_ = world.SceneGeneration();
    ++scenesPrepared_;
    lastFrames_.clear();
    textSizes_.clear();
    // What the new scene shows counts as seen in a frame of its own: the last scene's pictures that
    // it does not show may make room for those it must make.
    pictures_->NextFrame(world.game().clock().frameTime);
    preparing_ = true;
    pictures_->StartLoad();
    pastText_ = false;
    DrawNode(world.SceneRoot());
    DrawNode(world.PersistentRoot());
    pastText_ = false;
    // The first frame of every flip-book not playing yet (a figure's other animations) is made in
    // the background, so that starting one later does not wait for it.
    ahead_ = true;
    WarmFlipBooks(world.SceneRoot());
    ahead_ = false;
    pictures_->FinishLoad();
    preparing_ = false;
}

void NodeWalk::WarmFlipBooks(Node* node) {
    const size_t n = node->ChildCount();
    if (node->GetComponent<FrameSet>()) {
        bool playing = false;
        for (size_t i = 0; i < n; ++i) playing = playing || node->Child(i)->ActiveInHierarchy();
        if (!playing && n > 0) DrawNode(node->Child(0));
        return;
    }
    for (size_t i = 0; i < n; ++i) WarmFlipBooks(node->Child(i));
}

void NodeWalk::DrawNode(Node* node, const Node* flipBook) {
    if (!node || (!node->ActiveInHierarchy() && !ahead_)) return;
    const size_t count = node->ComponentCount();
    if (count > 0) {
        const WorldTransform w = node->GetWorldTransform();
        const float rad = w.rotation * kDeg2Rad;
        const float c = std::cos(rad), s = std::sin(rad);
        const Vec2 canvas = w.position;
        const float k = canvas_.ppu;
        Placement at;
        at.origin = canvas_.ToPixel(canvas);
        // Canvas y is up, pixel y is down.
        at.ex = Vec2{c * w.scale.x, -s * w.scale.x} * k;
        at.ey = Vec2{-s * w.scale.y, -c * w.scale.y} * k;
        for (size_t i = 0; i < count; ++i) {
            Component* comp = node->ComponentAt(i);
            if (comp->IsDestroyed()) continue;
            if (auto* image = dynamic_cast<Image*>(comp)) DrawImage(*image, at, flipBook);
            else if (auto* text = dynamic_cast<Text*>(comp)) DrawText(*text, at);
        }
    }
    if (ahead_) return;
    const size_t n = node->ChildCount();
    size_t shown = 0, hidden = 0, last = n;
    for (size_t i = 0; i < n; ++i) {
        const Node* child = node->Child(i);
        if (child->ComponentCount() == 0) continue;
        if (child->ActiveInHierarchy()) ++shown, last = i;
        else if (child->ChildCount() == 0) ++hidden;
    }
    // The frame a flip-book shows: the one it showed last stands in while it is made. (A frame set
    // shows one frame among hidden ones; that is counted first, as looking the component up costs
    // more, on every node of every frame.)
    const Node* frames = shown == 1 && hidden > 0 && node->GetComponent<FrameSet>() ? node : nullptr;
    for (size_t i = 0; i < n; ++i) {
        Node* child = node->Child(i);
        if (child->ActiveInHierarchy()) DrawNode(child, frames);
    }
    if (last == n) return;
    // The hidden pictures after a shown one, in order round to the start (the next frames of a
    // flip-book; a result, an icon or a button's other state that takes the shown one's place), are
    // asked for ahead of need, a few at a time.
    int asked = 0;
    for (size_t k = 1; k < n && asked < RenderTuning::kFramesAhead; ++k) {
        Node* child = node->Child((last + k) % n);
        if (!child->ActiveInHierarchy() && child->ComponentCount() > 0 && child->ChildCount() == 0) {
            ++asked;
            ahead_ = true;
            DrawNode(child);
            ahead_ = false;
        }
    }
}

PictureTextures::Request NodeWalk::Asking(bool standIn) const {
    using Purpose = PictureTextures::Purpose;
    const Purpose purpose = preparing_   ? (ahead_ ? Purpose::LoadSoon : Purpose::Load)
                            : ahead_     ? Purpose::Soon
                            : gathering_ ? Purpose::Frame
                                         : Purpose::Now;
    return {purpose, standIn};
}

const Picture* NodeWalk::TrimOf(const Picture& mask) {
    auto it = trims_.find(&mask);
    if (it != trims_.end()) return it->second;
    std::string name = mask.name + "_trim";
    const Picture* trim = registry_->Has(name) ? registry_->Find(name) : nullptr;
    trims_.emplace(&mask, trim);
    return trim;
}

void NodeWalk::DrawImage(const Image& image, const Placement& at, const Node* flipBook) {
    const Picture* picture = image.GetPicture();
    if (!picture) return;
    const Vec2 size = image.size();
    const float fill = Clamp(image.fillAmount, 0, 1);
    const float alpha = Clamp(image.color.a * image.alpha, 0, 1);
    if (size.x == 0 || size.y == 0 || fill <= 0 || alpha <= 0) return;
    // A frame of a flip-book may have the frame it showed last stand in.
    flipBook_ = !ahead_ && !preparing_ ? flipBook : nullptr;
    DrawImagePictures(image, at, size, fill, alpha);
    flipBook_ = nullptr;
}

void NodeWalk::DrawImagePictures(const Image& image, const Placement& at, Vec2 size, float fill, float alpha) {
    const Picture* picture = image.GetPicture();
    const Material* material = image.material.get();
    if (!material || !material->tinted) {
        DrawPicture(*picture, nullptr, at, size, fill, image.color, alpha);
        return;
    }
    // Tint: the base as authored, the tint mask in the image's colour over it, then the trim.
    const Picture* mask = picture->tintMask.empty() ? nullptr : registry_->Find(picture->tintMask);
    if (!mask) {
        DrawPicture(*picture, nullptr, at, size, fill, Color::White(), alpha);
        return;
    }
    const Picture* trim = material->hasTrim ? TrimOf(*mask) : nullptr;
    PictureTextures::Tint tint;
    tint.mask = mask;
    tint.trim = trim;
    tint.rgb = Rgb(image.color);
    tint.trimArgb = (uint32_t(Byte(material->trim.a)) << 24) | Rgb(material->trim);
    if (PictureTextures::CanFlatten(*picture, tint)) {
        DrawPicture(*picture, &tint, at, size, fill, Color::White(), alpha);
        return;
    }
    DrawPicture(*picture, nullptr, at, size, fill, Color::White(), alpha);
    DrawPicture(*mask, nullptr, at, size, fill, image.color, alpha);
    if (trim) DrawPicture(*trim, nullptr, at, size, fill, material->trim, alpha * Clamp(material->trim.a, 0, 1));
}

void NodeWalk::DrawPicture(const Picture& picture, const PictureTextures::Tint* masked, const Placement& at, Vec2 size,
                           float fill, const Color& tint, float alpha) {
    if (picture.size.x <= 0 || picture.size.y <= 0) return;
    // Pixels per picture unit along each side, as shown (on the output's pixels once past a text).
    const float density =
        std::max(Len(at.ex) * std::fabs(size.x) / picture.size.x, Len(at.ey) * std::fabs(size.y) / picture.size.y) *
        (pastText_ ? TextDensity() : 1);
    float x0 = -picture.pivot.x * size.x, x1 = x0 + size.x * fill;
    const float y0 = -picture.pivot.y * size.y;
    float u0 = 0, u1 = fill;
    // Mirrored left to right but not turned: the mirrored texture drawn unmirrored, which keeps the
    // quad axis-aligned for the cheaper paths below.
    Placement place = at;
    const bool mirrored = at.ex.y == 0 && at.ey.x == 0 && at.ex.x < 0 && at.ey.y < 0;
    if (mirrored) {
        place.ex.x = -at.ex.x;
        std::swap(x0, x1);
        x0 = -x0;
        x1 = -x1;
        u0 = 1 - fill;
        u1 = 1;
    }
    const float k = pictures_->Premultiplied() ? alpha : 1;
    const SDL_Color color{Byte(tint.r * k), Byte(tint.g * k), Byte(tint.b * k), Byte(alpha)};
    // A picture too large to keep whole at this density goes in tiles, when it is shown upright.
    const bool upright = place.ex.y == 0 && place.ey.x == 0 && place.ex.x > 0 && place.ey.y < 0;
    if (!masked && fill >= 1 && upright && !mirrored && picture.drawTile && !ahead_) {
        const PictureTextures::Tiling tiling = pictures_->TilingOf(picture, density, Asking());
        if (tiling.tiled) {
            DrawTiles(picture, tiling, place, x0, y0, x1, y0 + size.y, color);
            // Tiles at a new density are made off the frame and shown once those on the screen are all there.
            const PictureTextures::Tiling pending = pictures_->Tilings().Pending(picture);
            if (pending.tiled && !preparing_ && RequestTiles(picture, pending, place, x0, y0, x1, y0 + size.y))
                pictures_->Tilings().ShowPending(picture);
            return;
        }
    }
    const Substitute* substitute = nullptr;
    if (flipBook_) {
        // Only one shown in the last frame and at hand: a stand-in that must be made itself is no help.
        const auto usable = [&](const Node* owner, uint64_t since) -> const Substitute* {
            auto it = lastFrames_.find(owner);
            if (it == lastFrames_.end() || it->second.several || it->second.picture == &picture ||
                it->second.frame < since ||
                !pictures_->Holds(*it->second.picture, it->second.hasTint ? &it->second.tint : nullptr, mirrored))
                return nullptr;
            return &it->second;
        };
        substitute = usable(flipBook_, framesDrawn_ - 1);
        // A figure going from one flip-book to another (a new pose): the frame its last one showed,
        // when that was its only flip-book shown and nothing of it is drawn in this frame yet.
        if (!substitute && flipBook_->Parent()) {
            const Substitute* s = usable(flipBook_->Parent(), framesDrawn_ - 1);
            if (s && s->frame + 1 == framesDrawn_) substitute = s;
        }
    }
    const PictureTextures::Request request = Asking(substitute != nullptr);
    SDL_Texture* tex = masked ? pictures_->GetTinted(picture, *masked, density, mirrored, request)
                              : pictures_->Get(picture, density, mirrored, request);
    const bool substituted = pictures_->StandInWanted();
    if (!tex && substitute && substituted) {
        // This frame of the flip-book is still being made: the one it showed last stands in.
        const Substitute s = *substitute;
        const Vec2 scaled{s.picture->size.x * size.x / picture.size.x, s.picture->size.y * size.y / picture.size.y};
        const Node* flipBook = flipBook_;
        flipBook_ = nullptr;
        DrawPicture(*s.picture, s.hasTint ? &s.tint : nullptr, at, scaled, fill, tint, alpha);
        flipBook_ = flipBook;
        // Shown in this frame: it stands in again in the next one if need be.
        RememberShown(s.picture, s.hasTint ? &s.tint : nullptr);
        return;
    }
    if (!tex) return;
    if (flipBook_) RememberShown(&picture, masked);
    DrawQuad(tex, place, x0, y0, x1, y0 + size.y, u0, u1, color);
}

void NodeWalk::RememberShown(const Picture* picture, const PictureTextures::Tint* tint) {
    Substitute shown{picture, tint ? *tint : PictureTextures::Tint{}, tint != nullptr, framesDrawn_};
    lastFrames_[flipBook_] = shown;
    if (const Node* figure = flipBook_->Parent()) {
        // Also as the figure's, unless it shows two flip-books at once.
        Substitute& f = lastFrames_[figure];
        shown.several = f.frame == framesDrawn_ && (f.several || f.from != flipBook_);
        shown.from = flipBook_;
        f = shown;
    }
}

void NodeWalk::DrawTiles(const Picture& picture, const PictureTextures::Tiling& tiling, const Placement& at, float x0,
                         float y0, float x1, float y1, SDL_Color color) {
    // The stand-in (the whole picture at a low density) shows where a tile is still on its way; it
    // also tells whether the picture is opaque. A scene's first frame has every tile it shows made,
    // so the stand-in (the largest raster of all, the ground's) is made right after, not waited for.
    SDL_Texture* standIn = pictures_->GetStandIn(
        picture, preparing_ ? PictureTextures::Request{PictureTextures::Purpose::LoadSoon} : Asking());
    const bool opaque = standIn && pictures_->Opaque(standIn);
    const TileSpan s = TilesShown(tiling, at, x0, y0, x1, y1);
    if (!s.shown) return;
    const int size = RenderTuning::kTileSize;
    if (!preparing_ && opaque) {
        DrawCommand mark;
        mark.opaque = true;
        mark.color = color;  // a faded picture covers nothing
        mark.left = s.left, mark.right = s.right, mark.top = s.top, mark.bottom = s.bottom;
        commands_->push_back(mark);
    }
    // Tiles on the canvas, and a ring of one round them made ahead of the camera.
    for (int row = s.r0 - 1; row <= s.r1 + 1; ++row)
        for (int column = s.c0 - 1; column <= s.c1 + 1; ++column) {
            const bool ahead = row < s.r0 || row > s.r1 || column < s.c0 || column > s.c1;
            SDL_Texture* tile = pictures_->GetTile(picture, tiling, column, row, ahead, Asking());
            if (ahead || preparing_) continue;
            // The tile's texels and the local rectangle they cover (local y runs up, texel rows down).
            const int tx0 = column * size, ty0 = row * size;
            const int tx1 = std::min(tiling.width, tx0 + size), ty1 = std::min(tiling.height, ty0 + size);
            const float fx0 = float(tx0) / float(tiling.width), fx1 = float(tx1) / float(tiling.width);
            const float fy0 = float(ty0) / float(tiling.height), fy1 = float(ty1) / float(tiling.height);
            const float lx0 = x0 + (x1 - x0) * fx0, lx1 = x0 + (x1 - x0) * fx1;
            const float ly1 = y1 - (y1 - y0) * fy0, ly0 = y1 - (y1 - y0) * fy1;
            if (tile) DrawQuad(tile, at, lx0, ly0, lx1, ly1, 0, 1, color);
            else if (standIn) DrawQuad(standIn, at, lx0, ly0, lx1, ly1, fx0, fx1, color, fy0, fy1);
        }
}

NodeWalk::TileSpan NodeWalk::TilesShown(const PictureTextures::Tiling& tiling, const Placement& at, float x0, float y0,
                                        float x1, float y1) const {
    TileSpan s;
    const Vec2 topLeft = at.Map(x0, y1), bottomRight = at.Map(x1, y0);
    const float L = topLeft.x, T = topLeft.y, R = bottomRight.x, B = bottomRight.y;
    if (R <= L || B <= T) return s;
    const float pxX = (R - L) / float(tiling.width), pxY = (B - T) / float(tiling.height);  // screen px per texel
    s.left = std::max(L, float(canvas_.clip.x)), s.right = std::min(R, float(canvas_.clip.x + canvas_.clip.w));
    s.top = std::max(T, float(canvas_.clip.y)), s.bottom = std::min(B, float(canvas_.clip.y + canvas_.clip.h));
    if (s.left >= s.right || s.top >= s.bottom) return s;
    const int size = RenderTuning::kTileSize;
    s.c0 = std::max(0, int((s.left - L) / pxX) / size),
    s.c1 = std::min(tiling.columns - 1, int((s.right - L) / pxX) / size);
    s.r0 = std::max(0, int((s.top - T) / pxY) / size),
    s.r1 = std::min(tiling.rows - 1, int((s.bottom - T) / pxY) / size);
    s.shown = true;
    return s;
}

bool NodeWalk::RequestTiles(const Picture& picture, const PictureTextures::Tiling& tiling, const Placement& at,
                            float x0, float y0, float x1, float y1) {
    const TileSpan s = TilesShown(tiling, at, x0, y0, x1, y1);
    bool ready = true;
    if (s.shown)
        for (int row = s.r0; row <= s.r1; ++row)
            for (int column = s.c0; column <= s.c1; ++column)
                ready = pictures_->GetTile(picture, tiling, column, row, true, Asking()) != nullptr && ready;
    return ready;
}

void NodeWalk::DrawQuad(SDL_Texture* texture, const Placement& at, float x0, float y0, float x1, float y1, float u0,
                        float u1, SDL_Color color, float v0, float v1) {
    if (preparing_ || ahead_ || !texture) return;
    // A texture that keeps only the box round its visible pixels covers that part of the rectangle.
    const PictureTextures::Crop crop = pictures_->CropOf(texture);
    if (crop.u0 > 0 || crop.v0 > 0 || crop.u1 < 1 || crop.v1 < 1) {
        const float a0 = std::max(u0, crop.u0), a1 = std::min(u1, crop.u1);
        const float b0 = std::max(v0, crop.v0), b1 = std::min(v1, crop.v1);
        if (a0 >= a1 || b0 >= b1) return;
        const float nx0 = x0 + (x1 - x0) * (a0 - u0) / (u1 - u0), nx1 = x0 + (x1 - x0) * (a1 - u0) / (u1 - u0);
        const float ny1 = y1 - (y1 - y0) * (b0 - v0) / (v1 - v0), ny0 = y1 - (y1 - y0) * (b1 - v0) / (v1 - v0);
        x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
        u0 = (a0 - crop.u0) / (crop.u1 - crop.u0), u1 = (a1 - crop.u0) / (crop.u1 - crop.u0);
        v0 = (b0 - crop.v0) / (crop.v1 - crop.v0), v1 = (b1 - crop.v0) / (crop.v1 - crop.v0);
    }
    // Top of the picture (local y1) is texture row v0.
    const Vec2 p[4] = {at.Map(x0, y1), at.Map(x1, y1), at.Map(x1, y0), at.Map(x0, y0)};
    DrawCommand c;
    c.texture = texture;
    c.serial = pictures_->Serial(texture);
    c.opaque = pictures_->Opaque(texture);
    c.color = color;
    if (at.ex.y == 0 && at.ey.x == 0 && at.ex.x > 0 && at.ey.y < 0) {
        // Not turned or mirrored: keep only the part inside the canvas, so that a picture far larger
        // than the screen (the field) costs what the screen shows.
        const float L = p[0].x, R = p[1].x, T = p[0].y, B = p[3].y;
        const float cl = std::max(L, float(canvas_.clip.x)), cr = std::min(R, float(canvas_.clip.x + canvas_.clip.w));
        const float ct = std::max(T, float(canvas_.clip.y)), cb = std::min(B, float(canvas_.clip.y + canvas_.clip.h));
        if (cl >= cr || ct >= cb) return;
        c.left = cl, c.right = cr, c.top = ct, c.bottom = cb;
        c.u0 = u0 + (cl - L) / (R - L) * (u1 - u0), c.u1 = u0 + (cr - L) / (R - L) * (u1 - u0);
        c.v0 = v0 + (ct - T) / (B - T) * (v1 - v0), c.v1 = v0 + (cb - T) / (B - T) * (v1 - v0);
        commands_->push_back(c);
        return;
    }
    // Turned: skip it when its bounding box misses the canvas.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    if (maxX <= float(canvas_.clip.x) || minX >= float(canvas_.clip.x + canvas_.clip.w) ||
        maxY <= float(canvas_.clip.y) || minY >= float(canvas_.clip.y + canvas_.clip.h))
        return;
    const float u[4] = {u0, u1, u1, u0};
    const float v[4] = {v0, v0, v1, v1};
    c.turned = true;
    for (int i = 0; i < 4; ++i) c.vert[i] = SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, color, SDL_FPoint{u[i], v[i]}};
    commands_->push_back(c);
}

void NodeWalk::DrawText(const Text& text, const Placement& at) {
    if (ahead_) return;
    if (text.text.empty() || text.fontSize <= 0) return;
    const float alpha = Clamp(text.color.a, 0, 1);
    if (alpha <= 0) return;
    // Pixels per local unit: of the output, also when the field is drawn at a lower density.
    const float density = std::max(Len(at.ex), Len(at.ey)) * TextDensity();
    int px = std::min(int(std::lround(text.fontSize * density)), RenderTuning::kMaxTextPixelSize);
    if (px < 1) return;
    // A label that grows or shrinks (a pulse) is drawn resized while it does, from the size it was
    // rendered at before (or rendered at sizes about 8% apart), rather than rendered again at every
    // size it passes on the drawing thread; once its size holds, at it.
    bool changing = false;
    if (px > RenderTuning::kTextStepsFrom) {
        if (textSizes_.size() > 4096) textSizes_.clear();
        TextSize& size = textSizes_[&text];
        if (size.px != px) {
            if (size.px != 0) size.changedAt = now_;
            size.px = px;
        }
        changing = now_ - size.changedAt < RenderTuning::kResizingSeconds;
        if (changing) {
            const int step = int(std::ceil(std::log(float(px) / float(RenderTuning::kTextStepsFrom)) /
                                           std::log(RenderTuning::kTextSizeStep)));
            px = std::min(std::max(px, int(std::ceil(float(RenderTuning::kTextStepsFrom) *
                                                     std::pow(RenderTuning::kTextSizeStep, float(step))))),
                          RenderTuning::kMaxTextPixelSize);
        }
    }
    float unitsPerPixel = text.fontSize / float(px);
    TextTextures::Style style;
    style.pixelSize = px;
    style.bold = text.bold;
    style.rgb = Rgb(text.color);
    if (text.outline > 0) {
        style.outlinePixels = std::max(1, int(std::lround(text.outline / unitsPerPixel)));
        style.outlineRgb = Rgb(text.outlineColor);
    }
    style.align = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? 2 : 1;
    const TextTextures::Entry* found = changing ? texts_->AtNearestSize(text.text, style) : nullptr;
    const TextTextures::Entry& e = found ? *found : texts_->Get(text.text, style);
    if (!e.texture) return;
    unitsPerPixel = text.fontSize / float(e.style.pixelSize);
    const float w = e.width * unitsPerPixel, h = e.height * unitsPerPixel;
    const float x0 = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? -w : -w / 2;
    const size_t before = commands_->size();
    DrawQuad(e.texture, at, x0, -h / 2, x0 + w, h / 2, 0, 1, SDL_Color{255, 255, 255, Byte(alpha)});
    if (commands_->size() > before) {
        commands_->back().serial = e.serial;
        commands_->back().text = true;
        pastText_ = true;
    }
}

}  // namespace engine
