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

namespace engine {

struct Picture;

class PictureTextures {
public:
    static constexpr int kMaxTextureSize = 4096;  // pixels along either side

    explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // Drops every texture when the registry's version differs from the one the textures were made for.
    void Sync(uint64_t registryVersion);
    // The texture of `picture` for drawing at `pixelsPerUnit`, or nullptr if it cannot be made.
    SDL_Texture* Get(const Picture& picture, float pixelsPerUnit);
    void Clear();
    size_t Count() const { return textures_.size(); }
    // True when textures keep cairo's premultiplied pixels and blend as such (GPU renderers); then
    // the colour they are drawn with must be premultiplied too. SDL's software renderer only blends
    // straight alpha, so there the pixels are converted.
    bool Premultiplied() const { return mode_ == Mode::Premultiplied; }

    // The bucket index for a density: the smallest k with sqrt(2)^k >= pixelsPerUnit, lowered so that
    // the picture's larger side stays within kMaxTextureSize pixels.
    static int Bucket(float pixelsPerUnit, float largestSide);
    static float BucketScale(int bucket);

private:
    struct Key {
        const Picture* picture;
        int bucket;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.picture) ^ (std::hash<int>()(k.bucket) * 0x9e3779b97f4a7c15ull);
        }
    };
    SDL_Texture* Make(const Picture& picture, int bucket);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, SDL_Texture*, KeyHash> textures_;
    std::vector<uint32_t> scratch_;
    uint64_t version_ = ~uint64_t(0);
    enum class Mode { Unknown, Premultiplied, Straight } mode_ = Mode::Unknown;
};

}  // namespace engine
