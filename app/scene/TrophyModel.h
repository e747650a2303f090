#pragma once
// The championship's model, a cup on a plinth made of boxes, about one unit tall and
// centred on its origin. It stands for level 89 wherever a menu shows a car.
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
}

namespace app {

// A hidden-or-shown trophy object under `parent`, `height` canvas units tall, on the lit layer.
engine::GameObject& AddTrophy(engine::GameObject& parent, const char* name, float height);

}  // namespace app
