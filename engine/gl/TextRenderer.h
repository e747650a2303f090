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
#include <unordered_map>
#include <vector>

struct _TTF_Font;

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
    size_t cachedCount() const { return cache_.size(); }
    const std::string& fontPath(int i) const { return fonts_[i].path; }

private:
    struct Font {
        std::string path;
        int index = 0;
        _TTF_Font* ttf = nullptr;
    };
    struct CacheEntry {
        std::string text;
        int pixelSize;
        TextAlign align;
        bool bold;
        TextTexture texture;
        std::uint64_t lastUse;
        std::uint64_t lastFrame;
    };
    struct Run {
        int font;
        size_t begin, end;  // byte range in the line
    };

    int FontFor(char32_t cp) const;
    void SetStyle(int pixelSize, bool bold);
    bool EvictOldest();

    Font fonts_[2];
    std::unordered_multimap<std::uint64_t, CacheEntry> cache_;
    std::uint64_t useClock_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<Run> runs_;
    std::string runText_;
    TextTexture empty_{};
};

}  // namespace engine
