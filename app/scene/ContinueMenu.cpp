// The continue offer: after a crash that came far enough, a video continues the run once.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/UI_Control.h"

namespace app {

void BuildContinueMenu(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    auto& panel = ui.Panel(*ctx.canvasObject, "Game_Continue_Menu", UiRect::Fill(), look::kShade, true);
    engine::GameObject& o = panel.gameObject();
    auto& menu = o.AddComponent<Game_Continue_Menu>();
    // Below the HUD's top rows, which stay dimmed behind the shade.
    ui.Label(o, "Title", UiRect::At(UiAnchor::Top, glm::vec2(0, look::kTitleY), glm::vec2(1000, 150)), look::kTitleFont,
             "CONTINUE?", look::kGold)
        .bold = true;
    look::RunProgressViews(ctx, o, look::kProgressY, menu);

    auto& video = ui.Group(o, "Continue_AD_Object");
    menu.WatchAD_for_Continue_Text =
        &look::WideButton(ctx, video, "Continue_AD_Btn", 180, look::kVideo, menu, "Continue_AD_Btn_OnClick",
                          "WATCH VIDEO TO CONTINUE");
    menu.Continue_AD_Object = &video;
    auto& coins = ui.Group(o, "Continue_Coin_Object");
    look::WideButton(ctx, coins, "Continue_Coin_Btn", 390, look::kGold, menu, "Continue_Coin_Btn_OnClick",
                     "CONTINUE WITH COINS");
    coins.SetActive(false);  // no price for a continue exists; the scene keeps it hidden
    menu.Continue_Coin_Object = &coins;
    look::WideButton(ctx, o, "GameOver_Btn", 600, look::kPlain, menu, "GameOver_Btn_Click", "GAME OVER");

    menu.UI_Control = ctx.scene.ui;
    RegisterScreen(ctx, menu,
                   {.hub = &UI_Control::Game_Continue_Menu,
                    .scene = &GameScene::continueMenu,
                    .texts = {{15, "Game_Continue_Menu.WatchAD_for_Continue_Text", menu.WatchAD_for_Continue_Text}}});
}

}  // namespace app
