#pragma once
// What a picture texture is kept by: the picture, its tint (mask, trim and their colours), its size
// (a density bucket, or the exact width shown), which tile of it, and whether it is mirrored.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

struct Picture;

struct PictureKey {
    const Picture* picture;
    const Picture* mask;  // nullptr: the picture alone
    const Picture* trim;
    uint64_t colours;  // tint rgb << 32 | trim argb
    int bucket;
    int tile;  // -1: the whole picture, else row * columns + column
    bool mirrored;
    int exact = 0;  // made at the size shown: the raster's width (bucket is the exact bucket)
    bool operator==(const PictureKey&) const = default;
};

struct PictureKeyHash {
    size_t operator()(const PictureKey& k) const {
        size_t h = std::hash<const void*>()(k.picture);
        h ^= std::hash<const void*>()(k.mask) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<const void*>()(k.trim) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<uint64_t>()(k.colours) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= size_t((k.bucket + 64) * 2 + int(k.mirrored) + (k.tile + 1) * 256) * 0x9e3779b97f4a7c15ull;
        h ^= std::hash<int>()(k.exact) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

}  // namespace engine
