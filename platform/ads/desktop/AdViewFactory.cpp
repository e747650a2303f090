/*
 * Builds the banner and the overlay as object trees, each under its own canvas root, and hides the
 * root once the tree is complete. The views get plain pointers to the parts they update later,
 * such as the label, the countdown and the progress bar. Showing a view means activating its root
 * again, which AdBannerStrip::Show and AdOverlay::Begin do.
 */
#include "platform/ads/desktop/AdViewFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/desktop/AdBannerStrip.h"
#include "platform/ads/desktop/AdOverlay.h"

#include <string>

namespace platform::ads {

namespace {

// A canvas over the whole window (no camera), drawn after the game's.
engine::GameObject& FullWindowCanvas(engine::Engine& engine, const char* name, int sortOrder) {
    engine::GameObject& root = engine.CreateObject(name);
    root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
    return root;
}

engine::Image& Box(engine::Engine& engine, engine::GameObject& parent, const char* name, glm::vec4 color) {
    auto& image = engine.CreateObject(name, &parent).AddComponent<engine::Image>();
    image.color = color;
    return image;
}

// Labels let touches through, so the X on the close button does not take the press meant for the
// button.
engine::Text& Label(engine::Engine& engine, engine::GameObject& parent, const char* name, int size, glm::vec4 color) {
    auto& text = engine.CreateObject(name, &parent).AddComponent<engine::Text>();
    text.raycastTarget = false;
    text.fontSize = size;
    text.color = color;
    text.wrap = false;
    return text;
}

}  // namespace

AdBannerStrip& AdViewFactory::CreateBannerStrip(engine::Engine& engine) {
    engine::GameObject& root = FullWindowCanvas(engine, "AdBanner", kBannerSortOrder);
    auto& banner = root.AddComponent<AdBannerStrip>();
    banner.strip = &Box(engine, root, "Strip", {0.93f, 0.93f, 0.88f, 1.0f});
    banner.label = &Label(engine, banner.strip->gameObject(), "Text", 40, {0.15f, 0.18f, 0.30f, 1.0f});
    banner.label->text = std::string("Ad  |  Quillmere test banner");
    banner.label->Stretch();
    // Called by hand once the strip and label are assigned, because Update returns early without a
    // strip. The remembered strip is still null here, so the comparison cannot mistake this for a
    // strip already placed.
    banner.Update();
    root.SetActive(false);
    return banner;
}

AdOverlay& AdViewFactory::CreateOverlay(engine::Engine& engine) {
    engine::GameObject& root = FullWindowCanvas(engine, "AdOverlay", kOverlaySortOrder);
    auto& overlay = root.AddComponent<AdOverlay>();
    // The cover takes every touch, so nothing of the game below can be pressed.
    Box(engine, root, "Cover", {0.02f, 0.02f, 0.03f, 1.0f}).Stretch();
    engine::Image& picture = Box(engine, root, "Picture", {0.16f, 0.42f, 0.78f, 1.0f});
    picture.raycastTarget = false;
    // Offsets are from the middle of the window with y growing downwards: the picture and title
    // sit 80 units above it, the bar 230 below and the countdown 340 below. The bar shares the
    // picture's width of 960, so change them together.
    picture.Place({0.5f, 0.5f}, {0.0f, -80.0f}, {960.0f, 540.0f});
    engine::Text& title = Label(engine, root, "Title", 80, glm::vec4(1.0f));
    title.Place({0.5f, 0.5f}, {0.0f, -80.0f}, {900.0f, 140.0f});
    overlay.title = &title;
    engine::Image& bar = Box(engine, root, "Progress", {1.0f, 0.82f, 0.22f, 1.0f});
    bar.raycastTarget = false;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.Place({0.5f, 0.5f}, {0.0f, 230.0f}, {960.0f, 30.0f});
    overlay.progress = &bar;
    engine::Text& countdown = Label(engine, root, "Countdown", 64, glm::vec4(1.0f));
    countdown.Place({0.5f, 0.5f}, {0.0f, 340.0f}, {960.0f, 110.0f});
    overlay.countdown = &countdown;
    engine::Image& close = Box(engine, root, "CloseBtn", {0.85f, 0.85f, 0.85f, 1.0f});
    close.Place({1.0f, 0.0f}, {-110.0f, 110.0f}, {150.0f, 150.0f});
    auto& button = close.gameObject().AddComponent<engine::Button>();
    // The button takes the same rectangle as its image; keep the two calls equal, or the button
    // and its picture part ways.
    button.Place({1.0f, 0.0f}, {-110.0f, 110.0f}, {150.0f, 150.0f});
    button.Bind<&AdOverlay::Close>(overlay);
    overlay.closeButton = &button;
    engine::Text& x = Label(engine, close.gameObject(), "Text", 100, {0.1f, 0.1f, 0.1f, 1.0f});
    x.text = std::string("X");
    x.Stretch();
    root.SetActive(false);
    return overlay;
}

}  // namespace platform::ads
