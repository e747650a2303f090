// The rising coin labels are seen: the bonus video's label and the menu coin's label draw
// over the screen that is open (here the opaque start menu), and under the window's
// overlays (an advert over the game hides them, as it hides the game).
#include "app/session/DesktopServices.h"
#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/ads/desktop/AdOverlay.h"
#include "platform/ads/desktop/DesktopAds.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "tests/support/ParamNames.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <functional>

namespace {

struct LabelCase {
    const char* name;
    std::function<void(app::GameScene&, engine::Engine&)> show;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

const LabelCase kLabels[] = {
    {"BonusVideoLabel", [](app::GameScene& s, engine::Engine&) { s.ui->RewardItemValue_Insert(4500); }},
    {"MenuCoinLabel",
     [](app::GameScene&, engine::Engine& e) { e.Find("MenuCoin")->GetComponent<engine::Button>()->Click(); }},
};

// Pixels that differ between two pictures of one screen.
int Changed(const engine::ImageData& a, const engine::ImageData& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!render_test::Near(render_test::PixelAt(a, x, y), render_test::PixelAt(b, x, y), 24)) ++n;
    return n;
}

class RewardLabelRenderTest : public SceneWindowTest, public ::testing::WithParamInterface<LabelCase> {
protected:
    void SetUp() override {
        OpenWindow("reward label render test");
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
        scene().ui->IntroPanel_OnClick();
        Data::fishLevel = 12;
        scene().startMenu->Game_Start_Menu_SetActive(false, 12);
        scene().boastMenu->ColseBtn_OnClick();
        scene().ui->MainMenuAppearBtn_Onclick();
        Frames(3);
    }
};

TEST_P(RewardLabelRenderTest, TheLabelRisesOverTheOpenScreenAndUnderAnAdvert) {
    ASSERT_TRUE(scene().startMenu->ActiveStateGet());
    // Held still, so that the label is all that changes between the pictures.
    const engine::ImageData without = Capture(std::string(GetParam().name) + "_without", true);
    GetParam().show(scene(), engine());
    const engine::ImageData with = Capture(std::string(GetParam().name) + "_over_start_menu", true);
    EXPECT_GT(Changed(without, with), 400) << "the label is drawn over the start menu";

    platform::ads::AdOverlay& advert = app::DesktopAdvertsOf(engine()).overlay();
    advert.Begin({.seconds = 30.0f, .onClosed = {}});
    const engine::ImageData coveredWith = Capture(std::string(GetParam().name) + "_under_advert", true);
    advert.Close();
    for (engine::GameObject* label : scene().ui->RewardItemValueList) label->SetActive(false);
    if (engine::GameObject* bubble = engine().Find("FishCoinBubble")) bubble->SetActive(false);
    advert.Begin({.seconds = 30.0f, .onClosed = {}});
    const engine::ImageData coveredWithout = Capture(std::string(GetParam().name) + "_advert_alone", true);
    advert.Close();
    EXPECT_LT(Changed(coveredWithout, coveredWith), 20) << "the advert covers the label";
}

INSTANTIATE_TEST_SUITE_P(Labels, RewardLabelRenderTest, ::testing::ValuesIn(kLabels), ParamNames());

}  // namespace
