#pragma once
// A short notice that a share went out, for a platform that shows nothing of a share by
// itself (the desktop has no share sheet): one line over the screens for a moment, in the
// language in use. It takes no touches, so nothing under it is kept from the player.
#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

class ShareNotice : public engine::Behaviour<ShareNotice> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // times out over a run held by a dialog too
    engine::Text* NoticeText = nullptr;
    float shownSeconds = 2.0f;
    float leftTime = 0.0f;  // until it hides itself

    // Shows it, or keeps it up for another shownSeconds when it is up already.
    void Show();
    void Update() override;
    void SetActiveFalse();
    bool ActiveStateGet() const;
};
