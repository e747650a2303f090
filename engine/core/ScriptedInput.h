#pragma once
// Touches and keys played into given frames: the headless run's only input, and the
// window's --tap option and autoplay.
#include "engine/core/Input.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ScriptedInput {
public:
    ScriptedInput() {
        script_.reserve(64);
        lifting_.reserve(8);
        releasing_.reserve(8);
    }
    // A finger touches down at `position` in `frame` and lifts in the next frame.
    void ScheduleTap(std::int64_t frame, glm::vec2 position, int fingerId = 0);
    // The key goes down in `frame` and up in the next.
    void ScheduleKey(std::int64_t frame, Key key);
    // Text typed in `frame`, as Input::inputString() holds it ('\b' a backspace, '\n' return).
    void ScheduleText(std::int64_t frame, std::string utf8);
    // Feeds what is due in `frame` into the input.
    void Apply(std::int64_t frame, Input& input);

private:
    struct Event {
        std::int64_t frame;
        glm::vec2 position;
        int fingerId;
        bool isKey;
        Key key;
        std::string text;  // typed text, when neither a key nor a touch
    };
    std::vector<Event> script_;
    std::vector<std::pair<int, glm::vec2>> lifting_;
    std::vector<Key> releasing_;
};

}  // namespace engine
