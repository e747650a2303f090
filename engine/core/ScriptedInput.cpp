/*
 * Plays the scheduled events whose frame equals the one given to Apply, and lets go in the next
 * call of whatever this one pressed.
 */
#include "engine/core/ScriptedInput.h"

namespace engine {

void ScriptedInput::ScheduleTap(std::int64_t frame, glm::vec2 position, int fingerId) {
    // The key must not be Count, which Apply tests first and takes to mean text.
    script_.push_back(Event{frame, position, fingerId, false, Key::Escape, {}});
}

void ScriptedInput::ScheduleText(std::int64_t frame, std::string utf8) {
    script_.push_back(Event{frame, glm::vec2(0.0f), 0, false, Key::Count, std::move(utf8)});
}

void ScriptedInput::ScheduleKey(std::int64_t frame, Key key) {
    script_.push_back(Event{frame, glm::vec2(0.0f), 0, true, key, {}});
}

void ScriptedInput::Apply(std::int64_t frame, Input& input) {
    for (const auto& [finger, pos] : lifting_) input.PointerUp(finger, pos);
    lifting_.clear();
    for (Key k : releasing_) input.ReleaseKey(k);
    releasing_.clear();
    if (script_.empty()) return;
    for (const Event& e : script_) {
        if (e.frame != frame) continue;
        if (e.key == Key::Count) {
            input.AddText(e.text);
        } else if (e.isKey) {
            input.PressKey(e.key);
            releasing_.push_back(e.key);
        } else {
            input.PointerDown(e.fingerId, e.position);
            lifting_.emplace_back(e.fingerId, e.position);
        }
    }
    // Events of passed frames go too: after Apply for 5 and then 7, one scheduled for 6 is dropped
    // unplayed.
    std::erase_if(script_, [frame](const Event& e) { return e.frame <= frame; });
}

}  // namespace engine
