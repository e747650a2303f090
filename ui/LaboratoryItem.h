#pragma once
// One row of the laboratory: its texts, the upgrade button, its price icon, and the
// images shown when the upgrade is not allowed yet or the row is at its limit.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class LaboratoryItem : public engine::Behaviour<LaboratoryItem> {
public:
    engine::Text* TitleText = nullptr;
    engine::Text* ContentText = nullptr;
    engine::Text* UpgradeBtnText = nullptr;
    engine::Text* UpgradeBtnValueText = nullptr;
    engine::GameObject* UpgradeBtn = nullptr;
    engine::Image* UpgradeBtnValueImg = nullptr;
    engine::Image* DisableBtnImage = nullptr;
    engine::Image* FullBtnImage = nullptr;
    int CoinValue = 100;  // the displayed price, in coins
};
