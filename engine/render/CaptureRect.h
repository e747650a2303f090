#pragma once
// A rectangle of the screen to capture.
#include <algorithm>

namespace engine {

// In pixels, y counted from the bottom edge (as GL reads pixels).
struct CaptureRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// `rect` clipped to a width x height screen; an empty rect stands for the whole screen.
inline CaptureRect ClipToScreen(CaptureRect r, int width, int height) {
    if (r.width <= 0 || r.height <= 0) r = CaptureRect{0, 0, width, height};
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, 0, width), y1 = std::clamp(r.y + r.height, 0, height);
    if (x1 <= x0 || y1 <= y0) return CaptureRect{x0, y0, 0, 0};
    return CaptureRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
