/*
 * Freezes the game's clock in this overlay's own name when the app is paused mid-run, and lifts
 * that same freeze on the tap that hides the panel.
 */
#include "ui/PauseOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "run/MainCamera.h"

#include <array>

std::span<const engine::Operation> PauseOverlay::Operations() const {
    static constexpr std::array ops{QM_OP(PauseOverlay, PauseOverlay_OnClick)};
    return ops;
}

// A null MainCamera counts as no run, so the overlay stays down without one.
void PauseOverlay::OnApplicationPause(bool pause) {
    // Coming back leaves the overlay up: the player's tap says when to go on.
    if (!pause || !MainCamera || !MainCamera->RunGoing()) return;
    gameObject().engine().SetFrozenBy(this, true);
    gameObject().SetActive(true);
}

void PauseOverlay::PauseOverlay_OnClick() {
    gameObject().SetActive(false);
    gameObject().engine().SetFrozenBy(this, false);
}

bool PauseOverlay::ActiveStateGet() const { return gameObject().activeSelf(); }
