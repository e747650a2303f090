#pragma once
// A one-line text field: a click focuses it (a click elsewhere lets it go), typed text
// goes in while it has focus, backspace takes the last character out, return ends the
// edit. It shows its text in `textComponent` with a blinking caret while focused, and
// `placeholder` (when given) while it is empty and not focused.
//
// Typed text comes from Input::inputString(): the window's text input, or text played in
// by the scripted input in headless runs. Control characters other than backspace and
// return are dropped; at `characterLimit` code points further typing is ignored.
#include "engine/ui/UiElement.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

// What kind of keyboard a phone brings up for the field; the desktop types anything.
enum class KeyboardType { Default, NumberPad };

class InputField : public Behaviour<InputField, UiElement> {
public:
    static constexpr bool kStepsWhileFrozen = true;  // the UI goes on over a held game
    InputField() {
        raycastTarget = true;
        text.reserve(32);
    }
    InputField(const InputField& o)
        : Behaviour(o),
          text(o.text),
          characterLimit(o.characterLimit),
          keyboardType(o.keyboardType),
          interactable(o.interactable),
          textComponent(o.textComponent),
          placeholder(o.placeholder) {
        text.reserve(32);
    }

    std::string text;        // UTF-8, without the caret
    int characterLimit = 0;  // code points; 0: no limit
    KeyboardType keyboardType = KeyboardType::Default;
    bool interactable = true;
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    static constexpr float kCaretBlinkSeconds = 0.5f;
    static constexpr const char* kCaret = "|";

    bool isFocused() const;
    void Focus();
    void Unfocus();
    // Applies one frame of typing ('\b' backspace, '\n' or '\r' return); the event system
    // calls it for the focused field in the input phase.
    void Type(std::string_view typed);

    void Update() override;

protected:
    void OnDetached(Engine& engine) override;

private:
    void Refresh();
    float caretClock_ = 0.0f;
    bool caretShown_ = false;
    bool shownFocused_ = false;
    std::string shown_;  // what the text component was last given
};

}  // namespace engine
