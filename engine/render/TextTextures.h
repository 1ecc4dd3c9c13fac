#pragma once
// Rendered text labels as textures, drawn with the system's DejaVu Sans fonts through SDL2_ttf. A
// bounded cache (least recently used first out) keyed by text, pixel size, weight, colours and
// outline, so labels that change every frame (a score, a countdown) and the many a match shows once
// (names, scores, lines of commentary) do not grow memory without end: at most RenderTuning::kTextsKept labels and
// a byte budget, beyond which only the labels of the last frame and the one being drawn are kept.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderTuning.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextTextures {
public:
    // What a label looks like once rendered. Colours are 0xRRGGBB; the label's alpha is applied when
    // the texture is drawn.
    struct Style {
        int pixelSize = 0;
        bool bold = false;
        uint32_t rgb = 0xffffff;
        int outlinePixels = 0;
        uint32_t outlineRgb = 0;
        int align = 0;  // 0 left, 1 centre, 2 right (lines of a text with line breaks)
        bool operator==(const Style&) const = default;
    };
    struct Entry {
        std::string text;
        Style style;
        uint64_t hash = 0;
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (empty text, no font)
        int width = 0, height = 0;
        uint64_t serial = 0;  // a number of its own for each texture made
        uint64_t frame = 0;   // the frame it was last got in
    };

    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The rendered label, made on first use. The reference stays valid until the next Get, its
    // texture until the frame after the one it was drawn in.
    const Entry& Get(const std::string& text, const Style& style);
    // The label as rendered in `style` at the pixel size nearest to its own (that size itself if it
    // is there), or nullptr when it is at none; it counts as got in this frame. A label that grows
    // or shrinks is drawn from it, resized, rather than rendered at every size it passes.
    const Entry* AtNearestSize(const std::string& text, const Style& style);
    // Starts a frame: labels got before the last frame may make room for new ones.
    void NextFrame() {
        ++frame_;
        Trim();
    }
    void SetOutputPixels(size_t pixels);
    size_t Count() const { return lru_.size(); }
    size_t Bytes() const { return bytes_; }
    size_t Budget() const { return budget_; }
    size_t FontCount() const { return sized_.size(); }  // faces open at a size and outline
    // True when the regular font could be opened (it is looked for on first use).
    bool HasFont();

    // The DejaVu Sans file found on the system, or "" when there is none.
    static std::string FindFontFile(bool bold);

private:
    uint64_t serials_ = 0;
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
    size_t budget_ = RenderTuning::kTextLeastBudget;
    static size_t BytesOf(const Entry& e) { return e.texture ? size_t(e.width) * size_t(e.height) * 4 : 0; }
    // Drops the least recently got labels, none got in this frame or the last, while over the budget.
    void Trim();
    TTF_Font* Font(bool bold);
    // The face opened at one pixel size and outline: SDL_ttf forgets the glyphs it has rendered
    // whenever a font's size or outline changes, so each style keeps a font of its own (the
    // least recently used of RenderTuning::kSizedFonts is closed), opened from the file's bytes read once.
    TTF_Font* SizedFont(bool bold, int pixelSize, int outline);
    struct Sized {
        bool bold;
        int pixelSize, outline;
        TTF_Font* font;
        uint64_t used;
    };
    std::vector<Sized> sized_;
    std::vector<char> fontBytes_[2];
    uint64_t renders_ = 0;
    void Render(Entry& e);
    static void Destroy(SDL_Texture*& texture);
    bool software_ = false;
    static uint64_t Hash(const std::string& text, const Style& style);

    SDL_Renderer* renderer_;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    bool looked_[2] = {false, false};
    bool ttfStarted_ = false;
};

}  // namespace engine
