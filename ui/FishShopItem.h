#pragma once
// One row of the shop: the car's level, a count with its down button, and a price.
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class FishShopItem : public engine::Behaviour<FishShopItem> {
public:
    engine::Image* CubeImage = nullptr;
    engine::Image* FishBack = nullptr;
    engine::Image* CoinImg = nullptr;
    engine::Text* CountText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* CoinText = nullptr;
    engine::Button* UpBtn = nullptr;
    engine::Button* DownBtn = nullptr;
    int CoinValue = 0;
    int itemLevel = 0;

    void LevelSet(int level);
    // An empty count hides the down button; otherwise it shows at the final level, or
    // below the laboratory's lower level bound.
    void CountSet(int value, bool finalLevel);
};
