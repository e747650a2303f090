// Screenshots in a real window: the PNG holds the drawn screen above the banner strip at
// the phone's size, each capture replaces the file whole, and the new-car popup's share
// captures the popup itself.
#include "app/session/DesktopServices.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "platform/share/desktop/DesktopShare.h"
#include "run/MainCamera.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "data/Data.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/Picture_Menu.h"
#include "ui/ShareNotice.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using render_test::PixelAt;
using render_test::Rgb;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScreenShotRenderTest : public SceneWindowTest {
protected:
    void SetUp() override {
        OpenWindow("screenshot render test", kWidth, kHeight, 480.0f);  // a 150-pixel banner strip
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
        Seconds(1.5f);  // the banner has loaded
        ASSERT_EQ(engine().screenWidth(), kWidth);
        ASSERT_EQ(engine().screenHeight(), kHeight);
        ASSERT_EQ(main().AdSmartBannerHeight_pixel, 150);
    }

    UI_Control& hub() { return *scene().ui; }
    engine::ImageData ScreenShotPng() {
        engine::ImageData png;
        std::string error;
        EXPECT_TRUE(engine::LoadPng(Data::screenShotFile, png, &error)) << error;
        return png;
    }

};

TEST_F(ScreenShotRenderTest, ThePngIsTheScreenAboveTheBannerStripAndReplacesTheLastOne) {
    hub().IntroPanel_OnClick();
    hub().Game_Start_Menu->SetActiveFalse();
    Frames(1);
    for (int capture = 0; capture < 2; ++capture) {
        // The whole screen read in the same end of frame, after the game's capture.
        engine::ImageData screen;
        hub().ScreenShotCapture(1);
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& image) { screen = std::move(image); });
        Frames(1);
        const engine::ImageData png = ScreenShotPng();
        ASSERT_EQ(png.width, 1080);
        ASSERT_EQ(png.height, 1770);
        ASSERT_EQ(png.channels, 3);
        ASSERT_EQ(screen.height, kHeight);
        // Row for row the top of the screen; the strip's rows are left out.
        const size_t row = static_cast<size_t>(kWidth) * 3;
        int differing = 0;
        for (int y = 0; y < png.height; ++y) differing += std::memcmp(png.at(0, y), screen.at(0, y), row) != 0;
        EXPECT_EQ(differing, 0) << "capture " << capture;
        // The viewer as the player sees it, with the picture in it.
        engine::ImageData viewer;
        engine::CaptureAtEndOfFrame(engine(), {}, [&](engine::ImageData& image) { viewer = std::move(image); });
        Frames(1);
        Keep(viewer, "picture_viewer");
        scene().pictureMenu->Picture_Menu_Close();
        Frames(1);
    }
    // Replaced whole: only the one file beside the data folder, no part left over.
    for (const auto& entry : fs::directory_iterator(fs::path(Data::screenShotFile).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(ScreenShotRenderTest, ThePopupsShareSendsAPictureOfThePopup) {
    hub().IntroPanel_OnClick();
    hub().Game_Start_Menu->SetActiveFalse();
    scene().boastMenu->FishSetAndActive(5);
    Frames(2);
    engine::GameObject* share = nullptr;
    for (engine::GameObject* card : scene().boastMenu->gameObject().children())
        for (engine::GameObject* c : card->children())
            if (c->name == "BoastBtn") share = c;
    ASSERT_NE(share, nullptr);
    share->GetComponent<engine::Button>()->Click();
    Frames(1);
    const engine::ImageData png = ScreenShotPng();
    Keep(png, "boast_share");
    ASSERT_EQ(png.height, 1770);
    // The popup's cream card fills the middle of the picture.
    const Rgb cream{255, 247, 224};
    int onCard = 0, samples = 0;
    for (int y = png.height / 4; y < png.height * 3 / 4; y += 16)
        for (int x = 80; x < png.width - 80; x += 16) {
            ++samples;
            onCard += render_test::Near(PixelAt(png, x, y), cream, 6);
        }
    EXPECT_GT(onCard, samples / 4) << "the popup is not in the picture";
    // And that picture went out: the outbox's copy is the file.
    const platform::share::DesktopShare& desk = app::DesktopShareOf(scene());
    ASSERT_EQ(desk.outbox().count(), 1u);
    EXPECT_EQ(ReadAll(desk.lastEntry() / "ScreenShot.png"), ReadAll(Data::screenShotFile));
}

// The share's notice over the screen for a moment, and never in a picture that is shared.
TEST_F(ScreenShotRenderTest, AShareShowsItsNoticeBrieflyAndTheNextCaptureLeavesItOut) {
    hub().IntroPanel_OnClick();
    hub().Game_Start_Menu->SetActiveFalse();
    Frames(1);
    ShareNotice& notice = *hub().ShareNotice;
    const engine::ScreenRect r = engine::UiElement::On(notice.gameObject())->screenRect();
    // Pixels of the notice's own grey (through its few percent of see-through) in its box.
    auto noticeShare = [&](const engine::ImageData& img) {
        int grey = 0, all = 0;
        for (int y = static_cast<int>(r.y) + 4; y < static_cast<int>(r.y + r.height) - 4; y += 3)
            for (int x = static_cast<int>(r.x) + 4; x < static_cast<int>(r.x + r.width) - 4; x += 3, ++all)
                grey += render_test::Near(PixelAt(img, x, y), Rgb{36, 36, 43}, 22);
        return static_cast<float>(grey) / static_cast<float>(all);
    };
    EXPECT_LT(noticeShare(Capture("before_share")), 0.3f);
    engine().Find("ShareUrl_Btn")->GetComponent<engine::Button>()->Click();
    const engine::ImageData shown = Capture("share_notice");
    EXPECT_GT(noticeShare(shown), 0.6f);
    // Its word, in white, across the middle.
    EXPECT_GT(render_test::CountDifferent(shown, static_cast<int>(r.x + r.width * 0.3f), static_cast<int>(r.y + 10),
                                          static_cast<int>(r.x + r.width * 0.7f), static_cast<int>(r.y + r.height - 10),
                                          PixelAt(shown, static_cast<int>(r.x + 8), static_cast<int>(r.y + 8)), 60),
              200);
    // A capture while it shows: the picture has none of it, and then its own share shows it.
    hub().ScreenShotCapture(0);
    Frames(1);
    EXPECT_LT(noticeShare(ScreenShotPng()), 0.3f);
    EXPECT_TRUE(notice.ActiveStateGet());
    Seconds(2.1f);
    EXPECT_LT(noticeShare(Capture("after_notice")), 0.3f);
}

// A link planted where the game keeps its screenshot: the viewer's capture and the popup's
// share leave what it points to as it was, keep the link, and each says one line.
TEST_F(ScreenShotRenderTest, ALinkInThePlaceOfTheScreenshotIsNeverWrittenThrough) {
    const fs::path target = folders().app.string() + "_elsewhere.png";
    std::ofstream(target, std::ios::binary) << "someone else's file\n";
    fs::create_symlink(target, Data::screenShotFile);
    hub().IntroPanel_OnClick();
    hub().Game_Start_Menu->SetActiveFalse();
    Frames(1);

    ::testing::internal::CaptureStderr();
    hub().ScreenShotCapture(1);
    Frames(1);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("ScreenShot.png in "), std::string::npos) << errors;
    EXPECT_NE(errors.find("is a link; refusing to follow it"), std::string::npos) << errors;
    EXPECT_TRUE(scene().pictureMenu->ActiveStateGet()) << "the game plays on with the capture shown";
    scene().pictureMenu->Picture_Menu_Close();
    Frames(1);

    // The popup's share captures, then shares: the capture is refused and so is the share.
    scene().boastMenu->FishSetAndActive(5);
    Frames(2);
    ::testing::internal::CaptureStderr();
    hub().ScreenShot(0);
    Frames(1);
    errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    EXPECT_NE(errors.find("the share was not recorded: ScreenShot.png in "), std::string::npos) << errors;
    EXPECT_EQ(app::DesktopShareOf(scene()).outbox().count(), 0u);

    EXPECT_EQ(ReadAll(target), "someone else's file\n");
    EXPECT_TRUE(fs::is_symlink(Data::screenShotFile));
    fs::remove(target);
}

}  // namespace
