// Text in the game's languages: every code point has a real glyph, and every string
// puts ink on the screen.
#include "tests/render/RenderFixture.h"

#include "engine/gl/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace render_test {
namespace {

struct Sample {
    const char* language;
    const char* text;
};

const Sample kSamples[] = {
    {"English", "Game Over"},           {"Korean", "게임 오버 최고 기록"},      {"Japanese", "ゲームオーバー 車を選ぶ"},
    {"Chinese", "游戏结束 最高纪录"},   {"Russian", "Игра окончена"},           {"German", "Größe Übung ÄÖÜ"},
    {"Spanish", "¡Año señor! ¿Qué?"}, {"French", "Élève à côté, ça œuvre"}, {"Greek", "Καλημέρα"},
};

std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) n = 4;
        else if (b >= 0xE0) n = 3;
        else if (b >= 0xC0) n = 2;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

using TextTest = WindowTest;

TEST_F(TextTest, EveryCodePointOfEveryLanguageHasAGlyph) {
    engine::TextRenderer& text = backend_->renderer().text();
    for (const Sample& s : kSamples) {
        char32_t missing = 0;
        EXPECT_TRUE(text.CanRender(s.text, &missing)) << s.language << ": no glyph for U+" << std::hex << static_cast<std::uint32_t>(missing);
    }
    char32_t missing = 0;
    EXPECT_FALSE(text.CanRender("ok \xF4\x8F\xBF\xBD", &missing));  // U+10FFFD, private use
    EXPECT_EQ(static_cast<std::uint32_t>(missing), 0x10FFFDu);
}

TEST_F(TextTest, CjkGlyphsAreDistinctAndNoneIsTheMissingGlyphBox) {
    engine::TextRenderer& text = backend_->renderer().text();
    const engine::ImageData tofu = text.Rasterize("\xF4\x8F\xBF\xBD", 40, engine::TextAlign::Left, false);
    for (const char* s : {"게임오버최고", "ゲムオバ車選", "游戏结束纪录"}) {
        std::vector<std::vector<std::uint8_t>> seen;
        for (const std::string& cp : CodePoints(s)) {
            const engine::ImageData img = text.Rasterize(cp, 40, engine::TextAlign::Left, false);
            EXPECT_NE(img.pixels, tofu.pixels) << cp << " draws the missing-glyph box";
            for (const auto& other : seen) EXPECT_NE(img.pixels, other) << cp << " looks like another glyph";
            seen.push_back(img.pixels);
        }
    }
}

TEST_F(TextTest, EachLanguageInksTheScreen) {
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const int n = static_cast<int>(std::size(kSamples));
    const float rowUnits = 1920.0f / n;
    for (int i = 0; i < n; ++i) {
        engine::GameObject& o = engine_->CreateObject(kSamples[i].language, &canvas);
        auto& t = o.AddComponent<engine::Text>();
        t.Place({0, 0}, {540, rowUnits * (i + 0.5f)}, {1080, rowUnits});
        t.text = kSamples[i].text;
        t.fontSize = 56;
    }
    const engine::ImageData img = Frame();
    const int rowPixels = kHeight / n;
    for (int i = 0; i < n; ++i) {
        const int ink = CountDifferent(img, 0, i * rowPixels, kWidth, (i + 1) * rowPixels, Rgb{0, 0, 0}, 100);
        EXPECT_GT(ink, 150) << kSamples[i].language;
    }
}

TEST_F(TextTest, TexturesAreCachedAndTheCacheStaysBounded) {
    engine::TextRenderer& text = backend_->renderer().text();
    text.BeginFrame();
    const unsigned first = text.Texture("Score 10", 32, engine::TextAlign::Center, false).texture;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(text.Texture("Score 10", 32, engine::TextAlign::Center, false).texture, first);
    EXPECT_NE(text.Texture("Score 10", 33, engine::TextAlign::Center, false).texture, first);
    EXPECT_NE(text.Texture("Score 10", 32, engine::TextAlign::Center, true).texture, first);
    EXPECT_EQ(text.cachedCount(), 3u);
    EXPECT_EQ(text.Texture("", 32, engine::TextAlign::Center, false).texture, 0u);
    for (int i = 0; i < static_cast<int>(engine::TextRenderer::kCacheCapacity) + 50; ++i) {
        text.BeginFrame();
        text.Texture("n" + std::to_string(i), 20, engine::TextAlign::Left, false);
    }
    EXPECT_EQ(text.cachedCount(), engine::TextRenderer::kCacheCapacity);
}

TEST(TextFontsTest, MissingFontIsAClearError) {
    // In a child process: fontconfig there sees no fonts at all.
    EXPECT_EXIT(
        {
            const std::string conf = "/tmp/quillmere_nofonts_" + std::to_string(getpid()) + ".conf";
            std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            FcInitReinitialize();
            try {
                engine::TextRenderer text;
            } catch (const std::runtime_error& e) {
                std::remove(conf.c_str());
                const std::string what = e.what();
                _exit(what.find("DejaVu Sans") != std::string::npos ? 3 : 4);
            }
            _exit(5);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace render_test
