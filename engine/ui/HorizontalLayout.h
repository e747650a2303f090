#pragma once
// Lines the shown child widgets of its panel up left to right, each keeping its own
// width and its vertical anchors, and makes the panel as wide as the row. The row is
// redone when something in the scene is shown, hidden or moved in the hierarchy (a scroll
// view over the panel asks for it before it measures the panel).
#include "engine/ui/UiElement.h"

#include <cstdint>

namespace engine {

class GameObject;

class HorizontalLayout : public Behaviour<HorizontalLayout> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // the UI goes on over a held game
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float spacing = 0.0f;

    // Lays the row out now.
    void Arrange();
    // Lays the row out when the hierarchy has changed since the last time.
    void ArrangeIfChanged();
    // The layout on `panel`, if any, brought up to date.
    static void ArrangeIfChanged(GameObject* panel);

    void LateUpdate() override { ArrangeIfChanged(); }

private:
    std::uint64_t arrangedEpoch_ = ~std::uint64_t{0};
};

}  // namespace engine
