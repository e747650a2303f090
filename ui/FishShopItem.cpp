/*
 * Writes a shop row's level and count, and decides whether its down button shows.
 */
#include "ui/FishShopItem.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

void FishShopItem::LevelSet(int level) {
    itemLevel = level;
    LevelText->SetText(std::to_string(level));
}

void FishShopItem::CountSet(int value, bool finalLevel) {
    if (value <= 0) {
        CountText->SetText("");
        DownBtn->gameObject().SetActive(false);
        return;
    }
    CountText->SetText(std::to_string(value));
    // Compares the level stored by LevelSet, so set the level before the count.
    DownBtn->gameObject().SetActive(finalLevel || itemLevel < Data::eggToFishLevel_Down);
}
