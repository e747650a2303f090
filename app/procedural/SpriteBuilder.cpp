#include "app/procedural/SpriteBuilder.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

namespace app {

namespace {

// Pixel-space bounds of a shape: every point inside it lies within lo..hi.
struct Box {
    glm::vec2 lo, hi;
};

// A tiny coverage rasteriser: each shape is an inside test evaluated at 4x4 samples per pixel
// and composited "over" what is already there. Only the pixels of the shape's bounding box
// are sampled: nothing outside it can be inside, and it keeps start-up quick.
class Canvas {
public:
    Canvas(int width, int height) {
        image_.width = width;
        image_.height = height;
        image_.channels = 4;
        image_.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }

    template <typename Inside>
    void fill(const glm::vec4& color, const Box& box, Inside inside) {
        const int x0 = std::max(0, static_cast<int>(std::floor(box.lo.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.lo.y)));
        const int x1 = std::min(image_.width - 1, static_cast<int>(std::floor(box.hi.x)));
        const int y1 = std::min(image_.height - 1, static_cast<int>(std::floor(box.hi.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int hits = 0;
                for (int j = 0; j < kSub; ++j) {
                    for (int i = 0; i < kSub; ++i) {
                        glm::vec2 p(x + (i + 0.5f) / kSub, y + (j + 0.5f) / kSub);
                        if (inside(p)) ++hits;
                    }
                }
                cover(x, y, color, hits);
            }
        }
    }

    static constexpr int kSub = 4;  // samples per pixel along each axis
    // Composites a pixel that `hits` of its kSub x kSub samples found inside the shape.
    void cover(int x, int y, const glm::vec4& color, int hits) {
        if (hits > 0) blend(x, y, color, color.w * static_cast<float>(hits) / (kSub * kSub));
    }

    // Shapes that carry their bounding box.
    template <typename Shape>
    void fill(const glm::vec4& color, const Shape& shape) {
        fill(color, shape.box, shape.inside);
    }

    // Moves the pixels out, so nothing may be drawn on the canvas afterwards.
    engine::ImageData take() { return std::move(image_); }

private:
    void blend(int x, int y, const glm::vec4& color, float alpha) {
        std::uint8_t* px = image_.at(x, y);
        float dstA = px[3] / 255.0f;
        // The image holds straight, not premultiplied, alpha, so the weighted colour is divided by
        // outA again. White at 0.5 over a clear pixel stores colour 255 with alpha 128; without
        // the division, soft edges would darken.
        float outA = alpha + dstA * (1.0f - alpha);
        for (int c = 0; c < 3; ++c) {
            float dst = px[c] / 255.0f;
            float out = (color[c] * alpha + dst * dstA * (1.0f - alpha)) / outA;
            px[c] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
        }
        px[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
    }

    engine::ImageData image_;
};

// Each lambda has its own type, hence the template and the auto return types below. The tests
// capture by value, so a shape may outlive the arguments it was made from.
template <typename Inside>
struct Shape {
    Box box;
    Inside inside;
};
template <typename Inside>
Shape<Inside> MakeShape(Box box, Inside inside) {
    return Shape<Inside>{box, std::move(inside)};
}

auto Circle(glm::vec2 c, float r) {
    return MakeShape(Box{c - r, c + r}, [=](glm::vec2 p) { return glm::dot(p - c, p - c) <= r * r; });
}

auto Ring(glm::vec2 c, float inner, float outer) {
    return MakeShape(Box{c - outer, c + outer}, [=](glm::vec2 p) {
        float d2 = glm::dot(p - c, p - c);
        return d2 <= outer * outer && d2 >= inner * inner;
    });
}

// Distance from p to segment ab within r: the rounded bars of the digits.
bool InCapsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 ab = b - a;
    // Clamping t to the segment is what rounds the ends: for a bar from (20, 13) to (44, 13), the
    // point (16, 13) gives t = -0.17, is measured from a instead, and at distance 4 lies within a
    // radius of 5.5. a and b must differ, as the squared length is the divisor.
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    glm::vec2 d = p - (a + ab * t);
    return glm::dot(d, d) <= r * r;
}

Box CapsuleBox(glm::vec2 a, glm::vec2 b, float r) { return Box{glm::min(a, b) - r, glm::max(a, b) + r}; }

auto RoundRect(glm::vec2 lo, glm::vec2 hi, float r) {
    return MakeShape(Box{lo, hi}, [=](glm::vec2 p) {
        // q is the nearest point of the rectangle shrunk by r, so only the corners are rounded. r
        // may be at most half the shorter side, or the clamp limits would cross.
        glm::vec2 q = glm::clamp(p, lo + r, hi - r);
        return glm::dot(p - q, p - q) <= r * r;
    });
}

// Even-odd polygon test; shapes here are convex, but nothing relies on it.
auto Polygon(std::vector<glm::vec2> pts) {
    // Needs at least one point. The bounds are finished before the points are moved into the test.
    Box box{pts[0], pts[0]};
    for (const glm::vec2& q : pts) {
        box.lo = glm::min(box.lo, q);
        box.hi = glm::max(box.hi, q);
    }
    return MakeShape(box, [pts = std::move(pts)](glm::vec2 p) {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2& a = pts[i];
            const glm::vec2& b = pts[j];
            // Counts the edges crossed to the right of p. The strict comparison on both ends
            // counts a vertex level with p once where the outline passes through it, and rules out
            // horizontal edges, which would divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    });
}

std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner, int points) {
    std::vector<glm::vec2> pts;
    for (int k = 0; k < points * 2; ++k) {
        // Starts at minus 90 degrees, straight up in the image, and alternates outer and inner
        // radius; five points give steps of 36 degrees.
        float a = -1.5707963f + 3.14159265f * static_cast<float>(k) / static_cast<float>(points);
        float r = (k % 2 == 0) ? outer : inner;
        pts.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return pts;
}

glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The seven bars of the digits, each with the samples of every pixel of its box that lie
// inside it, one bit a sample. They are worked out once: a digit is the union of its lit
// bars, so its coverage is the bars' sample bits or-ed, the same samples the shape test of
// that union finds, at a fraction of the tests.
struct DigitBars {
    struct Bar {
        int x0, y0, x1, y1;  // the pixels of its box, inclusive
        std::vector<std::uint16_t> samples;  // row by row over those pixels
    };
    std::array<Bar, 7> bars;

    DigitBars() {
        const float left = 15.0f, right = 49.0f, top = 13.0f, mid = 48.0f, bottom = 83.0f;
        const float gap = 5.0f, radius = 5.5f;
        // a b c d e f g: top, top right, bottom right, bottom, bottom left, top left, middle.
        const std::array<std::array<glm::vec2, 2>, 7> ends = {{
            {{{left + gap, top}, {right - gap, top}}},
            {{{right, top + gap}, {right, mid - gap}}},
            {{{right, mid + gap}, {right, bottom - gap}}},
            {{{left + gap, bottom}, {right - gap, bottom}}},
            {{{left, mid + gap}, {left, bottom - gap}}},
            {{{left, top + gap}, {left, mid - gap}}},
            {{{left + gap, mid}, {right - gap, mid}}},
        }};
        constexpr int kSub = Canvas::kSub;
        for (size_t s = 0; s < bars.size(); ++s) {
            const glm::vec2 a = ends[s][0], b = ends[s][1];
            const Box box = CapsuleBox(a, b, radius);
            Bar& bar = bars[s];
            bar.x0 = std::max(0, static_cast<int>(std::floor(box.lo.x)));
            bar.y0 = std::max(0, static_cast<int>(std::floor(box.lo.y)));
            bar.x1 = std::min(kDigitSpriteWidth - 1, static_cast<int>(std::floor(box.hi.x)));
            bar.y1 = std::min(kDigitSpriteHeight - 1, static_cast<int>(std::floor(box.hi.y)));
            for (int y = bar.y0; y <= bar.y1; ++y) {
                for (int x = bar.x0; x <= bar.x1; ++x) {
                    std::uint16_t bits = 0;
                    for (int j = 0; j < kSub; ++j) {
                        for (int i = 0; i < kSub; ++i) {
                            glm::vec2 p(x + (i + 0.5f) / kSub, y + (j + 0.5f) / kSub);
                            if (p.x < box.lo.x || p.x > box.hi.x || p.y < box.lo.y || p.y > box.hi.y) continue;
                            if (InCapsule(p, a, b, radius)) bits |= static_cast<std::uint16_t>(1u << (j * kSub + i));
                        }
                    }
                    bar.samples.push_back(bits);
                }
            }
        }
    }
};

}  // namespace

engine::ImageData BuildDigitSprite(int d) {
    // Segment bits a b c d e f g, as DigitBars lists the bars.
    static constexpr std::array<std::uint8_t, 10> kSegments = {
        0b1111110, 0b0110000, 0b1101101, 0b1111001, 0b0110011,
        0b1011011, 0b1011111, 0b1110000, 0b1111111, 0b1111011,
    };
    static const DigitBars digitBars;
    const std::uint8_t lit = (d >= 0 && d <= 9) ? kSegments[static_cast<size_t>(d)] : 0b0000001;
    Canvas canvas(kDigitSpriteWidth, kDigitSpriteHeight);
    for (int y = 0; y < kDigitSpriteHeight; ++y) {
        for (int x = 0; x < kDigitSpriteWidth; ++x) {
            std::uint16_t bits = 0;
            for (size_t s = 0; s < digitBars.bars.size(); ++s) {
                const DigitBars::Bar& bar = digitBars.bars[s];
                if (!(lit & (1u << (6 - s))) || x < bar.x0 || x > bar.x1 || y < bar.y0 || y > bar.y1) continue;
                bits |= bar.samples[static_cast<size_t>((y - bar.y0) * (bar.x1 - bar.x0 + 1) + (x - bar.x0))];
            }
            canvas.cover(x, y, glm::vec4(1.0f), std::popcount(bits));
        }
    }
    return canvas.take();
}

engine::ImageData BuildCoinSprite() {
    Canvas canvas(kIconSpriteSize, kIconSpriteSize);
    glm::vec2 c(32, 32);
    canvas.fill(Rgb(176, 120, 18), Circle(c, 29));
    // Four pixels smaller than the disc beneath, which stays visible as a dark rim.
    canvas.fill(Rgb(246, 196, 48), Circle(c, 25));
    canvas.fill(Rgb(214, 158, 30), Ring(c, 19, 21));
    canvas.fill(Rgb(196, 138, 22), Polygon(Star(c, 14, 6, 5)));
    // The box is the ellipse's centre (22, 18) plus and minus its half axes 7 and 4; change them
    // together or the shine is cut off.
    canvas.fill(Rgb(255, 255, 255, 0.55f), Box{{15, 14}, {29, 22}}, [](glm::vec2 p) {  // shine
        glm::vec2 q = (p - glm::vec2(22, 18)) / glm::vec2(7, 4);
        return glm::dot(q, q) <= 1.0f;
    });
    return canvas.take();
}

engine::ImageData BuildRubySprite() {
    Canvas canvas(kIconSpriteSize, kIconSpriteSize);
    // A hexagonal cut with a lighter table and dark lower facets.
    canvas.fill(Rgb(128, 10, 34), Polygon({{32, 4}, {57, 18}, {57, 46}, {32, 60}, {7, 46}, {7, 18}}));
    canvas.fill(Rgb(214, 28, 58), Polygon({{32, 10}, {51, 21}, {51, 43}, {32, 54}, {13, 43}, {13, 21}}));
    canvas.fill(Rgb(246, 92, 118), Polygon({{32, 16}, {44, 24}, {44, 38}, {32, 46}, {20, 38}, {20, 24}}));
    // A chevron notched at (32, 46), fitting under the lower edge of the table.
    canvas.fill(Rgb(170, 16, 44), Polygon({{20, 38}, {32, 46}, {44, 38}, {32, 54}}));
    canvas.fill(Rgb(255, 255, 255, 0.7f), Polygon({{24, 22}, {30, 18}, {28, 28}}));
    return canvas.take();
}

engine::ImageData BuildDiamondSprite() {
    Canvas canvas(kIconSpriteSize, kIconSpriteSize);
    // Brilliant cut seen from the side: a crown band over a pointed pavilion.
    canvas.fill(Rgb(60, 150, 220), Polygon({{16, 10}, {48, 10}, {61, 24}, {32, 59}, {3, 24}}));
    canvas.fill(Rgb(150, 222, 255), Polygon({{16, 10}, {48, 10}, {61, 24}, {3, 24}}));
    canvas.fill(Rgb(210, 245, 255), Polygon({{24, 10}, {40, 10}, {44, 24}, {20, 24}}));
    // Leaves the darker base colour showing on both sides as the outer facets.
    canvas.fill(Rgb(96, 186, 240), Polygon({{20, 24}, {44, 24}, {32, 59}}));
    canvas.fill(Rgb(255, 255, 255, 0.8f), Polygon({{18, 13}, {23, 13}, {16, 21}, {11, 21}}));
    return canvas.take();
}

engine::ImageData BuildLockSprite() {
    Canvas canvas(kIconSpriteSize, kIconSpriteSize);
    glm::vec2 shackle(32, 24);
    const auto arcRing = Ring(shackle, 10, 16);
    // The legs continue the half ring at x 16 to 22 and 42 to 48, its radii of 10 and 16 around
    // 32. They run down to y 34, below the body's top at 30, so the body drawn next hides their
    // ends.
    canvas.fill(Rgb(150, 154, 162), Box{{16, 8}, {48, 34}}, [&](glm::vec2 p) {
        bool arc = p.y <= shackle.y && arcRing.inside(p);
        bool legs = p.y > shackle.y && p.y < 34 && ((p.x >= 16 && p.x <= 22) || (p.x >= 42 && p.x <= 48));
        return arc || legs;
    });
    canvas.fill(Rgb(198, 146, 26), RoundRect({9, 30}, {55, 60}, 6));
    canvas.fill(Rgb(240, 190, 60), RoundRect({13, 33}, {51, 41}, 3));
    canvas.fill(Rgb(60, 40, 10), Circle({32, 44}, 4.5f));
    canvas.fill(Rgb(60, 40, 10), Polygon({{29.5f, 45}, {34.5f, 45}, {36, 54}, {28, 54}}));
    return canvas.take();
}

engine::ImageData BuildDiscSprite() {
    Canvas canvas(128, 128);
    // Radius 62 leaves a clear margin of two pixels, so the softened edge is not cut off by the
    // border.
    canvas.fill(Rgb(255, 255, 255), Circle(glm::vec2(64, 64), 62));
    return canvas.take();
}

engine::ImageData BuildRingSprite() {
    Canvas canvas(128, 128);
    // Shares the disc's centre and outer radius, so the two line up when stacked at the same size.
    canvas.fill(Rgb(255, 255, 255), Ring(glm::vec2(64, 64), 46, 62));
    return canvas.take();
}

}  // namespace app
