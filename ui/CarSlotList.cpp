/*
 * Builds rows of car slots and keeps their lock marks current. FillColumns and TakeSlot append
 * each slot's button, background and lock to three lists in step, so one index means the same car
 * in all of them. LockMarksApply later reads that index as the car's level, which is why slots
 * must be added in car order from 0. The static helpers turn a car template into a bare model and
 * place it, touching none of the lists.
 */
#include "ui/CarSlotList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderLayers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "run/GameCar.h"
#include "ui/Game_Start_Menu.h"
#include "ui/MyFish_3Item.h"

namespace {
// The identity rotation; glm's constructor takes w first.
const glm::quat kNone(1, 0, 0, 0);

struct Slot {
    engine::Button* button;
    engine::Image* back;
    engine::GameObject* lock;
};

// A slot's button is clear over its background: held, the background darkens.
Slot SlotOf(const MyFish_3Item& item, int k) {
    // Any k other than 0 or 1 means the third slot.
    const Slot slot = k == 0 ? Slot{item.Btn_0, item.BackImg_0, item.LockImg_0}
                      : k == 1 ? Slot{item.Btn_1, item.BackImg_1, item.LockImg_1}
                               : Slot{item.Btn_2, item.BackImg_2, item.LockImg_2};
    if (slot.button) slot.button->targetGraphic = slot.back;
    return slot;
}
}  // namespace

void CarSlotList::FillColumns(const engine::GameObject& columnTemplate, engine::GameObject& content, int count,
                              const std::function<void(int)>& afterColumn) {
    if (count <= 2) return;
    engine::Engine& e = content.engine();
    int level = 0;
    // With a count of 9 there are three columns, and column 1 takes cars 3 to 5.
    for (int c = 0; c < count / 3; ++c) {
        engine::GameObject& column = e.Instantiate(columnTemplate, glm::vec3(0.0f), kNone);
        MyFish_3Item& item = *column.GetComponent<MyFish_3Item>();
        PlaceUnder(column, content, glm::vec3(0.0f), kNone, 1.0f);
        for (int k = 0; k < 3; ++k) {
            const Slot slot = SlotOf(item, k);
            if (level < count) {
                buttons.push_back(slot.button);
                backs.push_back(slot.back);
                item.LevelTextSet(k, level);
                locks.push_back(slot.lock);
                ++level;
            } else {
                slot.button->gameObject().SetActive(false);
            }
        }
        if (afterColumn) afterColumn(c);
    }
}

// The button needs at least one child, since the first is returned without a check.
engine::GameObject& CarSlotList::TakeSlot(const MyFish_3Item& item, int k) {
    const Slot slot = SlotOf(item, k);
    buttons.push_back(slot.button);
    backs.push_back(slot.back);
    locks.push_back(slot.lock);
    return *slot.button->gameObject().children().front();
}

void CarSlotList::LockMarksApply(int unlockedLevel, std::span<engine::GameObject* const> models,
                                 std::vector<bool>& lights, const Colours& colours) const {
    for (size_t i = 0; i < locks.size(); ++i) {
        const int level = static_cast<int>(i);
        const bool locked = level > unlockedLevel;
        // The layer is changed through the whole model only when the record disagrees: a car
        // recorded as lit that is now locked goes dark, and a second call skips it. So `lights`
        // must start out matching how the models are drawn, and both it and `models` need an entry
        // for every lock.
        if (lights[i] == locked) {
            lights[i] = !locked;
            Game_Start_Menu::SetLayerRecursively(*models[i], locked ? engine::kLayerDark : engine::kLayerLit);
        }
        locks[i]->SetActive(locked);
        glm::u8vec4 c = colours.gray;
        // With lastAlternating at 10, car 10 takes alternating[0] and car 11 is white.
        if (!locked) c = level <= colours.lastAlternating ? colours.alternating[i % 2] : colours.white;
        backs[i]->color = ToColor(c);
    }
}

CarSlotList::SlotModel CarSlotList::MakeSlotModel(engine::Engine& engine, const engine::GameObject& carTemplate,
                                                  const glm::vec3& position, const glm::quat& rotation, float factor) {
    engine::GameObject& model = engine.Instantiate(carTemplate, position, rotation);
    engine::BoxCollider& box = StripToModel(model);
    // A box 96 long with factor 1 gives 2.0. The scale is returned, not applied, and both sizes
    // are read before the box is destroyed.
    const float s = 192.0f / box.size.z * factor;
    const float height = box.size.y;
    engine.Destroy(box);
    return {model, s, height};
}

// The template must carry a box collider; the other two parts may be absent. Destroying the box is
// left to the caller, who still needs its size.
engine::BoxCollider& CarSlotList::StripToModel(engine::GameObject& model) {
    engine::Engine& e = model.engine();
    if (auto* car = model.GetComponent<GameCar>()) e.Destroy(*car);
    if (auto* body = model.GetComponent<engine::Rigidbody>()) e.Destroy(*body);
    return *model.GetComponent<engine::BoxCollider>();
}

void CarSlotList::PlaceUnder(engine::GameObject& child, engine::GameObject& parent, const glm::vec3& position,
                             const glm::quat& rotation, float scale) {
    // Parented first, so that the local pose set next is relative to the new parent.
    child.SetParent(&parent);
    child.transform().SetLocalPosition(position);
    child.transform().SetLocalRotation(rotation);
    child.transform().SetLocalScale(glm::vec3(scale));
}
