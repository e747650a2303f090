// Reading the drawn frame back, PNG files, and sprites made from captures.
#include "tests/render/RenderFixture.h"

#include "engine/core/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace render_test {
namespace {

namespace fs = std::filesystem;

// Draws small scenes in a real window and checks the resulting pixels against known colours,
// against a PNG reloaded from disk, or against a second frame. Each test builds its scene through
// the base fixture's helpers and then calls Frame(), so objects must exist before that call. The
// file tests share dir_, a scratch directory made before each test and removed after it.
class CaptureTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The process id keeps two runs at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("quillmere_capture_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored instead of thrown, so the base TearDown
        // still runs.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        WindowTest::TearDown();
    }
    fs::path dir_;
};

TEST_F(CaptureTest, TopRowComesFirst) {
    engine::Camera& cam = AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), glm::vec4(1, 0, 0, 1));
    // The viewport counts y from the bottom while image row 0 is the top, so a readback left
    // upside down would put the red in the last rows.
    cam.rect = engine::ViewportRect{0.0f, 0.5f, 1.0f, 0.5f};  // the upper half only
    const engine::ImageData img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, 10, 0), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, 10, kHeight / 2 - 1), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, 10, kHeight / 2 + 1), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(PixelAt(img, 10, kHeight - 1), Rgb{0, 0, 0}));
}

TEST_F(CaptureTest, RectangleAboveTheBannerStripLeavesTheStripOut) {
    engine::Camera& cam = AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), glm::vec4(0, 1, 0, 1));
    const int strip = kHeight / 10;
    cam.rect = engine::ViewportRect{0.0f, 0.1f, 1.0f, 0.9f};
    // This y counts from the bottom too: at 960 rows the strip is 96 high, and starting at 96
    // skips exactly the rows the camera leaves undrawn.
    const engine::ImageData img = Frame(engine::CaptureRect{0, strip, kWidth, kHeight - strip});
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight - strip);
    EXPECT_EQ(CountDifferent(img, 0, 0, img.width, img.height, Rgb{0, 255, 0}, 2), 0);
    // A rectangle reaching off the screen is clipped to it.
    const engine::ImageData clipped = Frame(engine::CaptureRect{kWidth - 10, kHeight - 20, 100, 100});
    // Only columns from kWidth - 10 and rows from kHeight - 20 exist, so 100 x 100 shrinks to 10 x
    // 20.
    EXPECT_EQ(clipped.width, 10);
    EXPECT_EQ(clipped.height, 20);
}

TEST_F(CaptureTest, PngRoundTripKeepsEveryPixelAndReplacesTheFile) {
    AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    AddBox({0, 0, 10}, {2, 2, 2}, Colour(glm::vec4(1, 0, 0, 1)));
    const engine::ImageData shot = Frame();
    const std::string path = (dir_ / "ScreenShot.png").string();
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // SavePng replaces it.
    std::ofstream(path) << "old contents";
    std::string error;
    ASSERT_TRUE(engine::SavePng(shot, path, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));
    engine::ImageData back;
    ASSERT_TRUE(engine::LoadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, shot.width);
    EXPECT_EQ(back.height, shot.height);
    EXPECT_EQ(back.channels, 3);
    EXPECT_EQ(back.pixels, shot.pixels);

    engine::ImageData rgba;
    rgba.width = 3;
    rgba.height = 2;
    rgba.channels = 4;
    // Six RGBA pixels with differing alpha; the third is blue at alpha 0, so losing the colour of
    // transparent pixels would show.
    rgba.pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(engine::SavePng(rgba, path, &error)) << error;
    // back still holds the screenshot, so loading must replace its size, channels and pixels.
    ASSERT_TRUE(engine::LoadPng(path, back, &error)) << error;
    EXPECT_EQ(back.channels, 4);
    EXPECT_EQ(back.pixels, rgba.pixels);
}

TEST_F(CaptureTest, FileErrorsAreReported) {
    engine::ImageData tiny;
    tiny.width = tiny.height = 1;
    tiny.channels = 3;
    tiny.pixels = {1, 2, 3};
    std::string error;
    // The parent directory was never created, so the file cannot be opened.
    EXPECT_FALSE(engine::SavePng(tiny, (dir_ / "missing" / "x.png").string(), &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
    // Cleared so that the next check cannot pass on the previous message.
    error.clear();
    EXPECT_FALSE(engine::SavePng(engine::ImageData{}, (dir_ / "empty.png").string(), &error));
    EXPECT_FALSE(error.empty());
    engine::ImageData out;
    error.clear();
    EXPECT_FALSE(engine::LoadPng((dir_ / "nothing.png").string(), out, &error));
    EXPECT_NE(error.find("nothing.png"), std::string::npos) << error;
    std::ofstream((dir_ / "junk.png").string()) << "not a picture";
    // This file exists, so the failure has to come from its contents.
    EXPECT_FALSE(engine::LoadPng((dir_ / "junk.png").string(), out, &error));
}

TEST_F(CaptureTest, SpriteOfACaptureShowsThePictureAgain) {
    engine::Camera& cam = AddCamera({0, 0, 0}, engine::Euler(0, 0, 0), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    engine::GameObject& box = AddBox({0.5f, 1, 10}, {2, 3, 2}, Colour(glm::vec4(1, 0.5f, 0, 1)));
    const engine::ImageData shot = Frame();

    // With camera and box off, the picture can only come from the sprite.
    cam.gameObject().SetActive(false);
    box.SetActive(false);
    engine::GameObject& canvas = engine_->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& viewer = engine_->CreateObject("Picture", &canvas);
    auto& image = viewer.AddComponent<engine::Image>();
    // Filling the screen puts each sprite pixel back where it was captured, which the
    // index-by-index comparison needs.
    image.Stretch();
    image.sprite = engine::MakeSprite(shot, "shot");
    const engine::ImageData shown = Frame();
    ASSERT_EQ(shown.pixels.size(), shot.pixels.size());
    int off = 0;
    // Counts channel bytes, not pixels: 153 against 151 passes, 153 against 150 counts.
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        if (std::abs(int(shot.pixels[i]) - int(shown.pixels[i])) > 2) ++off;
    EXPECT_EQ(off, 0);
}

}  // namespace
}  // namespace render_test
