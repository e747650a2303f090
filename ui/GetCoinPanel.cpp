#include "ui/GetCoinPanel.h"

#include "engine/core/GameObject.h"

std::span<const engine::Operation> GetCoinPanel::Operations() const { return {}; }

void GetCoinPanel::GetCoinPanel_SetActive(bool, int _coinValue) { coinValue = _coinValue; }
void GetCoinPanel::DelayGameStartMenu_Set() {}
void GetCoinPanel::Panel_False_Set() { gameObject().SetActive(false); }
bool GetCoinPanel::ActiveStateGet() const { return gameObject().activeSelf(); }
