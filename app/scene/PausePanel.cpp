// The "tap to go on" overlay over everything, shown when the app comes back to a run that
// the background froze (ui/PauseOverlay), and the hold of a run under a dialog
// (run/DialogPause).
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "engine/core/Engine.h"
#include "run/DialogPause.h"
#include "ui/FishShop_Menu.h"
#include "ui/Laboratory_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/PauseOverlay.h"

#include <initializer_list>

namespace app {

void BuildPauseOverlay(SceneContext& ctx) {
    namespace look = menulook;
    UiLayout& ui = ctx.layout;
    engine::GameObject& panel = ui.Group(*ctx.canvasObject, "PauseOverlay");
    auto& overlay = panel.AddComponent<PauseOverlay>();
    overlay.MainCamera = ctx.scene.mainCamera;
    auto& tap = ui.Button(panel, "PauseOverlay_Btn", UiRect::Fill(), look::kShade, overlay, "PauseOverlay_OnClick");
    ui.Label(tap.gameObject(), "Title", UiRect::At(UiAnchor::Centre, glm::vec2(0, -120), glm::vec2(1000, 160)),
             look::kTitleFont, "PAUSED", look::kGold)
        .bold = true;
    ui.Label(tap.gameObject(), "Text", UiRect::At(UiAnchor::Centre, glm::vec2(0, 80), glm::vec2(1000, 120)), 80,
             "TAP TO GO ON", look::kWhite);
    RegisterScreen(ctx, overlay, {});

    // Built after every screen: the menu screens it watches besides the hub's dialogs.
    auto& hold = ctx.engine.CreateObject("DialogPause").AddComponent<DialogPause>();
    hold.MainCamera = ctx.scene.mainCamera;
    hold.UI_Control = ctx.scene.ui;
    for (engine::Component* screen : std::initializer_list<engine::Component*>{
             ctx.scene.garageMenu, ctx.scene.shopMenu, ctx.scene.laboratoryMenu})
        if (screen) hold.CoveringScreens.push_back(&screen->gameObject());
}

}  // namespace app
