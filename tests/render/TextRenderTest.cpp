// Text in the game's languages: every code point has a real glyph, every string puts
// ink on the screen, wrapped text stays inside its rectangle, and glyphs come from atlases.
#include "tests/render/RenderFixture.h"

#include "engine/gl/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/ParamNames.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace render_test {
namespace {

// One row of the language table: the name labels failures and names the widget in
// EachLanguageInksTheScreen, and the text is UTF-8.
struct Sample {
    const char* language;
    const char* text;
};

// Shared by the glyph check and the ink check. The ink check divides the screen height by the
// number of entries, so adding a language makes every row there lower.
const Sample kSamples[] = {
    {"English", "Game Over"},           {"Korean", "게임 오버 최고 기록"},      {"Japanese", "ゲームオーバー 車を選ぶ"},
    {"Chinese", "游戏结束 最高纪录"},   {"Russian", "Игра окончена"},           {"German", "Größe Übung ÄÖÜ"},
    {"Spanish", "¡Año señor! ¿Qué?"}, {"French", "Élève à côté, ça œuvre"}, {"Greek", "Καλημέρα"},
};

// Splits UTF-8 into one string per code point by reading the length from the lead byte: "게" is EA
// B2 8C, and 0xEA falls in the three-byte range. It does not validate: a stray continuation byte
// comes out as a piece of its own.
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // Without the cast, a signed char would make lead bytes such as 0xEA negative, and every
        // byte would count as a single character.
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) n = 4;
        else if (b >= 0xE0) n = 3;
        else if (b >= 0xC0) n = 2;
        // substr stops at the end of the string, so a sequence cut short gives a shorter last
        // piece and the loop still ends.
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
        // The condition runs before the message is built, so missing is already filled in; the
        // cast makes it print as a hex number.
        EXPECT_TRUE(text.CanRender(s.text, &missing)) << s.language << ": no glyph for U+" << std::hex << static_cast<std::uint32_t>(missing);
    }
    // The opposite case: a code point without a glyph must be refused and reported, otherwise the
    // loop above would also pass with a CanRender that accepts everything.
    char32_t missing = 0;
    EXPECT_FALSE(text.CanRender("ok \xF4\x8F\xBF\xBD", &missing));  // U+10FFFD, private use
    EXPECT_EQ(static_cast<std::uint32_t>(missing), 0x10FFFDu);
}

TEST_F(TextTest, CjkGlyphsAreDistinctAndNoneIsTheMissingGlyphBox) {
    engine::TextRenderer& text = backend_->renderer().text();
    // The reference picture of a missing glyph, made with the same size and alignment as the
    // glyphs compared with it below.
    const engine::ImageData tofu = text.Rasterize("\xF4\x8F\xBF\xBD", 40, engine::TextAlign::Left, false);
    // No string may repeat a character, because each raster is compared with all earlier ones of
    // its string: six characters make 15 pairs. The list starts afresh for each string.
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

// The wave dash (U+301C) is in neither font; it draws as the fullwidth tilde, in world
// rasters and in the atlas alike, instead of the missing-glyph box.
TEST_F(TextTest, AMarkNoFontHasDrawsItsLookAlike) {
    engine::TextRenderer& text = backend_->renderer().text();
    EXPECT_TRUE(text.CanRender("\u7B49\u5F85\u301C"));
    // Size, alignment and the last flag are fixed here, so two rasters can differ only through
    // their strings.
    const auto raster = [&](const char* s) { return text.Rasterize(s, 40, engine::TextAlign::Left, false).pixels; };
    EXPECT_EQ(raster("\u301C"), raster("\uFF5E"));
    EXPECT_EQ(raster("\u7B49\u301C"), raster("\u7B49\uFF5E"));
    // The equalities above would also hold if both marks drew the missing-glyph box; this rules
    // that out.
    EXPECT_NE(raster("\u301C"), raster("\xF4\x8F\xBF\xBD"));
    engine::TextStyle style;
    style.pixelSize = 40;
    // The atlas path: Layout gives one quad per character here, so index 1 is the mark after the
    // ideograph. The size asserts below must stop the test before that index is read.
    const std::vector<engine::GlyphQuad> dash = text.Layout("\u7B49\u301C", style, 0, 0, 400, 100);
    const std::vector<engine::GlyphQuad> tilde = text.Layout("\u7B49\uFF5E", style, 0, 0, 400, 100);
    ASSERT_EQ(dash.size(), 2u);
    ASSERT_EQ(tilde.size(), 2u);
    EXPECT_EQ(dash[1].x1 - dash[1].x0, tilde[1].x1 - tilde[1].x0);
    EXPECT_EQ(dash[1].y1 - dash[1].y0, tilde[1].y1 - tilde[1].y0);
    // Both strings start with the same ideograph, so an equal left edge means the pen stood at the
    // same place when the mark was laid out.
    EXPECT_EQ(dash[1].x0, tilde[1].x0);
}

TEST_F(TextTest, EachLanguageInksTheScreen) {
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const int n = static_cast<int>(std::size(kSamples));
    // Row height in canvas units: nine samples give about 213.3, and widget i is centred at (i +
    // 0.5) times that.
    const float rowUnits = 1920.0f / n;
    for (int i = 0; i < n; ++i) {
        engine::GameObject& o = engine_->CreateObject(kSamples[i].language, &canvas);
        auto& t = o.AddComponent<engine::Text>();
        t.Place({0, 0}, {540, rowUnits * (i + 0.5f)}, {1080, rowUnits});
        t.text = kSamples[i].text;
        t.fontSize = 56;
    }
    const engine::ImageData img = Frame();
    // Whole pixels, so 960 / 9 gives 106 and the measured bands drift slightly upwards from the
    // widgets: the last band starts at row 848, its widget at about 853. The 28-pixel text is
    // small against that row height.
    const int rowPixels = kHeight / n;
    for (int i = 0; i < n; ++i) {
        const int ink = CountDifferent(img, 0, i * rowPixels, kWidth, (i + 1) * rowPixels, Rgb{0, 0, 0}, 100);
        EXPECT_GT(ink, 150) << kSamples[i].language;
    }
}

TEST_F(TextTest, TexturesAreCachedAndTheCacheStaysBounded) {
    engine::TextRenderer& text = backend_->renderer().text();
    text.BeginFrame();
    // The baseline entry. The requests after it change one thing at a time: nothing, which must
    // return the same texture, then the size, then the last flag. That leaves three entries in the
    // cache.
    const unsigned first = text.Texture("Score 10", 32, engine::TextAlign::Center, false).texture;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(text.Texture("Score 10", 32, engine::TextAlign::Center, false).texture, first);
    EXPECT_NE(text.Texture("Score 10", 33, engine::TextAlign::Center, false).texture, first);
    EXPECT_NE(text.Texture("Score 10", 32, engine::TextAlign::Center, true).texture, first);
    EXPECT_EQ(text.cachedCount(), 3u);
    EXPECT_EQ(text.Texture("", 32, engine::TextAlign::Center, false).texture, 0u);
    // Asks for 50 more distinct labels than the cache can hold, each in a frame of its own, so the
    // final count equals the capacity only if older entries were dropped.
    for (int i = 0; i < static_cast<int>(engine::TextRenderer::kCacheCapacity) + 50; ++i) {
        text.BeginFrame();
        const std::string label = std::to_string(i);
        text.Texture(label, 20, engine::TextAlign::Left, false);
    }
    EXPECT_EQ(text.cachedCount(), engine::TextRenderer::kCacheCapacity);
}

// A canvas with one text widget in a rectangle; the 1080x1920 canvas draws at half size.
class TextBoxTest : public WindowTest {
protected:
    // Adds a text widget, creating the canvas on the first call. Centre, size and font size are in
    // canvas units, so the default size of 60 draws at 30 pixels. The returned reference lets a
    // test change the widget before it calls Frame.
    engine::Text& AddBox(const std::string& s, glm::vec2 center, glm::vec2 size, int fontSize = 60) {
        if (!canvas_) {
            canvas_ = &engine_->CreateObject("Canvas");
            canvas_->AddComponent<engine::Canvas>();
        }
        auto& t = engine_->CreateObject("Text", canvas_).AddComponent<engine::Text>();
        t.Place({0, 0}, center, size);
        t.text = s;
        t.fontSize = fontSize;
        return t;
    }
    // Rows of the screen with ink, gathered into bands (lines) split by empty rows.
    static std::vector<std::pair<int, int>> InkBands(const engine::ImageData& img) {
        // Each pair holds the first and last inked row, both inclusive: ink on rows 340, 341 and
        // 345 gives {340, 341} and {345, 345}. A band equals a text line only when that line has
        // no empty row inside it; a dot or accent standing clear of all other ink makes a band of
        // its own.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < kHeight; ++y) {
            if (CountDifferent(img, 0, y, kWidth, y + 1, Rgb{0, 0, 0}, 40) == 0) continue;
            if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
            else bands.emplace_back(y, y);
        }
        return bands;
    }
    // Null until the first AddBox. GoogleTest builds a new fixture object for each test, so a
    // canvas is never carried over from one test to the next.
    engine::GameObject* canvas_ = nullptr;
};

struct WrapCase {
    const char* language;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrapCase. PrintToStringParamName turns its output into the test name, so languages must be
// unique and made only of letters, digits or underscores.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.language; }

// Only the parameter interface is added, because TextBoxTest already brings in the GoogleTest base
// class through WindowTest.
class TextWrapTest : public TextBoxTest, public ::testing::WithParamInterface<WrapCase> {};

// A 600x700-unit box (pixels 120..420 across, 280..630 down) holding a sentence far too
// wide for one line.
TEST_P(TextWrapTest, WrappedLinesStayInsideTheRectangle) {
    // The box in pixels, half the canvas units: (540 ± 300) / 2 gives 120 and 420, (910 ± 350) / 2
    // gives 280 and 630.
    constexpr int x0 = 120, x1 = 420, y0 = 280, y1 = 630;
    engine::Text& t = AddBox(GetParam().text, {540, 910}, {600, 700});
    for (engine::TextAlign align : {engine::TextAlign::Left, engine::TextAlign::Center, engine::TextAlign::Right}) {
        t.alignment = align;
        const engine::ImageData img = Frame();
        // Counted separately so that a blank frame fails: with no ink at all, the check for ink
        // outside the box would pass.
        const int inside = CountDifferent(img, x0, y0, x1, y1, Rgb{0, 0, 0}, 40);
        const int all = CountDifferent(img, 0, 0, kWidth, kHeight, Rgb{0, 0, 0}, 40);
        EXPECT_GT(inside, 500) << "alignment " << static_cast<int>(align);
        EXPECT_EQ(all - inside, 0) << "ink outside the rectangle, alignment " << static_cast<int>(align);
        EXPECT_GE(InkBands(img).size(), 3u) << "alignment " << static_cast<int>(align);
    }
}

// The Japanese and Chinese sentences contain no spaces, so they wrap only if lines can break
// between characters. At about 30 pixels a character, their 20-odd characters need at least three
// lines in the 300-pixel box.
INSTANTIATE_TEST_SUITE_P(
    Languages, TextWrapTest,
    ::testing::Values(WrapCase{"English", "Select your car and tap the screen to start driving"},
                      WrapCase{"Russian", "Выберите машину и коснитесь экрана, чтобы поехать"},
                      WrapCase{"Korean", "차량을 선택하고 화면을 눌러 출발하세요 최고 기록"},
                      WrapCase{"Japanese", "車を選んで画面をタップするとスタートします。"},
                      WrapCase{"Chinese", "选择你的车，然后点击屏幕开始驾驶最高纪录。"}),
    ::testing::PrintToStringParamName());

// The three row ranges used below, 330..375, 450..510 and 585..630, do not overlap, so a line
// drawn at the wrong edge cannot pass another edge's case.
struct VerticalCase {
    const char* name;
    engine::TextVerticalAlign align;
    int minTop, maxBottom;  // pixel rows the ink must keep within
};

void PrintTo(const VerticalCase& c, std::ostream* os) { *os << c.name; }

class TextVerticalTest : public TextBoxTest, public ::testing::WithParamInterface<VerticalCase> {};

// One line in a box 300 pixels tall (rows 330..630): the ink hugs the named edge.
TEST_P(TextVerticalTest, InkSitsAtTheNamedEdge) {
    // "Hi" is chosen well for a single band: the stems of the H fill the rows between the dot and
    // the stem of the i.
    AddBox("Hi", {540, 960}, {1000, 600}).verticalAlignment = GetParam().align;
    const auto bands = InkBands(Frame());
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_GE(bands[0].first, GetParam().minTop);
    EXPECT_LE(bands[0].second, GetParam().maxBottom);
}

INSTANTIATE_TEST_SUITE_P(Edges, TextVerticalTest,
                         ::testing::Values(VerticalCase{"top", engine::TextVerticalAlign::Top, 330, 375},
                                           VerticalCase{"middle", engine::TextVerticalAlign::Middle, 450, 510},
                                           VerticalCase{"bottom", engine::TextVerticalAlign::Bottom, 585, 630}),
                         ParamNames());

TEST_F(TextBoxTest, OverflowShowsWholeLinesFromTheTopOnly) {
    // Five lines where two fit: the rest are left out rather than drawn over the rows below.
    engine::Text& t = AddBox("one\ntwo\nthree\nfour\nfive", {540, 960}, {1000, 160});
    // With bottom alignment, surplus lines that were still drawn would push upwards out of the
    // box, which the check of the rows above it would catch.
    t.verticalAlignment = engine::TextVerticalAlign::Bottom;
    const engine::ImageData img = Frame();
    // The box covers pixel rows 440..520.
    EXPECT_EQ(CountDifferent(img, 0, 0, kWidth, 440, Rgb{0, 0, 0}, 40), 0);
    EXPECT_EQ(CountDifferent(img, 0, 520, kWidth, kHeight, Rgb{0, 0, 0}, 40), 0);
    // Counts the lines in the pixels, while the next check asks the renderer. "one" and "two" have
    // no detached dots, so each makes exactly one band.
    EXPECT_EQ(InkBands(img).size(), 2u);
    EXPECT_EQ(backend_->renderer().text().lastLineCount(), 2u);
}

TEST_F(TextBoxTest, BestFitShrinksUntilTheTextFitsAndStopsAtTheMinimum) {
    engine::Text& t = AddBox("Wähle dein Auto und tippe zum Losfahren auf den Bildschirm", {540, 960}, {600, 200});
    // 100 units is 50 pixels and the minimum of 20 is 10 pixels. The fitted size must lie strictly
    // between them, which shows that the text shrank and that the minimum did not decide the
    // result.
    t.fontSize = 100;
    t.bestFit = true;
    t.minFontSize = 20;
    const engine::ImageData img = Frame();
    const engine::TextRenderer& text = backend_->renderer().text();
    EXPECT_LT(text.lastPixelSize(), 50);
    EXPECT_GT(text.lastPixelSize(), 10);
    // All of it shows, inside the box (pixels 120..420 across, 430..530 down).
    EXPECT_EQ(CountDifferent(img, 0, 0, kWidth, kHeight, Rgb{0, 0, 0}, 40),
              CountDifferent(img, 120, 430, 420, 530, Rgb{0, 0, 0}, 40));
    EXPECT_GE(InkBands(img).size(), 2u);
    // Copied now, because lastPixelSize changes with each frame drawn.
    const int fitted = text.lastPixelSize();
    t.minFontSize = 60;  // 30 pixels: too big to fit, so the minimum wins
    Frame();
    EXPECT_EQ(text.lastPixelSize(), 30);
    // Shows that 30 really came from the minimum and was not simply the size that fits.
    EXPECT_GT(30, fitted);
    t.text = "Go";  // fits at full size: no shrinking
    Frame();
    EXPECT_EQ(text.lastPixelSize(), 50);
}

TEST_F(TextBoxTest, AtlasTextMatchesTheWholeStringRaster) {
    // The same string drawn from the atlas and rasterised whole by SDL_ttf: same ink box
    // within a pixel, so the glyphs are placed as the font means them.
    engine::TextRenderer& text = backend_->renderer().text();
    // 80 units draw at 40 pixels, the size passed to Rasterize below. Left and top alignment put
    // the text's origin at the box's corner, so both ink boxes can be compared directly.
    engine::Text& t = AddBox("", {540, 960}, {1080, 400}, 80);
    t.alignment = engine::TextAlign::Left;
    t.verticalAlignment = engine::TextVerticalAlign::Top;
    for (const char* s : {"Game Over", "Игра окончена", "게임 오버", "ゲーム 車", "游戏结束", "Qué ¿Año?"}) {
        t.SetText(s);
        const engine::ImageData img = Frame();
        const engine::ImageData whole = text.Rasterize(s, 40, engine::TextAlign::Left, false);
        auto inkBox = [](auto&& inked, int w, int h) {
            // Starts inside out so that the first inked pixel sets all four edges; ink at (3, 5)
            // and (7, 2) gives (3, 2, 7, 5), inclusive. Without ink it stays inside out.
            glm::ivec4 b(w, h, -1, -1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (inked(x, y)) b = glm::ivec4(std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y));
            return b;
        };
        // The box's top-left is pixel (0, 380).
        const glm::ivec4 drawn = inkBox([&](int x, int y) { return PixelAt(img, x, y + 380).r > 100; }, kWidth, 200);
        // Ink is read from the fourth channel here but from red on the screen, with the same
        // threshold of 100.
        const glm::ivec4 raster = inkBox([&](int x, int y) { return whole.at(x, y)[3] > 100; }, whole.width, whole.height);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(drawn[i], raster[i], 1) << s << " edge " << i;
    }
}

TEST_F(TextBoxTest, ChangingCounterReusesTheAtlasAndMakesNoTextures) {
    engine::Text& t = AddBox("0 m", {540, 960}, {800, 100});
    char digits[32];
    // Warm-up that puts every digit into the atlas: the values 1000, 1037, 1074 and so on have
    // shown all ten by 1296, the ninth. Each needs a Frame, since the text has to be drawn.
    for (int i = 0; i < 30; ++i) {
        std::snprintf(digits, sizeof digits, "%d m", 1000 + i * 37);
        t.SetText(digits);
        Frame();
    }
    const engine::TextRenderer& text = backend_->renderer().text();
    // Taken after the warm-up; the 200 new numbers that follow, 5000 to 7587, must not raise it.
    const size_t glyphs = text.atlasGlyphCount();
    for (int i = 0; i < 200; ++i) {
        std::snprintf(digits, sizeof digits, "%d m", 5000 + i * 13);
        t.SetText(digits);
        Frame();
    }
    EXPECT_EQ(text.atlasPageCount(), 1u);
    EXPECT_EQ(text.atlasGlyphCount(), glyphs);  // digits, space and "m" were all there already
    EXPECT_EQ(text.cachedCount(), 0u);          // no per-string textures for UI text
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
                // The constructor itself has to throw; if it returns, the child leaves with code
                // 5.
                engine::TextRenderer text;
            } catch (const std::runtime_error& e) {
                std::remove(conf.c_str());
                const std::string what = e.what();
                // Code 3 means the error names the font, 4 that it does not. _exit ends the child
                // at once, without running exit handlers or static destructors inherited from the
                // test program.
                _exit(what.find("DejaVu Sans") != std::string::npos ? 3 : 4);
            }
            _exit(5);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace render_test
