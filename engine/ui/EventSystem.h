#pragma once
// Pointer hit tests against the UI, and delivery of clicks to buttons.
#include <glm/glm.hpp>

namespace engine {

class Engine;
class UiElement;
class Button;

namespace EventSystem {
// Whether the pointer (the mouse is -1, fingers 0, 1, ...) is over a widget that takes pointers.
bool IsPointerOverGameObject(int pointerId = -1);
// The top-most pointer-taking widget under a screen point, or nullptr.
UiElement* Raycast(Engine& engine, glm::vec2 screenPoint);
// The button a touch that went down here would press (top-most widget, if a button).
Button* ButtonAt(Engine& engine, glm::vec2 screenPoint);
// Presses and releases buttons from this frame's touches: a button clicks when the
// pointer that went down on it comes up on it. Runs in the input phase of the frame.
void ProcessPointers(Engine& engine);
}  // namespace EventSystem

}  // namespace engine
