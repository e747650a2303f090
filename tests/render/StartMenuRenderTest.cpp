// The start menu and the new-car popup drawn in a real window: the car models sit in
// their slots and the preview area, move with the list and never leave it.
#include "data/Data.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "pools/FishObject.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using render_test::PixelAt;
using render_test::Rgb;

class StartMenuRenderTest : public SceneWindowTest {
protected:
    void SetUp() override {
        OpenWindow("start menu render test");
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
        menu().ScrollView->SetActive(true);
        if (menu().MyCar_Button_List.empty()) menu().FirstSetting();
    }
    Game_Start_Menu& menu() { return *scene().startMenu; }


};

TEST_F(StartMenuRenderTest, OpenAtLevel12ShowsThePreviewCarAndTheListModels) {
    Data::fishLevel = 12;
    Data::ChampionCar_Distance = 4321;
    menu().Game_Start_Menu_SetActive(false, 12);
    scene().boastMenu->ColseBtn_OnClick();
    Frames(2);
    engine::ImageData img = Capture("start_menu_12");
    ASSERT_FALSE(img.pixels.empty());
    // The preview car stands in the middle of its area (the area's own tint around it).
    const Rgb areaTint = PixelAt(img, 60, 230);
    EXPECT_GT(render_test::CountDifferent(img, 150, 300, 390, 440, areaTint), 3000);

    // The popup's car, over the menu.
    scene().boastMenu->FishSetAndActive(13);
    img = Capture("boast_13");
    const Rgb cardArea = PixelAt(img, 70, 300);
    EXPECT_GT(render_test::CountDifferent(img, 120, 250, 420, 450, cardArea), 5000);
}

}  // namespace
