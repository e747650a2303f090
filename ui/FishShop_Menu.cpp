/*
 * Opens the shop with as many rows as the progress allows, and saves the progress when it closes.
 */
#include "ui/FishShop_Menu.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"

#include <algorithm>
#include <array>

std::span<const engine::Operation> FishShop_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(FishShop_Menu, FishShop_MenuSetAndActive),
        QM_OP(FishShop_Menu, SetActiveFalse),
    };
    return ops;
}

void FishShop_Menu::FirstSetting() {}

void FishShop_Menu::FishShop_MenuSetAndActive() {
    finalLevel = Data::fishLevel == rules::kLastLevel;
    // Index of the last row shown. Progress 20 gives 13, so rows 0 to 13 show; from 83 on it stays
    // at 76 until the final level; below 7 it is negative and hides the whole list.
    activeLevel = finalLevel ? rules::kLastLevel : std::min(Data::fishLevel - 7, 76);
    for (size_t i = 0; i < FishShopItem_Object_List.size(); ++i)
        FishShopItem_Object_List[i]->SetActive(static_cast<int>(i) <= activeLevel);
    SellMagImg->SetActive(finalLevel);
    gameObject().SetActive(true);
}

void FishShop_Menu::SetActiveFalse() {
    FishObject->DataControl->DataSaveCheckAndCommand();
    gameObject().SetActive(false);
}

bool FishShop_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
