#include "app/procedural/SpriteBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A pixel counts as lit with any alpha above zero, so the soft edges of a shape are included. The
// comparison adds 1 or 0.
int LitPixels(const engine::ImageData& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += img.at(x, y)[3] > 0;
    return n;
}

// Looks at alpha only, along all four edges. A clear border keeps a glyph or icon from being cut
// off at the edge of its image.
bool BorderIsClear(const engine::ImageData& img) {
    for (int x = 0; x < img.width; ++x)
        if (img.at(x, 0)[3] || img.at(x, img.height - 1)[3]) return false;
    for (int y = 0; y < img.height; ++y)
        if (img.at(0, y)[3] || img.at(img.width - 1, y)[3]) return false;
    return true;
}

// The glyphs are made from the bars' samples worked out once; they keep the bits the
// per-sample test of the lit bars' union gave (its FNV-1a over the digits 0 to 9 and the
// dash of an out-of-range digit on either side).
TEST(DigitSprites, KeepTheBitsOfTheUnionOfTheirBars) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int d = -1; d <= 10; ++d)
        for (std::uint8_t byte : app::BuildDigitSprite(d).pixels) hash = (hash ^ byte) * 1099511628211ull;
    EXPECT_EQ(hash, 0xce4480c52b941a5bull);
}

TEST(DigitSprites, WhiteGlyphsOnClearGroundAllDifferent) {
    std::vector<engine::ImageData> digits;
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        engine::ImageData img = app::BuildDigitSprite(d);
        ASSERT_EQ(img.width, 64);
        ASSERT_EQ(img.height, 96);
        ASSERT_EQ(img.channels, 4);
        ASSERT_EQ(img.pixels.size(), 64u * 96u * 4u);
        EXPECT_GT(LitPixels(img), 300);
        EXPECT_TRUE(BorderIsClear(img));
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.at(x, y);
                // Clear pixels may hold any colour. Partly clear ones must still be pure white, or
                // the edge would look dark when blended or tinted.
                if (p[3] > 0) {
                    ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << "," << y;
                }
            }
        }
        // The image is moved, so it must not be used after this line. Digit d ends up at index d,
        // which the comparisons below rely on.
        digits.push_back(std::move(img));
    }
    for (int a = 0; a <= 9; ++a) {
        for (int b = a + 1; b <= 9; ++b) EXPECT_NE(digits[a].pixels, digits[b].pixels) << a << " vs " << b;
    }
    // Seven segments: 8 lights them all, so it covers every other digit; 1 lights the fewest.
    for (int d = 0; d <= 9; ++d) {
        // Starting at 3 in steps of 4 visits just the alpha bytes. No digit may be more opaque
        // than the 8 at the same pixel.
        for (size_t i = 3; i < digits[d].pixels.size(); i += 4) {
            ASSERT_LE(digits[d].pixels[i], digits[8].pixels[i]) << d;
        }
        // The comparison is strict, so 1 has to be left out or it would fail against itself.
        if (d != 1) {
            EXPECT_LT(LitPixels(digits[1]), LitPixels(digits[d]));
        }
    }
}

// The hue test receives colour sums, not values from 0 to 1, so it may only compare channels with
// each other and never with a fixed number.
struct IconCase {
    const char* name;
    std::function<engine::ImageData()> build;
    std::function<bool(float r, float g, float b)> hue;
};

TEST(IconSprites, RecognisableShapesAndColours) {
    const std::vector<IconCase> cases = {
        {"coin", app::BuildCoinSprite, [](float r, float g, float b) { return r > g && g > b * 1.5f; }},
        {"ruby", app::BuildRubySprite, [](float r, float g, float b) { return r > 2.0f * g && r > 1.5f * b; }},
        {"diamond", app::BuildDiamondSprite, [](float r, float g, float b) { return b > r * 1.3f && g > r; }},
        {"lock", app::BuildLockSprite, [](float r, float, float b) { return r > b * 1.5f; }},
    };
    std::vector<engine::ImageData> built;
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ImageData img = c.build();
        ASSERT_EQ(img.width, 64);
        ASSERT_EQ(img.height, 64);
        ASSERT_EQ(img.pixels.size(), 64u * 64u * 4u);
        EXPECT_TRUE(BorderIsClear(img));
        EXPECT_EQ(img.at(32, 40)[3], 255) << "solid in the middle";
        int lit = LitPixels(img);
        // Of 4096 pixels, more than 1024 and fewer than 3686 must be lit, which rules out both a
        // speck and a filled square.
        EXPECT_GT(lit, 64 * 64 / 4);
        EXPECT_LT(lit, 64 * 64 * 9 / 10);
        double r = 0, g = 0, b = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            // Weighting by alpha keeps the hidden colour of clear pixels out of the sums and lets
            // soft edges count in part.
            float a = img.pixels[i + 3] / 255.0f;
            r += img.pixels[i] * a;
            g += img.pixels[i + 1] * a;
            b += img.pixels[i + 2] * a;
        }
        EXPECT_TRUE(c.hue(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)))
            << "mean colour " << r / lit << " " << g / lit << " " << b / lit;
        built.push_back(std::move(img));
    }
    // Starting b after a compares each pair once and never an icon with itself.
    for (size_t a = 0; a < built.size(); ++a) {
        for (size_t b = a + 1; b < built.size(); ++b) EXPECT_NE(built[a].pixels, built[b].pixels);
    }
}

}  // namespace
