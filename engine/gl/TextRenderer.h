#pragma once
// Text rasters from SDL2_ttf with a fallback font: DejaVu Sans for Latin, Greek and
// Cyrillic, WenQuanYi Micro Hei for Hangul, kana and Han. A string is split into runs
// by the font that has each glyph.
//
// UI text is drawn from glyph atlases: each glyph is rasterised once per font, size and
// weight into a shared texture page and a text becomes a list of quads, so a label that
// changes every frame costs no texture and no allocation. World text still uses whole
// textures of each string (white with straight alpha, tinted by the draw), cached.
#include "engine/render/ImageData.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

struct TextTexture {
    unsigned texture = 0;  // 0: nothing to draw (empty text)
    int width = 0;
    int height = 0;
};

// How a UI text sits in its box; sizes in pixels.
struct TextStyle {
    int pixelSize = 0;
    int minPixelSize = 0;  // best fit shrinks no further
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool bold = false;
    bool wrap = true;
    bool bestFit = false;

    // How `text` sits in its widget on a canvas drawn at `scale` pixels per canvas unit.
    static TextStyle Of(const Text& text, float scale);
};

// One glyph to draw: a screen rectangle (pixels, top-left origin) and its place in an atlas page.
struct GlyphQuad {
    unsigned texture = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class TextRenderer {
public:
    static constexpr size_t kCacheCapacity = 256;
    static constexpr int kAtlasSize = 1024;  // pixels per side of an atlas page
    static constexpr int kMaxPixelSize = 1023;

    // Finds and opens both fonts. Throws std::runtime_error naming the missing font.
    // `swizzle`: the atlas holds one channel read through the texture's swizzle as white
    // with that alpha; without (WebGL has no swizzle) it holds white pixels with the alpha.
    explicit TextRenderer(bool swizzle = true);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // White text on transparent, lines ('\n') aligned inside the widest line.
    ImageData Rasterize(std::string_view utf8, int pixelSize, TextAlign align, bool bold);

    // The texture of a text; unchanged texts come from the cache at no cost. Needs a
    // current GL context. The reference stays valid until the next call.
    const TextTexture& Texture(std::string_view utf8, int pixelSize, TextAlign align, bool bold);

    // Lays out a UI text in the box (pixels, top-left origin) and returns its glyphs,
    // rasterising those not yet in an atlas. Needs a current GL context. The result stays
    // valid until the next call; in steady state nothing is allocated.
    const std::vector<GlyphQuad>& Layout(std::string_view utf8, const TextStyle& style, float x, float y,
                                         float width, float height);
    // The size the last Layout drew at (below the style's after a best fit) and its lines.
    int lastPixelSize() const { return lastPixelSize_; }
    size_t lastLineCount() const { return lastLines_; }
    // How the last Layout broke its text into lines, those left out included.
    const TextLayout& lastLayout() const { return layout_; }

    // Whether one of the fonts has a glyph for every code point (line breaks aside), or a
    // stand-in for it; otherwise the first missing code point goes to *missing.
    bool CanRender(std::string_view utf8, char32_t* missing = nullptr) const;

    // Marks a new frame: textures used in the running frame are never evicted by it.
    void BeginFrame() { ++frame_; }

    // Drops every cached texture and atlas page (before the GL context goes away).
    void ReleaseTextures();
    size_t cachedCount() const;
    size_t atlasPageCount() const { return pages_.size(); }
    // The first atlas page's texture, made now when there is none (the renderer's warm-up
    // draws with it). Needs a current GL context.
    unsigned AtlasPageTexture();
    size_t atlasGlyphCount() const { return glyphs_.size(); }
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

    // A glyph at one size and weight. Metrics come first (measuring needs no bitmap);
    // the bitmap goes into an atlas page when the glyph is first drawn.
    struct Glyph {
        int font = 0;
        char32_t drawn = 0;  // the code point rendered: the glyph's own or its stand-in
        int advance = 0;
        int minx = 0, maxy = 0;  // left bearing and top above the baseline
        bool rasterised = false;
        int page = -1;           // -1: no ink (a space)
        int ax = 0, ay = 0, w = 0, h = 0;  // the ink's place in the page
        int offsetX = 0, offsetY = 0;      // ink's top-left from the pen, and from the baseline
    };
    struct Face {  // both fonts' vertical metrics at one size and weight
        int pixelSize = 0;
        bool bold = false;
        int ascent[2] = {0, 0};
        int lineAscent = 0;
        int lineHeight = 0;
    };
    struct AtlasPage {
        unsigned texture = 0;
        int x = 0, y = 0, rowHeight = 0;  // the shelf being filled
    };

    // The code point drawn for `cp`: itself, or a look-alike that a font has when none has
    // `cp` (the wave dash U+301C as the fullwidth tilde U+FF5E).
    char32_t Drawn(char32_t cp) const;
    bool Provided(char32_t cp) const;
    int FontFor(char32_t cp) const;
    Glyph& GlyphFor(char32_t cp, int pixelSize, bool bold);
    int Kerning(const Glyph& a, char32_t ca, const Glyph& b, char32_t cb, int pixelSize, bool bold);
    const Face& FaceFor(int pixelSize, bool bold);
    float MeasureRun(std::u32string_view run, int pixelSize, bool bold);
    // Lays out at one size; true when the block fits the box.
    bool LayoutAt(std::string_view utf8, const TextStyle& style, int pixelSize, float width, float height);
    void Rasterise(Glyph& g, char32_t cp, int pixelSize, bool bold);
    bool PlaceInAtlas(int w, int h, int& page, int& x, int& y);
    void NewPage();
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

    int stylePixelSize_ = -1;  // what the fonts are set to now
    bool styleBold_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, int> kerning_;
    std::vector<Face> faces_;
    std::vector<AtlasPage> pages_;
    std::vector<std::uint8_t> glyphPixels_;
    bool swizzle_ = true;
    TextLayout layout_;
    std::vector<GlyphQuad> quads_;
    int lastPixelSize_ = 0;
    size_t lastLines_ = 0;
};

}  // namespace engine
