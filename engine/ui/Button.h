#pragma once
// A clickable widget. Clicks run operations bound by name, each with its argument.
// While a pointer that went down on it is still down and over it, the button is held and
// its face (the picture of its own object, or `targetGraphic`) is drawn darker, so a
// finger sees its press land before the click comes on release.
#include "engine/core/Input.h"
#include "engine/core/Operation.h"
#include "engine/ui/UiElement.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class Image;

class Button : public Behaviour<Button, UiElement> {
public:
    Button() { raycastTarget = true; }
    Button(const Button& other);
    bool interactable = true;
    // The picture that darkens while held; none: the Image on the button's own object. A
    // copy of the button keeps a target inside its own tree at the same place in the copy;
    // one elsewhere is shared.
    Image* targetGraphic = nullptr;
    // What the face's colour is multiplied by while held (its alpha stays).
    float pressedShade = 0.78f;

    struct Binding {
        Component* target;
        const Operation* operation;
        int argument;
    };
    // Throws std::invalid_argument, naming the operation, the component and this button,
    // when `target` offers no operation of that name: a scene with a bad binding fails
    // while it is built, before any frame.
    void Bind(Component& target, std::string_view operation, int argument = 0);
    // Bind<&MainCamera::GameStartPanel_OnClick>(main): the same by member, checked by the compiler.
    template <auto M>
    void Bind(typename detail::MemberTraits<decltype(M)>::Class& target, int argument = 0) {
        Add(target, FindOperation<M>(target.Operations()), detail::MemberName<M>(), argument);
    }
    void Click();
    const std::vector<Binding>& bindings() const { return bindings_; }

    // Whether a pointer holds it down now (set in the input phase of each frame).
    bool held() const { return held_; }
    // The picture drawn as its face: targetGraphic, else its own object's Image, else none.
    const Image* face() const;
    // --- input side: the pointer handling marks it held or let go.
    void SetHeld(bool held) { held_ = held; }

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;

private:
    void Add(Component& target, const Operation* op, std::string_view name, int argument);
    std::vector<Binding> bindings_;
    const GameObject* copiedFrom_ = nullptr;  // the original's object, until attached
    bool held_ = false;
};

// The faces of the buttons held now, gathered once for a frame's UI pass: a picture is
// drawn in ColorOf(image), its own colour darkened while it is a held button's face.
class HeldFaces {
public:
    explicit HeldFaces(Engine& engine);
    HeldFaces() = default;
    glm::vec4 ColorOf(const Image& image) const;

private:
    struct Face {
        const Image* image;
        float shade;
    };
    std::array<Face, Input::kMaxTouches + 1> faces_{};
    int count_ = 0;
};

}  // namespace engine
