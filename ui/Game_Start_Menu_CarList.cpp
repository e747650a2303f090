// The start menu's two views of the cars: the turning preview and the scrolling list,
// both made once from the pools' car templates.
#include "ui/Game_Start_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "run/GameRules.h"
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

// A menu copy of a car template: it neither drives nor takes part in physics. Returns its
// box collider, still attached, for the caller's sizing.
engine::BoxCollider& StripToModel(engine::GameObject& model) {
    engine::Engine& e = model.engine();
    if (auto* car = model.GetComponent<GameCar>()) e.Destroy(*car);
    if (auto* body = model.GetComponent<engine::Rigidbody>()) e.Destroy(*body);
    return *model.GetComponent<engine::BoxCollider>();
}

// Puts `child` under `parent` at the local pose given.
void PlaceUnder(engine::GameObject& child, engine::GameObject& parent, const glm::vec3& position,
                const glm::quat& rotation, float scale) {
    child.SetParent(&parent);
    child.transform().SetLocalPosition(position);
    child.transform().SetLocalRotation(rotation);
    child.transform().SetLocalScale(glm::vec3(scale));
}

}  // namespace

void Game_Start_Menu::FirstSetting() {
    engine::Engine& e = gameObject().engine();
    if (TopViewCarList.size() < static_cast<size_t>(rules::kLevelCountWithChampionship))
        TopViewCarList.resize(static_cast<size_t>(rules::kLevelCountWithChampionship), nullptr);
    for (size_t i = 0; i < FishObject->LevelFishTemplate_List.size(); ++i) {
        const int level = static_cast<int>(i);
        engine::GameObject& model = e.Instantiate(*FishObject->LevelFishTemplate_List[i], positionFish, rotationFish);
        model.SetActive(false);
        engine::BoxCollider& box = StripToModel(model);
        float s = 590.0f / box.size.z;
        if (level >= 77 && level <= 83) s *= 0.825f;
        else if ((level >= 20 && level <= 23) || (level >= 47 && level <= 49)) s *= 0.7068f;
        if (level <= 14) s *= 0.8f;
        scaleFact = s;
        e.Destroy(box);
        PlaceUnder(model, FishBtnImg->gameObject(), positionFish, model.transform().localRotation(), s * 0.65f);
        TopViewCarList[i] = &model;
    }
    ScrollCarList_Set();
}

void Game_Start_Menu::ScrollBlank_Insert() {
    engine::GameObject& blank = gameObject().engine().Instantiate(*Blank_Split_Panel_Template, glm::vec3(0.0f),
                                                                  glm::quat(1, 0, 0, 0));
    PlaceUnder(blank, *MyFishContentPanel, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f);
}

void Game_Start_Menu::ScrollCarList_Set() {
    engine::Engine& e = gameObject().engine();
    const glm::quat none(1, 0, 0, 0);
    ScrollBlank_Insert();
    ScrollBlank_Insert();

    // The last two cars have a column of their own, with their models in it.
    const int count = static_cast<int>(FishObject->LevelFishTemplate_List.size()) - 2;
    int level = 0;
    if (count > 2) {
        for (int c = 0; c < count / 3; ++c) {
            engine::GameObject& column = e.Instantiate(*StartCarList_3Item_Template, glm::vec3(0.0f), none);
            MyFish_3Item& item = *column.GetComponent<MyFish_3Item>();
            PlaceUnder(column, *MyFishContentPanel, glm::vec3(0.0f), none, 1.0f);
            engine::Button* buttons[3] = {item.Btn_0, item.Btn_1, item.Btn_2};
            engine::Image* backs[3] = {item.BackImg_0, item.BackImg_1, item.BackImg_2};
            engine::GameObject* locks[3] = {item.LockImg_0, item.LockImg_1, item.LockImg_2};
            for (int slot = 0; slot < 3; ++slot) {
                if (level < count) {
                    MyCar_Button_List.push_back(buttons[slot]);
                    MyCar_BackImg_List.push_back(backs[slot]);
                    item.LevelTextSet(slot, level);
                    MyCar_LockImg_List.push_back(locks[slot]);
                    ++level;
                } else {
                    buttons[slot]->gameObject().SetActive(false);
                }
            }
            if ((c + 1) % 3 == 0) ScrollBlank_Insert();
        }
    }

    for (size_t i = 0; i < MyCar_Button_List.size(); ++i) {
        const int carLevel = static_cast<int>(i);
        MyCar_Button_List[i]->Bind<&Game_Start_Menu::CarSelect_OnClick>(*this, carLevel);
        engine::GameObject& model = e.Instantiate(*FishObject->LevelFishTemplate_List[i], positionFish, rotationFish);
        engine::BoxCollider& box = StripToModel(model);
        Remove_SmokeComponent(model, carLevel);
        const float s = 192.0f / box.size.z * getScaleFact_2(carLevel);
        const float height = box.size.y;
        e.Destroy(box);
        glm::vec3 p = positionCar;
        if (OneOf(carLevel, {9, 10, 18, 42, 43, 51, 71})) p.x = -3.0f;
        if (OneOf(carLevel, {21, 22, 48, 49})) p.y = -37.0f;
        else if (OneOf(carLevel, {41, 72, 73, 74, 75, 76})) p.y = -5.0f;
        else if (carLevel == 6) p.y = -33.0f;
        else p.y = -0.5f * height * s + 17.0f;
        PlaceUnder(model, MyCar_Button_List[i]->gameObject(), p, rotationCar, s);
        MyCar_Object_List.push_back(&model);
    }

    // The column of the last two cars, and the championship's, come with their models placed.
    auto takeSlot = [&](engine::Button* button, engine::Image* back, engine::GameObject* lock, int carLevel) {
        MyCar_Button_List.push_back(button);
        MyCar_BackImg_List.push_back(back);
        button->Bind<&Game_Start_Menu::CarSelect_OnClick>(*this, carLevel);
        MyCar_Object_List.push_back(button->gameObject().children().front());
        MyCar_LockImg_List.push_back(lock);
    };
    engine::GameObject& last = e.Instantiate(*StartCarList_77_78_Template, glm::vec3(0.0f), none);
    MyFish_3Item& lastItem = *last.GetComponent<MyFish_3Item>();
    takeSlot(lastItem.Btn_0, lastItem.BackImg_0, lastItem.LockImg_0, count);
    takeSlot(lastItem.Btn_1, lastItem.BackImg_1, lastItem.LockImg_1, count + 1);
    PlaceUnder(last, *MyFishContentPanel, glm::vec3(0.0f), none, 1.0f);

    engine::GameObject& champion = e.Instantiate(*StartCarList_Champion_Template, glm::vec3(0.0f), none);
    MyFish_3Item& championItem = *champion.GetComponent<MyFish_3Item>();
    takeSlot(championItem.Btn_0, championItem.BackImg_0, championItem.LockImg_0, count + 2);
    PlaceUnder(champion, *MyFishContentPanel, glm::vec3(0.0f), none, 1.0f);

    ScrollBlank_Insert();

    MyCar_Light_List.assign(MyCar_LockImg_List.size(), true);
    for (engine::GameObject* lock : MyCar_LockImg_List) lock->SetActive(false);
}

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
    ChampionCar_Count_Text->SetText(std::to_string(Data::ChampionCar_Distance));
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
            carModelNow = nullptr;
            LevelImg->SetActive(false);
        }
        ChampionshipImage->SetActive(level >= rules::kChampionshipLevel);
    } else if (level <= rules::kLastLevel) {
        CarTurn_Set();
    }
}

void Game_Start_Menu::CarTurn_Set() {
    const int r = gameRandom.Next(0, 1000);
    TurnRight_Check = r < 500;
    carModelNow->transform().SetLocalRotation(TurnRight_Check ? rotationFish_Right : rotationFish_Left);
}

void Game_Start_Menu::Update() {
    turn_Y_Value = engine::Time::smoothDeltaTime() * 30.0f;
    if (!carModelNow) return;
    const float angle = TurnRight_Check ? -turn_Y_Value : turn_Y_Value;
    engine::Transform& t = carModelNow->transform();
    t.SetLocalRotation(t.localRotation() * engine::Euler(0.0f, angle, 0.0f));
}
