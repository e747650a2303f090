#include "engine/gl/TextRenderer.h"

#include "engine/gl/GlTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

constexpr const char* kFamilies[2] = {"DejaVu Sans", "WenQuanYi Micro Hei"};
constexpr const char* kPackages[2] = {"fonts-dejavu-core", "fonts-wqy-microhei"};
constexpr int kOpenSize = 32;  // sizes are set per raster

// Decodes one code point at `i` and advances it; broken sequences give U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Hangul, kana, Han and their punctuation look right only in the CJK font, even where
// the Latin font happens to have a glyph.
bool IsCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

std::uint64_t HashKey(std::string_view text, int pixelSize, TextAlign align, bool bold) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(pixelSize)) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(align)) * 1099511628211ull;
    return (h ^ (bold ? 1u : 0u)) * 1099511628211ull;
}

bool FamilyMatches(FcPattern* match, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// Fontconfig always answers with some font; only an exact family match counts.
bool FindFont(const char* family, std::string& path, int& index) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* file = nullptr;
    if (FamilyMatches(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

TextRenderer::TextRenderer() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    for (int i = 0; i < 2; ++i) {
        Font& f = fonts_[i];
        if (!FindFont(kFamilies[i], f.path, f.index)) {
            for (int k = 0; k < i; ++k) TTF_CloseFont(fonts_[k].ttf);
            TTF_Quit();
            throw std::runtime_error(std::string("font \"") + kFamilies[i] + "\" not found (install the package " +
                                     kPackages[i] + ")");
        }
        f.ttf = TTF_OpenFontIndex(f.path.c_str(), kOpenSize, f.index);
        if (!f.ttf) {
            const std::string why = TTF_GetError();
            for (int k = 0; k < i; ++k) TTF_CloseFont(fonts_[k].ttf);
            TTF_Quit();
            throw std::runtime_error(std::string("cannot open font \"") + kFamilies[i] + "\" at " + f.path + ": " + why);
        }
    }
    cache_.reserve(kCacheCapacity * 2);
    runs_.reserve(16);
    runText_.reserve(256);
}

TextRenderer::~TextRenderer() {
    ReleaseTextures();
    for (Font& f : fonts_)
        if (f.ttf) TTF_CloseFont(f.ttf);
    TTF_Quit();
}

void TextRenderer::ReleaseTextures() {
    for (auto& [hash, e] : cache_)
        if (e.texture.texture) glDeleteTextures(1, &e.texture.texture);
    cache_.clear();
}

int TextRenderer::FontFor(char32_t cp) const {
    const int first = IsCjk(cp) ? 1 : 0;
    if (TTF_GlyphIsProvided32(fonts_[first].ttf, cp)) return first;
    if (TTF_GlyphIsProvided32(fonts_[1 - first].ttf, cp)) return 1 - first;
    return 0;  // neither has it: the primary font's missing-glyph box
}

bool TextRenderer::CanRender(std::string_view utf8, char32_t* missing) const {
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        if (!TTF_GlyphIsProvided32(fonts_[0].ttf, cp) && !TTF_GlyphIsProvided32(fonts_[1].ttf, cp)) {
            if (missing) *missing = cp;
            return false;
        }
    }
    return true;
}

void TextRenderer::SetStyle(int pixelSize, bool bold) {
    for (Font& f : fonts_) {
        TTF_SetFontSize(f.ttf, pixelSize);
        TTF_SetFontStyle(f.ttf, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
}

ImageData TextRenderer::Rasterize(std::string_view utf8, int pixelSize, TextAlign align, bool bold) {
    ImageData image;
    image.channels = 4;
    if (utf8.empty() || pixelSize <= 0) return image;
    SetStyle(pixelSize, bold);
    const int ascent = std::max(TTF_FontAscent(fonts_[0].ttf), TTF_FontAscent(fonts_[1].ttf));
    const int lineHeight = std::max(TTF_FontLineSkip(fonts_[0].ttf), TTF_FontLineSkip(fonts_[1].ttf));

    // Each line: its runs rendered to surfaces, then placed by the alignment.
    struct LineRuns {
        std::vector<SDL_Surface*> surfaces;
        std::vector<int> fonts;
        int width = 0;
    };
    std::vector<LineRuns> lines;
    size_t lineStart = 0;
    while (lineStart <= utf8.size()) {
        size_t lineEnd = utf8.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = utf8.size();
        std::string_view line = utf8.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineRuns out;
        runs_.clear();
        for (size_t i = 0; i < line.size();) {
            const size_t at = i;
            const int font = FontFor(NextCodePoint(line, i));
            if (!runs_.empty() && runs_.back().font == font) runs_.back().end = i;
            else runs_.push_back(Run{font, at, i});
        }
        for (const Run& r : runs_) {
            runText_.assign(line.data() + r.begin, r.end - r.begin);
            SDL_Surface* s = TTF_RenderUTF8_Blended(fonts_[r.font].ttf, runText_.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            out.width += s->w;
            out.surfaces.push_back(s);
            out.fonts.push_back(r.font);
        }
        lines.push_back(std::move(out));
        lineStart = lineEnd + 1;
    }

    int width = 0;
    for (const LineRuns& l : lines) width = std::max(width, l.width);
    image.width = std::max(width, 1);
    image.height = lineHeight * static_cast<int>(lines.size());
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t p = 0; p < image.pixels.size(); p += 4) image.pixels[p] = image.pixels[p + 1] = image.pixels[p + 2] = 255;

    for (size_t li = 0; li < lines.size(); ++li) {
        LineRuns& l = lines[li];
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - l.width : (width - l.width) / 2;
        const int top = static_cast<int>(li) * lineHeight;
        for (size_t k = 0; k < l.surfaces.size(); ++k) {
            SDL_Surface* s = l.surfaces[k];
            // The runs share one baseline although the fonts differ in ascent.
            const int y0 = top + ascent - TTF_FontAscent(fonts_[l.fonts[k]].ttf);
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                const int ty = y0 + y;
                if (ty < 0 || ty >= image.height) continue;
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                         static_cast<size_t>(y) * s->pitch);
                for (int xx = 0; xx < s->w; ++xx) {
                    const int tx = x + xx;
                    if (tx < 0 || tx >= image.width) continue;
                    std::uint32_t px = row[xx];
                    std::uint8_t r, g, b, a;
                    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
                    std::uint8_t* dst = image.at(tx, ty);
                    dst[3] = std::max(dst[3], a);
                }
            }
            SDL_UnlockSurface(s);
            x += s->w;
            SDL_FreeSurface(s);
        }
    }
    return image;
}

bool TextRenderer::EvictOldest() {
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.lastFrame != frame_ && (oldest == cache_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == cache_.end()) return false;  // everything is on screen now: grow for this frame
    if (oldest->second.texture.texture) glDeleteTextures(1, &oldest->second.texture.texture);
    cache_.erase(oldest);
    return true;
}

const TextTexture& TextRenderer::Texture(std::string_view utf8, int pixelSize, TextAlign align, bool bold) {
    if (utf8.empty() || pixelSize <= 0) return empty_;
    ++useClock_;
    const std::uint64_t hash = HashKey(utf8, pixelSize, align, bold);
    auto [first, last] = cache_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        CacheEntry& e = it->second;
        if (e.pixelSize == pixelSize && e.align == align && e.bold == bold && e.text == utf8) {
            e.lastUse = useClock_;
            e.lastFrame = frame_;
            return e.texture;
        }
    }
    while (cache_.size() >= kCacheCapacity && EvictOldest()) {
    }

    const ImageData image = Rasterize(utf8, pixelSize, align, bold);
    const TextTexture t{UploadTexture(image, false), image.width, image.height};
    auto it = cache_.emplace(hash, CacheEntry{std::string(utf8), pixelSize, align, bold, t, useClock_, frame_});
    return it->second.texture;
}

}  // namespace engine
