#pragma once
// A clickable widget. Clicks run operations bound by name, each with its argument.
#include "engine/core/Operation.h"
#include "engine/ui/UiElement.h"

#include <string_view>
#include <vector>

namespace engine {

class Button : public Behaviour<Button, UiElement> {
public:
    Button() { raycastTarget = true; }
    bool interactable = true;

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

private:
    void Add(Component& target, const Operation* op, std::string_view name, int argument);
    std::vector<Binding> bindings_;
};

}  // namespace engine
