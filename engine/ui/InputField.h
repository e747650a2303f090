#pragma once
// A one-line text field: a click focuses it with the caret at the end (a click elsewhere
// lets it go), typed text goes in at the caret while it has focus, backspace takes out the
// character before the caret and delete the one after it, Home, End and the arrows move
// the caret, return ends the edit. It shows its text in `textComponent` with a blinking
// caret while focused, and `placeholder` (when given) while it is empty and not focused.
//
// Typed text comes from Input::inputString(): the window's text input, or text played in
// by the scripted input in headless runs. Control characters other than the edits are
// dropped; at `characterLimit` code points further typing is ignored.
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
          placeholder(o.placeholder),
          caret_(o.caret_) {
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
    // Applies one frame of typing ('\b' backspace, '\n' or '\r' return, Input's kTyped*
    // caret keys); the event system calls it for the focused field in the input phase.
    void Type(std::string_view typed);
    // Where the caret stands: a byte offset into `text`, at the start of a character.
    size_t caret() const;

    void Update() override;

protected:
    void OnDetached(Engine& engine) override;

private:
    void Refresh();
    // Kept as a byte offset; `text` may change from outside, so it is put back into the
    // text, on a character's start, whenever it is read.
    size_t caret_ = 0;
    float caretClock_ = 0.0f;
    bool caretShown_ = false;
    bool shownFocused_ = false;
    std::string shown_;  // what the text component was last given
};

}  // namespace engine
