#include "ui/Game_Start_Menu.h"

#include "engine/core/GameObject.h"

std::span<const engine::Operation> Game_Start_Menu::Operations() const { return {}; }
void Game_Start_Menu::Update() {}

void Game_Start_Menu::Game_Start_Menu_SetActive(bool, int) { gameObject().SetActive(true); }
void Game_Start_Menu::Intro_Start_Menu_SetActive() {}
void Game_Start_Menu::SetActiveFalse() { gameObject().SetActive(false); }
bool Game_Start_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
void Game_Start_Menu::CarSelect_OnClick(int) {}
void Game_Start_Menu::Up_1_Btn_Click() {}
void Game_Start_Menu::Down_1_Btn_Click() {}
void Game_Start_Menu::ScrolPosition_Set(int) {}
void Game_Start_Menu::Game_Go_Btn_OnClick(bool) {}
void Game_Start_Menu::FirstSetting() {}
void Game_Start_Menu::ScrollCarList_Set() {}
void Game_Start_Menu::ScrollBlank_Insert() {}
void Game_Start_Menu::Remove_SmokeComponent(engine::GameObject&, int) {}
float Game_Start_Menu::getScaleFact_2(int) const { return 1.0f; }
void Game_Start_Menu::SetLayerRecursively(engine::GameObject& obj, int newLayer) {}
void Game_Start_Menu::TopViewCar_View_Set(int) {}
void Game_Start_Menu::CarTurn_Set() {}
