#pragma once
// The screenshot viewer: the last capture, with share, save and close buttons.
#include "engine/core/Component.h"

#include <span>

namespace engine {
class Image;
class Text;
}  // namespace engine

class UI_Control;

class Picture_Menu : public engine::Behaviour<Picture_Menu> {
public:
    ::UI_Control* UI_Control = nullptr;
    engine::Image* PictureImage = nullptr;
    engine::Text* BoastText = nullptr;
    engine::Text* SaveText = nullptr;
    engine::Text* CloseText = nullptr;

    std::span<const engine::Operation> Operations() const override;

    // The screenshot button: captures the screen (the main menu folded away) and shows it here.
    void Picture_Menu_OpenWithScreenShot();
    void Picture_Menu_ActiveTrue();
    // Shares the last capture with the store link.
    void BoastBtnOnClick();
    // Saving to the phone's gallery is not settled; the button does nothing yet.
    void SaveBtnOnClick();
    void Picture_Menu_Close();
    bool ActiveStateGet() const;
};
