#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kCanvasWidth = 540, kCanvasHeight = 960;

Uint8 Byte(float v) { return Uint8(std::lround(Clamp(v, 0, 1) * 255.0f)); }
uint32_t Rgb(const Color& c) { return (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b); }
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title) { return SdlRenderer::OpenWindow(title); }
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) { return SdlRenderer::OpenOffscreen(width, height); }

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Offscreen size must be positive, got " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->width_ = width;
    r->height_ = height;
    if (!r->Setup()) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const std::string& title) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->videoStarted_ = true;

    // Portrait 9:16, as tall as 90% of the display's usable height allows.
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
    int h = int(usable.h * 0.9f);
    int w = h * 9 / 16;
    if (w > int(usable.w * 0.9f)) {
        w = int(usable.w * 0.9f);
        h = w * 16 / 9;
    }
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 90),
                                  std::max(h, 160), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->window_) {
        Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(r->window_, 135, 240);
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error(std::string("Cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    r->RefreshSize();
    if (!r->Setup()) return nullptr;
    return r;
}

bool SdlRenderer::Setup() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pictures_ = std::make_unique<PictureTextures>(renderer_);
    texts_ = std::make_unique<TextTextures>(renderer_);
    return true;
}

SdlRenderer::~SdlRenderer() {
    pictures_.reset();
    texts_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::RefreshSize() {
    if (!window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void SdlRenderer::ToggleFullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
}

bool SdlRenderer::PumpEvents(Input& input) {
    if (!window_) return true;
    RefreshSize();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        switch (input_.Handle(e, input, *this, Vec2{float(ww), float(wh)})) {
            case SdlInput::Action::Quit: open = false; break;
            case SdlInput::Action::FocusLost: focusLost_ = true; break;
            case SdlInput::Action::ToggleFullscreen: ToggleFullscreen(); break;
            case SdlInput::Action::Resized: RefreshSize(); break;
            case SdlInput::Action::None: break;
        }
    }
    return open;
}

void SdlRenderer::Draw(World& world) {
    RefreshSize();
    if (window_) {
        // The frame goes to a texture first, so that it can be read back after it was shown.
        if (!frame_ || frameWidth_ != width_ || frameHeight_ != height_) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
            frameWidth_ = width_;
            frameHeight_ = height_;
        }
        SDL_SetRenderTarget(renderer_, frame_);  // without target support it draws to the window
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
    SDL_RenderClear(renderer_);

    // Everything outside the canvas is letterbox.
    ppu_ = PixelsPerUnit();
    Vec2 lo = CanvasToPixel({-kCanvasWidth / 2, kCanvasHeight / 2});
    Vec2 hi = CanvasToPixel({kCanvasWidth / 2, -kCanvasHeight / 2});
    SDL_Rect clip{int(std::lround(lo.x)), int(std::lround(lo.y)), 0, 0};
    clip.w = int(std::lround(hi.x)) - clip.x;
    clip.h = int(std::lround(hi.y)) - clip.y;
    SDL_RenderSetClipRect(renderer_, &clip);
    clip_ = {clip.x, clip.y, clip.w, clip.h};

    registry_ = &world.game().services().Get<SpriteRegistry>();
    if (registry_->Version() != registryVersion_) {
        registryVersion_ = registry_->Version();
        trims_.clear();
    }
    pictures_->Sync(registryVersion_);

    DrawNode(world.SceneRoot(), Press{});
    DrawNode(world.PersistentRoot(), Press{});

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (window_) {
        if (frame_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

void SdlRenderer::DrawNode(Node* node, Press press) {
    if (!node || !node->ActiveInHierarchy()) return;
    const size_t count = node->ComponentCount();
    if (count > 0) {
        WorldTransform w = node->GetWorldTransform();
        if (Button* b = node->GetComponent<Button>(); b && b->pressed()) {
            // Shrink about the button's place: p -> c + (p - c) * s, after any outer press.
            float s = b->pressedScale;
            press.offset = press.offset + w.position * (press.scale * (1 - s));
            press.scale *= s;
        }
        const float rad = w.rotation * kDeg2Rad;
        const float c = std::cos(rad), s = std::sin(rad);
        const Vec2 canvas = w.position * press.scale + press.offset;
        const float k = ppu_ * press.scale;
        Placement at;
        at.origin = CanvasToPixel(canvas);
        // Canvas y is up, pixel y is down.
        at.ex = Vec2{c * w.scale.x, -s * w.scale.x} * k;
        at.ey = Vec2{-s * w.scale.y, -c * w.scale.y} * k;
        for (size_t i = 0; i < count; ++i) {
            Component* comp = node->ComponentAt(i);
            if (comp->IsDestroyed()) continue;
            if (auto* image = dynamic_cast<Image*>(comp)) DrawImage(*image, at);
            else if (auto* text = dynamic_cast<Text*>(comp)) DrawText(*text, at);
        }
    }
    for (size_t i = 0; i < node->ChildCount(); ++i) DrawNode(node->Child(i), press);
}

const Picture* SdlRenderer::TrimOf(const Picture& mask) {
    auto it = trims_.find(&mask);
    if (it != trims_.end()) return it->second;
    std::string name = mask.name + "_trim";
    const Picture* trim = registry_->Has(name) ? registry_->Find(name) : nullptr;
    trims_.emplace(&mask, trim);
    return trim;
}

void SdlRenderer::DrawImage(const Image& image, const Placement& at) {
    const Picture* picture = image.GetPicture();
    if (!picture) return;
    const Vec2 size = image.size();
    const float fill = Clamp(image.fillAmount, 0, 1);
    const float alpha = Clamp(image.color.a * image.alpha, 0, 1);
    if (size.x == 0 || size.y == 0 || fill <= 0 || alpha <= 0) return;
    const Material* material = image.material.get();
    if (!material || !material->kit) {
        DrawPicture(*picture, at, size, fill, image.color, alpha);
        return;
    }
    // Kit: the base as authored, the kit mask in the image's colour over it, then the trim.
    DrawPicture(*picture, at, size, fill, Color::White(), alpha);
    if (picture->kitMask.empty()) return;
    const Picture* mask = registry_->Find(picture->kitMask);
    if (!mask) return;
    DrawPicture(*mask, at, size, fill, image.color, alpha);
    if (!material->hasTrim) return;
    if (const Picture* trim = TrimOf(*mask))
        DrawPicture(*trim, at, size, fill, material->trim, alpha * Clamp(material->trim.a, 0, 1));
}

void SdlRenderer::DrawPicture(const Picture& picture, const Placement& at, Vec2 size, float fill, const Color& tint, float alpha) {
    if (picture.size.x <= 0 || picture.size.y <= 0) return;
    // Pixels per picture unit along each side, as shown.
    const float density = std::max(Len(at.ex) * std::fabs(size.x) / picture.size.x, Len(at.ey) * std::fabs(size.y) / picture.size.y);
    SDL_Texture* tex = pictures_->Get(picture, density);
    if (!tex) return;
    const float x0 = -picture.pivot.x * size.x, y0 = -picture.pivot.y * size.y;
    const float k = pictures_->Premultiplied() ? alpha : 1;
    const SDL_Color color{Byte(tint.r * k), Byte(tint.g * k), Byte(tint.b * k), Byte(alpha)};
    DrawQuad(tex, at, x0, y0, x0 + size.x * fill, y0 + size.y, fill, color);
}

void SdlRenderer::DrawQuad(SDL_Texture* texture, const Placement& at, float x0, float y0, float x1, float y1, float u1, SDL_Color color) {
    // Top of the picture (local y1) is texture row 0.
    const Vec2 p[4] = {at.Map(x0, y1), at.Map(x1, y1), at.Map(x1, y0), at.Map(x0, y0)};
    float u[4] = {0, u1, u1, 0};
    float v[4] = {0, 0, 1, 1};
    if (at.ex.y == 0 && at.ey.x == 0 && at.ex.x > 0 && at.ey.y < 0) {
        // Not turned or mirrored: keep only the part inside the canvas, so that a picture far larger
        // than the screen (the field) costs what the screen shows.
        const float L = p[0].x, R = p[1].x, T = p[0].y, B = p[3].y;
        const float cl = std::max(L, float(clip_.x)), cr = std::min(R, float(clip_.x + clip_.w));
        const float ct = std::max(T, float(clip_.y)), cb = std::min(B, float(clip_.y + clip_.h));
        if (cl >= cr || ct >= cb) return;
        const float u0c = (cl - L) / (R - L) * u1, u1c = (cr - L) / (R - L) * u1;
        const float v0c = (ct - T) / (B - T), v1c = (cb - T) / (B - T);
        SDL_Vertex vert[4] = {{{cl, ct}, color, {u0c, v0c}}, {{cr, ct}, color, {u1c, v0c}},
                              {{cr, cb}, color, {u1c, v1c}}, {{cl, cb}, color, {u0c, v1c}}};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, vert, 4, kIndices, 6);
        return;
    }
    SDL_Vertex vert[4];
    for (int i = 0; i < 4; ++i) vert[i] = SDL_Vertex{SDL_FPoint{p[i].x, p[i].y}, color, SDL_FPoint{u[i], v[i]}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vert, 4, kIndices, 6);
}

void SdlRenderer::DrawText(const Text& text, const Placement& at) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const float alpha = Clamp(text.color.a, 0, 1);
    if (alpha <= 0) return;
    const float density = std::max(Len(at.ex), Len(at.ey));  // pixels per local unit
    const int px = std::min(int(std::lround(text.fontSize * density)), TextTextures::kMaxPixelSize);
    if (px < 1) return;
    const float unitsPerPixel = text.fontSize / float(px);
    TextTextures::Style style;
    style.pixelSize = px;
    style.bold = text.bold;
    style.rgb = Rgb(text.color);
    if (text.outline > 0) {
        style.outlinePixels = std::max(1, int(std::lround(text.outline / unitsPerPixel)));
        style.outlineRgb = Rgb(text.outlineColor);
    }
    style.align = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? 2 : 1;
    const TextTextures::Entry& e = texts_->Get(text.text, style);
    if (!e.texture) return;
    const float w = e.width * unitsPerPixel, h = e.height * unitsPerPixel;
    const float x0 = text.align == TextAlign::Left ? 0 : text.align == TextAlign::Right ? -w : -w / 2;
    DrawQuad(e.texture, at, x0, -h / 2, x0 + w, h / 2, 1, SDL_Color{255, 255, 255, Byte(alpha)});
}

SDL_Surface* SdlRenderer::ReadBack() {
    if (surface_) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::SavePNG(const std::string& path) {
    SDL_Surface* s = surface_;
    SDL_Surface* copy = nullptr;
    if (!s) s = copy = ReadBack();
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    if (copy) SDL_FreeSurface(copy);
    if (rc != 0) {
        Log::Error("Cannot save the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

Color SdlRenderer::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    Uint32 value = 0;
    SDL_PixelFormat* format = nullptr;
    if (surface_) {
        value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
        format = surface_->format;
    } else {
        SDL_Rect one{x, y, 1, 1};
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    }
    Uint8 r, g, b, a;
    if (format) {
        SDL_GetRGBA(value, format, &r, &g, &b, &a);
    } else {
        a = Uint8(value >> 24), r = Uint8(value >> 16), g = Uint8(value >> 8), b = Uint8(value);
    }
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
