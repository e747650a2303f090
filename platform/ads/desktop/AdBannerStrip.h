#pragma once
// The desktop stand-in for the banner: a strip across the bottom of the window, as high
// as the view fitting keeps free for it (the standard banner height at the screen's dpi,
// at most a quarter of the screen).
#include "engine/core/Component.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace platform::ads {

class AdBannerStrip : public engine::Behaviour<AdBannerStrip> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // a window resized under a held game
    void Show(bool shown);
    bool shown() const;
    // Follows the screen's size and dpi, which a window may change.
    void Update() override;

    engine::Image* strip = nullptr;
    engine::Text* label = nullptr;

protected:
    void OnAttached(engine::Engine& engine) override { engine_ = &engine; }

private:
    // Sets the strip's rectangle and the label's size for the screen as it is now.
    void Place();

    // What the strip was last placed for. Its canvas spans the window without a camera, so
    // only the screen's size and dpi move it: a window that keeps them keeps the strip.
    struct PlacedFor {
        const engine::Image* strip = nullptr;
        int width = 0;
        int height = 0;
        float dpi = 0.0f;
        bool operator==(const PlacedFor&) const = default;
    };
    PlacedFor placedFor_;
    engine::Engine* engine_ = nullptr;
};

}  // namespace platform::ads
