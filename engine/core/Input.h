#pragma once
// Touches (several fingers), key state and pointer positions, refreshed once per frame.
// Screen positions are pixels with the origin at the top-left corner.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t { Escape, Space, Left, Right, Up, Down, Return, Backspace, A, D, S, Count };

class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMousePointer = -1;
    Input() { typed_.reserve(64); }  // typing allocates nothing

    int touchCount() const { return count_; }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    bool GetKeyDown(Key k) const { return keyDown_[static_cast<size_t>(k)]; }
    bool GetKey(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }

    // Last position of a pointer (the mouse is kMousePointer, fingers 0, 1, ...);
    // false when that pointer is not known.
    bool PointerPosition(int pointerId, glm::vec2& out) const;

    // What was typed this frame, UTF-8, in order: '\b' stands for a backspace, '\n' for
    // the return key and the kTyped* codes below for the caret keys, so a text field sees
    // edits in the order they were made.
    const std::string& inputString() const { return typed_; }
    // The caret keys in the typed text: control codes no text input ever delivers (the
    // terminal's own codes for them, and DEL for delete).
    static constexpr char kTypedHome = '\x01';
    static constexpr char kTypedEnd = '\x05';
    static constexpr char kTypedLeft = '\x02';
    static constexpr char kTypedRight = '\x06';
    static constexpr char kTypedDelete = '\x7f';
    // Whether a text field has focus and wants typed text (the window turns text input on).
    bool textInputWanted = false;

    // --- backend side -------------------------------------------------------
    // Ages last frame's touches: ended ones go, the rest become stationary.
    void BeginFrame();
    void PointerDown(int pointerId, glm::vec2 pos);
    void PointerMove(int pointerId, glm::vec2 pos);
    void PointerUp(int pointerId, glm::vec2 pos);
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void AddText(std::string_view utf8) { typed_.append(utf8); }

private:
    Touch* Find(int pointerId);
    std::array<Touch, kMaxTouches> touches_{};
    std::array<bool, kMaxTouches> endPending_{};  // went up in the frame it went down
    int count_ = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{};
    // Pointer positions for the UI hit test: index 0 is the mouse, 1.. the fingers.
    std::array<glm::vec2, kMaxTouches + 1> pointerPos_{};
    std::array<bool, kMaxTouches + 1> pointerKnown_{};
    std::string typed_;
};

}  // namespace engine
