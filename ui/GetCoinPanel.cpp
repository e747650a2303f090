#include "ui/GetCoinPanel.h"

#include "data/Data.h"
#include "engine/app/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "run/TextFormat.h"
#include "ui/Game_Start_Menu.h"
#include "ui/UI_Control.h"

#include <array>

std::span<const engine::Operation> GetCoinPanel::Operations() const {
    static constexpr std::array ops{
        QM_OP(GetCoinPanel, DelayGameStartMenu_Set),
        QM_OP(GetCoinPanel, Panel_False_Set),
    };
    return ops;
}

void GetCoinPanel::GetCoinPanel_SetActive(bool Game_Start_Menu, int _coinValue) {
    coinValue = _coinValue;
    GetCoinValue_Text->SetText(runtext::Grouped(coinValue, engine::SystemGroupingSeparator()));
    gameObject().SetActive(true);
    if (!Game_Start_Menu) {
        // The review reward: a gem, and the panel closes by itself.
        GetCoinImage->SetActive(false);
        GetJewelryImage->SetActive(true);
        DataControl->DataSave();
        Invoke<&GetCoinPanel::Panel_False_Set>(2.9f);
        return;
    }
    if (coinValue <= 0) {
        // Declined: nothing to show, back to the start menu at once.
        DelayGameStartMenu_Set();
        return;
    }
    GetCoinImage->SetActive(true);
    GetJewelryImage->SetActive(false);
    DataControl->DataSave();
    Invoke<&GetCoinPanel::DelayGameStartMenu_Set>(2.45f);
}

void GetCoinPanel::DelayGameStartMenu_Set() {
    // Whatever goes wrong in the start menu, this panel must not stay up over it.
    try {
        if (::Game_Start_Menu* menu = UI_Control->Game_Start_Menu) menu->Game_Start_Menu_SetActive(false, -1);
    } catch (...) {
    }
    Panel_False_Set();
}

void GetCoinPanel::Panel_False_Set() { gameObject().SetActive(false); }
bool GetCoinPanel::ActiveStateGet() const { return gameObject().activeSelf(); }
