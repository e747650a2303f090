#pragma once
// Builds the one merged mesh of a car model from boxes and low-poly cylinders.
#include "app/content/ContentTables.h"
#include "engine/render/MeshData.h"

namespace app {

// Local frame: x right, y up, front toward +z; the car is centred on x and z and the bottoms
// of the wheels are at y = -0.6, so an object placed at height 0.6 stands on the road.
// Colours are vertex colours (use a white material). The car's box collider is the mesh's
// bounds (boundsMin/boundsMax).
engine::MeshData BuildCarMesh(const CarModel& model);

inline constexpr float kCarGroundY = -0.6f;

}  // namespace app
