/*
 * Gives an object a renderer for a shared mesh; objects handed the same material change colour
 * together, those with a new one separately.
 */
#include "app/scene/SceneMeshes.h"

#include "engine/core/GameObject.h"

namespace app {

engine::MaterialPtr NewMaterial(glm::vec4 color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

void AddMesh(engine::GameObject& o, const engine::MeshPtr& mesh, engine::MaterialPtr material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.material = std::move(material);
}

}  // namespace app
