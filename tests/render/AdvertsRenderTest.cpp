// The adverts drawn in a real window: the banner strip at the bottom under both cameras'
// views, and a rewarded video's overlay over the whole game, taking the touches.
#include "app/session/DesktopServices.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/desktop/AdBannerStrip.h"
#include "platform/ads/desktop/AdOverlay.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Game_Result_Menu.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using render_test::PixelAt;
using render_test::Rgb;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class AdvertsRenderTest : public SceneWindowTest {
protected:
    void SetUp() override {
        OpenWindow("adverts render test", kWidth, kHeight);
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
    }

    platform::ads::DesktopAds& ads() { return app::DesktopAdvertsOf(engine()); }


};

TEST_F(AdvertsRenderTest, TheBannerFillsTheStripUnderBothCamerasViews) {
    Seconds(1.5f);  // the banner has loaded
    ASSERT_TRUE(scene().adMob->BannerShowing());
    const int strip = main().AdSmartBannerHeight_pixel;
    ASSERT_EQ(strip, 50);
    // Both cameras draw above the strip.
    for (const engine::Camera* camera : {scene().camera, scene().uiCamera}) {
        EXPECT_NEAR(camera->rect.y * kHeight, strip, 0.5f);
        EXPECT_NEAR((camera->rect.y + camera->rect.height) * kHeight, kHeight, 0.5f);
    }
    const engine::ImageData image = Capture("banner");
    const Rgb banner = render_test::ToRgb(ads().bannerStrip().strip->color);
    // The strip's colour fills the bottom rows edge to edge, apart from its label.
    const int rows = strip * kWidth;
    const int off = render_test::CountDifferent(image, 0, kHeight - strip, kWidth, kHeight, banner, 24);
    EXPECT_LT(off, rows / 5) << "the banner strip is not the banner";
    EXPECT_GT(off, 0) << "the banner has no label";
    // Just above it the game is drawn, not the banner.
    EXPECT_GT(render_test::CountDifferent(image, 0, kHeight - strip - 3, kWidth, kHeight - strip - 1, banner, 24),
              kWidth) << "the banner reaches into the views";
}

TEST_F(AdvertsRenderTest, ARewardedVideoCoversTheGameWithItsCountdownAndCloseButtonAndTakesTheTouches) {
    Seconds(2.0f);
    Game_Result_Menu& result = *scene().resultMenu;
    result.Game_Result_Menu_SetActive();  // stands behind, as after a run
    ASSERT_EQ(scene().adMob->RewardedVideo_Ready_Check(), 1);
    scene().adMob->RewardedVideo_Show(1);
    platform::ads::AdOverlay& overlay = ads().overlay();
    ASSERT_TRUE(overlay.showing());
    Seconds(0.5f);
    const engine::ImageData image = Capture("rewarded_video");
    // Dark cover over the whole window, banner included: the corners and the strip.
    for (auto [x, y] : {std::pair{5, 300}, {kWidth - 5, 700}, {kWidth / 2, kHeight - 10}}) {
        const Rgb p = PixelAt(image, x, y);
        EXPECT_LT(p.r + p.g + p.b, 40) << x << "," << y;
    }
    // The picture, the countdown text and the close button show.
    const engine::ScreenRect close = overlay.closeButton->screenRect();
    const Rgb closeFace = PixelAt(image, static_cast<int>(close.x + 8), static_cast<int>(close.y + 8));
    EXPECT_TRUE(render_test::Near(closeFace, render_test::ToRgb(overlay.closeButton->gameObject().GetComponent<engine::Image>()->color), 12));
    EXPECT_EQ(overlay.countdown->text, "Reward in 2 s");
    const engine::ScreenRect count = overlay.countdown->screenRect();
    EXPECT_GT(render_test::CountDifferent(image, static_cast<int>(count.x), static_cast<int>(count.y),
                                          static_cast<int>(count.x + count.width), static_cast<int>(count.y + count.height),
                                          Rgb{0, 0, 0}, 60), 100) << "the countdown is not drawn";
    // A touch on the result screen's decline button reaches the overlay, not the screen.
    engine::GameObject* group = result.Success_Btn_Object->activeSelf() ? result.Success_Btn_Object
                                                                        : result.GameOver_Btn_Object;
    engine::Button* decline = nullptr;
    for (engine::GameObject* child : group->children())
        if (child->name == "WithoutCoin_Btn") decline = child->GetComponent<engine::Button>();
    ASSERT_NE(decline, nullptr);
    const engine::ScreenRect b = decline->screenRect();
    engine().script().ScheduleTap(engine().frameCount(), {b.x + b.width / 2, b.y + b.height / 2});
    Frames(2);
    EXPECT_TRUE(result.ActiveStateGet());
    EXPECT_TRUE(overlay.showing());
    // The close button does take it.
    engine().script().ScheduleTap(engine().frameCount(), {close.x + close.width / 2, close.y + close.height / 2});
    Frames(2);
    EXPECT_FALSE(overlay.showing());
    Seconds(0.5f);
    EXPECT_TRUE(result.ActiveStateGet()) << "closed early: no reward";
}

}  // namespace
