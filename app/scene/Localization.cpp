// The menu texts' component; the hub applies the phone's language at its start. The
// widgets it writes are registered by the dialogs' builders; its references to the
// dialogs are set in SceneWiring.cpp, once the dialogs exist.
#include "app/scene/MenuLook.h"
#include "app/scene/SceneContext.h"
#include "engine/core/Engine.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

namespace app {

namespace {
// The font-size tables were written for a scene with smaller units than ours: the
// smallest caption they give (the French cloud buttons' 20) stands for our caption size.
// So read, no table makes a translated caption smaller than the English one it replaces;
// one that is too long for its box shrinks to fit there, as every label does.
constexpr float kTableCaptionSize = 20.0f;
}  // namespace

void BuildLocalization(SceneContext& ctx) {
    Localizing& texts = ctx.engine.CreateObject("Localizing").AddComponent<Localizing>();
    texts.tableFontUnit = static_cast<float>(menulook::kButtonFont) / kTableCaptionSize;
    ctx.scene.ui->Localizing = &texts;
}

}  // namespace app
