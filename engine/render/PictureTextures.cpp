#include "engine/render/PictureTextures.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"

namespace engine {

namespace {
constexpr float kLogStep = 0.34657359027997264f;  // ln(sqrt(2))
constexpr int kMinBucket = -16;
constexpr int kMaxBucket = 24;

SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

void Unpremultiply(uint32_t* px, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = px[i];
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        uint32_t r = ((p >> 16) & 0xff) * 255 / a;
        uint32_t g = ((p >> 8) & 0xff) * 255 / a;
        uint32_t b = (p & 0xff) * 255 / a;
        px[i] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
    }
}
}  // namespace

PictureTextures::PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) resized_.reserve(RenderTuning::kMaxResized);
    // Whether this renderer blends premultiplied pixels decides how pictures are rasterised, on
    // whichever thread: found out once, on a texture of one pixel.
    if (renderer) {
        if (SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            if (SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0) mode_ = Mode::Premultiplied;
            SDL_DestroyTexture(probe);
        }
    }
}

PictureTextures::~PictureTextures() {
    workers_.reset();  // waits for the rasters being drawn
    Clear();
}

SDL_Surface* PictureTextures::SoftwarePixels(SDL_Texture* texture, int w, int h) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_UnlockTexture(texture);
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

void PictureTextures::FreeSoftwarePixels(SDL_Texture* texture) {
    if (auto* s = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture))) SDL_FreeSurface(s);
    SDL_SetTextureUserData(texture, nullptr);
}

void PictureTextures::Free(ResizedPixels& r) {
    // A worker's texels are freed on a worker (see Destroy); the others are a view of the texture's.
    if (r.pixels && r.handle) FreeLater(r.pixels);
    else if (r.pixels) SDL_FreeSurface(r.pixels);
    if (r.texture) SDL_DestroyTexture(r.texture);
    r = ResizedPixels{};
}

void PictureTextures::NextFrame(double now) {
    for (ResizedPixels& r : resized_)
        if (r.drawn == frame_) r.drawnAt = now_;
    ++frame_;
    now_ = now;
    TakeResized();  // what the workers resized since the last frame
    // Resized texels undrawn for a while (a figure that moved on to other sizes, another scene)
    // give their memory back, by frames and by time alike, so that a window held to the display's
    // rate keeps no more of them than one drawing as fast as it can.
    size_t bytes = 0;
    for (size_t i = 0; i < resized_.size();) {
        const ResizedPixels& r = resized_[i];
        if (r.drawn + RenderTuning::kKeepFrames < frame_ || (r.drawn + 1 < frame_ && now_ - r.drawnAt > RenderTuning::kKeepSeconds)) {
            Free(resized_[i]);
            resized_[i] = resized_.back();
            resized_.pop_back();
        } else {
            bytes += BytesOf(r);
            ++i;
        }
    }
    // Within their share of the budget, but for those the last frame drew (drawn again now, most
    // likely): a pop-up shrinking into place leaves one at every size it passed.
    const size_t share = size_t(double(budget_) * RenderTuning::kResizedShare);
    while (bytes > share) {
        ResizedPixels* oldest = nullptr;
        for (ResizedPixels& r : resized_)
            if (r.drawn + 1 < frame_ && (!oldest || r.drawn < oldest->drawn)) oldest = &r;
        if (!oldest) break;
        bytes -= BytesOf(*oldest);
        Free(*oldest);
        *oldest = resized_.back();
        resized_.pop_back();
    }
    FreeLater();
}

void PictureTextures::Clear() {
    // Rasters still being drawn are waited for and thrown away.
    if (workers_) workers_->WaitIdle();
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.clear();
    }
    inFlight_ = 0;
    inFlightBytes_ = 0;
    urgent_.clear();
    for (ResizedPixels& r : resized_) Free(r);
    resized_.clear();
    resizing_.clear();
    for (auto& [id, made] : resizedDone_) SDL_FreeSurface(made);
    resizedDone_.clear();
    for (auto& [key, e] : textures_)
        if (e.texture) Destroy(e.texture);
    textures_.clear();
    info_.clear();
    others_.clear();
    tileStates_.clear();
    held_.clear();
    asked_.clear();
    gone_.clear();
    queue_.clear();
    bytes_ = 0;
    tileBytes_ = 0;
    if (workers_) FreeLater();
}

void PictureTextures::SetOwnPixels(bool own) {
    ownPixels_ = software_ && own;
    if (!budgetFixed_) budget_ = ownPixels_ ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget;
}

void PictureTextures::SetBudget(size_t bytes) {
    budget_ = bytes;
    budgetFixed_ = true;
    Trim();
}

void PictureTextures::SetOutputPixels(size_t pixels) {
    outputPixels_ = pixels;
    // About eight screens' worth of pixels at the output's density, and never less than the default.
    const size_t budget = std::max(ownPixels_ ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget, pixels * 4 * RenderTuning::kBudgetScreens);
    if (budgetFixed_ || budget == budget_) return;
    budget_ = budget;
    Trim();
}

void PictureTextures::PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized) const {
    if (!opaque && !resized) return;  // keeps the blending it was made with
    // Resized texels are straight alpha (software renderer) and serve opaque and other pictures.
    const SDL_BlendMode want = opaque && alpha == 255      ? SDL_BLENDMODE_NONE
                               : !resized && mode_ == Mode::Premultiplied ? PremultipliedBlend()
                                                                          : SDL_BLENDMODE_BLEND;
    SDL_BlendMode have = SDL_BLENDMODE_BLEND;
    // Set only on a change: the software renderer remakes its copy routine for each new mode.
    if (SDL_GetTextureBlendMode(texture, &have) != 0 || have != want) SDL_SetTextureBlendMode(texture, want);
}

SDL_Texture* PictureTextures::Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h, uint32_t modulation) {
    if (!software_ || !texture || w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    auto* source = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    ResizedPixels* best = nullptr;
    // A picture resized to another size in the last frame is growing or shrinking: the cheaper
    // nearest-pixel resize serves while it moves, and the smooth one once it stops.
    bool moving = false;
    for (ResizedPixels& r : resized_) {
        if (r.handle) continue;  // only ResizedLater's
        if (r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w && r.fromH == from.h &&
            r.w == w && r.h == h && r.modulation == modulation) {
            if (!r.nearest || r.drawn != frame_ - 1) {
                r.drawn = frame_;
                return r.texture;
            }
            best = &r;  // it has stopped: resized smoothly this time
            moving = false;
            break;
        }
        if (r.source == texture && r.drawn + 1 == frame_ && r.drawn != 0 && (r.w != w || r.h != h)) moving = true;
        // Otherwise the one that has gone longest undrawn and is large enough, never one drawn in
        // this frame (a queued copy still reads it).
        if (r.drawn < frame_ && r.capacityW >= w && r.capacityH >= h && (!best || r.drawn < best->drawn)) best = &r;
    }
    if (!best) {
        // Too small, but undrawn for a frame or more: made again at the new size. Otherwise a new
        // one while there is room, or the longest undrawn one.
        for (ResizedPixels& r : resized_)
            if (r.drawn + 1 < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best && resized_.size() < RenderTuning::kMaxResized) {
            resized_.emplace_back();
            best = &resized_.back();
        }
        if (!best)
            for (ResizedPixels& r : resized_)
                if (r.drawn < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best) return nullptr;
        Free(*best);
        // Room to spare, so the texture serves the next sizes of a picture that grows or shrinks.
        const int cw = std::min((w + 63) / 64 * 64, RenderTuning::kMaxTextureSize), ch = std::min((h + 63) / 64 * 64, RenderTuning::kMaxTextureSize);
        best->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
        if (best->texture) best->pixels = SoftwarePixels(best->texture, cw, ch);
        if (!best->pixels) {
            Free(*best);
            return nullptr;
        }
        best->capacityW = cw;
        best->capacityH = ch;
        SDL_SetTextureBlendMode(best->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureUserData(best->texture, best->pixels);  // freed with the texture by Free
    }
    void* locked = nullptr;
    int pitch = 0;
    SDL_Rect to{0, 0, w, h};
    // Locking waits for queued copies that read the texture.
    if (SDL_LockTexture(best->texture, &to, &locked, &pitch) != 0) return nullptr;
    const bool done = (moving ? SDL_SoftStretch(source, &from, best->pixels, &to) : SDL_SoftStretchLinear(source, &from, best->pixels, &to)) == 0;
    if (done && modulation != 0xffffffffu) {
        // Straight alpha: every channel times the modulation's.
        const uint32_t ma = modulation >> 24, mr = (modulation >> 16) & 0xff, mg = (modulation >> 8) & 0xff, mb = modulation & 0xff;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(best->pixels->pixels) + size_t(y) * size_t(best->pixels->pitch));
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = ((p >> 24) * ma + 127) / 255, r = (((p >> 16) & 0xff) * mr + 127) / 255;
                const uint32_t g = (((p >> 8) & 0xff) * mg + 127) / 255, b = ((p & 0xff) * mb + 127) / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    SDL_UnlockTexture(best->texture);
    best->nearest = moving;
    best->modulation = modulation;
    best->source = texture;
    best->fromX = from.x, best->fromY = from.y, best->fromW = from.w, best->fromH = from.h;
    best->w = w, best->h = h;
    best->drawn = frame_;
    if (!done) {
        best->source = nullptr;  // never found again
        return nullptr;
    }
    return best->texture;
}

SDL_Texture* PictureTextures::ResizedLater(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending) {
    pending = false;
    auto it = info_.find(texture);
    if (!workers_ || it == info_.end() || !it->second.pixels) return Resized(texture, from, w, h);
    if (w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    const auto same = [&](const auto& r) {
        return r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w && r.fromH == from.h &&
               r.w == w && r.h == h;
    };
    for (ResizedPixels& r : resized_)
        if (r.handle && same(r)) {
            r.drawn = frame_;
            return r.texture;
        }
    pending = true;
    for (const ResizeJob& r : resizing_)
        if (same(r)) return nullptr;
    // A zoom coming to rest asks for every figure on the screen at once.
    if (!resizing_.empty() && ResizingBytes() + size_t(w) * size_t(h) * 4 > size_t(double(budget_) * RenderTuning::kResizingShare))
        return nullptr;
    const auto* source = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    const uint64_t id = ++resizings_;
    resizing_.push_back(ResizeJob{id, texture, from.x, from.y, from.w, from.h, w, h});
    // The worker holds the texels, so that the texture may be dropped meanwhile.
    workers_->Submit([this, id, from, w, h, pixels = it->second.pixels, sw = source->w, sh = source->h] {
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels->data()), sw, sh, 32, sw * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect part = from;
        if (in && out && SDL_SoftStretchLinear(in, &part, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
        if (in) SDL_FreeSurface(in);
        std::lock_guard<std::mutex> lock(doneMutex_);
        resizedDone_.emplace_back(id, out);
    });
    return nullptr;
}

bool PictureTextures::Resizing(SDL_Texture* texture) const {
    for (const ResizeJob& r : resizing_)
        if (r.source == texture) return true;
    return false;
}

void PictureTextures::TakeResized() {
    std::vector<std::pair<uint64_t, SDL_Surface*>> made;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        if (resizedDone_.empty()) return;
        made.swap(resizedDone_);
    }
    for (auto& [id, pixels] : made) {
        auto r = std::find_if(resizing_.begin(), resizing_.end(), [id = id](const ResizeJob& z) { return z.id == id; });
        if (r == resizing_.end() || !r->source || !pixels) {
            if (pixels) FreeLater(pixels);
            if (r != resizing_.end()) resizing_.erase(r);
            continue;
        }
        // Kept in a slot of its own: the longest undrawn one goes when all are taken, never one
        // drawn in this frame (a queued copy still reads it).
        ResizedPixels* slot = nullptr;
        if (resized_.size() < RenderTuning::kMaxResized) slot = &resized_.emplace_back();
        else
            for (ResizedPixels& z : resized_)
                if (z.drawn < frame_ && (!slot || z.drawn < slot->drawn)) slot = &z;
        SDL_Texture* carrier =
            slot ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
        if (!carrier) {
            FreeLater(pixels);
            resizing_.erase(r);
            continue;
        }
        Free(*slot);
        *slot = ResizedPixels{};
        slot->handle = true;
        slot->source = r->source;
        slot->fromX = r->fromX, slot->fromY = r->fromY, slot->fromW = r->fromW, slot->fromH = r->fromH;
        slot->w = slot->capacityW = r->w, slot->h = slot->capacityH = r->h;
        slot->texture = carrier;
        slot->pixels = pixels;
        slot->drawn = frame_;
        SDL_SetTextureBlendMode(carrier, SDL_BLENDMODE_BLEND);
        SDL_SetTextureUserData(carrier, pixels);  // freed with the texture by Free
        resizing_.erase(r);
    }
}

void PictureTextures::Sync(uint64_t registryReplacements) {
    if (registryReplacements == version_) return;
    Clear();
    version_ = registryReplacements;
}

int PictureTextures::Bucket(float pixelsPerUnit, float largestSide, int maxSide) {
    int k = pixelsPerUnit > 0 ? int(std::ceil(std::log(pixelsPerUnit) / kLogStep - 1e-4f)) : kMinBucket;
    if (largestSide > 0) {
        int cap = int(std::floor(std::log(float(maxSide) / largestSide) / kLogStep + 1e-4f));
        k = std::min(k, cap);
    }
    return std::clamp(k, kMinBucket, kMaxBucket);
}

float PictureTextures::BucketScale(int bucket) { return std::exp(float(bucket) * kLogStep); }

namespace {
// Pixels of a picture's raster at a scale, along one side.
int RasterSide(float units, float scale, int cap) { return std::clamp(int(std::ceil(units * scale - 1e-3f)), 1, cap); }
constexpr int kMaxTiledSide = 4 * RenderTuning::kMaxTextureSize;
// The bucket of a raster made at the size it is shown at (Key::exact is its width then).
constexpr int kExactBucket = kMaxBucket + 1;
}  // namespace

float PictureTextures::ScaleOf(const Key& key) {
    return key.exact > 0 ? float(key.exact) / key.picture->size.x : BucketScale(key.bucket);
}

const PictureTextures::Held* PictureTextures::BestHeld(const Key& key, float scale) const {
    auto v = held_.find(VariantOf(key));
    if (v == held_.end()) return nullptr;
    // The smallest that only has to shrink, or else the largest.
    const Held* best = nullptr;
    for (const Held& h : v->second) {
        const bool fits = h.scale >= scale * RenderTuning::kFitsRatio;
        if (!best) best = &h;
        else if (fits && (best->scale < scale * RenderTuning::kFitsRatio || h.scale < best->scale)) best = &h;
        else if (!fits && best->scale < scale * RenderTuning::kFitsRatio && h.scale > best->scale) best = &h;
    }
    return best;
}

const PictureTextures::Held* PictureTextures::NearExact(const Key& exact) const {
    auto v = held_.find(VariantOf(exact));
    if (v == held_.end()) return nullptr;
    const Held* best = nullptr;
    for (const Held& h : v->second)
        if (h.exact > 0 && std::abs(h.exact - exact.exact) * 100 <= exact.exact * RenderTuning::kNearExactPercent &&
            (!best || std::abs(h.exact - exact.exact) < std::abs(best->exact - exact.exact)))
            best = &h;
    return best;
}

bool PictureTextures::DrawnAt(SDL_Texture* texture, int w, int h) {
    auto it = info_.find(texture);
    if (it == info_.end()) {
        // Not one of this cache's (a label's): kept apart, and forgotten when not drawn for a while.
        if (others_.size() > 1024) std::erase_if(others_, [this](const auto& o) { return o.second.drawnFrame + 2 < frame_; });
        it = others_.try_emplace(texture).first;
    }
    TextureInfo& i = it->second;
    if (i.drawnFrame + 1 >= frame_ && i.drawnFrame != 0 && (i.drawnW != w || i.drawnH != h)) i.resizedAt = now_;
    i.drawnW = w, i.drawnH = h, i.drawnFrame = frame_;
    // Until a raster at the new size could be there.
    return now_ - i.resizedAt < RenderTuning::kResizingSeconds;
}

SDL_Texture* PictureTextures::UseHeld(const Key& key, const Held& held) {
    Key other = key;
    other.bucket = held.bucket;
    other.exact = held.exact;
    auto o = textures_.find(other);
    if (o == textures_.end() || !o->second.texture) return nullptr;
    Touch(o->second);
    return o->second.texture;
}

uint64_t PictureTextures::ColoursOf(const Tint& tint) {
    return (uint64_t(tint.rgb & 0xffffff) << 32) | (tint.trim ? tint.trimArgb : 0);
}

bool PictureTextures::Holds(const Picture& picture, const Tint* tint, bool mirrored) const {
    const Variant v{&picture, tint ? tint->mask : nullptr, tint ? tint->trim : nullptr, tint ? ColoursOf(*tint) : 0, mirrored};
    return held_.count(v) != 0;
}

bool PictureTextures::HasExact(const Picture& picture, float pixelsPerUnit, bool mirrored) const {
    const Key key{&picture, nullptr, nullptr, 0, kExactBucket, -1, mirrored, RasterSide(picture.size.x, pixelsPerUnit, RenderTuning::kMaxTextureSize)};
    auto it = textures_.find(key);
    return it != textures_.end() && it->second.texture;
}

SDL_Texture* PictureTextures::Resolve(Key key, float pixelsPerUnit) {
    const Picture& picture = *key.picture;
    // Not held at any size, in play, and larger than half the screen: asked for at that size
    // first. A pop-up zooming in from far larger than it comes to rest at would otherwise have a
    // raster of megabytes made for a few frames (and resized texels at every size it passes). It
    // shows resized until its size holds, and is then made at that size.
    if (workers_ && !preparing_ && pixelsPerUnit > 0) {
        const size_t bytes = BytesAt(picture, pixelsPerUnit), most = FirstRasterBytes();
        if (bytes > most && !held_.count(VariantOf(key))) {
            pixelsPerUnit *= std::sqrt(float(double(most) / double(bytes)));
            while (BytesAt(picture, pixelsPerUnit) > most) pixelsPerUnit *= 0.99f;  // whole pixels round up
        }
    }
    const float largest = std::max(picture.size.x, picture.size.y);
    key.bucket = Bucket(pixelsPerUnit, largest);
    // A raster the size it is shown at is copied pixel for pixel; one too large for a texture is
    // kept at the largest bucket that fits.
    if (pixelsPerUnit <= 0 || largest * pixelsPerUnit > float(RenderTuning::kMaxTextureSize)) return Find(key);
    Key exact = key;
    exact.bucket = kExactBucket;
    exact.exact = RasterSide(picture.size.x, pixelsPerUnit, RenderTuning::kMaxTextureSize);
    auto it = textures_.find(exact);
    if (it != textures_.end() && !it->second.queued) {
        Touch(it->second);
        return it->second.texture;
    }
    if (preparing_) {
        if (!workers_) return MakeNow(exact).texture;
        // What shows next is not waited for: the workers have it ready a few frames on.
        Queue(exact, !ahead_);
        return nullptr;
    }
    // A raster within a few percent of the size shown serves as well, resized once while that size
    // holds: the camera's small sways would otherwise make one at every size it rests at.
    if (const Held* near = NearExact(exact)) {
        if (SDL_Texture* t = UseHeld(exact, *near)) return t;
    }
    // Shown at one size for a while (not in the middle of a zoom or a pop-up's growth): made at it.
    Asked& asked = asked_[VariantOf(exact)];
    if (asked.width != exact.exact) {
        asked.width = exact.exact;
        asked.since = now_;
    }
    const bool steady = now_ - asked.since >= RenderTuning::kSteadySeconds;
    if (steady) Queue(exact);
    // Until then another size serves, unless the nearest is much too small to look sharp: then a
    // bucket a little larger than needed, which serves the whole of a growth.
    const float scale = ScaleOf(exact);
    const Held* held = BestHeld(exact, scale);
    if (ahead_) {
        if (!steady && (!held || held->scale * RenderTuning::kTooSmallHeld < scale) && BytesAt(picture, ScaleOf(key)) <= FirstRasterBytes()) Queue(key);
        return nullptr;
    }
    if (held) {
        if (held->scale * RenderTuning::kTooSmallHeld < scale && BytesAt(picture, ScaleOf(key)) <= FirstRasterBytes()) Queue(key);
        if (SDL_Texture* t = UseHeld(exact, *held)) return t;
    }
    // Not shown yet and on its way at another size (a pop-up that grows or shrinks as it appears):
    // not asked for at this size too; it shows, resized, once that one is made.
    if (asked.missing > 0 && asked.missing != exact.exact) {
        Key first = exact;
        first.exact = asked.missing;
        if (auto f = textures_.find(first); f != textures_.end() && f->second.queued) return nullptr;
    }
    if (workers_) asked.missing = exact.exact;
    return Stall(exact);
}

size_t PictureTextures::BytesAt(const Picture& picture, float scale) {
    return size_t(RasterSide(picture.size.x, scale, RenderTuning::kMaxTextureSize)) * size_t(RasterSide(picture.size.y, scale, RenderTuning::kMaxTextureSize)) * 4;
}

size_t PictureTextures::FirstRasterBytes() const { return std::max(RenderTuning::kWaitedBytes, outputPixels_ * 4 / RenderTuning::kFirstRasterScreenDivisor); }

SDL_Texture* PictureTextures::Find(const Key& key) {
    auto it = textures_.find(key);
    if (it != textures_.end() && !it->second.queued) {
        Touch(it->second);
        return it->second.texture;  // a failed picture is remembered as nullptr
    }
    if (preparing_) {
        if (!workers_) return MakeNow(key).texture;
        Queue(key, !ahead_);
        return nullptr;
    }
    if (ahead_) {
        Queue(key);
        return nullptr;
    }
    // Another density of the same picture serves until this one is made: one that only has to shrink
    // as it is, any other while the right one waits in the queue.
    const float scale = ScaleOf(key);
    if (const Held* held = BestHeld(key, scale)) {
        // Not a larger one than a first raster would be (see Resolve) while the one held serves.
        if ((held->scale < scale * RenderTuning::kFitsRatio && BytesAt(*key.picture, scale) <= FirstRasterBytes()) || held->scale > scale * RenderTuning::kTooLargeHeld)
            Queue(key);
        if (SDL_Texture* t = UseHeld(key, *held)) return t;
    }
    return Stall(key);
}

SDL_Texture* PictureTextures::Stall(const Key& key) {
    if (substitutable_) {
        // Another picture stands in this frame (the frame a flip-book showed last): made off the frame.
        Queue(key);
        substituted_ = true;
        return nullptr;
    }
    if (!textures_.count(key)) ++stalls_;  // not again while it is still being made
    if (!workers_ || !deferStalls_) {
        Entry& e = MakeNow(key);
        e.stalls = e.stalls || !preparing_;
        return e.texture;
    }
    // Made by the workers together with the frame's other missing pictures; the frame waits for
    // them (WaitForStalls) and asks again.
    Queue(key, true);
    if (auto it = textures_.find(key); it != textures_.end() && !preparing_) it->second.stalls = true;
    return nullptr;
}

bool PictureTextures::WaitForStalls() {
    if (urgent_.empty()) return false;
    // In play a frame waits only so long: what is not made by then shows in a later frame (the
    // workers have it first), rather than hold up the game.
    TakeDone(true, stallWaitMilliseconds);
    return true;
}

void PictureTextures::Queue(const Key& key, bool urgent) {
    auto [it, added] = textures_.try_emplace(key);
    if (added) {
        it->second.queued = true;
        if (!workers_) {
            queue_.push_back(key);
        } else if (!Submit(key, it->second, urgent)) {
            textures_.erase(it);
            return;
        }
    }
    // Waited for: it goes ahead of what is only asked for ahead of need. A frame in play waits for
    // it once; the scene's first frame always.
    if (urgent && it->second.raster && (!it->second.waited || preparing_) && urgent_.insert(key).second && !added)
        workers_->Submit(Task(key, it->second.raster), true);
}

bool PictureTextures::Submit(const Key& key, Entry& e, bool first) {
    e.raster = Plan(key);
    if (!e.raster) {
        e.queued = false;  // cannot be drawn: remembered as nullptr
        return true;
    }
    // Asked for ahead of need in play (a flip-book's next frames), only into room the cache has:
    // made by pushing out what shows now, or the frames made ahead before it, it would only be made
    // again. When its frame comes the one before stands in while it is made.
    if (ahead_ && !preparing_ && bytes_ + inFlightBytes_ + RasterBytes(*e.raster) > budget_) {
        e.raster.reset();
        return false;
    }
    ++inFlight_;
    inFlightBytes_ += RasterBytes(*e.raster);
    workers_->Submit(Task(key, e.raster), first);
    return true;
}

std::function<void()> PictureTextures::Task(const Key& key, std::shared_ptr<Raster> raster) {
    // Given to the workers twice when it becomes urgent: whichever starts first draws it.
    return [this, key, raster = std::move(raster)] {
        if (raster->started.exchange(true)) return;
        if (!raster->cancelled) Rasterise(*raster);
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            done_.push_back(key);
        }
        doneReady_.notify_all();
    };
}

void PictureTextures::TakeDone(bool waitUrgent, double maxMilliseconds) {
    // What the rasters taken still hold (one made twice, or no longer wanted) is freed on a worker.
    struct FreeAfter {
        PictureTextures* self;
        ~FreeAfter() { self->FreeLater(); }
    } freeAfter{this};
    std::vector<Key> done;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxMilliseconds);
    // A frame waiting in play for the pictures it shows makes only those; the rest wait for Pump.
    const bool onlyUrgent = waitUrgent && maxMilliseconds >= 0;
    std::vector<Key> later;
    // Leaves for a later call what this one does not make: done[from..] and those passed over.
    const auto putBack = [&](size_t from) {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.insert(done_.begin(), done.begin() + ptrdiff_t(from), done.end());
        done_.insert(done_.begin(), later.begin(), later.end());
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(doneMutex_);
            if (onlyUrgent && !urgent_.empty() && done_.empty()) {
                // Only the workers draw them, a raster begun here could outlast the wait; but one
                // small enough to take a fraction of it (the ball) is drawn here rather than wait
                // for a worker to be free.
                lock.unlock();
                const bool drew = DrawSmallUrgent();
                lock.lock();
                if (drew) continue;
                // Rasters larger than a wait's worth are not waited for at all: they come a few
                // frames on either way.
                if (UrgentBytes() > RenderTuning::kWaitedBytes || !doneReady_.wait_until(lock, deadline, [this] { return !done_.empty(); })) {
                    // Still at the front of the workers' queue; the frames until it is made show
                    // without it rather than wait again.
                    for (const Key& key : urgent_)
                        if (auto it = textures_.find(key); it != textures_.end()) it->second.waited = true;
                    urgent_.clear();
                    lock.unlock();
                    putBack(done.size());
                    return;
                }
            } else if (waitUrgent && !urgent_.empty() && done_.empty()) {
                // Waited for: this thread draws the urgent ones too, rather than wait for a worker.
                lock.unlock();
                const bool ran = workers_->RunFirst();
                lock.lock();
                if (!ran) doneReady_.wait(lock, [this] { return !done_.empty(); });
            }
            done.clear();
            done.swap(done_);
        }
        for (size_t i = 0; i < done.size(); ++i) {
            // After a frame, only so much time goes on making textures: the rest wait for the next.
            if (!waitUrgent && maxMilliseconds >= 0 && i > 0 && std::chrono::steady_clock::now() > deadline) {
                putBack(i);
                return;
            }
            const Key& key = done[i];
            if (onlyUrgent && !urgent_.count(key)) {
                later.push_back(key);
                continue;
            }
            --inFlight_;
            urgent_.erase(key);
            auto it = textures_.find(key);
            if (it == textures_.end() || !it->second.raster) continue;
            Entry& e = it->second;
            std::shared_ptr<Raster> raster = std::move(e.raster);
            // Whatever pixels it keeps go with the rest to be freed on a worker, at the end of this
            // pass whichever way it ends.
            struct Spent {
                std::vector<std::shared_ptr<const void>>& to;
                std::shared_ptr<Raster>& raster;
                ~Spent() { to.push_back(std::move(raster)); }
            } spent{freeLater_, raster};
            inFlightBytes_ -= std::min(inFlightBytes_, RasterBytes(*raster));
            if (e.texture) {
                freedSinceTrim_ += raster->pixels.size() * 4;
                continue;  // made meanwhile, in the middle of a frame
            }
            if (raster->cancelled) {
                textures_.erase(it);  // no longer wanted: asked for again if it is
                continue;
            }
            size_t bytes = 0;
            SDL_Texture* tex = Upload(key, *raster, bytes);
            freedSinceTrim_ += raster->pixels.size() * 4;  // unless the texture keeps them
            Keep(key, e, tex, bytes);
        }
        if (!waitUrgent || urgent_.empty()) {
            putBack(done.size());
            return;
        }
    }
}

size_t PictureTextures::UrgentBytes() const {
    size_t bytes = 0;
    for (const Key& key : urgent_)
        if (auto it = textures_.find(key); it != textures_.end() && it->second.raster) bytes += RasterBytes(*it->second.raster);
    return bytes;
}

bool PictureTextures::DrawSmallUrgent() {
    for (const Key& key : urgent_) {
        auto it = textures_.find(key);
        if (it == textures_.end() || !it->second.raster) continue;
        const std::shared_ptr<Raster> raster = it->second.raster;
        // Claimed as a worker claims it: whoever starts first draws it.
        if (RasterBytes(*raster) > RenderTuning::kSmallRaster || raster->started.exchange(true)) continue;
        if (!raster->cancelled) Rasterise(*raster);
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.push_back(key);
        return true;
    }
    return false;
}

PictureTextures::Entry& PictureTextures::MakeNow(const Key& key) {
    Entry& e = textures_[key];
    if (e.texture) return e;
    std::shared_ptr<Raster> raster = Plan(key);
    size_t bytes = 0;
    SDL_Texture* tex = nullptr;
    if (raster) {
        Rasterise(*raster);
        tex = Upload(key, *raster, bytes);
    }
    return Keep(key, e, tex, bytes);
}

PictureTextures::Entry& PictureTextures::Keep(const Key& key, Entry& e, SDL_Texture* texture, size_t bytes) {
    e.texture = texture;
    e.bytes = bytes;
    e.queued = false;
    e.used = frame_;
    e.seen = now_;
    // Made before and dropped: it came back, and is kept longer from now on.
    if (auto g = gone_.find(key); g != gone_.end()) {
        e.spells = g->second + 1;
        gone_.erase(g);
    }
    bytes_ += bytes;
    if (key.tile >= 0) tileBytes_ += bytes;
    if (e.texture && key.tile < 0) held_[VariantOf(key)].push_back(Held{key.bucket, key.exact, ScaleOf(key)});
    Trim();
    return e;
}

void PictureTextures::Pump(double milliseconds) {
    if (workers_) {
        TakeDone(false, milliseconds);
        return;
    }
    if (queue_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    size_t done = 0;
    while (done < queue_.size()) {
        const Key key = queue_[done++];
        auto it = textures_.find(key);
        if (it == textures_.end() || !it->second.queued) continue;  // made meanwhile, or dropped
        MakeNow(key);
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= milliseconds) break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + ptrdiff_t(done));
}

void PictureTextures::SetPreparing(bool preparing) {
#if defined(__GLIBC__)
    // Textures dropped and rasters thrown away leave free memory inside the allocator's heaps, which
    // it keeps; it is given back to the system as a scene loads. Never in play: trimming holds each
    // heap's lock for milliseconds, and this thread's allocations wait for it.
    if (preparing && !preparing_ && freedSinceTrim_ > RenderTuning::kTrimAfterBytes) {
        freedSinceTrim_ = 0;
        malloc_trim(0);
    }
#endif
    // What the scene shows, given to the workers together, is waited for (without workers it was
    // made as it was asked for).
    if (preparing_ && !preparing && workers_) {
        Trim();  // room for what is on its way, before it comes
        TakeDone(true);
    }
    preparing_ = preparing;
}

void PictureTextures::Finish() {
    if (workers_) {
        workers_->WaitIdle();
        TakeDone(false);
    }
    while (!queue_.empty()) Pump(1e9);
}

void PictureTextures::SetWorkers(int threads) {
    if (workers_) {
        workers_->WaitIdle();
        TakeDone(false);
    }
    // Whatever waits in the queue goes to the new workers, or stays for Pump.
    workers_.reset(threads > 0 ? new RasterWorkers(threads) : nullptr);
    if (workers_) {
        for (const Key& key : queue_) {
            auto it = textures_.find(key);
            if (it != textures_.end() && it->second.queued && !it->second.raster && !Submit(key, it->second))
                textures_.erase(it);
        }
        queue_.clear();
    }
}

int PictureTextures::Workers() const { return workers_ ? workers_->Threads() : 0; }

void PictureTextures::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    const Key& key = it->first;
    Entry& e = it->second;
    if (e.texture) {
        // Resized texels of this texture must never be taken for those of a later one.
        for (ResizedPixels& r : resized_)
            if (r.source == e.texture) r.source = nullptr;
        for (ResizeJob& r : resizing_)
            if (r.source == e.texture) r.source = nullptr;
        Destroy(e.texture);
        if (key.tile < 0) {
            auto v = held_.find(VariantOf(key));
            if (v != held_.end()) {
                std::erase_if(v->second, [&](const Held& h) { return h.bucket == key.bucket && h.exact == key.exact; });
                if (v->second.empty()) held_.erase(v);
            }
        }
    }
    bytes_ -= std::min(bytes_, e.bytes);
    if (key.tile >= 0) tileBytes_ -= std::min(tileBytes_, e.bytes);
    freedSinceTrim_ += e.bytes;
    if (e.texture) {
        if (gone_.size() >= RenderTuning::kGoneRemembered) gone_.clear();
        gone_[key] = e.spells;
    }
    textures_.erase(it);
}

void PictureTextures::Touch(Entry& e) {
    if (now_ - e.seen > RenderTuning::kReturnGap) ++e.spells;  // shown again after a while
    e.used = frame_;
    e.seen = now_;
}

void PictureTextures::Trim() {
    if (bytes_ + inFlightBytes_ <= budget_) return;
    // Tiles keep at most RenderTuning::kTileShare of the budget when whole pictures want more: a
    // camera panning over a large picture makes new tiles all the time, and must not push out the
    // pictures shown again and again, whose loss stalls the frame that shows them next. A tile is made
    // again off the frame while the stand-in shows. Within each, what was least recently seen goes
    // first, but what keeps coming back counts as seen more recently the more often it has come back,
    // and a size of a picture that has another size held (which stands in while it is made again) as
    // less so. A picture that stalled a frame in play each time it came back goes last of all.
    const auto unseen = [this](const Key& key, const Entry& e) {
        const double t = (now_ - e.seen) / double(1 + 2 * std::min(e.spells, RenderTuning::kMostReturnsWeighed));
        auto v = key.tile < 0 ? held_.find(VariantOf(key)) : held_.end();
        return v != held_.end() && v->second.size() > 1 ? t * RenderTuning::kOtherSizeHeldWeight : t;
    };
    // Weighed once, then dropped in order until what is held and what the workers are making fit
    // the budget: whole pictures and tiles, then tiles just made (the ring ahead of the camera,
    // about to show: dropping them would only have them made again, with a stand-in meanwhile),
    // then the pictures that stall.
    enum { kPictures, kTiles, kRing, kStalling };
    for (auto& pool : evictable_) pool.clear();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        const Entry& e = it->second;
        if (!e.texture || e.raster || e.used >= frame_) continue;
        const bool tile = it->first.tile >= 0;
        const int pool = tile && now_ - e.seen < RenderTuning::kReturnGap ? kRing
                         : tile                         ? kTiles
                         : e.stalls && e.spells > 0     ? kStalling
                                                        : kPictures;
        evictable_[pool].push_back(Evictable{unseen(it->first, it->second), it->second.used, it});
    }
    // The pictures that stall are not dropped at all while they fit a small share of the budget and
    // have shown lately: each would cost a frame its wait every time it came back.
    auto& stalling = evictable_[kStalling];
    size_t stallingBytes = 0;
    for (const Evictable& v : stalling) stallingBytes += v.it->second.bytes;
    if (stallingBytes <= size_t(double(budget_) * RenderTuning::kStallingShare))
        std::erase_if(stalling, [this](const Evictable& v) { return now_ - v.it->second.seen < RenderTuning::kStallingKeptSeconds; });
    for (auto& pool : evictable_)
        std::sort(pool.begin(), pool.end(), [](const Evictable& a, const Evictable& b) {
            return a.unseen != b.unseen ? a.unseen > b.unseen : a.used < b.used;
        });
    size_t next[4] = {0, 0, 0, 0};
    while (bytes_ + inFlightBytes_ > budget_) {
        // Of pictures and tiles, the one over its share first.
        const bool tiles = tileBytes_ > size_t(double(budget_) * RenderTuning::kTileShare);
        const int order[4] = {tiles ? kTiles : kPictures, tiles ? kPictures : kTiles, kRing, kStalling};
        const Evictable* victim = nullptr;
        for (int pool : order)
            if (next[pool] < evictable_[pool].size()) {
                victim = &evictable_[pool][next[pool]++];
                break;
            }
        if (!victim) break;  // all of it is on the screen
        Drop(victim->it);
    }
    FreeLater();
}

SDL_Texture* PictureTextures::Get(const Picture& picture, float pixelsPerUnit, bool mirrored) {
    return Resolve(Key{&picture, nullptr, nullptr, 0, 0, -1, mirrored}, pixelsPerUnit);
}

bool PictureTextures::CanFlatten(const Picture& base, const Tint& tint) {
    return tint.mask && tint.mask->size == base.size && (!tint.trim || tint.trim->size == base.size);
}

SDL_Texture* PictureTextures::GetTinted(const Picture& base, const Tint& tint, float pixelsPerUnit, bool mirrored) {
    if (!CanFlatten(base, tint)) return nullptr;
    return Resolve(Key{&base, tint.mask, tint.trim, ColoursOf(tint), 0, -1, mirrored}, pixelsPerUnit);
}

PictureTextures::Tiling PictureTextures::TilingAt(const Picture& picture, int width) const {
    Tiling t;
    t.exact = width;
    const float scale = float(width) / picture.size.x;
    t.width = width;
    t.height = RasterSide(picture.size.y, scale, kMaxTiledSide);
    t.tiled = std::max(t.width, t.height) > RenderTuning::kTiledAbove;
    t.columns = (t.width + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
    t.rows = (t.height + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
    return t;
}

PictureTextures::Tiling PictureTextures::TilingOf(const Picture& picture, float pixelsPerUnit) {
    if (!picture.drawTile || picture.size.x <= 0 || picture.size.y <= 0 || pixelsPerUnit <= 0) return Tiling{};
    // Tiles are made at the density shown, so that they are copied pixel for pixel. While that
    // changes (a zoom), the tiles already made are drawn resized; once it has held for a while the
    // tiles at the new one are made, and they replace the old ones when all on the screen are ready.
    const float largest = std::max(picture.size.x, picture.size.y);
    const float ppu = std::min(pixelsPerUnit, float(kMaxTiledSide) / largest);
    const int width = RasterSide(picture.size.x, ppu, kMaxTiledSide);
    TileState& st = tileStates_[&picture];
    if (st.asked != width) {
        st.asked = width;
        st.since = now_;
    }
    if (st.shown == 0 || preparing_) {
        st.shown = width;
        st.pending = 0;
    } else if (width == st.shown) {
        st.pending = 0;
    } else if (now_ - st.since >= RenderTuning::kSteadyTileSeconds && st.pending != width) {
        // Tiles still waiting for a density that did not last are not made.
        for (auto& [key, e] : textures_)
            if (key.picture == &picture && key.tile >= 0 && key.exact == st.pending && e.raster) e.raster->cancelled = true;
        st.pending = width;
    }
    return TilingAt(picture, st.shown);
}

PictureTextures::Tiling PictureTextures::PendingTiling(const Picture& picture) const {
    auto it = tileStates_.find(&picture);
    if (it == tileStates_.end() || it->second.pending == 0) return Tiling{};
    return TilingAt(picture, it->second.pending);
}

void PictureTextures::ShowPendingTiling(const Picture& picture) {
    auto it = tileStates_.find(&picture);
    if (it == tileStates_.end() || it->second.pending == 0) return;
    it->second.shown = it->second.pending;
    it->second.pending = 0;
}

SDL_Texture* PictureTextures::GetTile(const Picture& picture, const Tiling& tiling, int column, int row, bool queueOnly) {
    if (column < 0 || row < 0 || column >= tiling.columns || row >= tiling.rows) return nullptr;
    const Key key{&picture, nullptr, nullptr, 0, kExactBucket, row * tiling.columns + column, false, tiling.exact};
    auto it = textures_.find(key);
    if (it != textures_.end() && !it->second.queued) {
        if (!queueOnly) {
            Touch(it->second);
        }
        return it->second.texture;
    }
    // While preparing, the tiles on the screen are made at once and those round them queued.
    if (preparing_ && !queueOnly) {
        if (!workers_) return MakeNow(key).texture;
        Queue(key, true);
        return nullptr;
    }
    Queue(key);
    return nullptr;
}

SDL_Texture* PictureTextures::GetStandIn(const Picture& picture) {
    Key key{&picture, nullptr, nullptr, 0, Bucket(1e9f, std::max(picture.size.x, picture.size.y), RenderTuning::kTiledAbove), -1, false};
    // One not made with the scene (a pop-up zooming in from past the size that is kept in tiles)
    // is no larger than a first raster: it only shows while the tiles on the screen are made.
    if (workers_ && !preparing_ && !textures_.count(key))
        while (key.bucket > kMinBucket && BytesAt(picture, BucketScale(key.bucket)) > FirstRasterBytes()) --key.bucket;
    return Find(key);
}

std::shared_ptr<PictureTextures::Raster> PictureTextures::Plan(const Key& key) const {
    const Picture& picture = *key.picture;
    const bool tile = key.tile >= 0;
    if ((tile ? !picture.drawTile : !picture.draw) || picture.size.x <= 0 || picture.size.y <= 0) return nullptr;
    auto r = std::make_shared<Raster>();
    r->scale = ScaleOf(key);
    r->tile = tile;
    if (tile) {
        const int width = RasterSide(picture.size.x, r->scale, kMaxTiledSide);
        const int height = RasterSide(picture.size.y, r->scale, kMaxTiledSide);
        const int columns = (width + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
        r->offsetX = (key.tile % columns) * RenderTuning::kTileSize;
        r->offsetY = (key.tile / columns) * RenderTuning::kTileSize;
        r->w = std::min(RenderTuning::kTileSize, width - r->offsetX);
        r->h = std::min(RenderTuning::kTileSize, height - r->offsetY);
        if (r->w <= 0 || r->h <= 0) return nullptr;
        r->drawTile = picture.drawTile;
    } else {
        r->w = RasterSide(picture.size.x, r->scale, RenderTuning::kMaxTextureSize);
        r->h = RasterSide(picture.size.y, r->scale, RenderTuning::kMaxTextureSize);
        r->draw = picture.draw;
    }
    if (key.mask) {
        r->tint = true;
        r->mask = key.mask->draw;
        if (key.trim) r->trim = key.trim->draw;
        r->rgb = uint32_t(key.colours >> 32);
        r->trimArgb = uint32_t(key.colours);
    }
    r->mirrored = key.mirrored;
    r->straight = mode_ == Mode::Straight;
    return r;
}

void PictureTextures::Rasterise(Raster& r) {
    const int w = r.w, h = r.h;
    const size_t n = size_t(w) * size_t(h);
    std::vector<uint32_t> px(n, 0u);
    if (r.tile) r.drawTile(reinterpret_cast<uint8_t*>(px.data()), w, h, w * 4, r.scale, r.offsetX, r.offsetY);
    else r.draw(reinterpret_cast<uint8_t*>(px.data()), w, h, w * 4, r.scale);
    if (r.tint) {
        // The layers are premultiplied; each goes over what is there in its colour.
        std::vector<uint32_t> layer;
        auto over = [&](const PictureDrawer& draw, uint32_t argb) {
            if (!draw) return;
            layer.assign(n, 0u);
            draw(reinterpret_cast<uint8_t*>(layer.data()), w, h, w * 4, r.scale);
            const uint32_t ta = argb >> 24;
            const uint32_t tr = ((argb >> 16) & 0xff) * ta, tg = ((argb >> 8) & 0xff) * ta, tb = (argb & 0xff) * ta;
            constexpr uint32_t k = 255 * 255;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t s = layer[i];
                const uint32_t sa = s >> 24;
                if (sa == 0) continue;
                const uint32_t d = px[i];
                const uint32_t a = (sa * ta + 127) / 255;  // the layer's alpha after the tint's
                const uint32_t inv = 255 - a;
                auto ch = [&](int shift, uint32_t t) {
                    const uint32_t src = (((s >> shift) & 0xff) * t + k / 2) / k;
                    return std::min(src + (((d >> shift) & 0xff) * inv + 127) / 255, 255u);
                };
                const uint32_t outA = std::min(a + ((d >> 24) * inv + 127) / 255, 255u);
                px[i] = (outA << 24) | (ch(16, tr) << 16) | (ch(8, tg) << 8) | ch(0, tb);
            }
        };
        over(r.mask, 0xff000000u | (r.rgb & 0xffffff));
        if (r.trim) over(r.trim, r.trimArgb);
    }
    if (r.mirrored)
        for (int y = 0; y < h; ++y) std::reverse(px.begin() + ptrdiff_t(y) * w, px.begin() + ptrdiff_t(y + 1) * w);
    bool opaque = true;
    for (size_t i = 0; i < n && opaque; ++i) opaque = (px[i] >> 24) == 0xff;
    bool solid = opaque;
    for (size_t i = 1; i < n && solid; ++i) solid = px[i] == px[0];
    r.solid = solid;
    // Only the box round the visible pixels is kept, when it saves much (not for tiles, which lie
    // edge to edge).
    int cropX = 0, cropY = 0, cropW = w, cropH = h;
    if (!opaque && !r.tile) {
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = px.data() + size_t(y) * size_t(w);
            int first = 0;
            while (first < w && (row[first] >> 24) == 0) ++first;
            if (first == w) continue;
            int last = w - 1;
            while ((row[last] >> 24) == 0) --last;
            minX = std::min(minX, first), maxX = std::max(maxX, last);
            minY = std::min(minY, y), maxY = y;
        }
        if (maxX < 0) minX = minY = maxX = maxY = 0;  // nothing shows: one clear pixel
        // A pixel of margin keeps the filtering at the box's edge as it was.
        minX = std::max(0, minX - 1), minY = std::max(0, minY - 1);
        maxX = std::min(w - 1, maxX + 1), maxY = std::min(h - 1, maxY + 1);
        if (double(maxX - minX + 1) * double(maxY - minY + 1) < 0.8 * double(n)) {
            cropX = minX, cropY = minY, cropW = maxX - minX + 1, cropH = maxY - minY + 1;
        }
    }
    // SDL's software renderer only blends straight alpha.
    if (r.straight && !opaque) Unpremultiply(px.data(), px.size());
    if (solid) {
        r.pixels.assign(1, px[0]);  // one pixel says it all
    } else if (cropW == w && cropH == h) {
        r.pixels = std::move(px);
    } else {
        r.pixels.resize(size_t(cropW) * size_t(cropH));
        for (int y = 0; y < cropH; ++y)
            std::copy_n(px.data() + size_t(cropY + y) * size_t(w) + size_t(cropX), size_t(cropW),
                        r.pixels.data() + size_t(y) * size_t(cropW));
    }
    r.cropX = cropX, r.cropY = cropY, r.cropW = cropW, r.cropH = cropH;
    r.opaque = opaque;
}

SDL_Texture* PictureTextures::Upload(const Key& key, Raster& r, size_t& bytes) {
    bytes = 0;
    // A picture of one colour is kept as one pixel. The software renderer's textures are
    // streaming, so that their pixels can be resized.
    const int tw = r.solid ? 1 : r.cropW, th = r.solid ? 1 : r.cropH;
    // A handle keeps the raster's pixels as they are (a texture of one pixel until the renderer
    // must draw it).
    const bool handle = ownPixels_ && !r.solid;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         handle ? 1 : tw, handle ? 1 : th);
    if (!tex) {
        Log::Error("Cannot make a texture for picture \"" + key.picture->name + "\": " + SDL_GetError());
        return nullptr;
    }
    // Opaque pictures (the ground, full-screen panels) are copied without blending.
    SDL_SetTextureBlendMode(tex, r.opaque                   ? SDL_BLENDMODE_NONE
                                 : mode_ == Mode::Premultiplied ? PremultipliedBlend()
                                                                : SDL_BLENDMODE_BLEND);
    TextureInfo& info = info_[tex];
    info.serial = ++serials_ | (uint64_t(1) << 63);
    info.solid = r.solid;
    info.solidRgb = r.pixels.empty() ? 0 : r.pixels[0] & 0xffffff;
    info.opaque = r.opaque;
    info.crop = {float(r.cropX) / float(r.w), float(r.cropY) / float(r.h), float(r.cropX + r.cropW) / float(r.w),
                 float(r.cropY + r.cropH) / float(r.h)};
    bytes = size_t(tw) * size_t(th) * 4;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (handle) {
        auto pixels = std::make_shared<std::vector<uint32_t>>(std::move(r.pixels));
        SDL_SetTextureUserData(tex, SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), tw, th, 32, tw * 4,
                                                                       SDL_PIXELFORMAT_ARGB8888));
        info.pixels = std::move(pixels);
        return tex;
    }
    SDL_UpdateTexture(tex, nullptr, r.pixels.data(), tw * 4);
    if (software_) SDL_SetTextureUserData(tex, SoftwarePixels(tex, tw, th));
    return tex;
}

SDL_Texture* PictureTextures::Texels(SDL_Texture* texture) {
    auto it = info_.find(texture);
    if (it == info_.end() || !it->second.pixels) return texture;
    TextureInfo& info = it->second;
    if (!info.texels) {
        const auto* pixels = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
        if (!pixels) return texture;
        info.texels = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
        if (!info.texels) return texture;
        SDL_UpdateTexture(info.texels, nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureScaleMode(info.texels, SDL_ScaleModeLinear);
    }
    // Blended as the handle is.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND, have = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (SDL_GetTextureBlendMode(info.texels, &have) != 0 || have != mode) SDL_SetTextureBlendMode(info.texels, mode);
    return info.texels;
}

void PictureTextures::Destroy(SDL_Texture* texture) {
    FreeSoftwarePixels(texture);
    if (auto it = info_.find(texture); it != info_.end()) {
        if (it->second.texels) SDL_DestroyTexture(it->second.texels);
        // A worker's rasters go back to its allocator on a worker: freed here, the allocator may
        // give pages back to the system meanwhile, milliseconds on this thread.
        if (workers_ && it->second.pixels) freeLater_.push_back(std::move(it->second.pixels));
        info_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

void PictureTextures::FreeLater(SDL_Surface* pixels) {
    if (workers_) freeLater_.push_back(std::shared_ptr<SDL_Surface>(pixels, SDL_FreeSurface));
    else SDL_FreeSurface(pixels);
}

void PictureTextures::FreeLater() {
    if (freeLater_.empty()) return;
    if (!workers_) {
        freeLater_.clear();
        return;
    }
    workers_->Submit([held = std::move(freeLater_)] {}, true);
    freeLater_.clear();
}

}  // namespace engine
