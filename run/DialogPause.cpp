#include "run/DialogPause.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "run/MainCamera.h"
#include "ui/UI_Control.h"

#include <algorithm>

bool DialogPause::Covered() const {
    if (!MainCamera || !UI_Control || !MainCamera->RunGoing()) return false;
    return UI_Control->DialogOpen() || std::any_of(CoveringScreens.begin(), CoveringScreens.end(),
                                                   [](const engine::GameObject* s) { return s->activeInHierarchy(); });
}

void DialogPause::Update() {
    engine::Engine& engine = gameObject().engine();
    // A frame held for the dialogs alone as it began: nothing (an advert, the services'
    // screens, the pause) lay over them, so its back key is theirs.
    const auto& holders = engine.frameFreezeHolders();
    if (holders.size() == 1 && holders.front() == this && UI_Control &&
        engine.platform() == engine::Platform::Android && engine.input().GetKeyDown(engine::Key::Escape))
        UI_Control->EscapeKeyDown();
    engine.SetFrozenBy(this, Covered());
}

void DialogPause::OnDetached(engine::Engine& engine) { engine.SetFrozenBy(this, false); }
