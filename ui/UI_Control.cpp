#include "ui/UI_Control.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "ui/Boast_Menu.h"
#include "ui/Game_Start_Menu.h"

#include <array>

std::span<const engine::Operation> UI_Control::Operations() const {
    static constexpr std::array ops{
        QM_OP(UI_Control, IntroPanel_OnClick),
        QM_OP(UI_Control, MainMenuDisppearBtn_Onclick),
        QM_OP(UI_Control, MainMenuAppearBtn_Onclick),
        QM_OP(UI_Control, EscapeKeyDown),
        QM_OP(UI_Control, CaremaSetPanel_Setting),
        QM_OP(UI_Control, CaremaSetByLevel),
    };
    return ops;
}

void UI_Control::Start() {
    // The start menu is made by its own builder; a scene without one opens no start menu.
    if (Game_Start_Menu) Game_Start_Menu->FirstSetting();
    IntroPanel->SetActive(true);
    GameStartPanel->SetActive(false);
}

void UI_Control::IntroPanel_OnClick() {
    IntroPanel->SetActive(false);
    Data::GameOn = true;
}

void UI_Control::MainMenuDisppearBtn_Onclick() {
    MainMenuBtns->gameObject().SetActive(false);
    CaremaSetPanel->SetActive(false);
    MainMenuAppearBtn->gameObject().SetActive(true);
}

void UI_Control::MainMenuAppearBtn_Onclick() {
    MainMenuAppearBtn->gameObject().SetActive(false);
    CaremaSetPanel->SetActive(false);
    MainMenuBtns->gameObject().SetActive(true);
}

bool UI_Control::MenuActiveCheckAndClose() {
    bool closed = false;
    // Every open dialog of the list closes, not only the first one found.
    if (Boast_Menu && Boast_Menu->ActiveStateGet()) {
        Boast_Menu->ColseBtn_OnClick();
        closed = true;
    }
    if (MainMenuBtns && MainMenuBtns->gameObject().activeSelf()) {
        MainMenuDisppearBtn_Onclick();
        return true;
    }
    return closed;
}

void UI_Control::EscapeKeyDown() {
    if (MenuActiveCheckAndClose()) return;
    // Nothing was open: until the quit dialog is in the scene, the back key does what its
    // yes button does: save, mark the save as done so the quit handler does not repeat it,
    // and quit.
    FishObject->DataControl->DataSaveCheckAndCommand();
    Data::FinishSavedCheck = true;
    engine::Engine::Current().Quit();
}

void UI_Control::CaremaSetPanel_Setting() {
    Sound_Control->ButtonPushSound_Play();
    if (CaremaSetPanel) CaremaSetPanel->SetActive(!CaremaSetPanel->activeSelf());
}

void UI_Control::CaremaSetByLevel(int level) {
    Sound_Control->ButtonPushSound_Play();
    float size = 7.0f;
    switch (level) {
        case 1: size = 4.0f; break;
        case 2: size = 4.5f; break;
        case 3: size = 5.0f; break;
        case 4: size = 5.5f; break;
        case 5: size = 6.0f; break;
        case 6: size = 6.5f; break;
        default: break;
    }
    Data::orthographicSize = size;
    MainCamera->ViewSetting();
}
