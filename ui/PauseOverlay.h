#pragma once
// The "tap to go on" overlay: when the app goes to the background during a run, the
// game's clock stops and this panel shows; its tap hides it and lets the run go on
// exactly where it stopped, so that nobody crashes while away. Menus are left alone.
#include "engine/core/Component.h"

#include <span>

class MainCamera;

class PauseOverlay : public engine::Behaviour<PauseOverlay> {
public:
    ::MainCamera* MainCamera = nullptr;

    void OnApplicationPause(bool pause) override;
    // The tap on the overlay.
    void PauseOverlay_OnClick();
    bool ActiveStateGet() const;

    std::span<const engine::Operation> Operations() const override;
};
