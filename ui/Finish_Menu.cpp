/*
 * Opens and hides the quit dialog and runs its buttons. A yes saves through DataControl, marks
 * that save as done, calls AdMob's finish step and then asks the engine to quit; the save and its
 * mark have to come before the quit.
 */
#include "ui/Finish_Menu.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "services/AdMob.h"

#include <array>

std::span<const engine::Operation> Finish_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Finish_Menu, Finish_Menu_SetActive),
        QM_OP(Finish_Menu, FinishYesBtn_OnClick),
        QM_OP(Finish_Menu, Finish_Menu_Close),
        QM_OP(Finish_Menu, Recommend_Btn_OnClick),
    };
    return ops;
}

void Finish_Menu::Finish_Menu_SetActive() { gameObject().SetActive(true); }

void Finish_Menu::FinishYesBtn_OnClick() {
    DataControl->DataSaveCheckAndCommand();
    // The quit handler sees the save as done and does not repeat it.
    Data::FinishSavedCheck = true;
    AdMob->AdMob_Remove_ForFinish();
    engine::Engine::Current().Quit();
}

void Finish_Menu::Finish_Menu_Close() { gameObject().SetActive(false); }

void Finish_Menu::Recommend_Btn_OnClick(int index) {
    // Looked up with find, so an index without a link opens nothing and adds no empty entry to the
    // map.
    const auto link = RecommendStoreLinks.find(index);
    if (link != RecommendStoreLinks.end()) engine::Engine::Current().OpenURL(link->second);
}

bool Finish_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
