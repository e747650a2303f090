#pragma once
// A picture for images and sprite renderers: an RGBA image uploaded on first use.
#include "engine/render/ImageData.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string name;
    ImageData image;
    mutable unsigned gpuHandle = 0;  // renderer-owned texture
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
