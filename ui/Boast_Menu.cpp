#include "ui/Boast_Menu.h"

#include "engine/core/GameObject.h"

std::span<const engine::Operation> Boast_Menu::Operations() const { return {}; }

void Boast_Menu::FishSetAndActive(int) { gameObject().SetActive(true); }
void Boast_Menu::ColseBtn_OnClick() { gameObject().SetActive(false); }
bool Boast_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
