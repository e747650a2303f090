#include "ui/UI_Control.h"

#include "engine/core/Engine.h"

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"

#include <array>

std::span<const engine::Operation> UI_Control::Operations() const {
    static constexpr std::array ops{
        QM_OP(UI_Control, CaremaSetPanel_Setting),
        QM_OP(UI_Control, CaremaSetByLevel),
    };
    return ops;
}

void UI_Control::Start() {}
void UI_Control::IntroPanel_OnClick() {}
void UI_Control::MainMenuDisppearBtn_Onclick() {}
void UI_Control::MainMenuAppearBtn_Onclick() {}
bool UI_Control::MenuActiveCheckAndClose() { return false; }

void UI_Control::EscapeKeyDown() {
    // With no dialog to close yet, the back key does what the quit dialog would end in.
    // The close list of the menus and the quit dialog take this over.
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
