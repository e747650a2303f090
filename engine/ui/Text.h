#pragma once
// A line (or lines) of text.
#include "engine/ui/UiElement.h"

#include <string>
#include <string_view>

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour<Text, UiElement> {
public:
    Text() { text.reserve(48); }
    Text(const Text& o)
        : Behaviour(o), text(o.text), fontSize(o.fontSize), color(o.color), alignment(o.alignment), bold(o.bold) {
        text.reserve(48);
    }
    std::string text;  // UTF-8
    int fontSize = 48;  // canvas units
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    // Assigns without giving back capacity, so per-frame counters do not allocate.
    void SetText(std::string_view s) { text.assign(s.data(), s.size()); }
};

}  // namespace engine
