/*
 * Builds UI widgets as engine objects with components on them, and hands back references for the
 * caller to adjust further. Child widgets start in Object, which parents them and sets the UI
 * layer; Place then copies the rect onto the new component. Panel is the base for the richer
 * widgets: Picture adds a sprite to it, Button a click binding, HorizontalList scrolling. The only
 * state is the engine reference, so a parent has to exist before its children are made.
 */
#include "app/scene/UiLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "run/GameRules.h"

#include <algorithm>

namespace app {

engine::GameObject& UiLayout::Object(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = engine_.CreateObject(name, &parent);
    o.layer = rules::kUiLayer;
    return o;
}

// A canvas has no parent, so it cannot go through Object and sets the UI layer itself.
engine::Canvas& UiLayout::Canvas(const char* name, engine::Camera& camera) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.layer = rules::kUiLayer;
    auto& canvas = o.AddComponent<engine::Canvas>();
    // Only the address is kept, so the camera must outlive its use by the canvas.
    canvas.camera = &camera;
    return canvas;
}

engine::GameObject& UiLayout::Group(engine::GameObject& parent, const char* name) { return Object(parent, name); }

engine::Image& UiLayout::Panel(engine::GameObject& parent, const char* name, const UiRect& rect, glm::vec4 color,
                               bool takesPointer) {
    auto& image = Place(Object(parent, name).AddComponent<engine::Image>(), rect);
    image.color = color;
    image.raycastTarget = takesPointer;
    return image;
}

engine::Image& UiLayout::Picture(engine::GameObject& parent, const char* name, const UiRect& rect,
                                 engine::SpritePtr sprite, glm::vec4 color) {
    engine::Image& image = Panel(parent, name, rect, color);
    image.sprite = std::move(sprite);
    return image;
}

engine::Text& UiLayout::Label(engine::GameObject& parent, const char* name, const UiRect& rect, int fontSize,
                              std::string_view text, glm::vec4 color, engine::TextAlign align) {
    auto& label = Place(Object(parent, name).AddComponent<engine::Text>(), rect);
    label.fontSize = fontSize;
    // Every label shrinks rather than cut a word or leave its box; a third of its size is
    // as small as it goes.
    label.bestFit = true;
    // Integer division: size 40 may shrink to 13, while size 2 would give 0 and is held at 1.
    label.minFontSize = std::max(1, fontSize / 3);
    label.color = color;
    label.alignment = align;
    label.SetText(text);
    return label;
}

engine::Button& UiLayout::Button(engine::GameObject& parent, const char* name, const UiRect& rect, glm::vec4 color,
                                 engine::Component& target, std::string_view operation, int argument) {
    engine::Image& face = Panel(parent, name, rect, color, true);
    // Image and Button each carry their own anchors and offsets, so the same rect goes on both;
    // AutoplayBot taps the centre of the button's box, not the face's.
    auto& button = Place(face.gameObject().AddComponent<engine::Button>(), rect);
    button.Bind(target, operation, argument);
    return button;
}

UiLayout::HorizontalScroll UiLayout::HorizontalList(engine::GameObject& parent, const char* viewName,
                                                   const char* contentName, const UiRect& rect, glm::vec4 color,
                                                   float endRoom) {
    engine::Image& view = Panel(parent, viewName, rect, color, true);
    auto& scroller = view.gameObject().AddComponent<engine::ScrollRect>();
    scroller.anchorMin = view.anchorMin;
    scroller.anchorMax = view.anchorMax;
    scroller.offsetMin = view.offsetMin;
    scroller.offsetMax = view.offsetMax;
    // Anchors (0, 0) to (0, 1) with zero offsets pin the content to the view's left edge at full
    // height and zero starting width. Its colour is fully transparent.
    engine::Image& content = Panel(view.gameObject(), contentName,
                                   UiRect{glm::vec2(0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(0.0f), glm::vec2(0.0f)},
                                   glm::vec4(0.0f));
    content.gameObject().AddComponent<engine::HorizontalLayout>().paddingRight = endRoom;
    scroller.content = &content.gameObject();
    return {view, scroller, content.gameObject()};
}

}  // namespace app
