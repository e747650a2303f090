#pragma once
// Holds a run still while a dialog or a menu screen lies over it, as the pause does: at
// levels 0 and 1 the main menu stays open during a run, and a dialog opened from it (or
// the back key's quit dialog) would otherwise let the run crash unseen underneath. The run
// goes on where it stood once the last of them closes. While it holds the run, the back
// key (which the run controller's frame step reads) reaches the dialogs through here.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class GameObject;
}

class MainCamera;
class UI_Control;

class DialogPause : public engine::Behaviour<DialogPause> {
public:
    static constexpr bool kStepsWhileFrozen = true;

    ::MainCamera* MainCamera = nullptr;
    ::UI_Control* UI_Control = nullptr;  // its back-key dialogs are the dialogs
    // The other screens that cover a run: the garage, the shop, the laboratory.
    std::vector<engine::GameObject*> CoveringScreens;

    void Update() override;
    // Something the run is held for is open over a run.
    bool Covered() const;

protected:
    void OnDetached(engine::Engine& engine) override;
};
