#pragma once
// The coin award: shows an amount for a moment, then hands back to the start menu
// (after a run) or simply closes (the review reward).
#include "engine/core/Component.h"

#include <span>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UI_Control;
class Data;

class GetCoinPanel : public engine::Behaviour<GetCoinPanel> {
public:
    ::UI_Control* UI_Control = nullptr;
    Data* DataControl = nullptr;
    engine::GameObject* GetCoinImage = nullptr;
    engine::GameObject* GetJewelryImage = nullptr;
    engine::Text* GetCoinValue_Text = nullptr;
    int coinValue = 0;

    std::span<const engine::Operation> Operations() const override;

    void GetCoinPanel_SetActive(bool Game_Start_Menu, int _coinValue);
    void DelayGameStartMenu_Set();
    void Panel_False_Set();
    bool ActiveStateGet() const;
};
