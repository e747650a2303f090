#pragma once
// A timed information popup: one of six message buttons, shown with the panel's pop-up
// animation, until the message's display time runs out or the back key closes it.
#include "engine/core/Component.h"

#include <span>

namespace engine {
class Button;
class Text;
}  // namespace engine

class PopupAnimation;

class DisplayTextPanel : public engine::Behaviour<DisplayTextPanel> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // times out over a run held by a dialog too
    engine::Button* FirstClickTextBtn = nullptr;
    engine::Button* AquariumFishFullTextBtn = nullptr;
    engine::Button* CreateBaseFishTextBtn = nullptr;
    engine::Button* ViewSizeTextBtn = nullptr;
    engine::Button* FinalLevelTextBtn = nullptr;
    engine::Button* LevelUpTextBtn = nullptr;
    engine::Text* FirstClickText = nullptr;
    engine::Text* AquariumFishFullText = nullptr;
    engine::Text* CreateBaseFishText = nullptr;
    engine::Text* ViewSizeText = nullptr;
    engine::Text* FinalLevelText = nullptr;
    engine::Text* LevelUpText = nullptr;
    PopupAnimation* popupAni = nullptr;  // found on the panel's own object on first use
    float disAppealLeftTime = 5.0f;      // seconds until the popup hides itself

    std::span<const engine::Operation> Operations() const override;
    void Update() override;

    // Shows message `index` (0 to 5); any other index keeps the shown one and its time.
    void DisplayTextPanelActive(int index);
    void DisplayTextPanel_Close();
    bool ActiveStateGet() const;
};
