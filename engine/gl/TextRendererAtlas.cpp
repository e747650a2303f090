// UI text from glyph atlases: glyph metrics and bitmaps cached per size and weight, lines
// broken by TextLayout, quads placed in the widget's box.
#include "engine/gl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kPad = 1;  // clear texels around each glyph, so filtering never picks up a neighbour

// Bits 0 to 20 hold the code point, 21 to 30 the size and 31 the weight. 'A' at 16 pixels in bold
// gives 0x82000041. Ten bits end at 1023, which is why kMaxPixelSize cannot be raised without
// changing this layout.
std::uint64_t GlyphKey(char32_t cp, int pixelSize, bool bold) {
    return static_cast<std::uint64_t>(cp) | (static_cast<std::uint64_t>(pixelSize) << 21) |
           (static_cast<std::uint64_t>(bold ? 1 : 0) << 31);
}

}  // namespace

// Fills an entry on first use and finds it by linear search afterwards. The reference lasts only
// until another size or weight is added to the vector.
const TextRenderer::Face& TextRenderer::FaceFor(int pixelSize, bool bold) {
    for (const Face& f : faces_)
        if (f.pixelSize == pixelSize && f.bold == bold) return f;
    SetStyle(pixelSize, bold);
    Face f;
    f.pixelSize = pixelSize;
    f.bold = bold;
    for (int i = 0; i < 2; ++i) {
        f.ascent[i] = TTF_FontAscent(fonts_[i].ttf);
        // Lines take the larger ascent, so their baseline stays put whichever font supplies the
        // glyphs.
        f.lineAscent = std::max(f.lineAscent, f.ascent[i]);
        f.lineHeight = std::max(f.lineHeight, TTF_FontLineSkip(fonts_[i].ttf));
    }
    return faces_.emplace_back(f);
}

TextRenderer::Glyph& TextRenderer::GlyphFor(char32_t cp, int pixelSize, bool bold) {
    const std::uint64_t key = GlyphKey(cp, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    SetStyle(pixelSize, bold);
    Glyph g;
    g.drawn = Drawn(cp);
    g.font = FontFor(g.drawn);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // When the metrics cannot be read the advance stays 0, and the entry is cached all the same so
    // the query is not repeated.
    if (TTF_GlyphMetrics32(fonts_[g.font].ttf, g.drawn, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = advance;
        g.minx = minx;
        g.maxy = maxy;
    }
    // References to unordered_map elements survive later insertions, which lets callers keep a
    // pointer to the previous glyph while fetching the next.
    return glyphs_.emplace(key, g).first->second;
}

// Pairs from different fonts have no common kerning table and get 0. The key packs two 21-bit code
// points, ten bits of size, one of weight and one of font, 54 bits in all. Order matters: "AV" and
// "VA" are separate entries.
int TextRenderer::Kerning(const Glyph& a, char32_t ca, const Glyph& b, char32_t cb, int pixelSize, bool bold) {
    if (a.font != b.font) return 0;
    const std::uint64_t key = static_cast<std::uint64_t>(ca) | (static_cast<std::uint64_t>(cb) << 21) |
                              (static_cast<std::uint64_t>(pixelSize) << 42) |
                              (static_cast<std::uint64_t>(bold ? 1 : 0) << 52) |
                              (static_cast<std::uint64_t>(a.font) << 53);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    SetStyle(pixelSize, bold);
    const int k = TTF_GetFontKerningSizeGlyphs32(fonts_[a.font].ttf, a.drawn, b.drawn);
    kerning_.emplace(key, k);
    return k;
}

// Adds advances and kerning just as Layout moves its pen, so measured and drawn widths agree.
// Advances of 10 and 9 with kerning of -1 measure 18; an empty run measures 0.
float TextRenderer::MeasureRun(std::u32string_view run, int pixelSize, bool bold) {
    int width = 0;
    const Glyph* prev = nullptr;
    char32_t prevCp = 0;
    for (char32_t cp : run) {
        const Glyph& g = GlyphFor(cp, pixelSize, bold);
        if (prev) width += Kerning(*prev, prevCp, g, cp, pixelSize, bold);
        width += g.advance;
        prev = &g;
        prevCp = cp;
    }
    return static_cast<float>(width);
}

// Fills pages in horizontal shelves, left to right and then downward. Only the newest page is
// tried, so space left on earlier pages stays unused. Returns false only for ink larger than 1022
// pixels on a side, the page less its padding.
bool TextRenderer::PlaceInAtlas(int w, int h, int& page, int& x, int& y) {
    if (w + 2 * kPad > kAtlasSize || h + 2 * kPad > kAtlasSize) return false;
    auto fits = [&](AtlasPage& p) {
        // At x 1000 a glyph 30 wide would need 1031 of 1024 texels, so it opens a new shelf below
        // the tallest glyph of the current one.
        if (p.x + w + kPad > kAtlasSize) {  // next shelf
            p.y += p.rowHeight + kPad;
            p.x = kPad;
            p.rowHeight = 0;
        }
        // The shelf may already have moved down here. That does no harm, since the caller then
        // starts a new page and never returns to this one.
        if (p.y + h + kPad > kAtlasSize) return false;
        x = p.x;
        y = p.y;
        p.x += w + kPad;
        p.rowHeight = std::max(p.rowHeight, h);
        return true;
    };
    if (!pages_.empty() && fits(pages_.back())) {
        page = static_cast<int>(pages_.size()) - 1;
        return true;
    }
    NewPage();
    page = static_cast<int>(pages_.size()) - 1;
    // Cannot fail: a fresh page starts at the padding offset, and the size check above ensured
    // that the glyph fits.
    return fits(pages_.back());
}

// Leaves the new texture bound to GL_TEXTURE_2D, so callers that need another binding must set it
// again.
void TextRenderer::NewPage() {
    // One channel of coverage, read as white with that alpha.
    AtlasPage p;
    p.x = p.y = kPad;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    const int channels = swizzle_ ? 1 : 4;
    // Texture memory allocated without data has undefined contents; the zeros make the padding
    // between glyphs transparent.
    const std::vector<std::uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * channels, 0);
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (swizzle_)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Red, green and blue read as one and alpha reads the stored channel, so multiplying by the
    // vertex colour scales only its alpha. The loop relies on the four swizzle enums being
    // consecutive.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    if (swizzle_)
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    pages_.push_back(p);
}

unsigned TextRenderer::AtlasPageTexture() {
    if (pages_.empty()) NewPage();
    return pages_.front().texture;
}

void TextRenderer::Rasterise(Glyph& g, char32_t, int pixelSize, bool bold) {
    // Set before anything can fail, so a blank or unrenderable glyph is not attempted again on
    // every draw.
    g.rasterised = true;
    g.page = -1;
    // Needed even though the metrics were read at this size, as the fonts may have been switched
    // to another one since.
    SetStyle(pixelSize, bold);
    TTF_Font* font = fonts_[g.font].ttf;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, g.drawn, SDL_Color{255, 255, 255, 255});
    if (!s) return;
    SDL_LockSurface(s);
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        std::uint8_t r, gg, b, a;
        SDL_GetRGBA(row[x], s->format, &r, &gg, &b, &a);
        return a;
    };
    // Only the ink goes into the atlas.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    // The bounds start inverted, so the first inked pixel sets all four. If there is none, x1
    // stays at -1.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    int page = -1, ax = 0, ay = 0;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // The ink test comes first so that a space takes no atlas room. Bounds are inclusive: ink from
    // column 2 to 9 is 8 wide.
    if (x1 >= 0 && PlaceInAtlas(w, h, page, ax, ay)) {
        const size_t channels = swizzle_ ? 1 : 4;
        glyphPixels_.resize(static_cast<size_t>(w) * h * channels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* px = &glyphPixels_[(static_cast<size_t>(y) * w + x) * channels];
                // Alpha is the last channel in both layouts: index 0 of one, or index 3 of four.
                px[channels - 1] = alphaAt(x0 + x, y0 + y);
                if (channels == 4) px[0] = px[1] = px[2] = 255;
            }
        glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
        GLint unpack = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        // Rows are tightly packed. Under an alignment of 4, GL would read a single-channel glyph 5
        // texels wide as if each row took 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, swizzle_ ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                        glyphPixels_.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
        // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of
        // it, and the baseline at the ascent unless the glyph rises above it.
        const int xstart = std::max(0, -g.minx);
        const int ystart = std::max(0, g.maxy - TTF_FontAscent(font));
        g.page = page;
        g.ax = ax;
        g.ay = ay;
        g.w = w;
        g.h = h;
        // With minx at -2 and ink from column 0, xstart is 2 and the offset is -2: the ink begins
        // left of the pen.
        g.offsetX = x0 - xstart;
        // Y grows downward, so ink above the baseline has a negative offset. With an ascent of 20,
        // ink from row 5 and no overshoot, it is -15.
        g.offsetY = y0 - ystart - TTF_FontAscent(font);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Leaves its line breaks in layout_, so the last call decides what Layout draws. Only metrics are
// touched here, never bitmaps.
bool TextRenderer::LayoutAt(std::string_view utf8, const TextStyle& style, int pixelSize, float width, float height) {
    const int lineHeight = FaceFor(pixelSize, style.bold).lineHeight;
    auto measure = [&](std::u32string_view run) { return MeasureRun(run, pixelSize, style.bold); };
    const auto& lines = layout_.Break(utf8, style.wrap ? width : 0.0f, measure);
    float widest = 0.0f;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    // Half a pixel of slack: boxes come from fractional canvas units. A wrap that cuts a
    // word or strands its marks does not fit either: a smaller size keeps them whole.
    if (style.wrap && (layout_.splitWord() || layout_.strandedLine())) return false;
    // Three lines of 20 fit a box 59.6 high but not one of 59.4.
    return static_cast<float>(lines.size()) * static_cast<float>(lineHeight) <= height + 0.5f && widest <= width + 0.5f;
}

const std::vector<GlyphQuad>& TextRenderer::Layout(std::string_view utf8, const TextStyle& style, float x, float y,
                                                   float width, float height) {
    quads_.clear();
    lastLines_ = 0;
    lastPixelSize_ = 0;
    if (utf8.empty() || style.pixelSize <= 0) return quads_;
    // Larger sizes would spill out of the size bits in the glyph and kerning keys.
    const int largest = std::min(style.pixelSize, kMaxPixelSize);
    int size = largest;
    if (!LayoutAt(utf8, style, size, width, height) && style.bestFit && largest > 1) {
        // Fitting shrinks monotonically with the size: the largest size that fits.
        int lo = std::clamp(style.minPixelSize, 1, largest), hi = largest - 1;
        // The minimum is the answer if no size fits. With sizes from 10 to 19 left to try and 16
        // the largest that fits, the search probes 14, 17, 15 and 16.
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (LayoutAt(utf8, style, mid, width, height)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The last probe may have been a different size, so the lines are broken again for the
        // chosen one.
        LayoutAt(utf8, style, size, width, height);
    }
    lastPixelSize_ = size;

    // Stays valid below, because nothing in the placement loop adds a face.
    const Face& face = FaceFor(size, style.bold);
    const float lineHeight = static_cast<float>(face.lineHeight);
    const std::vector<TextLine>& lines = layout_.lines();
    size_t shown = lines.size();
    const float block = static_cast<float>(shown) * lineHeight;
    float top = y;
    if (block > height + 0.5f) {
        // Text too tall for the box starts at its top whatever the vertical alignment, and keeps
        // only whole lines, but at least one. Lines of 20 in a height of 50 leave two.
        shown = std::max<size_t>(1, static_cast<size_t>(std::floor((height + 0.5f) / lineHeight)));
    } else if (style.verticalAlign == TextVerticalAlign::Middle) {
        top = y + (height - block) * 0.5f;
    } else if (style.verticalAlign == TextVerticalAlign::Bottom) {
        top = y + height - block;
    }
    // Whole pixels keep the glyphs sharp.
    top = std::round(top);
    lastLines_ = shown;
    const float texel = 1.0f / static_cast<float>(kAtlasSize);
    for (size_t i = 0; i < shown; ++i) {
        const TextLine& line = lines[i];
        float left = x;
        // A line wider than the box overhangs both sides equally: 120 in a width of 100 starts 10
        // pixels left of x.
        if (style.align == TextAlign::Center) left = x + (width - line.width) * 0.5f;
        else if (style.align == TextAlign::Right) left = x + width - line.width;
        // Advances and kerning are whole numbers, so rounding once here keeps the entire line on
        // the pixel grid.
        int pen = static_cast<int>(std::lround(left));
        const float baseline = top + static_cast<float>(i) * lineHeight + static_cast<float>(face.lineAscent);
        const Glyph* prev = nullptr;
        char32_t prevCp = 0;
        for (char32_t cp : layout_.LineCodePoints(line)) {
            Glyph& g = GlyphFor(cp, size, style.bold);
            if (prev) pen += Kerning(*prev, prevCp, g, cp, size, style.bold);
            // Bitmaps are made only now, for the final size; sizes merely tried by the best fit
            // cost no atlas space.
            if (!g.rasterised) Rasterise(g, cp, size, style.bold);
            if (g.page >= 0) {
                GlyphQuad q;
                // Glyphs of one text can lie on different pages, so each quad carries its own
                // texture.
                q.texture = pages_[static_cast<size_t>(g.page)].texture;
                q.x0 = static_cast<float>(pen + g.offsetX);
                q.y0 = baseline + static_cast<float>(g.offsetY);
                q.x1 = q.x0 + static_cast<float>(g.w);
                q.y1 = q.y0 + static_cast<float>(g.h);
                // Texel positions become fractions of the page: column 256 of 1024 is 0.25. The
                // rectangle covers the ink alone, leaving the padding outside.
                q.u0 = static_cast<float>(g.ax) * texel;
                q.v0 = static_cast<float>(g.ay) * texel;
                q.u1 = static_cast<float>(g.ax + g.w) * texel;
                q.v1 = static_cast<float>(g.ay + g.h) * texel;
                quads_.push_back(q);
            }
            // Applies to glyphs without ink as well, which is how spaces take up room.
            pen += g.advance;
            prev = &g;
            prevCp = cp;
        }
    }
    return quads_;
}

}  // namespace engine
