/*
 * Arrange places the children in one pass with a running x, then sizes the panel from it;
 * ArrangeIfChanged skips that pass while the engine's activation epoch matches the stored one.
 */
#include "engine/ui/HorizontalLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void HorizontalLayout::Arrange() {
    GameObject& panel = gameObject();
    arrangedEpoch_ = panel.engine().activationEpoch();
    float x = paddingLeft;
    bool any = false;
    for (GameObject* child : panel.children()) {
        if (!child->activeSelf()) continue;
        // Every widget of the child moves together, as a scroll view moves its content.
        float width = -1.0f;
        for (const auto& component : child->components()) {
            auto* e = dynamic_cast<UiElement*>(component.get());
            if (!e) continue;
            // The first widget found sets the width for all widgets of this child.
            if (width < 0.0f) width = e->offsetMax.x - e->offsetMin.x;  // children are anchored at the left edge
            e->anchorMin.x = 0.0f;
            e->anchorMax.x = 0.0f;
            e->offsetMin.x = x;
            e->offsetMax.x = x + width;
        }
        if (width < 0.0f) continue;
        x += width + spacing;
        any = true;
    }
    // Drops the gap after the last child: paddings 10, spacing 5, widths 100 and 50 give 170, 165,
    // then 175.
    if (any) x -= spacing;
    x += paddingRight;
    // Only the right offset is written, so a scrolled panel keeps its position.
    for (const auto& component : panel.components())
        if (auto* e = dynamic_cast<UiElement*>(component.get())) e->offsetMax.x = e->offsetMin.x + x;
}

void HorizontalLayout::ArrangeIfChanged() {
    // A new width, padding or spacing alone does not change the epoch compared here; call Arrange
    // directly then.
    if (arrangedEpoch_ != gameObject().engine().activationEpoch()) Arrange();
}

void HorizontalLayout::ArrangeIfChanged(GameObject* panel) {
    if (!panel) return;
    if (auto* layout = panel->GetComponent<HorizontalLayout>()) layout->ArrangeIfChanged();
}

}  // namespace engine
