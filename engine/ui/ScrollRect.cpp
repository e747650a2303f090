#include "engine/ui/ScrollRect.h"

#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/UiPartSlot.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Every live scroll view of every engine: few enough to look through for each touch.
Engine::Registry<ScrollRect>& LiveScrollRects() {
    static Engine::Registry<ScrollRect> live;
    return live;
}
}  // namespace

ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      content(o.content),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      dragThreshold(o.dragThreshold) {
    if (o.contentPathLength_ >= 0) {  // a copy of a copy that never went live
        contentPath_ = o.contentPath_;
        contentPathLength_ = o.contentPathLength_;
        return;
    }
    if (!content) return;
    // Note the way down from the original to its content; the copy follows it once its
    // own children exist. Content outside the original's tree is shared as it is.
    std::array<std::uint16_t, kMaxContentDepth> upward{};
    int depth = 0;
    const GameObject* root = &o.gameObject();
    for (const GameObject* g = content; g != root; g = g->parent()) {
        const GameObject* parent = g->parent();
        if (!parent || depth == kMaxContentDepth) return;
        const auto& siblings = parent->children();
        upward[static_cast<size_t>(depth++)] =
            static_cast<std::uint16_t>(std::find(siblings.begin(), siblings.end(), g) - siblings.begin());
    }
    for (int i = 0; i < depth; ++i) contentPath_[static_cast<size_t>(i)] = upward[static_cast<size_t>(depth - 1 - i)];
    contentPathLength_ = depth;
}

void ScrollRect::ResolveContentPath() {
    if (contentPathLength_ < 0) return;
    GameObject* g = &gameObject();
    for (int i = 0; i < contentPathLength_ && g; ++i) {
        const size_t index = contentPath_[static_cast<size_t>(i)];
        g = index < g->children().size() ? g->children()[index] : nullptr;
    }
    content = g;
    contentPathLength_ = -1;
}

void ScrollRect::OnAttached(Engine& engine) {
    UiElement::OnAttached(engine);
    uipart::Attached(gameObject().uiParts().scrollRect, *this);
    ResolveContentPath();
    auto& live = LiveScrollRects();
    live.Compact();
    live.Add(this);
}

void ScrollRect::OnDetached(Engine& engine) {
    UiElement::OnDetached(engine);
    uipart::Detached(gameObject(), gameObject().uiParts().scrollRect, *this);
    LiveScrollRects().Remove(this);
}

const ScrollRect* ScrollRect::ClipperOf(const GameObject& o) {
    const ScrollRect* s = uipart::Find(o, o.uiParts().scrollRect);
    return s && s->enabled ? s : nullptr;
}

ScrollRect* ScrollRect::FollowedBy(Engine& engine, int pointerId) {
    for (ScrollRect* s : LiveScrollRects().items) {
        if (!s || s->pointer_ != pointerId || &s->gameObject().engine() != &engine) continue;
        if (s->isActiveAndEnabled()) return s;
        s->EndDrag(false);  // hidden or switched off under the finger
    }
    return nullptr;
}

// --- position ----------------------------------------------------------------------------------

const UiElement* ScrollRect::contentElement() const {
    HorizontalLayout::ArrangeIfChanged(content);  // measure the row as it is now
    return content ? UiElement::On(*content) : nullptr;
}

float ScrollRect::offset() const {
    const UiElement* c = contentElement();
    const float s = canvasScale();
    if (!c || s <= 0.0f) return 0.0f;
    return (screenRect().x - c->screenRect().x) / s;
}

float ScrollRect::range() const {
    const UiElement* c = contentElement();
    const float s = canvasScale();
    if (!c || s <= 0.0f) return 0.0f;
    return std::max(0.0f, (c->screenRect().width - screenRect().width) / s);
}

float ScrollRect::SetOffset(float target) {
    if (!content) return 0.0f;
    target = std::clamp(target, 0.0f, range());
    const float shift = offset() - target;
    // Every widget of the content moves, so each keeps its place on the panel.
    for (const auto& component : content->components())
        if (auto* e = dynamic_cast<UiElement*>(component.get())) {
            e->offsetMin.x += shift;
            e->offsetMax.x += shift;
        }
    return target;
}

float ScrollRect::horizontalNormalizedPosition() const {
    const float r = range();
    return r > 0.0f ? offset() / r : 0.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetOffset(std::clamp(position, 0.0f, 1.0f) * range());
    velocity_ = 0.0f;
}

// --- dragging and gliding ----------------------------------------------------------------------

void ScrollRect::BeginDrag(int pointerId, glm::vec2 position) {
    // A new finger takes over; touching a gliding list stops it.
    pointer_ = pointerId;
    pressPosition_ = position;
    lastX_ = position.x;
    dragging_ = false;
    velocity_ = 0.0f;
}

bool ScrollRect::Drag(glm::vec2 position, float deltaTime) {
    if (!dragging_) {
        const glm::vec2 d = position - pressPosition_;
        if (glm::dot(d, d) <= dragThreshold * dragThreshold) return false;
        dragging_ = true;
    }
    const float s = canvasScale();
    if (s <= 0.0f) return true;
    // The content follows the finger's travel, the threshold included. Step by step rather
    // than from the press, so that turning back after hitting an end moves it at once.
    const float before = offset();
    const float now = SetOffset(before - (position.x - lastX_) / s);
    lastX_ = position.x;
    if (deltaTime > 0.0f) {
        // Smoothed, so that the last jittery frame before release does not decide the glide.
        const float frameVelocity = (before - now) / deltaTime;
        velocity_ += (frameVelocity - velocity_) * std::min(1.0f, deltaTime * 10.0f);
    }
    return true;
}

void ScrollRect::EndDrag(bool released) {
    if (!released || !dragging_ || !inertia) velocity_ = 0.0f;
    pointer_ = kNoPointer;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (pointer_ != kNoPointer || velocity_ == 0.0f) return;
    const float dt = gameObject().engine().deltaTime();
    const float target = offset() - velocity_ * dt;
    // Gliding into an end stops there.
    if (SetOffset(target) != target) {
        velocity_ = 0.0f;
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < 1.0f) velocity_ = 0.0f;
}

}  // namespace engine
