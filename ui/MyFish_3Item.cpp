#include "ui/MyFish_3Item.h"

#include "engine/ui/Text.h"

#include <string>

void MyFish_3Item::LevelTextSet(int index, int level) {
    engine::Text* label = index == 0 ? LevelTxt_0 : index == 1 ? LevelTxt_1 : LevelTxt_2;
    if (label) label->SetText(std::to_string(level));
}
