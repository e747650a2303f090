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
    // The menu at level 12 with nothing over it, drawn.
    void OpenAtLevel12() {
        Data::fishLevel = 12;
        menu().Game_Start_Menu_SetActive(false, 12);
        scene().boastMenu->ColseBtn_OnClick();
        scene().ui->IntroPanel_OnClick();
        Frames(2);
    }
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
    OpenAtLevel12();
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

// Models shown under a slot: the car, its wheels, the lock.
int ModelsUnder(const engine::GameObject& o) {
    if (!o.activeSelf()) return 0;
    int n = 0;
    if (const auto* mesh = o.GetComponent<engine::MeshRenderer>(); mesh && mesh->enabled && mesh->mesh) ++n;
    for (const engine::GameObject* child : o.children()) n += ModelsUnder(*child);
    return n;
}

// Of the list's 90 cars only the slots inside the list's view are queued; a slot cut by
// the view's edge is still drawn, its inner part as before.
TEST_F(StartMenuRenderTest, OnlySlotsInsideTheListAreQueuedAndACutSlotStillDraws) {
    OpenAtLevel12();
    engine::GlRenderer& renderer = backend_->renderer();
    menu().ScrollView->SetActive(false);
    Capture("start_menu_without_list");
    const engine::GlRenderer::UiQueued without = renderer.uiQueued();
    menu().ScrollView->SetActive(true);
    engine::ImageData img = Capture("start_menu_list_queued");
    const engine::GlRenderer::UiQueued with = renderer.uiQueued();

    const engine::ScreenRect view = menu().ScrollViewScroller->screenRect();
    int touching = 0, wellInside = 0, all = 0, cut = -1;
    for (size_t i = 0; i < menu().MyCar_Button_List.size(); ++i) {
        const engine::ScreenRect r = Slot(static_cast<int>(i));
        const int models = ModelsUnder(menu().MyCar_Button_List[i]->gameObject());
        all += models;
        if (r.x < view.x + view.width && r.x + r.width > view.x) touching += models;
        if (r.x >= view.x && r.x + r.width <= view.x + view.width) wellInside += models;
        if (cut < 0 && r.x < view.x && r.x + r.width > view.x + 30.0f) cut = static_cast<int>(i);
    }
    ASSERT_GT(all, 3 * touching) << "the list is wider than its view";
    const int listModels = with.meshes - without.meshes;
    EXPECT_LE(listModels, touching);
    EXPECT_GE(listModels, wellInside);
    EXPECT_LT(with.images - without.images, static_cast<int>(menu().MyCar_Button_List.size()))
        << "the slots' backgrounds out of view are left out too";

    // The slot cut by the view's left edge shows its background inside the view (top right, clear of its label and car).
    ASSERT_GE(cut, 0);
    const engine::ScreenRect r = Slot(cut);
    const Rgb inside = PixelAt(img, static_cast<int>(r.x + r.width - 14.0f), static_cast<int>(r.y + 14.0f));
    EXPECT_TRUE(render_test::Near(inside, render_test::ToRgb(glm::vec4(menu().MyCar_BackImg_List[static_cast<size_t>(cut)]->color)), 8))
        << inside.r << " " << inside.g << " " << inside.b;
}

}  // namespace
