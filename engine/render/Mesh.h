#pragma once
// A mesh shared by renderers; the GPU copy is made by the renderer on first draw.
#include "engine/render/MeshData.h"

#include <memory>

namespace engine {

struct Mesh {
    MeshData data;
    mutable unsigned gpuHandle = 0;  // renderer-owned
};
using MeshPtr = std::shared_ptr<const Mesh>;

// A colour shared by every renderer that uses the material, so one write recolours all.
struct Material {
    glm::vec4 color{1.0f};
    bool unlit = false;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
