/*
 * Builds a car column in stages: the caller makes a root, adds slots to it one index at a time,
 * and may then put a car model under a slot's button. CarColumnSlot stores the widgets it makes in
 * the MyFish_3Item, which is how the menu later reaches them. Slot heights are fractions of the
 * column, so the same code serves different row counts.
 */
#include "app/scene/CarColumnTemplates.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "ui/CarSlotList.h"
#include "ui/MyFish_3Item.h"

#include <string>

namespace app {

namespace {
using glm::vec2;
constexpr glm::vec4 kInk(0.12f, 0.1f, 0.2f, 1.0f);
constexpr glm::vec4 kWhite(1.0f);
constexpr glm::vec4 kNone(0.0f);
constexpr float kSlotInset = 6.0f;

// A button that the menu binds at start-up: clear, over the slot's background.
engine::Button& UnboundButton(UiLayout& ui, engine::GameObject& parent, const char* name, const UiRect& rect) {
    engine::Image& face = ui.Panel(parent, name, rect, kNone, true);
    // The button has its own anchors and offsets beside those of the image on the same object, so
    // it is given the same rectangle again.
    return UiLayout::Place(face.gameObject().AddComponent<engine::Button>(), rect);
}
}  // namespace

engine::GameObject& CarColumnTemplateRoot(SceneContext& ctx, const char* name, float width) {
    engine::GameObject& root = ctx.engine.CreateAsset(name);
    root.layer = rules::kUiLayer;
    auto& box = root.AddComponent<engine::Image>();
    box.color = kNone;
    box.raycastTarget = false;
    // Both x anchors sit on the left edge, so the offsets alone set the width; the y anchors span
    // the row, less 8 units at each end.
    box.anchorMin = vec2(0.0f);
    box.anchorMax = vec2(0.0f, 1.0f);
    box.offsetMin = vec2(0.0f, 8.0f);
    box.offsetMax = vec2(width, -8.0f);
    return root;
}

// k counts from 0 and rows must not be zero. The item has three sets of fields, and any k other
// than 0 or 1 goes to the last set.
void CarColumnSlot(SceneContext& ctx, engine::GameObject& column, MyFish_3Item& item, int k, int rows) {
    UiLayout& ui = ctx.layout;
    // The casts avoid integer division: slot 1 of 3 spans 1/3 to 2/3 of the height. The inset then
    // leaves 12 units between neighbouring slots.
    const float top = static_cast<float>(k) / static_cast<float>(rows);
    const float bottom = static_cast<float>(k + 1) / static_cast<float>(rows);
    const std::string n = std::to_string(k);
    auto& slot = ui.Panel(column, ("Slot_" + n).c_str(),
                          UiRect{vec2(0.0f, top), vec2(1.0f, bottom), vec2(kSlotInset), vec2(-kSlotInset)}, kNone);
    engine::GameObject& s = slot.gameObject();
    engine::Image& back = ui.Panel(s, ("BackImg_" + n).c_str(), UiRect::Fill(), kWhite);
    engine::Button& button = UnboundButton(ui, s, ("Btn_" + n).c_str(), UiRect::Fill());
    engine::Text& label =
        ui.Label(s, ("LevelTxt_" + n).c_str(), UiRect::At(UiAnchor::TopLeft, vec2(44, 26), vec2(80, 44)), 34, "",
                 kInk, engine::TextAlign::Left);
    label.bold = true;
    engine::GameObject& lock =
        ui.Picture(s, ("LockImg_" + n).c_str(), UiRect::At(UiAnchor::Centre, vec2(0, 6), vec2(86, 86)), ctx.assets.lock)
            .gameObject();
    (k == 0 ? item.Btn_0 : k == 1 ? item.Btn_1 : item.Btn_2) = &button;
    (k == 0 ? item.BackImg_0 : k == 1 ? item.BackImg_1 : item.BackImg_2) = &back;
    (k == 0 ? item.LevelTxt_0 : k == 1 ? item.LevelTxt_1 : item.LevelTxt_2) = &label;
    (k == 0 ? item.LockImg_0 : k == 1 ? item.LockImg_1 : item.LockImg_2) = &lock;
}

void CarColumnModel(SceneContext& ctx, engine::Button& button, int level, const glm::vec3& makeAt,
                    const glm::quat& makeRotation, float factor, glm::vec3 local, const glm::quat& localRotation) {
    // The level is used directly as a list index with no range check, so it must name an existing,
    // non-null template.
    const engine::GameObject& car = *ctx.scene.fishObject->LevelFishTemplate_List[static_cast<size_t>(level)];
    const CarSlotList::SlotModel m = CarSlotList::MakeSlotModel(ctx.engine, car, makeAt, makeRotation, factor);
    // Replaces the y the caller passed. With height 2 and scale 100 it becomes -100 + 17 = -83,
    // which puts the model's middle at 17.
    local.y = -0.5f * m.height * m.scale + 17.0f;
    CarSlotList::PlaceUnder(m.model, button.gameObject(), local, localRotation, m.scale);
}

}  // namespace app
