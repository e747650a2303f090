#pragma once
// Makes the widgets of the HUD, the menus and the dialogs: each one an object on the UI
// layer under its parent, laid out by a UiRect. A menu file reads as its list of widgets.
#include "app/scene/UiRect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class Button;
class Camera;
class Canvas;
class Component;
class Engine;
class GameObject;
class Image;
class ScrollRect;
}  // namespace engine

namespace app {

class UiLayout {
public:
    explicit UiLayout(engine::Engine& engine) : engine_(engine) {}

    // The root of a UI tree, drawn by `camera`.
    engine::Canvas& Canvas(const char* name, engine::Camera& camera);
    // An object without a widget of its own, to show and hide the widgets under it together.
    engine::GameObject& Group(engine::GameObject& parent, const char* name);
    // A plain coloured box; `takesPointer` keeps touches on it from reaching the game.
    engine::Image& Panel(engine::GameObject& parent, const char* name, const UiRect& rect, glm::vec4 color,
                         bool takesPointer = false);
    // A sprite, tinted by `color`; it lets touches through.
    engine::Image& Picture(engine::GameObject& parent, const char* name, const UiRect& rect, engine::SpritePtr sprite,
                           glm::vec4 color = glm::vec4(1.0f));
    // A text that shrinks to fit its box (best fit) rather than cut a word or leave the box.
    engine::Text& Label(engine::GameObject& parent, const char* name, const UiRect& rect, int fontSize,
                        std::string_view text, glm::vec4 color = glm::vec4(1.0f),
                        engine::TextAlign align = engine::TextAlign::Center);
    // A horizontal scroll view over `rect` whose content panel lays its children out left to
    // right, `endRoom` canvas units after the last; the content is where columns go.
    struct HorizontalScroll {
        engine::Image& view;
        engine::ScrollRect& scroller;
        engine::GameObject& content;
    };
    HorizontalScroll HorizontalList(engine::GameObject& parent, const char* viewName, const char* contentName,
                                    const UiRect& rect, glm::vec4 color, float endRoom = 0.0f);
    // A panel that runs `operation` of `target` when clicked; more bindings go on with
    // Button::Bind. An operation the target does not offer throws here, at build time.
    engine::Button& Button(engine::GameObject& parent, const char* name, const UiRect& rect, glm::vec4 color,
                           engine::Component& target, std::string_view operation, int argument = 0);

    // Lays `widget` out by `rect`: its anchors and offsets.
    template <class W>
    static W& Place(W& widget, const UiRect& rect) {
        widget.anchorMin = rect.anchorMin;
        widget.anchorMax = rect.anchorMax;
        widget.offsetMin = rect.offsetMin;
        widget.offsetMax = rect.offsetMax;
        return widget;
    }

private:
    engine::GameObject& Object(engine::GameObject& parent, const char* name);

    engine::Engine& engine_;
};

}  // namespace app
