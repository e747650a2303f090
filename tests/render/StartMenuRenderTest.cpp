// The start menu and the new-car popup drawn in a real window: the car models sit in
// their slots and the preview area, move with the list and never leave it.
#include "data/Data.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "pools/FishObject.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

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
    engine::ScreenRect Slot(int level) { return menu().MyCar_Button_List[static_cast<size_t>(level)]->screenRect(); }
    // A point on the slot's top edge, where the selection's frame runs.
    static Rgb TopEdge(const engine::ImageData& img, const engine::ScreenRect& r) {
        return PixelAt(img, static_cast<int>(r.x + r.width * 0.5f), static_cast<int>(r.y + 2.0f));
    }
    // A point of the slot's background clear of its label, car and lock.
    static Rgb Background(const engine::ImageData& img, const engine::ScreenRect& r) {
        return PixelAt(img, static_cast<int>(r.x + 14.0f), static_cast<int>(r.y + r.height - 14.0f));
    }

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

// The selected car's slot is framed; a slot under a finger darkens, and on release the
// frame moves to it.
TEST_F(StartMenuRenderTest, TheSelectedSlotIsFramedAndAPressedSlotDarkens) {
    Data::fishLevel = 12;
    menu().Game_Start_Menu_SetActive(false, 12);
    scene().boastMenu->ColseBtn_OnClick();
    scene().ui->IntroPanel_OnClick();
    Frames(2);
    const Rgb frame{242, 51, 26};
    engine::ImageData img = Capture("start_menu_selected_12");
    EXPECT_TRUE(render_test::Near(TopEdge(img, Slot(12)), frame, 12));
    EXPECT_FALSE(render_test::Near(TopEdge(img, Slot(11)), frame, 60));
    const Rgb lit = Background(img, Slot(11));
    EXPECT_TRUE(render_test::Near(lit, render_test::ToRgb(glm::vec4(scene().ui->BackImgColorList[1]) / 255.0f), 6));

    const engine::ScreenRect r = Slot(11);
    engine().script().ScheduleTap(engine().frameCount(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    img = Capture("start_menu_slot_held");
    const Rgb held = Background(img, r);
    EXPECT_TRUE(render_test::Near(held, Rgb{lit.r * 78 / 100, lit.g * 78 / 100, lit.b * 78 / 100}, 6))
        << held.r << " " << held.g << " " << held.b;
    img = Capture("start_menu_selected_11");
    EXPECT_TRUE(render_test::Near(Background(img, r), lit, 6));
    EXPECT_EQ(menu().nowSettedLevelNum, 11);
    EXPECT_TRUE(render_test::Near(TopEdge(img, Slot(11)), frame, 12));
    EXPECT_FALSE(render_test::Near(TopEdge(img, Slot(12)), frame, 60));
}

}  // namespace
