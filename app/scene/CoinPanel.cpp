// The coin award: a coin (after a run) or a gem (the review reward) with the amount.
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/GetCoinPanel.h"
#include "ui/UI_Control.h"

namespace app {

// Puts the GetCoinPanel component on the full-screen shade and hangs the card under it, so the
// whole award is one object. The scene's ui and data pointers are copied below and must be set
// beforehand.
void BuildCoinPanel(SceneContext& ctx) {
    namespace look = menulook;
    using glm::vec2;
    UiLayout& ui = ctx.layout;
    auto& panel = ui.Panel(*ctx.canvasObject, "GetCoinPanel", UiRect::Fill(), look::kShade, true);
    engine::GameObject& o = panel.gameObject();
    auto& coins = o.AddComponent<GetCoinPanel>();
    auto& card = ui.Panel(o, "Card", UiRect::At(UiAnchor::Centre, vec2(0), vec2(860, 720)), look::kCard);
    engine::GameObject& c = card.gameObject();
    ui.Label(c, "Title", UiRect::At(UiAnchor::Top, vec2(0, 100), vec2(800, 120)), 90, "YOU GOT", look::kGold);
    // One rectangle serves both pictures, so the coin and the gem lie exactly on top of each
    // other. Both are handed over as game objects, so that the component can show one and hide the
    // other.
    const UiRect picture = UiRect::At(UiAnchor::Centre, vec2(0, -20), vec2(260, 260));
    coins.GetCoinImage = &ui.Picture(c, "GetCoinImage", picture, ctx.assets.coin).gameObject();
    coins.GetJewelryImage = &ui.Picture(c, "GetJewelryImage", picture, ctx.assets.diamond).gameObject();
    coins.GetCoinValue_Text =
        &ui.Label(c, "GetCoinValue_Text", UiRect::At(UiAnchor::Bottom, vec2(0, -120), vec2(800, 150)), 110, "0");

    coins.UI_Control = ctx.scene.ui;
    coins.DataControl = ctx.scene.data;
    // Registered without a back-key handler or text entries.
    RegisterScreen(ctx, coins, {.hub = &UI_Control::getCoinPanel, .scene = &GameScene::coinPanel});
}

}  // namespace app
