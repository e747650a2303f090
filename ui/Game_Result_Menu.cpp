#include "ui/Game_Result_Menu.h"

#include "engine/core/GameObject.h"

std::span<const engine::Operation> Game_Result_Menu::Operations() const { return {}; }

void Game_Result_Menu::Game_Result_Menu_SetActive() { gameObject().SetActive(true); }
void Game_Result_Menu::DoubleCoinValue_Btn_OnClick() {}
void Game_Result_Menu::GetCoinPanel_Open(bool) {}
void Game_Result_Menu::GetCoinPanel_WithoutCoin_Open() {}
void Game_Result_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Result_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
