#include "ui/Game_Continue_Menu.h"

#include "engine/core/GameObject.h"

std::span<const engine::Operation> Game_Continue_Menu::Operations() const { return {}; }

void Game_Continue_Menu::Game_Continue_Menu_SetActive() {
    ++endedRuns;
    gameObject().SetActive(true);
}
void Game_Continue_Menu::Continue_AD_Btn_OnClick() {}
void Game_Continue_Menu::Continue_Command() {}
void Game_Continue_Menu::Continue_Coin_Btn_OnClick() {}
void Game_Continue_Menu::GameOver_Btn_Click() {}
void Game_Continue_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Continue_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
