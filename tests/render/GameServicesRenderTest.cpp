// The desktop game services' screens drawn over the game in a real window: the saved-game
// selection with its slots, and the leaderboard with the posted best; and the options
// dialog under them.
#include "data/Data.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"
#include "platform/gameservices/desktop/GameServicesOverlay.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Option_Menu.h"
#include "ui/UI_Control.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using render_test::Near;
using render_test::PixelAt;
using render_test::Rgb;
using render_test::ToRgb;

class GameServicesRenderTest : public SceneWindowTest {
protected:
    void SetUp() override {
        OpenWindow("game services render test");
        if (IsSkipped() || HasFatalFailure()) return;
        services_ = std::make_unique<platform::DesktopGameServices>(engine(), folders().app / "gameservices.db");
        app::AttachGameServices(scene(), *services_);
        StartUpDrawn();
        scene().ui->IntroPanel_OnClick();
        if (scene().ui->Game_Start_Menu) Frames(1);
        services_->SignIn(nullptr);
        Seconds(1.0f);
    }
    void TearDown() override {
        services_.reset();
        SceneWindowTest::TearDown();
    }


    std::unique_ptr<platform::DesktopGameServices> services_;
};

// The overlay's card spans x 30..510, y 90..870 of the 540x960 window; its header is the
// top 70 pixels.
constexpr Rgb kCardWhite{245, 245, 250};
constexpr Rgb kHeaderGreen{26, 115, 77};

TEST_F(GameServicesRenderTest, TheSelectionScreenShowsItsSlotsOverTheOptionsDialog) {
    for (const char* name : {"240203_140509", "240204_090000"})
        ASSERT_TRUE(services_->store().Write({name, "Saved game at then", std::chrono::hours(1), {'{', '}'}}));
    Data::fishLevel = 14;
    scene().optionMenu->Option_Menu_Open();
    Frames(1);
    Capture("options");
    scene().optionMenu->SaveToCloud();
    Frames(2);
    const engine::ImageData img = Capture("selection");
    ASSERT_FALSE(img.pixels.empty());
    EXPECT_TRUE(Near(PixelAt(img, 270, 100), kHeaderGreen, 12));
    EXPECT_TRUE(Near(PixelAt(img, 35, 600), kCardWhite, 12)) << "the card hides the dialog under it";
    // Two slot rows, each with its name written on it, and nothing where a third would be.
    const Rgb row = ToRgb(glm::vec4(0.86f, 0.88f, 0.92f, 1.0f));
    EXPECT_TRUE(Near(PixelAt(img, 42, 195), row, 12));
    EXPECT_TRUE(Near(PixelAt(img, 42, 251), row, 12));
    EXPECT_TRUE(Near(PixelAt(img, 42, 307), kCardWhite, 12));
    EXPECT_GT(render_test::CountDifferent(img, 46, 172, 300, 200, row), 150) << "the slot's name";
    // Create and close at the bottom.
    EXPECT_GT(render_test::CountDifferent(img, 60, 790, 500, 840, kCardWhite), 18000);
}

TEST_F(GameServicesRenderTest, TheLeaderboardShowsThePostedBest) {
    scene().ui->PlayGameLeaderBoard_ScoreUpdate(4321);
    Seconds(1.0f);
    scene().ui->PlayGameLeaderBoardShow_OnClick();
    Frames(1);
    ASSERT_NE(services_->overlay().body->text.find("4321"), std::string::npos);
    const engine::ImageData img = Capture("leaderboard");
    ASSERT_FALSE(img.pixels.empty());
    EXPECT_TRUE(Near(PixelAt(img, 270, 100), kHeaderGreen, 12));
    // One line of dark text at the top of the body.
    EXPECT_GT(render_test::CountDifferent(img, 60, 175, 480, 210, kCardWhite, 60), 200);
    EXPECT_EQ(render_test::CountDifferent(img, 60, 260, 480, 700, kCardWhite, 60), 0) << "one score, one line";
}

}  // namespace
