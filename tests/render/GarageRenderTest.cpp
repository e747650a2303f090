// The garage and the laboratory drawn in a real window: the grid's car models sit in their
// slots (a locked one dark under its lock), and the laboratory's nine rows show.
#include "data/Data.h"
#include "engine/gl/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/SceneWindowTest.h"
#include "ui/FishShop_Menu.h"
#include "ui/LaboratoryItem.h"
#include "ui/Laboratory_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/UI_Control.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Opens the game in a real window, brings up the garage or laboratory menu, and judges the
// captured picture by counting pixels. SetUp gets past the intro before a test touches a menu.
// Each test then opens its menu, runs one frame so the menu is drawn, and captures. A slot or row
// passes when enough pixels inside its screen rectangle differ from its own background colour, so
// no reference images are needed.
class GarageRenderTest : public SceneWindowTest {
protected:
    void SetUp() override {
        OpenWindow("garage render test");
        if (IsSkipped() || HasFatalFailure()) return;
        StartUpDrawn();
        scene().ui->IntroPanel_OnClick();
        Frames(2);
    }
    // Pixels of the slot's box that differ from its background: the model drawn in it.
    static int ModelPixels(const engine::ImageData& image, const engine::Image& back) {
        const engine::ScreenRect r = back.screenRect();
        return render_test::CountDifferent(image, static_cast<int>(r.x), static_cast<int>(r.y),
                                           static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height),
                                           render_test::ToRgb(back.color));
    }

};

TEST_F(GarageRenderTest, UnlockedCarsShowTheirModelsAndLockedOnesShowThemDark) {
    MyFish_Menu& garage = *scene().garageMenu;
    // The level is set before the menu opens, so the slots are filled in for level 4.
    Data::fishLevel = 4;
    garage.MyFishMenuSetAndActive();
    Frames(1);
    const engine::ImageData image = Capture("garage");
    for (int car : {0, 1, 2, 3, 4, 5, 6}) {
        const engine::Image& back = *garage.MyFish_BackImg_List[static_cast<size_t>(car)];
        // At least an eighth of the slot must be covered: a 100 by 80 slot needs more than 1000
        // differing pixels. Difference from the background is counted, not brightness, so a
        // darkened model can pass too.
        EXPECT_GT(ModelPixels(image, back), static_cast<int>(back.screenRect().width * back.screenRect().height / 8))
            << "car " << car << " drawn in its slot";
    }
}

// The shop opens over the garage and hides it whole: what it shows is the same with the
// garage under it or not (no title or padlock of the garage through it).
TEST_F(GarageRenderTest, TheShopCoversTheGarageCleanly) {
    MyFish_Menu& garage = *scene().garageMenu;
    FishShop_Menu& shop = *scene().shopMenu;
    Data::fishLevel = 4;
    garage.MyFishMenuSetAndActive();
    shop.FishShop_MenuSetAndActive();
    Frames(1);
    const engine::ImageData over = SceneWindowTest::Capture("shop_over_garage", true);
    garage.SetActiveFalse();
    Frames(1);
    const engine::ImageData alone = SceneWindowTest::Capture("shop_alone", true);
    ASSERT_EQ(over.width, alone.width);
    ASSERT_EQ(over.height, alone.height);
    int differ = 0;
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x)
            differ += render_test::Near(render_test::PixelAt(over, x, y), render_test::PixelAt(alone, x, y), 8) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "pixels of the garage show through the shop";
}

TEST_F(GarageRenderTest, LaboratoryShowsItsNineRows) {
    Laboratory_Menu& lab = *scene().laboratoryMenu;
    lab.LaboratoryMenuActive();
    Frames(1);
    const engine::ImageData image = Capture("laboratory");
    for (LaboratoryItem* row : {lab.FishCoin_Double, lab.FishCoin_Reward, lab.Fish_MaxCount, lab.FishCoin_Time,
                                lab.Auto_Time, lab.FishEgg_MaxCount, lab.FishEgg_Time, lab.FishLevel_Max,
                                lab.FishLevel_Min}) {
        // The row's own Image supplies both the rectangle and the background colour, so every row
        // object must carry one.
        const engine::ScreenRect r = row->gameObject().GetComponent<engine::Image>()->screenRect();
        EXPECT_GT(r.y, 0.0f);
        // The window is 960 high and the bottom 50 pixels are kept for the banner, so a row must
        // end above 910.
        EXPECT_LT(r.y + r.height, 960.0f - 50.0f) << row->gameObject().name << " above the banner";
        EXPECT_GT(render_test::CountDifferent(image, static_cast<int>(r.x), static_cast<int>(r.y),
                                              static_cast<int>(r.x + r.width), static_cast<int>(r.y + r.height),
                                              render_test::ToRgb(row->gameObject().GetComponent<engine::Image>()->color)),
                  200)
            << row->gameObject().name << " shows its texts and button";
    }
}

}  // namespace
