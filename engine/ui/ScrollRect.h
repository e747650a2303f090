#pragma once
// A viewport over a wider content panel that the player drags sideways. A pointer that
// goes down on the viewport (or on anything inside it) and travels past a small
// threshold scrolls the content and keeps a button under it from clicking; after
// release the content glides on and slows to rest. What lies outside the viewport is
// neither drawn nor hit.
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElement.h"

#include <array>
#include <cstdint>

namespace engine {

class GameObject;

class ScrollRect : public Behaviour<ScrollRect, UiElement> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // the UI goes on over a held game
    ScrollRect() { raycastTarget = true; }
    // A copy inside a copied tree scrolls the copy's own content.
    ScrollRect(const ScrollRect& other);

    // The panel that scrolls; its widgets' rectangles move sideways.
    GameObject* content = nullptr;
    bool inertia = true;
    // Share of the release speed that is left after one second of gliding.
    float decelerationRate = 0.135f;
    // Pixels a pointer travels before it scrolls instead of pressing.
    float dragThreshold = 10.0f;

    // 0: the content's left edge at the viewport's left edge; 1: the right edges together.
    // 0 when the content is no wider than the viewport.
    float horizontalNormalizedPosition() const;
    // Clamped to 0..1; moves the content there at once and stops any glide.
    void SetHorizontalNormalizedPosition(float position);

    // How fast the content moves now, canvas units per second (positive: to the right).
    float velocity() const { return velocity_; }
    // Whether a pointer is scrolling the content now (past the threshold and still down).
    bool dragging() const { return dragging_; }

    // The enabled scroll view on this object, which clips everything under the object.
    static const ScrollRect* ClipperOf(const GameObject& object);

    void LateUpdate() override;

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;

private:
    friend void EventSystem::ProcessPointers(Engine& engine);
    static constexpr int kNoPointer = -2;
    static constexpr int kMaxContentDepth = 8;

    // The scroll view that pointer `pointerId` went down on, if it still follows it.
    static ScrollRect* FollowedBy(Engine& engine, int pointerId);
    void BeginDrag(int pointerId, glm::vec2 position);
    // True once the pointer has gone past the threshold.
    bool Drag(glm::vec2 position, float deltaTime);
    void EndDrag(bool released);

    const UiElement* contentElement() const;
    // Canvas units the content has moved left of the viewport's left edge, and the most it can.
    float offset() const;
    float range() const;
    // Clamps to the ends and returns what was applied.
    float SetOffset(float offset);
    void ResolveContentPath();

    int pointer_ = kNoPointer;
    glm::vec2 pressPosition_{0.0f};
    float lastX_ = 0.0f;  // where the drag last moved the content from
    bool dragging_ = false;
    float velocity_ = 0.0f;
    // For copies: the child indices leading from this object down to the content.
    std::array<std::uint16_t, kMaxContentDepth> contentPath_{};
    int contentPathLength_ = -1;  // -1: nothing to resolve
};

}  // namespace engine
