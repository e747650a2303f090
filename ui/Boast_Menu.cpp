/*
 * Fills and shows the popup for one car. Below the championship level, a copy of the car's
 * template is stripped of driving and physics, sized from its box collider and hung under the
 * button image; from that level on, a ready-made object and text are switched on instead.
 * carModelNow keeps the copy between calls, so the next showing replaces it, while closing merely
 * hides the popup with the copy still in place.
 */
#include "ui/Boast_Menu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameRules.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

#include <array>
#include <string>

std::span<const engine::Operation> Boast_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Boast_Menu, BoastBtn_OnClick),
        QM_OP(Boast_Menu, ColseBtn_OnClick),
    };
    return ops;
}

void Boast_Menu::FishSetAndActive(int level, bool newCar) {
    engine::Engine& e = gameObject().engine();
    if (TitleText) TitleText->SetText(newCar ? kNewCarTitle : kOwnedCarTitle);
    // Cleared as well as destroyed, because the championship branch makes no new copy and would
    // leave the pointer on a dead object.
    if (carModelNow) {
        e.Destroy(*carModelNow);
        carModelNow = nullptr;
    }
    if (level < rules::kChampionshipLevel) {
        LevelImg->SetActive(true);
        ChampionshipCarObject->SetActive(false);
        ChampionshipTextObject->SetActive(false);
        LevelText->SetText(std::to_string(level));

        engine::GameObject& model =
            e.Instantiate(*fishObject->LevelFishTemplate_List[static_cast<size_t>(level)], positionFish, rotationFish);
        if (auto* car = model.GetComponent<GameCar>()) e.Destroy(*car);
        if (auto* body = model.GetComponent<engine::Rigidbody>()) e.Destroy(*body);
        carModelNow = &model;

        engine::BoxCollider& box = *model.GetComponent<engine::BoxCollider>();
        // Scaled to 590 units long, then trimmed for some levels: a box 295 long gives 2.0, and
        // level 2 ends at 2.0 * 0.7468 = 1.4936.
        float s = 590.0f / box.size.z;
        if (level >= 79 && level <= 83) s *= 0.825f;
        else if (level == 21 || level == 22 || level == 48 || level == 49) s *= 0.7068f;
        else if (level == 27 || level == 47) s *= 0.825f;
        else if (level <= 3) s *= 0.7468f;
        else if (level == 6) s *= 0.7168f;
        else if (level == 12) s *= 0.8468f;
        scaleFact = s;
        const bool low = level == 21 || level == 22 || level == 48 || level == 49;
        // Lowered in proportion to the scaled height: a box 100 high at scale 2 sits at -0.45 *
        // 200 = -90.
        positionFish.y = (low ? -1.2f : -0.45f) * (box.size.y * s);
        e.Destroy(box);

        model.SetParent(&FishBtnImg->gameObject());
        model.transform().SetLocalRotation(rotationFish);
        model.transform().SetLocalScale(glm::vec3(s));
        model.transform().SetLocalPosition(positionFish);
    } else {
        LevelImg->SetActive(false);
        ChampionshipCarObject->SetActive(true);
        ChampionshipTextObject->SetActive(true);
    }
    gameObject().SetActive(true);
}

void Boast_Menu::BoastBtn_OnClick() {
    UI_Control->Sound_Control->ButtonPushSound_Play();
    UI_Control->ScreenShotCapture(0);
}

void Boast_Menu::ColseBtn_OnClick() { gameObject().SetActive(false); }
bool Boast_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
