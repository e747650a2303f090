#pragma once
// The screen hub: a reference to every menu, dialog and panel, the opening splash, the
// main menu's fold and unfold, the back key, and the camera-size panel.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Button;
class Component;
class GameObject;
class Image;
}  // namespace engine

class AdMob;
class Sound_Control;
class FishObject;
class MainCamera;
class Game_Continue_Menu;
class Game_Result_Menu;
class Game_Start_Menu;
class GetCoinPanel;
class Boast_Menu;
class Localizing;
class Option_Menu;
class DisplayTextPanel;
class Coupon_Menu;
class Picture_Menu;
class Reward_Menu;
class Finish_Menu;
class ShareNotice;

namespace platform {
class GameServices;
}
namespace platform::share {
class ShareBridge;
}

class UI_Control : public engine::Behaviour<UI_Control> {
public:
    ::AdMob* AdMob = nullptr;
    ::Localizing* Localizing = nullptr;
    ::Sound_Control* Sound_Control = nullptr;
    ::FishObject* FishObject = nullptr;
    ::MainCamera* MainCamera = nullptr;
    engine::GameObject* IntroPanel = nullptr;      // tap-to-start splash
    engine::GameObject* GameStartPanel = nullptr;  // tap to drive; its tap starts the run
    engine::GameObject* GameStartPanel_ExplainImage = nullptr;
    ::Game_Continue_Menu* Game_Continue_Menu = nullptr;
    ::Game_Result_Menu* Game_Result_Menu = nullptr;
    ::Game_Start_Menu* Game_Start_Menu = nullptr;
    GetCoinPanel* getCoinPanel = nullptr;
    ::Boast_Menu* Boast_Menu = nullptr;
    ::Reward_Menu* Reward_Menu = nullptr;
    ::Finish_Menu* Finish_Menu = nullptr;
    ::Option_Menu* Option_Menu = nullptr;
    ::DisplayTextPanel* DisplayTextPanel = nullptr;  // the timed information popup
    ::Coupon_Menu* Coupon_Menu = nullptr;
    platform::GameServices* GameServices = nullptr;  // sign-in, the leaderboard, the achievements
    std::string LeaderBoardId;                       // a build setting
    // Two alternating backgrounds of unlocked cars in the car lists.
    std::vector<glm::u8vec4> BackImgColorList{{255, 214, 102, 255}, {140, 200, 255, 255}};
    engine::SpritePtr Coin5Img, Gem5Img;  // the laboratory's price icons
    engine::GameObject* CaremaSetPanel = nullptr;  // camera-size panel
    // The floating coin labels: their template, and the pool made from it (it only grows).
    engine::GameObject* RewardItemValue_Template = nullptr;
    std::vector<engine::GameObject*> RewardItemValueList;
    // What the labels float in: the world camera, so they show in view wherever the run
    // is; none puts them in the world itself.
    engine::GameObject* RewardItemValue_Parent = nullptr;
    int score_bic = 0;
    engine::Image* MainMenuBtns = nullptr;          // the expanded main menu
    engine::Button* MainMenuAppearBtn = nullptr;    // the one button while it is folded
    ::Picture_Menu* Picture_Menu = nullptr;         // the screenshot viewer
    platform::share::ShareBridge* Share = nullptr;  // the phone's share sheet and file provider
    std::string FileProviderAuthority;              // a build setting
    ::ShareNotice* ShareNotice = nullptr;           // says a share went out where the platform shows nothing
    engine::SpritePtr tex;                          // the last capture; none at start
    glm::vec2 pictureImageSize{0.0f};               // the viewer's picture size
    // A dialog the back key closes while it is open.
    struct BackKeyDialog {
        engine::Component* dialog = nullptr;
        std::function<bool()> isOpen;  // its ActiveStateGet
        std::function<void()> close;   // its close operation
    };
    // The back-key list, in the order the back key closes them; the scene's builders fill it.
    std::vector<BackKeyDialog> BackKeyDialogs;

    std::span<const engine::Operation> Operations() const override;
    void Start() override;

    // The splash's tap: the game takes touches from now on.
    void IntroPanel_OnClick();
    void MainMenuDisppearBtn_Onclick();
    void MainMenuAppearBtn_Onclick();
    // Closes every open dialog of the back-key list and folds the main menu; whether
    // anything was closed.
    bool MenuActiveCheckAndClose();
    // The back key: closes what is open, or, with nothing to close, asks to quit. Not while
    // an advert or a screen of the game services lies over the game: the key is theirs.
    void EscapeKeyDown();
    // A dialog of the back-key list is open.
    bool DialogOpen() const;
    // Shows a floating label for `Value` coins, on a hidden label of the pool if there is one.
    void RewardItemValue_Insert(int Value);
    void CaremaSetPanel_Setting();
    void CaremaSetByLevel(int level);

    // Posts a distance, or keeps it (the larger of two) until the player is signed in.
    void PlayGameLeaderBoard_ScoreUpdate(int score);
    void PlayGameLeaderBoardShow_OnClick();
    void PlayGameAchievementShow_OnClick();

    // Captures the screen at the end of this frame; 1: into the viewer (the main menu
    // folded out of the picture first), 0: shared at once.
    void ScreenShotCapture(int type);
    void ScreenShot(int type);
    // Shares the screenshot file (when there is one) with the store link.
    void ShareAndroidScreenShotWithText();
    // Shares the store link as text.
    void ShareAndroid_UrlText();

private:
    void LeaderBoardPostAndShow();
    // What the capture does once the frame is drawn.
    void ScreenShotTaken(int type);
    // A send intent with the store link, of `type`; `file`: the file attached when it exists.
    void Share_Send(const char* type, const std::string* file);
};
