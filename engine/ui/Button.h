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
    // Throws std::invalid_argument when `target` offers no operation of that name.
    void Bind(Component& target, std::string_view operation, int argument = 0);
    void Click();
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
};

}  // namespace engine
