#pragma once
// Draws a mesh at its object's transform, tinted by a (possibly shared) material.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshPtr mesh;
    MaterialPtr material;

protected:
    void OnAttached(Engine& engine) override;
    void OnDetached(Engine& engine) override;
};

}  // namespace engine
