#pragma once
// Upload of CPU images (RGB or RGBA, top row first) to GL textures. The top row
// lands at texture coordinate t = 0, which the renderer's quads expect.
#include "engine/render/ImageData.h"

namespace engine {

// A new GL texture of the image, linear filtering, clamped edges; with mipmaps when asked
// (pictures drawn smaller than their size stay smooth). Needs a current GL context.
unsigned UploadTexture(const ImageData& image, bool mipmaps);

// The mipmap level below `image` (half its size, at least 1x1), as the upload makes it.
ImageData HalveImage(const ImageData& image);

}  // namespace engine
