#pragma once
// The browser build's stand-in for epoxy's header: WebGL2 is OpenGL ES 3.0, whose
// functions Emscripten links directly, so no loader is needed.
#include <GLES3/gl3.h>

// Desktop GL takes the depth range in doubles; ES only in floats.
inline void glDepthRange(double nearValue, double farValue) {
    glDepthRangef(static_cast<float>(nearValue), static_cast<float>(farValue));
}
