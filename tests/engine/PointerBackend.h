#pragma once
// A headless backend that plays raw pointer events (down, move, up) into chosen
// frames, the way a window delivers them, for what scripted taps cannot express:
// drags, and a press and release within one frame.
#include "engine/core/Engine.h"
#include "engine/headless/HeadlessBackend.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace enginetest {

class PointerBackend : public engine::HeadlessBackend {
public:
    enum class Kind { Down, Move, Up };
    struct Event {
        std::int64_t frame;
        Kind kind;
        int pointerId;
        glm::vec2 position;
    };
    std::vector<Event> events;

    void PollEvents(engine::Engine& e) override {
        for (const Event& ev : events) {
            if (ev.frame != e.frameCount()) continue;
            switch (ev.kind) {
                case Kind::Down: e.input().PointerDown(ev.pointerId, ev.position); break;
                case Kind::Move: e.input().PointerMove(ev.pointerId, ev.position); break;
                case Kind::Up: e.input().PointerUp(ev.pointerId, ev.position); break;
            }
        }
    }
};

}  // namespace enginetest
