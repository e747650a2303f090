/*
 * Builds the garage grid and refreshes its lock marks whenever it is opened. FirstSetting fills
 * the per-car lists, in which the index is the car's level, and binds every slot button to its
 * level. MyFishMenuSetAndActive works on those lists, so FirstSetting has to run before it. A tap
 * comes back through FishSetAndActive, which passes unlocked cars on to Boast_Menu.
 */
#include "ui/MyFish_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "pools/FishObject.h"
#include "ui/Boast_Menu.h"
#include "ui/CarSlotList.h"
#include "ui/MyFish_3Item.h"
#include "ui/UI_Control.h"

#include <array>
#include <string>

namespace {
// The grid holds every car to 88: the last five have fixed columns of their own.
constexpr int kFixedColumnCars = 5;
// Has to stay in step with kFixedColumnCars: 89 templates less 5 leave 84 grid cars, levels 0 to
// 83.
constexpr int kLastAlternating = 83;

bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

std::span<const engine::Operation> MyFish_Menu::Operations() const {
    // Static, because the returned span points into this array after the call has ended.
    static constexpr std::array ops{
        QM_OP(MyFish_Menu, MyFishMenuSetAndActive),
        QM_OP(MyFish_Menu, SetActiveFalse),
        QM_OP(MyFish_Menu, FishSetAndActive),
    };
    return ops;
}

void MyFish_Menu::ColumnPlace(engine::GameObject& column) {
    CarSlotList::PlaceUnder(column, *MyFishContentPanel, vectorZero, rotationZero, vectorOne.x);
}

void MyFish_Menu::FirstSetting() {
    engine::Engine& e = gameObject().engine();
    const size_t n = FishObject->LevelFishTemplate_List.size();
    MyFish_Light_List.assign(n, true);
    MyFish_Object_List.assign(n, nullptr);

    CarSlotList slots{MyFish_Button_List, MyFish_BackImg_List, MyFish_LockImg_List};
    const int count = static_cast<int>(n) - kFixedColumnCars;
    slots.FillColumns(*MyFish_3Item_Panel_Template, *MyFishContentPanel, count);

    // Runs before the fixed columns add their buttons, since those columns bring their own models
    // and need none made here.
    for (size_t i = 0; i < MyFish_Button_List.size(); ++i) {
        const int level = static_cast<int>(i);
        MyFish_Button_List[i]->Bind<&MyFish_Menu::FishSetAndActive>(*this, level);
        const CarSlotList::SlotModel m = CarSlotList::MakeSlotModel(e, *FishObject->LevelFishTemplate_List[i],
                                                                    positionFish, rotationFish, getScaleFact_2(level));
        scaleFact = m.scale;
        // The same levels get the scale 0.7068 in getScaleFact_2, so change both places together.
        // They sit at a fixed -37; other cars go by height, so a model 40 high at scale 1 lands at
        // -0.5 * 40 + 17 = -3.
        const bool low = Within(level, 20, 23) || Within(level, 47, 49);
        const glm::vec3 p(Within(level, 9, 12) ? -3.0f : 7.0f, low ? -37.0f : -0.5f * m.height * m.scale + 17.0f,
                          -100.0f);
        CarSlotList::PlaceUnder(m.model, MyFish_Button_List[i]->gameObject(), p, rotationFish, m.scale);
        MyFish_Object_List[i] = &m.model;
    }

    // Cars 84 to 88 come in their own columns, with their models and labels placed.
    int level = count;
    // `level` runs on from one call to the next, so the calls below must stay in car order: 84 and
    // 85, then 86, 87 and 88. back() is the button TakeSlot has just added.
    auto takeSlots = [&](engine::GameObject& columnTemplate, int slotCount) {
        engine::GameObject& column = e.Instantiate(columnTemplate, vectorZero, rotationZero);
        MyFish_3Item = column.GetComponent<::MyFish_3Item>();
        for (int k = 0; k < slotCount; ++k, ++level) {
            MyFish_Object_List[static_cast<size_t>(level)] = &slots.TakeSlot(*MyFish_3Item, k);
            MyFish_Button_List.back()->Bind<&MyFish_Menu::FishSetAndActive>(*this, level);
        }
        ColumnPlace(column);
    };
    takeSlots(*MyFish_Item_71_72_Panel_Template, 2);
    takeSlots(*MyFish_Item_73_Panel_Template, 1);
    takeSlots(*MyFish_Item_74_Panel_Template, 1);
    takeSlots(*MyFish_Item_75_Panel_Template, 1);

    // Added last so that the blank column follows car 88.
    ColumnPlace(e.Instantiate(*Blank_Panel_Template, vectorZero, rotationZero));
}

void MyFish_Menu::MyFishMenuSetAndActive() {
    MainLevelText->SetText(std::to_string(Data::fishLevel));
    CarSlotList slots{MyFish_Button_List, MyFish_BackImg_List, MyFish_LockImg_List};
    slots.LockMarksApply(Data::fishLevel, MyFish_Object_List, MyFish_Light_List,
                         {BackImgColor_gray, UI_Control->BackImgColorList, kLastAlternating, BackImgColor_white});
    gameObject().SetActive(true);
}

void MyFish_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool MyFish_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }

// The ranges do not overlap, so the order of the tests does not matter.
float MyFish_Menu::getScaleFact_2(int level) const {
    if (level == 14) return 0.843f;
    if (level == 35) return 0.8595f;
    if (Within(level, 77, 83)) return 0.825f;
    if (Within(level, 20, 23) || Within(level, 47, 49)) return 0.7068f;
    return 1.0f;
}

// With fishLevel 10, a tap on car 10 opens the popup and a tap on car 11 does nothing.
void MyFish_Menu::FishSetAndActive(int level) {
    if (Data::fishLevel >= level) Boast_Menu->FishSetAndActive(level, /*newCar=*/false);
}

