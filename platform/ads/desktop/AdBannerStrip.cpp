/*
 * Keeps a strip widget docked along the bottom of the screen at the reserved banner height.
 * Showing it lays it out at once. After that, Update lays it out again only when the strip, screen
 * size or dpi differs from the last placement.
 */
#include "platform/ads/desktop/AdBannerStrip.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/BannerView.h"

#include <algorithm>

namespace platform::ads {

void AdBannerStrip::Show(bool shown) {
    gameObject().SetActive(shown);
    if (shown) Place();
}

bool AdBannerStrip::shown() const { return gameObject().activeSelf(); }

void AdBannerStrip::Update() {
    if (!strip || !engine_) return;
    const PlacedFor now{strip, engine_->screenWidth(), engine_->screenHeight(), engine_->dpi()};
    if (now == placedFor_) return;
    Place();
}

void AdBannerStrip::Place() {
    if (!strip) return;
    const engine::Engine& e = gameObject().engine();
    placedFor_ = PlacedFor{strip, e.screenWidth(), e.screenHeight(), e.dpi()};
    // The strip in pixels, set in canvas units of this full-window canvas.
    const float scale = std::max(strip->canvasScale(), 1e-6f);
    // Layout multiplies offsets by the canvas scale, so the pixels are divided by it here: 150
    // pixels at scale 0.5 become 300 units.
    const float height = static_cast<float>(ReservedBannerHeightPixels(e.dpi(), e.screenHeight())) / scale;
    strip->anchorMin = {0.0f, 1.0f};
    strip->anchorMax = {1.0f, 1.0f};
    // Both anchors sit on the bottom edge and y runs downward, so a negative offset raises the
    // top.
    strip->offsetMin = {0.0f, -height};
    strip->offsetMax = {0.0f, 0.0f};
    if (label) label->fontSize = std::max(1, static_cast<int>(height * 0.5f));
}

}  // namespace platform::ads
