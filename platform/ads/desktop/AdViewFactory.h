#pragma once
// Makes the desktop advert views as UI objects of the engine: each on a canvas of its own
// that covers the whole window and draws after the game's (the overlay over the banner).
#include "engine/ui/Canvas.h"

namespace engine {
class Engine;
}

namespace platform::ads {

class AdBannerStrip;
class AdOverlay;

namespace AdViewFactory {
inline constexpr int kBannerSortOrder = engine::Canvas::kOverlaySortOrder;
inline constexpr int kOverlaySortOrder = engine::Canvas::kOverlaySortOrder + 1;
// Both start hidden.
AdBannerStrip& CreateBannerStrip(engine::Engine& engine);
AdOverlay& CreateOverlay(engine::Engine& engine);
}  // namespace AdViewFactory

}  // namespace platform::ads
