// The shop: its title, the sale mark of the final level, its (empty) rows and the close
// button. Its opener sits in the garage.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/FishShop_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
constexpr glm::vec4 kBackdrop(0.04f, 0.05f, 0.12f, 1.0f);
}  // namespace

void BuildShopMenu(SceneContext& ctx) {
    using glm::vec2;
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    // Opaque: it opens over the garage, whose title and padlocks showed through a shade.
    auto& back = ui.Panel(*ctx.canvasObject, "FishShop_Menu", UiRect::Fill(), kBackdrop, true);
    engine::GameObject& panel = back.gameObject();
    FishShop_Menu& menu = panel.AddComponent<FishShop_Menu>();
    menu.FishObject = ctx.scene.fishObject;
    menu.Sound_Control = ctx.scene.sound;
    menu.UI_Control = ctx.scene.ui;

    ui.Label(panel, "Title", UiRect::At(UiAnchor::Top, vec2(0, 220), vec2(900, 130)), look::kTitleFont, "SHOP",
             look::kGold)
        .bold = true;
    auto& sale = ui.Panel(panel, "SellMagImg", UiRect::At(UiAnchor::Top, vec2(0, 380), vec2(520, 110)), look::kRed);
    ui.Label(sale.gameObject(), "Text", UiRect::Fill(8), 60, "ALL CARS!", look::kWhite).bold = true;
    menu.SellMagImg = &sale.gameObject();
    menu.FishShopPanel =
        &ui.Panel(panel, "FishShopPanel", UiRect::Row(UiAnchor::Top, 1010, 1060, 40, 40), look::kCard).gameObject();

    auto& close = ui.Button(panel, "FishShop_Menu_CloseBtn", UiRect::At(UiAnchor::Bottom, vec2(0, -330), vec2(400, 170)),
                            look::kPlain, menu, "SetActiveFalse");
    ui.Label(close.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "CLOSE", look::kWhite);

    // Its opener, beside the garage's close button.
    if (MyFish_Menu* garage = ctx.scene.garageMenu) {
        auto& open = ui.Button(garage->gameObject(), "FishShop_Menu_Btn",
                               UiRect::At(UiAnchor::Bottom, vec2(330, -330), vec2(220, 170)), look::kVideo, menu,
                               "FishShop_MenuSetAndActive");
        ui.Label(open.gameObject(), "Text", UiRect::Fill(16), look::kButtonFont, "SHOP", look::kWhite);
    }

    menu.FirstSetting();
    RegisterScreen(ctx, menu, {.scene = &GameScene::shopMenu});
}

}  // namespace app
