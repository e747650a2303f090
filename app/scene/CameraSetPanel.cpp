// The camera-size panel, opened from the menus.
#include "app/scene/SceneContext.h"
#include "engine/ui/Image.h"
#include "ui/UI_Control.h"

namespace app {

void BuildCameraSetPanel(SceneContext& ctx) {
    auto& panel = ctx.layout.Panel(*ctx.canvasObject, "CaremaSetPanel",
                                   UiRect::At(UiAnchor::Centre, glm::vec2(0), glm::vec2(800, 500)),
                                   glm::vec4(0, 0, 0, 0.7f), true);
    panel.gameObject().SetActive(false);
    ctx.scene.ui->CaremaSetPanel = &panel.gameObject();
}

}  // namespace app
