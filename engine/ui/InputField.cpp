#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Code points in UTF-8 text: every byte that does not continue a sequence starts one.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The byte length of the sequence that starts with `lead`, 1 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

bool InputField::isFocused() const {
    const Component* self = this;
    return gameObject().engine().focusedInputField() == self;
}

void InputField::Focus() {
    Engine& e = gameObject().engine();
    e.focusedInputField() = this;
    e.input().textInputWanted = true;
    caretClock_ = 0.0f;
    Refresh();
}

void InputField::Unfocus() {
    if (!isFocused()) return;
    Engine& e = gameObject().engine();
    e.focusedInputField() = nullptr;
    e.input().textInputWanted = false;
    Refresh();
}

void InputField::OnDetached(Engine& engine) {
    if (engine.focusedInputField() == this) {
        engine.focusedInputField() = nullptr;
        engine.input().textInputWanted = false;
    }
    UiElement::OnDetached(engine);
}

void InputField::Type(std::string_view typed) {
    if (!interactable) return;
    size_t i = 0;
    while (i < typed.size()) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            // Back over continuation bytes to the start of the last code point.
            size_t end = text.size();
            while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
            if (end > 0) text.resize(end - 1);
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            Unfocus();
            return;
        }
        const size_t len = SequenceLength(c);
        if (c < 0x20 || c == 0x7F || (len == 1 && c >= 0x80) || i + len > typed.size()) {
            ++i;  // control characters and broken sequences are not text
            continue;
        }
        if (characterLimit <= 0 || CodePoints(text) < static_cast<size_t>(characterLimit))
            text.append(typed.substr(i, len));
        i += len;
    }
    caretClock_ = 0.0f;  // the caret stays on while typing
    Refresh();
}

void InputField::Update() {
    if (isFocused()) {
        caretClock_ += gameObject().engine().deltaTime();
        if (caretClock_ >= 2.0f * kCaretBlinkSeconds) caretClock_ -= 2.0f * kCaretBlinkSeconds;
    }
    Refresh();
}

void InputField::Refresh() {
    const bool focused = isFocused();
    const bool caret = focused && caretClock_ < kCaretBlinkSeconds;
    if (placeholder) placeholder->gameObject().SetActive(text.empty() && !focused);
    if (!textComponent) return;
    // Only a change is written: an idle field costs nothing per frame.
    if (caret == caretShown_ && focused == shownFocused_ && shown_.size() == text.size() + (caret ? 1 : 0) &&
        shown_.compare(0, text.size(), text) == 0)
        return;
    caretShown_ = caret;
    shownFocused_ = focused;
    shown_.assign(text);
    if (caret) shown_.append(kCaret);
    textComponent->SetText(shown_);
}

}  // namespace engine
