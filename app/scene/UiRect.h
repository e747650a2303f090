#pragma once
// A widget's box in canvas units of the 1080x1920 reference (y downward): anchors on the
// parent's box (0..1) and offsets from them, which the canvas scales to the screen. The
// canvas is 1080 wide and taller on a tall phone, 1920 high and wider on a tablet: boxes
// anchored to an edge stay at that edge at every aspect, and rows stretched between two
// edges grow with the room between them.
#include <glm/glm.hpp>

namespace app {

enum class UiAnchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

struct UiRect {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};

    // The anchor's point of the parent's box, (0, 0) top-left to (1, 1) bottom-right.
    static constexpr glm::vec2 Point(UiAnchor a) {
        const int i = static_cast<int>(a);
        return glm::vec2(static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f);
    }

    // A box of `size` whose centre sits `offset` from the anchor point.
    static UiRect At(UiAnchor anchor, glm::vec2 offset, glm::vec2 size) {
        const glm::vec2 p = Point(anchor);
        return UiRect{p, p, offset - size * 0.5f, offset + size * 0.5f};
    }

    // The parent's whole box, `inset` in from every side.
    static UiRect Fill(float inset = 0.0f) {
        return UiRect{glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(inset), glm::vec2(-inset)};
    }

    // A row across the parent from `left` in from its left edge to `right` in from its
    // right edge, `height` tall, its centre `y` below the height of `edge` (Top, Centre or
    // Bottom; the horizontal part of the anchor is ignored).
    static UiRect Row(UiAnchor edge, float y, float height, float left, float right) {
        const float ay = Point(edge).y;
        return UiRect{glm::vec2(0.0f, ay), glm::vec2(1.0f, ay), glm::vec2(left, y - height * 0.5f),
                      glm::vec2(-right, y + height * 0.5f)};
    }
};

}  // namespace app
