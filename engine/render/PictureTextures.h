#pragma once
// Textures of registered pictures, rasterised at a density bucket (a power of the square root of two
// pixels per canvas unit) no smaller than the density they are shown at, so a picture stays sharp
// however large it is drawn. A texture is kept per picture and bucket until the sprite registry
// changes (a picture may have been replaced).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

struct Picture;

class PictureTextures {
public:
    static constexpr int kMaxTextureSize = 4096;  // pixels along either side

    explicit PictureTextures(SDL_Renderer* renderer);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // Drops every texture when the registry's version differs from the one the textures were made for.
    void Sync(uint64_t registryVersion);
    // The texture of `picture` for drawing at `pixelsPerUnit`, or nullptr if it cannot be made.
    // `mirrored` gives the picture flipped left to right.
    SDL_Texture* Get(const Picture& picture, float pixelsPerUnit, bool mirrored = false);

    // How a kit-coloured picture looks: its kit mask tinted `rgb` (0xRRGGBB) over the base as
    // authored, and the mask's trim (when not nullptr) tinted `trimArgb` (0xAARRGGBB) over that.
    struct Kit {
        const Picture* mask = nullptr;
        const Picture* trim = nullptr;
        uint32_t rgb = 0xffffff;
        uint32_t trimArgb = 0xffffffff;
    };
    // True when the mask and trim are the base's size, so the three can be flattened into one texture.
    static bool CanFlatten(const Picture& base, const Kit& kit);
    // The base with its kit flattened into one texture (one quad a figure instead of three), cached
    // per picture, bucket, colours and mirroring. nullptr if it cannot be made.
    SDL_Texture* GetKit(const Picture& base, const Kit& kit, float pixelsPerUnit, bool mirrored = false);
    void Clear();
    size_t Count() const { return textures_.size(); }
    // True when textures keep cairo's premultiplied pixels and blend as such (GPU renderers); then
    // the colour they are drawn with must be premultiplied too. SDL's software renderer only blends
    // straight alpha, so there the pixels are converted.
    bool Premultiplied() const { return mode_ == Mode::Premultiplied; }

    // On SDL's software renderer only: the texels of `from` in `texture` (a picture texture) resized
    // to w x h pixels, in the top left corner of the returned texture, so that the renderer copies
    // them pixel for pixel (its own scaled copy makes temporary surfaces on every draw). The resized
    // texels are kept while they are drawn frame after frame. nullptr when this cannot be done;
    // then the caller draws the picture texture itself.
    SDL_Texture* Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h);
    bool Software() const { return software_; }
    // Starts a frame: resized texels not drawn in the previous frame may be reused for others, and
    // those not drawn for kKeepFrames frames are freed.
    void NextFrame();
    static constexpr uint64_t kKeepFrames = 600;
    size_t ResizedCount() const { return resized_.size(); }
    // The kept resized texels are made again when next drawn (their textures stay for reuse).
    void ForgetResized() {
        for (ResizedPixels& r : resized_) r.source = nullptr;
    }

    // The bucket index for a density: the smallest k with sqrt(2)^k >= pixelsPerUnit, lowered so that
    // the picture's larger side stays within kMaxTextureSize pixels.
    static int Bucket(float pixelsPerUnit, float largestSide);
    static float BucketScale(int bucket);

private:
    struct Key {
        const Picture* picture;
        const Picture* mask;  // nullptr: the picture alone
        const Picture* trim;
        uint64_t colours;     // kit rgb << 32 | trim argb
        int bucket;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.picture);
            h ^= std::hash<const void*>()(k.mask) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= std::hash<const void*>()(k.trim) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= std::hash<uint64_t>()(k.colours) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= size_t(k.bucket * 2 + int(k.mirrored)) * 0x9e3779b97f4a7c15ull;
            return h;
        }
    };
    SDL_Texture* Find(const Key& key);
    SDL_Texture* Make(const Picture& picture, const Kit* kit, int bucket, bool mirrored);

    // A texture for resized texels, with its pixels seen as a surface.
    struct ResizedPixels {
        SDL_Texture* source = nullptr;
        int fromX = 0, fromY = 0, fromW = 0, fromH = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int capacityW = 0, capacityH = 0;
        uint64_t drawn = 0;  // frame it was last drawn in
    };
    static constexpr size_t kMaxResized = 96;
    void Free(ResizedPixels& r);

    SDL_Renderer* renderer_;
    bool software_ = false;
    uint64_t frame_ = 1;
    std::vector<ResizedPixels> resized_;
    std::unordered_map<Key, SDL_Texture*, KeyHash> textures_;
    std::vector<uint32_t> scratch_, layer_;
    uint64_t version_ = ~uint64_t(0);
    enum class Mode { Unknown, Premultiplied, Straight } mode_ = Mode::Unknown;
};

}  // namespace engine
