#pragma once
// Base of the UI widgets: a rectangle laid out against its parent widget (or the
// canvas) by anchors (0..1 of the parent, y downward) and offsets in canvas units
// of the 1080x1920 reference resolution.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class UiElement : public Component {
public:
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 offsetMin{0.0f};  // canvas units added to the anchored top-left corner
    glm::vec2 offsetMax{0.0f};  // canvas units added to the anchored bottom-right corner
    bool raycastTarget = false;  // takes pointers (blocks the game's touch rule)

    // Convenience: a box of `size` canvas units centred at `center` of the parent's anchors.
    void Place(glm::vec2 anchor, glm::vec2 center, glm::vec2 size) {
        anchorMin = anchorMax = anchor;
        offsetMin = center - size * 0.5f;
        offsetMax = center + size * 0.5f;
    }
    void Stretch(float inset = 0.0f) {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        offsetMin = glm::vec2(inset);
        offsetMax = glm::vec2(-inset);
    }

    // Where the widget is on screen now.
    ScreenRect screenRect() const;
    // Pixels per canvas unit.
    float canvasScale() const;

    // The object's widget, as GetComponent<UiElement>() finds it, without the search.
    static UiElement* On(const GameObject& object);

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
