/*
 * Turns raw pointer and key events into per-frame state. Live touches fill the first count_
 * entries of a fixed array, while last positions sit in separate slots that outlive the touch.
 * BeginFrame has to run before a frame's events are fed in, since it ages touches and clears key
 * downs and typed text.
 */
#include "engine/core/Input.h"

namespace engine {

namespace {
// The mouse (-1) maps to slot 0, finger 0 to 1 and finger 9 to 10, the last slot; callers reject
// anything higher.
int PointerSlot(int pointerId) { return pointerId < 0 ? 0 : pointerId + 1; }
}  // namespace

bool Input::PointerPosition(int pointerId, glm::vec2& out) const {
    const int slot = PointerSlot(pointerId);
    if (slot < 0 || slot > kMaxTouches || !pointerKnown_[static_cast<size_t>(slot)]) return false;
    out = pointerPos_[static_cast<size_t>(slot)];
    return true;
}

// Compacts in place: kept never passes i, so no unread entry is overwritten. A tap that goes down
// and up in frame 5 reads Began in 5, Ended in 6 and is gone in 7.
void Input::BeginFrame() {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Touch t = touches_[static_cast<size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        const bool endNow = endPending_[static_cast<size_t>(i)];
        if (endNow) t.phase = TouchPhase::Ended;
        else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        endPending_[static_cast<size_t>(kept)] = false;
        touches_[static_cast<size_t>(kept++)] = t;
    }
    count_ = kept;
    keyDown_.fill(false);
    typed_.clear();
}

// The result points into touches_, so it holds only until BeginFrame shifts the entries.
Touch* Input::Find(int pointerId) {
    for (int i = 0; i < count_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == pointerId) return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

void Input::PointerDown(int pointerId, glm::vec2 pos) {
    const int slot = PointerSlot(pointerId);
    if (slot >= 0 && slot <= kMaxTouches) {
        pointerPos_[static_cast<size_t>(slot)] = pos;
        pointerKnown_[static_cast<size_t>(slot)] = true;
    }
    if (Touch* t = Find(pointerId)) {  // a down without an up: treat as a fresh touch
        t->position = pos;
        t->phase = TouchPhase::Began;
        return;
    }
    // With ten touches live, a new one is dropped, though its position was stored above; its later
    // moves and up find no touch.
    if (count_ >= kMaxTouches) return;
    endPending_[static_cast<size_t>(count_)] = false;
    touches_[static_cast<size_t>(count_++)] = Touch{pointerId, pos, TouchPhase::Began};
}

void Input::PointerMove(int pointerId, glm::vec2 pos) {
    const int slot = PointerSlot(pointerId);
    if (slot >= 0 && slot <= kMaxTouches) {
        pointerPos_[static_cast<size_t>(slot)] = pos;
        pointerKnown_[static_cast<size_t>(slot)] = true;
    }
    if (Touch* t = Find(pointerId)) {
        t->position = pos;
        // A touch that moves in the frame it began stays Began, so the start is not lost.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(int pointerId, glm::vec2 pos) {
    const int slot = PointerSlot(pointerId);
    // pointerKnown_ is left alone, so the last position stays readable after the lift.
    if (slot >= 0 && slot <= kMaxTouches) pointerPos_[static_cast<size_t>(slot)] = pos;
    if (Touch* t = Find(pointerId)) {
        t->position = pos;
        // A touch that began this frame keeps its Began phase so the game still sees the tap;
        // it ends at the next frame.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Ended;
        else endPending_[static_cast<size_t>(t - touches_.data())] = true;
    }
}

void Input::PressKey(Key k) {
    // Repeated presses of a held key give no second key down.
    if (!keyHeld_[static_cast<size_t>(k)]) keyDown_[static_cast<size_t>(k)] = true;
    keyHeld_[static_cast<size_t>(k)] = true;
}

// keyDown_ stays set, so a key pressed and released within one frame is still seen by GetKeyDown.
void Input::ReleaseKey(Key k) { keyHeld_[static_cast<size_t>(k)] = false; }

}  // namespace engine
