/*
 * Passes the viewer's capture and share buttons on to UI_Control and switches its own object on
 * and off.
 */
#include "ui/Picture_Menu.h"

#include "engine/core/GameObject.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

#include <array>

std::span<const engine::Operation> Picture_Menu::Operations() const {
    static constexpr std::array ops{
        QM_OP(Picture_Menu, Picture_Menu_OpenWithScreenShot),
        QM_OP(Picture_Menu, Picture_Menu_ActiveTrue),
        QM_OP(Picture_Menu, BoastBtnOnClick),
        QM_OP(Picture_Menu, SaveBtnOnClick),
        QM_OP(Picture_Menu, Picture_Menu_Close),
    };
    return ops;
}

void Picture_Menu::Picture_Menu_OpenWithScreenShot() {
    UI_Control->Sound_Control->ButtonPushSound_Play();
    // Nothing opens yet: type 1 folds the main menu away, and at the end of the frame UI_Control
    // fills PictureImage and then calls Picture_Menu_ActiveTrue, unless the capture came out
    // empty.
    UI_Control->ScreenShotCapture(1);
}

void Picture_Menu::Picture_Menu_ActiveTrue() { gameObject().SetActive(true); }

void Picture_Menu::BoastBtnOnClick() {
    UI_Control->Sound_Control->ButtonPushSound_Play();
    UI_Control->ShareAndroidScreenShotWithText();
}

void Picture_Menu::SaveBtnOnClick() {}

void Picture_Menu::Picture_Menu_Close() { gameObject().SetActive(false); }
bool Picture_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }
