#pragma once
// The screen hub: the panels the run needs, the back key and the camera-size panel.
#include "engine/core/Component.h"

#include <span>

namespace engine {
class GameObject;
}

class Sound_Control;
class MainCamera;

class UI_Control : public engine::Behaviour<UI_Control> {
public:
    ::Sound_Control* Sound_Control = nullptr;
    ::MainCamera* MainCamera = nullptr;
    engine::GameObject* GameStartPanel = nullptr;  // tap to drive; its tap starts the run
    engine::GameObject* CaremaSetPanel = nullptr;  // camera-size panel

    std::span<const engine::Operation> Operations() const override;

    void EscapeKeyDown();
    void CaremaSetPanel_Setting();
    void CaremaSetByLevel(int level);
};
