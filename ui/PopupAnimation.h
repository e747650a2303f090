#pragma once
// A panel's pop-up: it grows from a little smaller to its full size, once per Play.
#include "engine/core/Component.h"

class PopupAnimation : public engine::Behaviour<PopupAnimation> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // pops up over a run held by a dialog too
    float duration = 0.25f;     // seconds
    float startScale = 0.6f;    // of the panel's size, at the start

    void Update() override;
    // From the start, whether playing or not.
    void Play();
    // Leaves the panel at its full size.
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    void ScaleSet(float s);

    bool playing_ = false;
    float time_ = 0.0f;
};
