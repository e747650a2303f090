/*
 * Shows one of six message buttons for a time taken from a table, then hides the whole panel.
 * DisplayTextPanelActive loads the countdown and restarts the pop-up animation, Update runs the
 * countdown, and DisplayTextPanel_Close ends the display.
 */
#include "ui/DisplayTextPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/PopupAnimation.h"

#include <array>

namespace {
// Seconds each message stays up, by index.
constexpr std::array<float, 6> kDisplayTime{10.0f, 3.0f, 10.0f, 5.0f, 300.0f, 300.0f};
}  // namespace

std::span<const engine::Operation> DisplayTextPanel::Operations() const {
    static constexpr std::array ops{
        QM_OP(DisplayTextPanel, DisplayTextPanelActive),
        QM_OP(DisplayTextPanel, DisplayTextPanel_Close),
    };
    return ops;
}

void DisplayTextPanel::DisplayTextPanelActive(int index) {
    if (index >= 0 && index < static_cast<int>(kDisplayTime.size())) {
        disAppealLeftTime = kDisplayTime[static_cast<size_t>(index)];
        // The order must match kDisplayTime, because one index picks from both: index 1 shows
        // AquariumFishFullTextBtn for 3 seconds.
        const std::array<engine::Button*, 6> buttons{FirstClickTextBtn, AquariumFishFullTextBtn,
                                                     CreateBaseFishTextBtn, ViewSizeTextBtn,
                                                     FinalLevelTextBtn,  LevelUpTextBtn};
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->gameObject().SetActive(static_cast<int>(i) == index);
    }
    if (!popupAni) popupAni = gameObject().GetComponent<PopupAnimation>();
    // Stopped first, so a message arriving during the animation plays it anew.
    if (popupAni->isPlaying()) popupAni->Stop();
    gameObject().SetActive(true);
    popupAni->Play();
}

void DisplayTextPanel::Update() {
    disAppealLeftTime -= engine::Time::smoothDeltaTime();
    // A remainder of exactly zero still shows; the panel closes on the first frame below it.
    if (disAppealLeftTime < 0.0f) DisplayTextPanel_Close();
}

void DisplayTextPanel::DisplayTextPanel_Close() { gameObject().SetActive(false); }
bool DisplayTextPanel::ActiveStateGet() const { return gameObject().activeSelf(); }
