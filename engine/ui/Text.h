#pragma once
// Text in a UI rectangle. Lines wrap to the rectangle's width (see TextLayout for where
// they break) and '\n' starts a new line; the block sits in the rectangle by the two
// alignments.
//
// Too big for the rectangle: with bestFit the font shrinks to the largest size, down to
// minFontSize, at which the block fits (for an unwrapped text, its width too). A block
// that still does not fit starts at the rectangle's top whatever the vertical alignment,
// and the lines that would cross its bottom edge are left out (the first line always
// shows), so no text lands on the widgets below.
#include "engine/ui/UiElement.h"

#include <string>
#include <string_view>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Behaviour<Text, UiElement> {
public:
    Text() { text.reserve(48); }
    Text(const Text& o)
        : Behaviour(o),
          text(o.text),
          fontSize(o.fontSize),
          color(o.color),
          alignment(o.alignment),
          verticalAlignment(o.verticalAlignment),
          bold(o.bold),
          wrap(o.wrap),
          bestFit(o.bestFit),
          minFontSize(o.minFontSize) {
        text.reserve(48);
    }
    std::string text;  // UTF-8
    int fontSize = 48;  // canvas units
    glm::vec4 color{1.0f};
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool bold = false;
    bool wrap = true;      // false: one line per '\n', however wide
    bool bestFit = false;  // shrink toward minFontSize until the text fits
    int minFontSize = 20;  // canvas units
    // Assigns without giving back capacity, so per-frame counters do not allocate.
    void SetText(std::string_view s) { text.assign(s.data(), s.size()); }
};

}  // namespace engine
