#pragma once
// Checks what a canvas shows now, as a player would look at it, and names every fault:
//
// - each shown text draws all of its lines, whole words on each (no word cut in two, no
//   marks stranded on a line of their own), its ink inside its own box, inside the
//   button or panel it sits on and on the screen; a button's label is at least a third
//   of the button's height;
// - no two shown buttons overlap;
// - no shown text or button lies under another shown widget drawn after it.
//
// The canvas's children are its screens, drawn in order. A screen whose own box takes
// touches and draws at least half opaque is a dialog: what was drawn before it is behind
// it and is not checked. Widgets as large as the whole canvas (tints, tap-anywhere
// panels, the dialogs' shades) cover nothing. Scroll views clip what they hold.
#include <string>
#include <vector>

namespace engine {
class Canvas;
class TextRenderer;
}  // namespace engine

namespace layout_check {

// One line per fault, naming the widget by its path from its screen.
std::vector<std::string> Faults(const engine::Canvas& canvas, engine::TextRenderer& text);

}  // namespace layout_check
