// The full-screen tap-to-drive panel: its tap starts the run and hides the panel.
#include "app/scene/PanelHider.h"
#include "app/scene/SceneContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "run/MainCamera.h"
#include "ui/UI_Control.h"

namespace app {

namespace {
// The room between the main menu's columns (MainMenu.cpp), and heights below the top.
constexpr float kWidth = 700.0f;
constexpr float kExplainY = 570.0f, kTextY = 860.0f;
}  // namespace

void BuildGameStartPanel(SceneContext& ctx) {
    UiLayout& ui = ctx.layout;
    auto& start = ui.Button(*ctx.canvasObject, "GameStartPanel", UiRect::Fill(), glm::vec4(0, 0, 0, 0.25f),
                            *ctx.scene.mainCamera, "GameStartPanel_OnClick");
    engine::GameObject& panel = start.gameObject();
    // Both lie between the main menu's columns, which stay shown beside them, under the
    // level title and above the cars.
    ui.Label(panel, "Text", UiRect::At(UiAnchor::Top, glm::vec2(0, kTextY), glm::vec2(kWidth, 140)), 90,
             "TAP TO DRIVE")
        .bold = true;
    start.Bind(panel.AddComponent<PanelHider>(), "SetActive_False");
    // How to play, for the first levels: each half of the screen steers one car.
    auto& explain = ui.Panel(panel, "GameStartPanel_ExplainImage",
                             UiRect::At(UiAnchor::Top, glm::vec2(0, kExplainY), glm::vec2(kWidth, 380)),
                             glm::vec4(0.05f, 0.2f, 0.45f, 0.85f));
    const glm::vec2 half(kWidth * 0.5f - 30.0f, 320.0f);
    ui.Label(explain.gameObject(), "Left", UiRect::At(UiAnchor::Left, glm::vec2(kWidth * 0.25f, 0), half), 46,
             "<  TAP LEFT\nleft car\nchanges lane");
    ui.Panel(explain.gameObject(), "Split", UiRect::At(UiAnchor::Centre, glm::vec2(0), glm::vec2(8, 300)),
             glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
    ui.Label(explain.gameObject(), "Right", UiRect::At(UiAnchor::Right, glm::vec2(-kWidth * 0.25f, 0), half), 46,
             "TAP RIGHT  >\nright car\nchanges lane");
    ctx.scene.ui->GameStartPanel_ExplainImage = &explain.gameObject();
    ctx.scene.ui->GameStartPanel = &panel;
    panel.SetActive(false);
}

}  // namespace app
