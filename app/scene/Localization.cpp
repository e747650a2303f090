// The menu texts' component; the hub applies the phone's language at its start. The
// widgets it writes are registered by the dialogs' builders; its references to the
// dialogs are set in SceneWiring.cpp, once the dialogs exist.
#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

namespace app {

void BuildLocalization(SceneContext& ctx) {
    ctx.scene.ui->Localizing = &ctx.engine.CreateObject("Localizing").AddComponent<Localizing>();
}

}  // namespace app
