#pragma once
// What the start menu's car list and the garage share: columns of car slots copied from
// templates, a car model in each slot's button, and the lock marks by progress. It works
// on the owning menu's own lists, which keep the menu's names.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>

#include <functional>
#include <span>
#include <vector>

namespace engine {
class BoxCollider;
class Button;
class Engine;
class GameObject;
class Image;
}  // namespace engine

class MyFish_3Item;

class CarSlotList {
public:
    std::vector<engine::Button*>& buttons;
    std::vector<engine::Image*>& backs;
    std::vector<engine::GameObject*>& locks;

    // floor(count / 3) columns copied from `columnTemplate` under `content`, their slots
    // taken for cars 0 to count - 1 in order; a slot past the last car has its button
    // hidden. `afterColumn(c)` runs once column c is placed (the start menu's spacers).
    void FillColumns(const engine::GameObject& columnTemplate, engine::GameObject& content, int count,
                     const std::function<void(int column)>& afterColumn = {});
    // Slot `k` of a fixed column whose model came with the template, as the button's first
    // child; returns that model.
    engine::GameObject& TakeSlot(const MyFish_3Item& item, int k);

    // Lock marks by progress: cars above `unlockedLevel` are drawn dark with their lock
    // and a gray background, the others lit, without lock, on `alternating[i mod 2]` up to
    // car `lastAlternating` and `white` after it. `lights` records what each model is drawn as.
    struct Colours {
        glm::u8vec4 gray;
        std::span<const glm::u8vec4> alternating;
        int lastAlternating;
        glm::u8vec4 white;
    };
    void LockMarksApply(int unlockedLevel, std::span<engine::GameObject* const> models, std::vector<bool>& lights,
                        const Colours& colours) const;

    // A car template copied at `position` and `rotation` and stripped to its model: it
    // neither drives nor takes part in physics. Sized to 192 units long times `factor`.
    struct SlotModel {
        engine::GameObject& model;
        float scale;
        float height;  // of its box, unscaled
    };
    static SlotModel MakeSlotModel(engine::Engine& engine, const engine::GameObject& carTemplate,
                                   const glm::vec3& position, const glm::quat& rotation, float factor);
    // The menu copy of a car keeps only its box collider, for the caller's sizing.
    static engine::BoxCollider& StripToModel(engine::GameObject& model);
    // Puts `child` under `parent` at the local pose given.
    static void PlaceUnder(engine::GameObject& child, engine::GameObject& parent, const glm::vec3& position,
                           const glm::quat& rotation, float scale);
    static glm::vec4 ToColor(glm::u8vec4 c) { return glm::vec4(c) / 255.0f; }
};
