#pragma once
// Text rasters from SDL2_ttf with a fallback font: DejaVu Sans for Latin, Greek and
// Cyrillic, WenQuanYi Micro Hei for Hangul, kana and Han. A string is split into runs
// by the font that has each glyph, and the runs are composed into one white image
// with straight alpha (the draw tints it). GL textures of recent strings are cached.
#include "engine/render/ImageData.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

struct TextTexture {
    unsigned texture = 0;  // 0: nothing to draw (empty text)
    int width = 0;
    int height = 0;
};

class TextRenderer {
public:
    static constexpr size_t kCacheCapacity = 256;

    // Finds and opens both fonts. Throws std::runtime_error naming the missing font.
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // White text on transparent, lines ('\n') aligned inside the widest line.
    ImageData Rasterize(std::string_view utf8, int pixelSize, TextAlign align, bool bold);

    // The texture of a text; unchanged texts come from the cache at no cost. Needs a
    // current GL context. The reference stays valid until the next call.
    const TextTexture& Texture(std::string_view utf8, int pixelSize, TextAlign align, bool bold);

    // Whether one of the fonts has a glyph for every code point (line breaks aside);
    // otherwise the first missing code point goes to *missing.
    bool CanRender(std::string_view utf8, char32_t* missing = nullptr) const;

    // Marks a new frame: textures used in the running frame are never evicted by it.
    void BeginFrame() { ++frame_; }

    // Drops every cached texture (before the GL context goes away).
    void ReleaseTextures();
    size_t cachedCount() const;
    const std::string& fontPath(int i) const { return fonts_[i].path; }

private:
    struct Font {
        std::string path;
        int index = 0;
        _TTF_Font* ttf = nullptr;
    };
    struct CacheEntry {
        std::uint64_t hash = 0;
        std::string text;
        int pixelSize = 0;
        TextAlign align = TextAlign::Center;
        bool bold = false;
        TextTexture texture;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;
    };
    // One rendered run of a line: the glyphs of one font.
    struct RunSurface {
        SDL_Surface* surface;
        int font;
        int line;
    };

    int FontFor(char32_t cp) const;
    void SetStyle(int pixelSize, bool bold);
    // Rasterises into `out`, reusing its storage (a changing counter allocates nothing).
    void RasterizeInto(std::string_view utf8, int pixelSize, TextAlign align, bool bold, ImageData& out);
    CacheEntry* SlotForNewEntry();

    Font fonts_[2];
    std::vector<CacheEntry> cache_;  // at most kCacheCapacity, slots reused by least recent use
    std::uint64_t useClock_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<RunSurface> runs_;
    std::vector<int> lineWidths_;
    std::string runText_;
    ImageData scratch_;
    TextTexture empty_{};
};

}  // namespace engine
