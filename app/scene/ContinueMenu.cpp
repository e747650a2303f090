// The continue offer; the run's end hands over to it.
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneContext.h"
#include "engine/ui/Image.h"
#include "ui/Game_Continue_Menu.h"

namespace app {

void BuildContinueMenu(SceneContext& ctx) {
    auto& panel = ctx.layout.Panel(*ctx.canvasObject, "Game_Continue_Menu",
                                   UiRect::At(UiAnchor::Centre, glm::vec2(0), glm::vec2(900, 700)),
                                   glm::vec4(0, 0, 0, 0.6f), true);
    ctx.scene.continueMenu = &panel.gameObject().AddComponent<Game_Continue_Menu>();
    panel.gameObject().SetActive(false);
}

}  // namespace app
