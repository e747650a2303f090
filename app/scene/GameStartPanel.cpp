// The full-screen tap-to-drive panel: its tap starts the run and hides the panel.
#include "app/scene/PanelHider.h"
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneContext.h"
#include "engine/ui/Button.h"
#include "run/MainCamera.h"
#include "ui/UI_Control.h"

namespace app {

void BuildGameStartPanel(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    auto& start = ui.Button(*ctx.canvasObject, "GameStartPanel", UiRect::Fill(), glm::vec4(0, 0, 0, 0.25f),
                            *ctx.scene.mainCamera, "GameStartPanel_OnClick");
    engine::GameObject& panel = start.gameObject();
    ui.Label(panel, "Text", UiRect::At(UiAnchor::Centre, glm::vec2(0, 200), glm::vec2(1000, 140)), 90, "TAP TO DRIVE");
    start.Bind(panel.AddComponent<PanelHider>(), "SetActive_False");
    ctx.scene.ui->GameStartPanel = &panel;
    panel.SetActive(false);
}

}  // namespace app
