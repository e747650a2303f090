// The start menu's two views of the cars: the turning preview and the scrolling list,
// both made once from the pools' car templates.
#include "ui/Game_Start_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "ui/CarSlotList.h"
#include "ui/MyFish_3Item.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>

namespace {

bool OneOf(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

}  // namespace

// Builds one hidden preview model per car template, then the list. It has to run before any level
// is selected, because TopViewCar_View_Set indexes TopViewCarList over the full level count.
void Game_Start_Menu::FirstSetting() {
    engine::Engine& e = gameObject().engine();
    // Only ever grows the list, so entries the scene has already put in stay where they are and
    // the gaps are null.
    if (TopViewCarList.size() < static_cast<size_t>(rules::kLevelCountWithChampionship))
        TopViewCarList.resize(static_cast<size_t>(rules::kLevelCountWithChampionship), nullptr);
    for (size_t i = 0; i < FishObject->LevelFishTemplate_List.size(); ++i) {
        const int level = static_cast<int>(i);
        engine::GameObject& model = e.Instantiate(*FishObject->LevelFishTemplate_List[i], positionFish, rotationFish);
        model.SetActive(false);
        engine::BoxCollider& box = CarSlotList::StripToModel(model);
        // Scales each model by its collider's depth, so that long and short cars look alike in
        // size. A depth of 118 gives 5; at level 10 the 0.8 below makes it 4, and the model is
        // placed at 4 * 0.65 = 2.6.
        float s = 590.0f / box.size.z;
        if (level >= 77 && level <= 83) s *= 0.825f;
        else if ((level >= 20 && level <= 23) || (level >= 47 && level <= 49)) s *= 0.7068f;
        if (level <= 14) s *= 0.8f;
        scaleFact = s;
        // The collider served only for measuring; its size must be read before this.
        e.Destroy(box);
        CarSlotList::PlaceUnder(model, FishBtnImg->gameObject(), positionFish, model.transform().localRotation(), s * 0.65f);
        TopViewCarList[i] = &model;
    }
    ScrollCarList_Set();
}

void Game_Start_Menu::ScrollBlank_Insert() {
    engine::GameObject& blank = gameObject().engine().Instantiate(*Blank_Split_Panel_Template, glm::vec3(0.0f),
                                                                  glm::quat(1, 0, 0, 0));
    CarSlotList::PlaceUnder(blank, *MyFishContentPanel, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f);
}

// Fills the list from left to right in the order of the PlaceUnder calls: two blanks, the regular
// columns, the column of the last two cars, the championship, and a closing blank. The button,
// image, lock and model lists grow together, so that an index in any of them is a car level.
void Game_Start_Menu::ScrollCarList_Set() {
    engine::Engine& e = gameObject().engine();
    const glm::quat none(1, 0, 0, 0);
    ScrollBlank_Insert();
    ScrollBlank_Insert();

    // The last two cars have a column of their own, with their models in it.
    CarSlotList slots{MyCar_Button_List, MyCar_BackImg_List, MyCar_LockImg_List};
    // With 89 templates the regular slots hold levels 0 to 86, the next column takes 87 and 88,
    // and the championship gets 89.
    const int count = static_cast<int>(FishObject->LevelFishTemplate_List.size()) - 2;
    // The condition holds for c = 2, 5, 8 and so on, so a blank comes with every third column.
    slots.FillColumns(*StartCarList_3Item_Template, *MyFishContentPanel, count, [this](int c) {
        if ((c + 1) % 3 == 0) ScrollBlank_Insert();
    });

    // Runs before the special columns are taken, while the button list holds just the regular
    // slots; those columns bring their own models and must not get a second one.
    for (size_t i = 0; i < MyCar_Button_List.size(); ++i) {
        const int carLevel = static_cast<int>(i);
        MyCar_Button_List[i]->Bind<&Game_Start_Menu::CarSelect_OnClick>(*this, carLevel);
        const CarSlotList::SlotModel m = CarSlotList::MakeSlotModel(
            e, *FishObject->LevelFishTemplate_List[i], positionFish, rotationFish, getScaleFact_2(carLevel));
        Remove_SmokeComponent(m.model, carLevel);
        glm::vec3 p = positionCar;
        // The sideways shift is independent of the height chain below, which replaces
        // positionCar's y in every case. By default a model 80 high at scale 1 gets -0.5 * 80 + 17
        // = -23, so taller cars are set lower.
        if (OneOf(carLevel, {9, 10, 18, 42, 43, 51, 71})) p.x = -3.0f;
        if (OneOf(carLevel, {21, 22, 48, 49})) p.y = -37.0f;
        else if (OneOf(carLevel, {41, 72, 73, 74, 75, 76})) p.y = -5.0f;
        else if (carLevel == 6) p.y = -33.0f;
        else p.y = -0.5f * m.height * m.scale + 17.0f;
        CarSlotList::PlaceUnder(m.model, MyCar_Button_List[i]->gameObject(), p, rotationCar, m.scale);
        MyCar_Object_List.push_back(&m.model);
    }

    // The column of the last two cars, and the championship's, come with their models placed.
    auto takeSlot = [&](const MyFish_3Item& item, int k, int carLevel) {
        // TakeSlot adds the slot's button to the list, which is why back() on the next line is the
        // button to bind.
        MyCar_Object_List.push_back(&slots.TakeSlot(item, k));
        MyCar_Button_List.back()->Bind<&Game_Start_Menu::CarSelect_OnClick>(*this, carLevel);
    };
    engine::GameObject& last = e.Instantiate(*StartCarList_77_78_Template, glm::vec3(0.0f), none);
    const MyFish_3Item& lastItem = *last.GetComponent<MyFish_3Item>();
    takeSlot(lastItem, 0, count);
    takeSlot(lastItem, 1, count + 1);
    CarSlotList::PlaceUnder(last, *MyFishContentPanel, glm::vec3(0.0f), none, 1.0f);

    engine::GameObject& champion = e.Instantiate(*StartCarList_Champion_Template, glm::vec3(0.0f), none);
    takeSlot(*champion.GetComponent<MyFish_3Item>(), 0, count + 2);
    CarSlotList::PlaceUnder(champion, *MyFishContentPanel, glm::vec3(0.0f), none, 1.0f);

    ScrollBlank_Insert();

    // Every slot starts lit and without its lock. The marks for the player's progress come when
    // the menu opens and calls LockMarksApply.
    MyCar_Light_List.assign(MyCar_LockImg_List.size(), true);
    for (engine::GameObject* lock : MyCar_LockImg_List) lock->SetActive(false);
}

// Takes smoke children off a list model by name. The level decides which names: 23, 25 and 26 lose
// the last two grey ones, 50 only the first, 9 to 12 the black one. Other levels outside the sets
// keep all their smoke.
void Game_Start_Menu::Remove_SmokeComponent(engine::GameObject& model, int level_car) {
    static constexpr std::array<const char*, 4> kAllGrey{"Smoke_Grey", "Smoke_Grey (1)", "Smoke_Grey (2)",
                                                         "Smoke_Grey (3)"};
    std::span<const char* const> names;
    if (OneOf(level_car, {23, 25, 26})) names = std::span(kAllGrey).subspan(2);
    else if (level_car == 50) names = std::span(kAllGrey).first(1);
    else if (OneOf(level_car, {9, 10, 11, 12})) {
        static constexpr std::array<const char*, 1> kBlack{"Smoke_Black"};
        names = kBlack;
    } else if (OneOf(level_car, {0, 1, 2, 8, 15, 16, 24, 27}))
        names = kAllGrey;
    for (const char* name : names) {
        for (engine::GameObject* child : model.children())
            if (child->name == name) {
                // Leaves the loop right after the destroy, so the children are not walked on while
                // one is being removed. It takes one direct child per name.
                model.engine().Destroy(*child);
                break;
            }
    }
}

float Game_Start_Menu::getScaleFact_2(int level) const {
    if (level == 14) return 0.843f;
    if (level == 34) return 0.8595f;
    if (level >= 79 && level <= 83) return 0.825f;
    if (OneOf(level, {21, 22, 48, 49})) return 0.7068f;
    if (OneOf(level, {27, 47})) return 0.825f;
    if (level == 12) return 0.843f;
    if (level == 6) return 0.67f;
    if (OneOf(level, {0, 1, 2})) return 0.893f;
    return 1.0f;
}

void Game_Start_Menu::SetLayerRecursively(engine::GameObject& obj, int newLayer) {
    obj.layer = newLayer;
    for (engine::GameObject* child : obj.children()) SetLayerRecursively(*child, newLayer);
}

// ---- the preview --------------------------------------------------------------------------------

void Game_Start_Menu::TopViewCar_View_Set(int level) {
    // Set ahead of the level check, because the best distance can change while the same level
    // stays selected.
    ChampionCar_Count_Text->SetText(std::to_string(Data::ChampionCar_Distance));
    // Since nowSettedLevelNum starts at -1, the first call always takes this branch and fills the
    // texts.
    if (level != nowSettedLevelNum) {
        nowSettedLevelNum = level;
        for (int i = 0; i < rules::kLevelCountWithChampionship; ++i)
            if (engine::GameObject* o = TopViewCarList[static_cast<size_t>(i)]; o && o->activeSelf()) o->SetActive(false);
        if (engine::GameObject* shown = TopViewCarList[static_cast<size_t>(level)]) shown->SetActive(true);
        if (level < rules::kChampionshipLevel) {
            carModelNow = TopViewCarList[static_cast<size_t>(level)];
            LevelText->SetText(std::to_string(level));
            GameCarCoinText->SetText(std::to_string(FishObject->FishEachCoinValue_List[static_cast<size_t>(level)]));
            CarTurn_Set();
            LevelImg->SetActive(true);
        } else {
            // Null keeps Update from turning anything while the championship is selected.
            carModelNow = nullptr;
            LevelImg->SetActive(false);
        }
        ChampionshipImage->SetActive(level >= rules::kChampionshipLevel);
        SelectedMark_Set(level);
    } else if (level <= rules::kLastLevel) {
        // Selecting the same car again only draws a new turning side. The championship is left
        // out, as it has no carModelNow.
        CarTurn_Set();
    }
}

void Game_Start_Menu::SelectedMark_Set(int level) {
    if (!SelectedMark) return;
    // The test for a negative level comes first, as the cast would turn -1 into a huge index. An
    // unlisted level hides the mark.
    const bool listed = level >= 0 && static_cast<size_t>(level) < MyCar_Button_List.size();
    // Last under the slot's button: drawn over its car.
    if (listed)
        CarSlotList::PlaceUnder(*SelectedMark, MyCar_Button_List[static_cast<size_t>(level)]->gameObject(),
                                glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f);
    SelectedMark->SetActive(listed);
}

// Picks one of two starting angles and the matching direction, about half the time each. Callers
// set carModelNow first.
void Game_Start_Menu::CarTurn_Set() {
    const int r = gameRandom.Next(0, 1000);
    TurnRight_Check = r < 500;
    carModelNow->transform().SetLocalRotation(TurnRight_Check ? rotationFish_Right : rotationFish_Left);
}

// Turns the shown car by 30 degrees a second: a smoothed frame time of 0.02 s gives 0.6 degrees,
// negative when turning right.
void Game_Start_Menu::Update() {
    turn_Y_Value = engine::Time::smoothDeltaTime() * 30.0f;
    if (!carModelNow) return;
    const float angle = TurnRight_Check ? -turn_Y_Value : turn_Y_Value;
    engine::Transform& t = carModelNow->transform();
    t.SetLocalRotation(t.localRotation() * engine::Euler(0.0f, angle, 0.0f));
}
