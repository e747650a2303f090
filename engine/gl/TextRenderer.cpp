/*
 * Turns UTF-8 strings into white-on-transparent images with two fonts, and keeps one GL texture
 * per distinct whole string. Texture looks a string up by hash and parameters; on a miss
 * RasterizeInto cuts it into lines and single-font runs, renders each run and composes them in a
 * scratch image for upload. FontFor and Drawn settle which font and which code point stand for
 * each character, and the atlas path uses them too. Both fonts share one current size and weight,
 * so code that measures or renders must call SetStyle first. BeginFrame's counter keeps textures
 * of the running frame from being reused, and the GL context must be current whenever textures are
 * made or released.
 */
#include "engine/gl/TextRenderer.h"

#include "engine/gl/FontFiles.h"
#include "engine/gl/GlTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

// Sizes round to the nearest pixel, halves upward: a font size of 14 at scale 1.25 is 17.5 and
// becomes 18. A size that rounds to 0 makes Layout return no glyphs, while a minimum of 0 is
// raised to 1 there.
TextStyle TextStyle::Of(const Text& text, float scale) {
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
    style.minPixelSize = static_cast<int>(std::lround(static_cast<float>(text.minFontSize) * scale));
    style.align = text.alignment;
    style.verticalAlign = text.verticalAlignment;
    style.bold = text.bold;
    style.wrap = text.wrap;
    style.bestFit = text.bestFit;
    return style;
}

namespace {

constexpr int kOpenSize = 32;  // sizes are set per raster

// Moves i past the code point it decodes; the loops below depend on that to advance.
char32_t NextCodePoint(std::string_view s, size_t& i) { return TextLayout::NextCodePoint(s, i); }

// Picks the sequence length from the size of cp, then stores six bits per continuation byte.
// U+FF5E takes the three-byte branch and becomes EF BD 9E.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Hangul, kana, Han and their punctuation look right only in the CJK font, even where
// the Latin font happens to have a glyph.
bool IsCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

// Mixes the text bytes first, then size, alignment and weight. Different inputs may still share a
// hash, so Texture compares the fields as well.
std::uint64_t HashKey(std::string_view text, int pixelSize, TextAlign align, bool bold) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The cast keeps bytes above 0x7F from being sign-extended, which would disturb the upper bits
    // where char is signed.
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(pixelSize)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(align)) * 1099511628211ull;
    return (h ^ (bold ? 1u : 0u)) * 1099511628211ull;
}

}  // namespace

// Font 0 is the Latin one and font 1 the CJK one, an order FontFor relies on. A constructor that
// throws gets no destructor call, so each failure path closes the fonts opened so far and shuts
// SDL_ttf down itself.
TextRenderer::TextRenderer(bool swizzle) : swizzle_(swizzle) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    for (int i = 0; i < 2; ++i) {
        Font& f = fonts_[i];
        std::string missing;
        if (!FindFontFile(i == 0 ? FontRole::Latin : FontRole::Cjk, f.path, f.index, &missing)) {
            for (int k = 0; k < i; ++k) TTF_CloseFont(fonts_[k].ttf);
            TTF_Quit();
            throw std::runtime_error(missing);
        }
        f.ttf = TTF_OpenFontIndex(f.path.c_str(), kOpenSize, f.index);
        if (!f.ttf) {
            // Copied before the cleanup below, since closing fonts and quitting could replace the
            // error text.
            const std::string why = TTF_GetError();
            for (int k = 0; k < i; ++k) TTF_CloseFont(fonts_[k].ttf);
            TTF_Quit();
            throw std::runtime_error(std::string("cannot open font \"") + FontFamily(i == 0 ? FontRole::Latin : FontRole::Cjk) +
                                     "\" at " + f.path + ": " + why);
        }
    }
    cache_.reserve(kCacheCapacity);
    runs_.reserve(32);
    lineWidths_.reserve(8);
    runText_.reserve(256);
    glyphs_.reserve(4096);
    kerning_.reserve(4096);
    faces_.reserve(64);
    pages_.reserve(8);
    quads_.reserve(1024);
}

// Needs the GL context if textures remain. Fonts must be closed before TTF_Quit.
TextRenderer::~TextRenderer() {
    ReleaseTextures();
    for (Font& f : fonts_)
        if (f.ttf) TTF_CloseFont(f.ttf);
    TTF_Quit();
}

// A second call finds everything empty and does nothing. Kerning and face metrics stay, because
// they depend on the fonts and not on the GL context.
void TextRenderer::ReleaseTextures() {
    for (CacheEntry& e : cache_)
        if (e.texture.texture) glDeleteTextures(1, &e.texture.texture);
    cache_.clear();
    for (AtlasPage& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
    glyphs_.clear();  // their bitmaps lived in the pages
}

bool TextRenderer::Provided(char32_t cp) const {
    return TTF_GlyphIsProvided32(fonts_[0].ttf, cp) || TTF_GlyphIsProvided32(fonts_[1].ttf, cp);
}

char32_t TextRenderer::Drawn(char32_t cp) const {
    // Look-alikes for marks the fonts lack; a texts' last character, such as the wave dash
    // ending a Chinese line, then draws instead of a missing-glyph box.
    static constexpr std::pair<char32_t, char32_t> kStandIns[] = {
        {U'\u301C', U'\uFF5E'},  // wave dash: fullwidth tilde
        {U'\u3030', U'\uFF5E'},  // wavy dash: fullwidth tilde
    };
    if (cp < 0x3000 || Provided(cp)) return cp;  // every stand-in above is for a CJK mark
    for (const auto& [missing, standIn] : kStandIns)
        if (missing == cp && Provided(standIn)) return standIn;
    return cp;
}

int TextRenderer::FontFor(char32_t cp) const {
    cp = Drawn(cp);
    const int first = IsCjk(cp) ? 1 : 0;
    if (TTF_GlyphIsProvided32(fonts_[first].ttf, cp)) return first;
    if (TTF_GlyphIsProvided32(fonts_[1 - first].ttf, cp)) return 1 - first;
    return 0;  // neither has it: the primary font's missing-glyph box
}

bool TextRenderer::CanRender(std::string_view utf8, char32_t* missing) const {
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        if (!Provided(Drawn(cp))) {
            if (missing) *missing = cp;
            return false;
        }
    }
    return true;
}

void TextRenderer::SetStyle(int pixelSize, bool bold) {
    // Setting a size empties SDL_ttf's own glyph cache, so only on a change.
    if (pixelSize == stylePixelSize_ && bold == styleBold_) return;
    // One pair of fields describes both fonts, so they must change together. The initial size of
    // -1 makes the first real request go through.
    stylePixelSize_ = pixelSize;
    styleBold_ = bold;
    for (Font& f : fonts_) {
        TTF_SetFontSize(f.ttf, pixelSize);
        TTF_SetFontStyle(f.ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
}

ImageData TextRenderer::Rasterize(std::string_view utf8, int pixelSize, TextAlign align, bool bold) {
    ImageData image;
    RasterizeInto(utf8, pixelSize, align, bold, image);
    return image;
}

// Empty text or a size of zero or less leaves a 0 by 0 image. The run list and width list are
// members so that their storage is reused between calls.
void TextRenderer::RasterizeInto(std::string_view utf8, int pixelSize, TextAlign align, bool bold, ImageData& image) {
    image.channels = 4;
    image.width = image.height = 0;
    image.pixels.clear();
    if (utf8.empty() || pixelSize <= 0) return;
    SetStyle(pixelSize, bold);
    // The larger metrics of the two fonts apply to every line, so spacing does not depend on which
    // characters a line holds.
    const int ascent = std::max(TTF_FontAscent(fonts_[0].ttf), TTF_FontAscent(fonts_[1].ttf));
    const int lineHeight = std::max(TTF_FontLineSkip(fonts_[0].ttf), TTF_FontLineSkip(fonts_[1].ttf));

    // Each line split into runs by font, each run rendered on its own.
    runs_.clear();
    lineWidths_.clear();
    size_t lineStart = 0;
    // The <= gives text ending in a line break its empty last line: "a\n" yields two lines. It
    // also guarantees at least one width for max_element below.
    while (lineStart <= utf8.size()) {
        size_t lineEnd = utf8.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = utf8.size();
        std::string_view line = utf8.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const int lineIndex = static_cast<int>(lineWidths_.size());
        int width = 0;
        for (size_t i = 0; i < line.size();) {
            const size_t begin = i;
            const int font = FontFor(NextCodePoint(line, i));
            size_t end = i;
            // Extends the run while the next character resolves to the same font; next is
            // committed to end only after that check.
            while (end < line.size()) {
                size_t next = end;
                if (FontFor(NextCodePoint(line, next)) != font) break;
                end = next;
            }
            // Advanced before rendering, so the continue after a failed render cannot repeat the
            // same run.
            i = end;
            runText_.clear();
            for (size_t j = begin; j < end;) AppendUtf8(runText_, Drawn(NextCodePoint(line, j)));
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(fonts_[font].ttf, runText_.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surface) continue;
            width += surface->w;
            runs_.push_back(RunSurface{surface, font, lineIndex});
        }
        // Blank lines are recorded too, keeping the index equal to the line number and their
        // height in the image.
        lineWidths_.push_back(width);
        lineStart = lineEnd + 1;
    }

    const int width = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    // Text made only of blank lines still gets a column one pixel wide.
    image.width = std::max(width, 1);
    image.height = lineHeight * static_cast<int>(lineWidths_.size());
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    // White everywhere; the glyphs live in the alpha channel alone.
    for (size_t p = 0; p < image.pixels.size(); p += 4) {
        image.pixels[p] = image.pixels[p + 1] = image.pixels[p + 2] = 255;
        image.pixels[p + 3] = 0;
    }

    int line = -1, x = 0;
    for (const RunSurface& run : runs_) {
        if (run.line != line) {
            line = run.line;
            const int w = lineWidths_[static_cast<size_t>(line)];
            // With a widest line of 100 and a line of 61, centring starts at 19 and right
            // alignment at 39.
            x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - w : (width - w) / 2;
        }
        SDL_Surface* s = run.surface;
        // The runs share one baseline although the fonts differ in ascent.
        const int y0 = line * lineHeight + ascent - TTF_FontAscent(fonts_[run.font].ttf);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= image.height) continue;
            // The pitch counts bytes, so the row offset is applied before the cast to 32-bit
            // pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                     static_cast<size_t>(y) * s->pitch);
            for (int xx = 0; xx < s->w; ++xx) {
                const int tx = x + xx;
                if (tx < 0 || tx >= image.width) continue;
                std::uint8_t r, g, b, a;
                SDL_GetRGBA(row[xx], s->format, &r, &g, &b, &a);
                std::uint8_t* dst = image.at(tx, ty);
                // Taking the maximum keeps ink already there when a surface taller than the line
                // spacing reaches into a neighbouring line.
                dst[3] = std::max(dst[3], a);
            }
        }
        SDL_UnlockSurface(s);
        x += s->w;
        SDL_FreeSurface(s);
    }
    runs_.clear();
}

size_t TextRenderer::cachedCount() const {
    size_t n = 0;
    for (const CacheEntry& e : cache_)
        if (e.texture.texture) ++n;
    return n;
}

// The returned pointer lasts only until the cache next grows. Without BeginFrame calls every entry
// counts as on screen, so a full cache grows instead of reusing slots.
TextRenderer::CacheEntry* TextRenderer::SlotForNewEntry() {
    if (cache_.size() < kCacheCapacity) return &cache_.emplace_back();
    // The least recently used slot that is not on screen in this frame.
    CacheEntry* oldest = nullptr;
    for (CacheEntry& e : cache_)
        if (e.lastFrame != frame_ && (!oldest || e.lastUse < oldest->lastUse)) oldest = &e;
    if (oldest) return oldest;
    return &cache_.emplace_back();  // everything is on screen now: grow for this frame
}

const TextTexture& TextRenderer::Texture(std::string_view utf8, int pixelSize, TextAlign align, bool bold) {
    if (utf8.empty() || pixelSize <= 0) return empty_;
    ++useClock_;
    const std::uint64_t hash = HashKey(utf8, pixelSize, align, bold);
    // The hash rejects nearly all entries cheaply; the remaining comparisons make a hit exact.
    for (CacheEntry& e : cache_) {
        if (e.hash == hash && e.texture.texture && e.pixelSize == pixelSize && e.align == align && e.bold == bold &&
            e.text == utf8) {
            e.lastUse = useClock_;
            e.lastFrame = frame_;
            return e.texture;
        }
    }
    // The reference holds through the rasterising below, which does not touch the cache.
    CacheEntry& e = *SlotForNewEntry();
    RasterizeInto(utf8, pixelSize, align, bold, scratch_);
    // A reused slot keeps its texture name and string storage.
    if (e.texture.texture) glDeleteTextures(1, &e.texture.texture);
    e.texture = TextTexture{UploadTexture(scratch_, false), scratch_.width, scratch_.height};
    e.hash = hash;
    e.text.assign(utf8.data(), utf8.size());
    e.pixelSize = pixelSize;
    e.align = align;
    e.bold = bold;
    e.lastUse = useClock_;
    e.lastFrame = frame_;
    return e.texture;
}

}  // namespace engine
