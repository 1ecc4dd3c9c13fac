/*
 * Turns a text and a style into a texture and keeps it for later frames. Get looks the pair up by
 * hash and, on a miss, has Render draw it with a font from SizedFont; AtNearestSize only picks
 * among the labels already held. The list lru_, the map index_ and the total bytes_ describe the
 * same entries and have to change together. The frame stamp on an entry decides what may be thrown
 * away, so NextFrame has to run once a frame for old labels to leave.
 */
#include "engine/render/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/PictureTextures.h"

namespace engine {

namespace {
// Where distributions put DejaVu Sans.
const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu/",   "/usr/share/fonts/TTF/",      "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/truetype/", "/usr/local/share/fonts/",
    "/usr/X11R6/lib/X11/fonts/TTF/",
};

// Folds one value into a running hash. The shifts make the order count, so swapping the fill and
// outline colours gives another result; overflow simply wraps.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Fonts are closed before TTF_Quit, and while fontBytes_ still exists, since the sized fonts read
// from that memory.
TextTextures::~TextTextures() {
    for (Entry& e : lru_) Destroy(e.texture);
    for (Sized& f : sized_) TTF_CloseFont(f.font);
    for (TTF_Font*& f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

std::string TextTextures::FindFontFile(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    for (const char* dir : kFontDirs) {
        std::string path = std::string(dir) + file;
        // The error code overload keeps a missing directory from throwing; the first directory
        // that has the file wins.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return "";
}

TTF_Font* TextTextures::Font(bool bold) {
    int i = bold ? 1 : 0;
    if (looked_[i]) return fonts_[i];
    // Set before the attempt, so a failure is remembered too and later labels do not search the
    // disk again.
    looked_[i] = true;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text cannot be drawn, SDL_ttf failed to start: ") + TTF_GetError());
            looked_[0] = looked_[1] = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    std::string path = FindFontFile(bold);
    if (path.empty() && bold) path = FindFontFile(false);  // a regular face is better than no text
    if (path.empty()) {
        static bool reported = false;  // once per process: every renderer would find the same
        if (!reported) Log::Warning("No DejaVu Sans font found on this system; text is not drawn");
        reported = true;
        return nullptr;
    }
    fonts_[i] = TTF_OpenFont(path.c_str(), 28);
    if (!fonts_[i]) Log::Warning("Cannot open font " + path + ": " + TTF_GetError());
    else {
        std::ifstream in(path, std::ios::binary);
        // If nothing could be read the bytes stay empty, and SizedFont then falls back to the font
        // opened from the path.
        fontBytes_[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return fonts_[i];
}

TTF_Font* TextTextures::SizedFont(bool bold, int pixelSize, int outline) {
    TTF_Font* base = Font(bold);
    if (!base) return nullptr;
    // Serves as the clock for `used`: a larger value means a more recent request.
    ++renders_;
    for (Sized& f : sized_)
        if (f.bold == bold && f.pixelSize == pixelSize && f.outline == outline) {
            f.used = renders_;
            return f.font;
        }
    const std::vector<char>& bytes = fontBytes_[bold ? 1 : 0];
    // SDL reads this memory in place without copying it, so fontBytes_ must not change while a
    // sized font is open. Font fills it only once.
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        // The one font, set to this style (and its glyphs forgotten).
        TTF_SetFontSize(base, pixelSize);
        TTF_SetFontOutline(base, outline);
        // The base font belongs to fonts_ and stays out of sized_, or it would be closed twice.
        return base;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Room is made before the new font is added, so the one about to be returned is never the one
    // closed. The last element fills the gap, as order in sized_ has no meaning.
    if (sized_.size() >= RenderTuning::kSizedFonts) {
        auto oldest = std::min_element(sized_.begin(), sized_.end(),
                                       [](const Sized& a, const Sized& b) { return a.used < b.used; });
        TTF_CloseFont(oldest->font);
        *oldest = sized_.back();
        sized_.pop_back();
    }
    sized_.push_back(Sized{bold, pixelSize, outline, font, renders_});
    return font;
}

bool TextTextures::HasFont() { return Font(false) != nullptr; }

uint64_t TextTextures::Hash(const std::string& text, const Style& s) {
    uint64_t h = std::hash<std::string>()(text);
    h = Mix(h, uint64_t(s.pixelSize));
    h = Mix(h, uint64_t(s.bold));
    h = Mix(h, s.rgb);
    h = Mix(h, uint64_t(s.outlinePixels));
    h = Mix(h, s.outlineRgb);
    h = Mix(h, uint64_t(s.align));
    return h;
}

const TextTextures::Entry& TextTextures::Get(const std::string& text, const Style& style) {
    const uint64_t h = Hash(text, style);
    auto found = index_.find(h);
    std::list<Entry>::iterator it;
    if (found != index_.end()) {
        it = found->second;
        // Splicing moves the node without invalidating iterators, so those stored in index_ stay
        // right.
        lru_.splice(lru_.begin(), lru_, it);
        it->frame = frame_;
        if (it->text == text && it->style == style) return *it;
        // Two labels with the same hash: the newer one takes the slot.
    } else if (lru_.size() >= RenderTuning::kTextsKept && lru_.back().frame != frame_) {
        // At the limit the least recently got entry is reused under the new hash, unless it was
        // got in this frame; then the list grows instead.
        it = std::prev(lru_.end());
        index_.erase(it->hash);
        lru_.splice(lru_.begin(), lru_, it);
        index_.emplace(h, it);
    } else {
        lru_.emplace_front();
        it = lru_.begin();
        index_.emplace(h, it);
    }
    // Subtracted before Destroy, because BytesOf counts an entry without a texture as 0.
    bytes_ -= BytesOf(*it);
    Destroy(it->texture);
    it->width = it->height = 0;
    it->text = text;
    it->style = style;
    it->hash = h;
    it->frame = frame_;
    Render(*it);
    bytes_ += BytesOf(*it);
    // The entry just made carries the current frame number, so Trim cannot drop it and the
    // returned reference holds.
    Trim();
    return *it;
}

const TextTextures::Entry* TextTextures::AtNearestSize(const std::string& text, const Style& style) {
    std::list<Entry>::iterator best = lru_.end();
    for (auto it = lru_.begin(); it != lru_.end(); ++it) {
        const Style& s = it->style;
        if (!it->texture || s.bold != style.bold || s.rgb != style.rgb || s.align != style.align ||
            (s.outlinePixels > 0) != (style.outlinePixels > 0) ||
            (s.outlinePixels > 0 && s.outlineRgb != style.outlineRgb) || it->text != text)
            continue;
        // With 20 and 28 held and 25 wanted, the distances are 5 and 3, so 28 is taken. On a tie
        // the more recently used one stays, as only a smaller distance replaces it.
        if (best == lru_.end() ||
            std::abs(s.pixelSize - style.pixelSize) < std::abs(best->style.pixelSize - style.pixelSize))
            best = it;
    }
    if (best == lru_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, best);
    best->frame = frame_;
    return &*best;
}

void TextTextures::SetOutputPixels(size_t pixels) {
    // Four bytes for each output pixel: 1920 x 1080 gives 8,294,400 bytes, unless the least budget
    // is larger.
    const size_t budget = std::max(RenderTuning::kTextLeastBudget, pixels * 4);
    if (budget == budget_) return;
    budget_ = budget;
    Trim();
}

void TextTextures::Trim() {
    // A label got in this frame may be drawn from its texture still, and one got in the last frame
    // most likely shows again: they stay, over the budget if need be.
    while (bytes_ > budget_ && !lru_.empty() && lru_.back().frame + 1 < frame_) {
        // In frame 10 a label stamped 8 goes and one stamped 9 stays. Stamps never rise towards
        // the back, so the loop can stop at the first label it must keep.
        Entry& e = lru_.back();
        bytes_ -= BytesOf(e);
        Destroy(e.texture);
        index_.erase(e.hash);
        lru_.pop_back();
    }
}

void TextTextures::Destroy(SDL_Texture*& texture) {
    if (!texture) return;
    PictureTextures::FreeSoftwarePixels(texture);
    SDL_DestroyTexture(texture);
    texture = nullptr;
}

// Expects an entry without a texture. On failure it leaves it so, and Get keeps that empty result
// without trying again.
void TextTextures::Render(Entry& e) {
    if (e.text.empty() || e.style.pixelSize <= 0) return;
    const bool multiline = e.text.find('\n') != std::string::npos;
    auto draw = [&](int outline, uint32_t rgb) -> SDL_Surface* {
        TTF_Font* font = SizedFont(e.style.bold, e.style.pixelSize, outline);
        if (!font) return nullptr;
        // Set on every call, since sized fonts are shared by labels of different alignment.
        TTF_SetFontWrappedAlign(font, e.style.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : e.style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
        // Each cast keeps the low eight bits: 0xFF8000 becomes 255, 128, 0.
        SDL_Color c{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
        // A wrap width of 0 breaks lines only at the line breaks in the text.
        return multiline ? TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), c, 0)
                         : TTF_RenderUTF8_Blended(font, e.text.c_str(), c);
    };
    SDL_Surface* surface = draw(0, e.style.rgb);
    if (!surface) return;
    if (e.style.outlinePixels > 0) {
        // If the outline cannot be drawn, the plain fill is used alone.
        SDL_Surface* outline = draw(e.style.outlinePixels, e.style.outlineRgb);
        if (outline) {
            // The outlined glyphs are larger by the outline on every side; the fill goes on top.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{e.style.outlinePixels, e.style.outlinePixels, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, outline, &at);
            SDL_FreeSurface(surface);
            surface = outline;
        }
    }
    if (software_) {
        // A streaming texture whose pixels the window can copy itself (see PictureTextures).
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            e.texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
            if (e.texture) {
                SDL_UpdateTexture(e.texture, nullptr, argb->pixels, argb->pitch);
                SDL_SetTextureUserData(e.texture, PictureTextures::SoftwarePixels(e.texture, argb->w, argb->h));
            }
            // When no conversion was needed both pointers are the same surface, which is freed
            // once at the end.
            if (argb != surface) SDL_FreeSurface(argb);
        }
    } else {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    e.serial = ++serials_;
    if (e.texture) {
        e.width = surface->w;
        e.height = surface->h;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        // Linear filtering matters for labels from AtNearestSize, which are drawn resized.
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(surface);
}

}  // namespace engine
