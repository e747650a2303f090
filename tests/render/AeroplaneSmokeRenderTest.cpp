// The model aeroplane's smoke trails behind it over the road ahead, not down over the
// road's centre in front of the cars: the plane flies ahead of the camera, so a trail
// blown back toward the camera grows on the screen as it comes.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "scene/EdgePlaneControl.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <algorithm>

namespace {

class AeroplaneSmokeRenderTest : public SceneWindowTest {};

TEST_F(AeroplaneSmokeRenderTest, TheTrailStaysClearOfTheRoadInFrontOfTheCars) {
    OpenWindow("aeroplane smoke render test");
    if (IsSkipped() || HasFatalFailure()) return;
    StartUpDrawn();
    scene().ui->IntroPanel_OnClick();
    scene().startMenu->Game_Start_Menu_SetActive(false, 4);
    scene().boastMenu->gameObject().SetActive(false);
    scene().startMenu->Game_Go_Btn_OnClick(false);
    Frames(10);
    scene().ui->GameStartPanel->GetComponent<engine::Button>()->Click();
    Frames(160);  // the plane is well ahead over the road

    engine::GameObject* sky = engine().Find("EdgePlane");
    ASSERT_NE(sky, nullptr);
    EdgePlaneControl* control = sky->GetComponent<EdgePlaneControl>();
    ASSERT_NE(control, nullptr);
    // Held still, so that the smoke is all that changes between the pictures.
    engine().SetFrozen(true);
    const engine::ImageData without = Capture("smoke_off");
    control->smoke->SetActive(true);
    const engine::ImageData with = Capture("smoke_on");
    engine().SetFrozen(false);

    int changed = 0, lowest = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (!render_test::Near(render_test::PixelAt(with, x, y), render_test::PixelAt(without, x, y), 24)) {
                ++changed;
                lowest = std::max(lowest, y);
            }
    EXPECT_GT(changed, 50) << "no smoke drawn";
    // Rows from the top: the cars' roofs are at about 57 % of the height; the trail ends
    // well above them, close under the plane (about 38 %).
    EXPECT_LT(lowest, with.height * 45 / 100) << "the smoke reaches down to row " << lowest << " of " << with.height;
}

}  // namespace
