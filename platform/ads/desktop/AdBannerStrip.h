#pragma once
// The desktop stand-in for the banner: a strip across the bottom of the window, as high
// as the view fitting keeps free for it (the standard banner height at the screen's dpi).
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace platform::ads {

class AdBannerStrip : public engine::Behaviour<AdBannerStrip> {
public:
    void Show(bool shown);
    bool shown() const;
    // Follows the screen's size and dpi, which a window may change.
    void Update() override;

    engine::Image* strip = nullptr;
    engine::Text* label = nullptr;
};

}  // namespace platform::ads
