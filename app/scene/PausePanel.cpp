// The "tap to go on" overlay over everything, shown when the app comes back to a run that
// the background froze (ui/PauseOverlay).
#include "app/scene/MenuLook.h"
#include "app/scene/ScreenRegistry.h"
#include "ui/PauseOverlay.h"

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
}

}  // namespace app
