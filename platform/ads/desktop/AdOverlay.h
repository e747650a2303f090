#pragma once
// The desktop stand-in for a full-screen advert: a dark cover over the whole window
// (the banner too) with a picture, a countdown, a progress bar and a close button. It
// takes every touch while it shows and, as the phone's advert activity does, the back key
// (its close) and the game's clock: the game stands still under it, as on a phone paused
// under the activity. The countdown runs on the frame's time.
#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Engine;
class Text;
class Image;
class Button;
}  // namespace engine

namespace platform::ads {

class AdOverlay : public engine::Behaviour<AdOverlay> {
public:
    static constexpr bool kStepsWhileFrozen = true;

    struct Play {
        float seconds = 2.0f;     // length of the advert
        bool rewarded = false;    // tells the viewer what watching to the end earns
        float closeAt = -1.0f;    // >= 0: the viewer closes it after this long
        bool closesAtEnd = true;  // no one to press close (headless): it closes itself
        std::function<void(bool ended)> onClosed;  // gone; ended: watched to the end
    };
    // Shows it and starts the countdown; ignored while one shows.
    void Begin(Play play);
    // The close button and the back key: ends the show, at any moment.
    void Close();
    bool showing() const { return showing_; }
    bool ended() const { return ended_; }
    float elapsed() const { return elapsed_; }

    void Update() override;
    std::span<const engine::Operation> Operations() const override;

    engine::Text* title = nullptr;
    engine::Text* countdown = nullptr;
    engine::Image* progress = nullptr;
    engine::Button* closeButton = nullptr;

protected:
    void OnDetached(engine::Engine& engine) override;

private:
    void Refresh();
    Play play_;
    float elapsed_ = 0.0f;
    bool showing_ = false;
    bool ended_ = false;
};

}  // namespace platform::ads
