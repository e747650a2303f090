/*
 * Edits one line of UTF-8 text at a caret and mirrors it into a text component. Focus is a pointer
 * held by the engine, which a field compares with itself instead of keeping a flag. Type() changes
 * text and caret, Update() advances the blink clock, and Refresh() rebuilds the displayed string
 * when it differs from the last one. Positions are byte offsets, so caret moves step over whole
 * sequences.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"

#include <algorithm>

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
    // Tested from the longest form down, so each check sees only what the earlier ones let
    // through: 0xC3 gives 2, while 0xF9 gets 1 from the second test.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character before `at`, and the end of the one starting at `at`.
size_t CharacterBefore(std::string_view s, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && Continues(s[at])) --at;
    return at;
}
size_t CharacterAfter(std::string_view s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && Continues(s[at])) ++at;
    return at;
}
}  // namespace

size_t InputField::caret() const {
    // An offset beyond a shortened text becomes its end; one inside a sequence backs up to the
    // lead byte.
    size_t at = std::min(caret_, text.size());
    while (at > 0 && at < text.size() && Continues(text[at])) --at;
    return at;
}

bool InputField::isFocused() const {
    const Component* self = this;
    return gameObject().engine().focusedInputField() == self;
}

void InputField::Focus() {
    Engine& e = gameObject().engine();
    // Replaces whichever field held the focus without telling it; that one finds isFocused() false
    // and drops its caret at its next Update().
    e.focusedInputField() = this;
    e.input().textInputWanted = true;
    caret_ = text.size();
    caretClock_ = 0.0f;
    Refresh();
}

void InputField::Unfocus() {
    // Without this check a field that had already lost the focus would take it from the field that
    // holds it now.
    if (!isFocused()) return;
    Engine& e = gameObject().engine();
    e.focusedInputField() = nullptr;
    e.input().textInputWanted = false;
    Refresh();
}

void InputField::OnDetached(Engine& engine) {
    // Clears the focus without Unfocus(), whose Refresh() would also write to the text and
    // placeholder components.
    if (engine.focusedInputField() == this) {
        engine.focusedInputField() = nullptr;
        engine.input().textInputWanted = false;
    }
    UiElement::OnDetached(engine);
}

void InputField::Type(std::string_view typed) {
    if (!interactable) return;
    size_t at = caret();
    size_t i = 0;
    while (i < typed.size()) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\n' || c == '\r') {
            // Stored before Unfocus(), whose Refresh() reads the caret. Whatever follows the
            // return in `typed` is dropped.
            caret_ = at;
            Unfocus();
            return;
        }
        const size_t len = SequenceLength(c);
        if (c == '\b') {
            const size_t from = CharacterBefore(text, at);
            text.erase(from, at - from);
            at = from;
        } else if (c == Input::kTypedDelete) {
            text.erase(at, CharacterAfter(text, at) - at);
        } else if (c == Input::kTypedHome) {
            at = 0;
        } else if (c == Input::kTypedEnd) {
            at = text.size();
        } else if (c == Input::kTypedLeft) {
            at = CharacterBefore(text, at);
        } else if (c == Input::kTypedRight) {
            at = CharacterAfter(text, at);
        } else if (c < 0x20 || (len == 1 && c >= 0x80) || i + len > typed.size()) {
            // control characters and broken sequences are not text
        } else {
            // At the limit the character is skipped whole, since `i` still moves past all its
            // bytes.
            if (characterLimit <= 0 || CodePoints(text) < static_cast<size_t>(characterLimit)) {
                text.insert(at, typed.substr(i, len));
                at += len;
            }
            i += len;
            continue;
        }
        ++i;
    }
    caret_ = at;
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
    const bool caretOn = focused && caretClock_ < kCaretBlinkSeconds;
    if (placeholder) placeholder->gameObject().SetActive(text.empty() && !focused);
    if (!textComponent) return;
    // Only a change is written: an idle field costs nothing per frame.
    const std::string_view mark = caretOn ? std::string_view(kCaret) : std::string_view();
    const size_t at = caret();
    const std::string_view before = std::string_view(text).substr(0, at), after = std::string_view(text).substr(at);
    // The size test comes first because compare() throws on a start beyond the string; with equal
    // sizes both starts lie within shown_. For "abc" with the caret at 1 and lit, shown_ must be
    // "a|bc".
    if (caretOn == caretShown_ && focused == shownFocused_ && shown_.size() == text.size() + mark.size() &&
        shown_.compare(0, at, before) == 0 && shown_.compare(at, mark.size(), mark) == 0 &&
        shown_.compare(at + mark.size(), after.size(), after) == 0)
        return;
    caretShown_ = caretOn;
    shownFocused_ = focused;
    shown_.assign(before);
    shown_.append(mark);
    shown_.append(after);
    textComponent->SetText(shown_);
}

}  // namespace engine
