/*
 * Builds a cup out of coloured boxes and hangs objects that show it under a parent. The first
 * AddTrophy call makes the mesh and later calls share it, so what differs between trophies is the
 * object, its scale and the material requested for it.
 */
#include "app/scene/TrophyModel.h"

#include "app/procedural/BoxMesh.h"
#include "app/scene/SceneMeshes.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderLayers.h"

#include <glm/gtc/quaternion.hpp>

namespace app {

namespace {

engine::MeshPtr TrophyMesh() {
    // The lambda runs once, on the first call; changing the mesh's data afterwards would change
    // every trophy shown.
    static const engine::MeshPtr mesh = [] {
        auto m = std::make_shared<engine::Mesh>();
        const glm::vec4 gold(1.0f, 0.78f, 0.18f, 1.0f), dark(0.25f, 0.18f, 0.35f, 1.0f), shine(1.0f, 0.92f, 0.55f, 1.0f);
        AppendBox(m->data, {0, -0.44f, 0}, {0.56f, 0.12f, 0.56f}, dark);   // plinth
        AppendBox(m->data, {0, -0.33f, 0}, {0.36f, 0.10f, 0.36f}, gold);   // foot
        AppendBox(m->data, {0, -0.16f, 0}, {0.10f, 0.26f, 0.10f}, gold);   // stem
        AppendBox(m->data, {0, 0.14f, 0}, {0.52f, 0.36f, 0.52f}, gold);    // cup
        AppendBox(m->data, {0, 0.33f, 0}, {0.58f, 0.05f, 0.58f}, shine);   // rim
        AppendBox(m->data, {-0.34f, 0.16f, 0}, {0.10f, 0.26f, 0.08f}, gold);  // handles
        AppendBox(m->data, {0.34f, 0.16f, 0}, {0.10f, 0.26f, 0.08f}, gold);
        // The turn about z stands the square on its corner. Its centre at z -0.27 is just beyond
        // the cup's front face at -0.26, so the cup does not hide it.
        AppendBox(m->data, {0, 0.14f, -0.27f}, {0.14f, 0.14f, 0.02f}, shine,
                  glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));  // star on the front
        return engine::MeshPtr(std::move(m));
    }();
    return mesh;
}

}  // namespace

engine::GameObject& AddTrophy(engine::GameObject& parent, const char* name, float height) {
    engine::GameObject& o = parent.engine().CreateObject(name, &parent);
    o.layer = engine::kLayerLit;
    AddMesh(o, TrophyMesh(), NewMaterial());
    // The scale is uniform, so `height` sets width and depth too.
    o.transform().SetLocalScale(glm::vec3(height));
    // Turned a little, so that the cup reads as a solid.
    o.transform().SetLocalRotation(glm::angleAxis(glm::radians(-25.0f), glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)));
    return o;
}

}  // namespace app
