// The garage: the level badge, a scrolling grid of every car in columns of three, the
// shop's button, the help popup's and the close button. The grid's columns are templates
// the garage copies when it is built.
#include "app/scene/CarColumnTemplates.h"
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "ui/MyFish_3Item.h"
#include "ui/MyFish_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
using glm::vec2;
using glm::vec4;
namespace look = menulook;
// Assembles the garage screen on a full shade and hands MyFish_Menu the parts it works with: the
// scroll's content panel, the column templates and the level badge. BuildGrid and
// BuildGridTemplates fill those fields, and FirstSetting is called only after both. The hub and
// its main menu must already exist, because the garage's opener is hung there. The finished menu
// is published in the scene for later builders, and the screen is hidden last.
constexpr vec4 kGridBack(0.05f, 0.22f, 0.45f, 0.9f);
constexpr float kColumnWidth = 210.0f, kGridHeight = 1000.0f, kGridCentreY = 960.0f;
constexpr float kGridEndRoom = 40.0f;

// Cars 84 and 85 share the first fixed column; 86 to 88 have one each.
constexpr int kFirstFixedCar = rules::kLastLevel - 4;

void BuildGridTemplates(SceneContext& ctx, MyFish_Menu& menu) {
    {
        // This template gets three slots but no car models or level numbers, unlike the fixed
        // columns below, whose cars are known here.
        engine::GameObject& root = CarColumnTemplateRoot(ctx, "MyFish_3Item_Panel_Template", kColumnWidth);
        auto& item = root.AddComponent<MyFish_3Item>();
        for (int k = 0; k < 3; ++k) CarColumnSlot(ctx, root, item, k, 3);
        menu.MyFish_3Item_Panel_Template = &root;
    }
    auto fixed = [&](const char* name, int firstCar, int cars) -> engine::GameObject* {
        engine::GameObject& root = CarColumnTemplateRoot(ctx, name, kColumnWidth);
        auto& item = root.AddComponent<MyFish_3Item>();
        for (int k = 0; k < cars; ++k) {
            // The last argument stays 3 even for a column of one or two cars, so slot k is
            // requested just as in a full column.
            CarColumnSlot(ctx, root, item, k, 3);
            // Only two buttons are told apart, so a fixed column can hold two cars at most; a
            // third would put its model on Btn_1 again. The pointer is read after CarColumnSlot
            // has been given the item for this k.
            engine::Button& button = *(k == 0 ? item.Btn_0 : item.Btn_1);
            CarColumnModel(ctx, button, firstCar + k, menu.positionFish, menu.rotationFish,
                           menu.getScaleFact_2(firstCar + k), glm::vec3(7.0f, 0.0f, -100.0f), menu.rotationFish);
            // The first number is the slot in the column, the second the car: in the first fixed
            // column, k = 1 labels slot 1 with car 85.
            item.LevelTextSet(k, firstCar + k);
        }
        return &root;
    };
    // The cars come from the offsets here, not from the numbers in the template names. The counts
    // 2, 1, 1, 1 must go on covering kFirstFixedCar to rules::kLastLevel without a gap or an
    // overlap.
    menu.MyFish_Item_71_72_Panel_Template = fixed("MyFish_Item_71_72_Panel_Template", kFirstFixedCar, 2);
    menu.MyFish_Item_73_Panel_Template = fixed("MyFish_Item_73_Panel_Template", kFirstFixedCar + 2, 1);
    menu.MyFish_Item_74_Panel_Template = fixed("MyFish_Item_74_Panel_Template", kFirstFixedCar + 3, 1);
    menu.MyFish_Item_75_Panel_Template = fixed("MyFish_Item_75_Panel_Template", kFirstFixedCar + 4, 1);
    // Only a width of 40: it has no MyFish_3Item and no slots.
    menu.Blank_Panel_Template = &CarColumnTemplateRoot(ctx, "Blank_Panel_Template", kGridEndRoom);
}

void BuildGrid(SceneContext& ctx, engine::GameObject& panel, MyFish_Menu& menu) {
    UiLayout& ui = ctx.layout;
    // Centred at 960 and 1000 high, the grid runs from 460 to 1460 below the top, clear of the
    // level badge, which ends at 415.
    const UiLayout::HorizontalScroll list = ui.HorizontalList(
        panel, "MyFishScrollView", "MyFishContentPanel", UiRect::Row(UiAnchor::Top, kGridCentreY, kGridHeight, 0, 0),
        kGridBack);
    menu.MyFishContentPanel = &list.content;
}
}  // namespace

void BuildGarageMenu(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& back = ui.Panel(*ctx.canvasObject, "MyFish_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& panel = back.gameObject();
    MyFish_Menu& menu = panel.AddComponent<MyFish_Menu>();
    menu.FishObject = ctx.scene.fishObject;
    // Its Boast_Menu is wired once the popup, drawn over the garage, exists.
    menu.UI_Control = &hub;

    ui.Label(panel, "Title", UiRect::At(UiAnchor::Top, vec2(0, 220), vec2(900, 130)), look::kTitleFont, "GARAGE",
             look::kGold)
        .bold = true;
    ui.Label(panel, "LevelCaption", UiRect::At(UiAnchor::Top, vec2(-150, 370), vec2(400, 90)), 64, "LEVEL",
             look::kWhite, engine::TextAlign::Right);
    menu.MainLevelText = &ui.Label(panel, "MainLevelText", UiRect::At(UiAnchor::Top, vec2(170, 370), vec2(200, 90)),
                                   64, "0", look::kWhite, engine::TextAlign::Left);

    BuildGrid(ctx, panel, menu);
    BuildGridTemplates(ctx, menu);
    menu.FirstSetting();

    // The shop's and the help popup's buttons come with them (ShopMenu.cpp, InfoPanel.cpp).
    auto& close = ui.Button(panel, "MyFish_Menu_CloseBtn", UiRect::At(UiAnchor::Bottom, vec2(0, -330), vec2(400, 170)),
                            look::kPlain, menu, "SetActiveFalse");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);

    // Its opener, in the main menu's collection row.
    for (engine::GameObject* row : hub.MainMenuBtns->gameObject().children()) {
        if (row->name != "CollectionRow") continue;
        auto& open = ui.Button(*row, "MyFish_Menu_Btn", UiRect::At(UiAnchor::Centre, vec2(0, -90), vec2(150, 150)),
                               look::kPlain, menu, "MyFishMenuSetAndActive");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(10), 40, "CARS", look::kWhite);
    }

    // The bot presses a car of its list that is unlocked and in view. Not on the back-key
    // list: it closes with its own button.
    RegisterScreen(ctx, menu,
                   {.scene = &GameScene::garageMenu,
                    .visit = ExploreVisit{.opener = "MyFishMenuSetAndActive",
                                          .press = "FishSetAndActive",
                                          .presses = 1,
                                          .closeButton = "SetActiveFalse"}});
}

}  // namespace app
