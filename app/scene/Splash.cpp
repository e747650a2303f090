// The tap-to-start splash over everything at start-up: the game's name over the cruising
// championship road, which shows through. Its tap dismisses it; the start menu's opening
// is bound to the same tap once the start menu exists (SceneWiring.cpp).
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/UI_Control.h"

namespace app {

void BuildSplash(SceneContext& ctx) {
    namespace look = menulook;
    using glm::vec2;
    UiLayout& ui = ctx.layout;
    UI_Control& hub = *ctx.scene.ui;
    auto& tap = ui.Button(*ctx.canvasObject, "IntroPanel", UiRect::Fill(), glm::vec4(0.0f), hub, "IntroPanel_OnClick");
    engine::GameObject& o = tap.gameObject();
    // Below the main menu's columns, which show beside the road from the first frame.
    auto& band = ui.Panel(o, "TitleBand", UiRect::Row(UiAnchor::Centre, 190, 360, 0, 0), look::kShade);
    ui.Label(band.gameObject(), "Title", UiRect::At(UiAnchor::Top, vec2(0, 140), vec2(1000, 200)), 170, "QUILLMERE",
             look::kGold);
    ui.Label(band.gameObject(), "Subtitle", UiRect::At(UiAnchor::Top, vec2(0, 285), vec2(1000, 90)), 56,
             "TWO CARS. ONE ROAD.", look::kWhite);
    ui.Label(o, "TapToStart", UiRect::At(UiAnchor::Bottom, vec2(0, -440), vec2(1000, 140)), 88, "TAP TO START",
             look::kWhite);
    hub.IntroPanel = &o;
    RegisterPanel(ctx, o, true);  // shown at start-up
}

}  // namespace app
