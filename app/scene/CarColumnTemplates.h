#pragma once
// The column templates of the car lists (the start menu's and the garage's): a template
// root sized as a row item, slots of background, button, level label and lock, and the
// models that fixed columns carry in their buttons.
#include "app/scene/SceneContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Button;
}  // namespace engine

class MyFish_3Item;

namespace app {

// An asset the menu copies, `width` wide in its row, filling the row's height.
engine::GameObject& CarColumnTemplateRoot(SceneContext& ctx, const char* name, float width);

// Slot `k` of `rows` in a column: background, button, level label, lock, hooked onto
// the column's fields. The button comes before the label and the lock, so that the
// model under it is drawn beneath them.
void CarColumnSlot(SceneContext& ctx, engine::GameObject& column, MyFish_3Item& item, int k, int rows);

// The model of car `level` under `button`, made at `makeAt` and `makeRotation`, sized
// as the menus size theirs (192 units long times `factor`), at `local` with its height
// centred 17 units above the slot's middle, turned to `localRotation`.
void CarColumnModel(SceneContext& ctx, engine::Button& button, int level, const glm::vec3& makeAt,
                    const glm::quat& makeRotation, float factor, glm::vec3 local, const glm::quat& localRotation);

}  // namespace app
