#pragma once
// Meshes in the world: a fresh material per object (the run recolours some) and the
// renderer that draws a mesh with it.
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace app {

engine::MaterialPtr NewMaterial(glm::vec4 color = glm::vec4(1.0f));
void AddMesh(engine::GameObject& o, const engine::MeshPtr& mesh, engine::MaterialPtr material);

}  // namespace app
