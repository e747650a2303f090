/*
 * Scales the panel evenly from startScale to 1 over duration, one step per Update while playing_
 * is set.
 */
#include "ui/PopupAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

void PopupAnimation::Play() {
    playing_ = true;
    time_ = 0.0f;
    ScaleSet(startScale);
}

void PopupAnimation::Stop() {
    playing_ = false;
    ScaleSet(1.0f);
}

void PopupAnimation::Update() {
    if (!playing_) return;
    time_ += gameObject().engine().deltaTime();
    const float t = std::min(time_ / duration, 1.0f);
    // Ease out: quick at first, settling at full size.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // With the defaults, t = 0.5 gives eased = 0.75 and a scale of 0.6 + 0.4 * 0.75 = 0.9.
    ScaleSet(startScale + (1.0f - startScale) * eased);
    if (t >= 1.0f) playing_ = false;
}

void PopupAnimation::ScaleSet(float s) { gameObject().transform().SetLocalScale(glm::vec3(s)); }
