#include "ui/UI_Control.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/Game_Start_Menu.h"
#include "ui/localization/Localizing.h"
#include "ui/Finish_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/Picture_Menu.h"
#include "ui/RewardItemValue.h"
#include "ui/ShareNotice.h"
#include "platform/gameservices/GameServices.h"
#include "platform/share/ShareBridge.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

std::span<const engine::Operation> UI_Control::Operations() const {
    static constexpr std::array ops{
        QM_OP(UI_Control, IntroPanel_OnClick),
        QM_OP(UI_Control, MainMenuDisppearBtn_Onclick),
        QM_OP(UI_Control, MainMenuAppearBtn_Onclick),
        QM_OP(UI_Control, EscapeKeyDown),
        QM_OP(UI_Control, RewardItemValue_Insert),
        QM_OP(UI_Control, CaremaSetPanel_Setting),
        QM_OP(UI_Control, CaremaSetByLevel),
        QM_OP(UI_Control, PlayGameLeaderBoard_ScoreUpdate),
        QM_OP(UI_Control, PlayGameLeaderBoardShow_OnClick),
        QM_OP(UI_Control, PlayGameAchievementShow_OnClick),
        QM_OP(UI_Control, ScreenShotCapture),
        QM_OP(UI_Control, ShareAndroidScreenShotWithText),
        QM_OP(UI_Control, ShareAndroid_UrlText),
    };
    return ops;
}

void UI_Control::Start() {
    // The start menu is made by its own builder; a scene without one opens no start menu.
    if (Game_Start_Menu) Game_Start_Menu->FirstSetting();
    IntroPanel->SetActive(true);
    GameStartPanel->SetActive(false);
    if (Localizing) Localizing->LanguageSet();
}

void UI_Control::IntroPanel_OnClick() {
    IntroPanel->SetActive(false);
    Data::GameOn = true;
}

// Swaps the menu for the button that brings it back; MainMenuAppearBtn_Onclick is the reverse.
// Both hide CaremaSetPanel, so it does not stay open across the switch.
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
    for (const BackKeyDialog& d : BackKeyDialogs) {
        if (!d.isOpen()) continue;
        d.close();
        closed = true;
    }
    if (MainMenuBtns && MainMenuBtns->gameObject().activeSelf()) {
        MainMenuDisppearBtn_Onclick();
        return true;
    }
    return closed;
}

bool UI_Control::DialogOpen() const {
    return std::any_of(BackKeyDialogs.begin(), BackKeyDialogs.end(), [](const BackKeyDialog& d) { return d.isOpen(); });
}

void UI_Control::EscapeKeyDown() {
    // What lies over the game takes the key itself, as the phone's activities do; the menus
    // under it neither fold nor ask to quit.
    if ((AdMob && AdMob->AdShowing()) || (GameServices && GameServices->IsShowingScreen())) return;
    // A cloud transfer's notice holds the back key until it is closed.
    if (Option_Menu && Option_Menu->CloudInfoImgActiveStateGet()) return;
    if (MenuActiveCheckAndClose()) return;
    if (Finish_Menu) Finish_Menu->Finish_Menu_SetActive();
}

void UI_Control::RewardItemValue_Insert(int Value) {
    // An inactive label is free, and the first free one is reused. A new one is made only when
    // every label in the list is still showing.
    for (engine::GameObject* label : RewardItemValueList) {
        if (label->activeSelf()) continue;
        label->GetComponent<RewardItemValue>()->Insert(Value);
        return;
    }
    // Insert replaces the zero position, but the rotation given here stays with the label through
    // its later uses.
    engine::GameObject& label = gameObject().engine().Instantiate(
        *RewardItemValue_Template, glm::vec3(0.0f), engine::Euler(0.0f, -100.0f, 0.0f), RewardItemValue_Parent);
    RewardItemValueList.push_back(&label);
    label.GetComponent<RewardItemValue>()->Insert(Value);
}

void UI_Control::CaremaSetPanel_Setting() {
    Sound_Control->ButtonPushSound_Play();
    if (CaremaSetPanel) CaremaSetPanel->SetActive(!CaremaSetPanel->activeSelf());
}

void UI_Control::CaremaSetByLevel(int level) {
    Sound_Control->ButtonPushSound_Play();
    // Levels 1 to 6 give 4.0 to 6.5 in steps of 0.5, so level 3 gives 5.0; any other level keeps
    // 7.0.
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

// ---- leaderboard and achievements ------------------------------------------------------------

void UI_Control::PlayGameLeaderBoard_ScoreUpdate(int score) {
    // The better of the new and the held score goes on, so a weaker run cannot replace one still
    // waiting: 1200 held and 900 new give 1200.
    score_bic = std::max(score, Data::Unsaved_ChampionCar_Distance);
    if (!GameServices || !GameServices->IsSignedIn()) {
        Data::Unsaved_ChampionCar_Distance = score_bic;  // posted after the next sign-in
        return;
    }
    Data::Unsaved_ChampionCar_Distance = 0;
    if (score_bic > 0) GameServices->ReportScore(score_bic, LeaderBoardId, [](bool) {});
}

void UI_Control::PlayGameLeaderBoardShow_OnClick() {
    Sound_Control->ButtonPushSound_Play();
    if (!GameServices) return;
    if (GameServices->IsSignedIn()) {
        LeaderBoardPostAndShow();
        return;
    }
    // If the sign-in fails, no board opens and the held score stays for a later try. The callback
    // holds this, so the object must outlive the sign-in.
    GameServices->SignIn([this](bool success) {
        if (success) LeaderBoardPostAndShow();
    });
}

// Needs GameServices set and signed in, which both callers make sure of. The held score is cleared
// once handed over, so the next opening does not post it again.
void UI_Control::LeaderBoardPostAndShow() {
    if (Data::Unsaved_ChampionCar_Distance > 0)
        GameServices->ReportScore(Data::Unsaved_ChampionCar_Distance, LeaderBoardId, [](bool) {});
    Data::Unsaved_ChampionCar_Distance = 0;
    GameServices->ShowLeaderboard(LeaderBoardId);
}

void UI_Control::PlayGameAchievementShow_OnClick() {
    // Unlike the leaderboard button, this starts no sign-in; without one the press does nothing.
    if (GameServices && GameServices->IsSignedIn()) GameServices->ShowAchievements();
}

// ---- screenshots and sharing -----------------------------------------------------------------

void UI_Control::ScreenShotCapture(int type) {
    if (type == 1) MainMenuDisppearBtn_Onclick();  // the menu stays out of the picture
    ScreenShot(type);
}

void UI_Control::ScreenShot(int type) {
    tex.reset();  // one capture at a time
    if (ShareNotice) ShareNotice->SetActiveFalse();  // the last share's notice is no part of the picture
    // Read once everything of this frame is drawn, the dialogs opened in it too.
    gameObject().engine().AtEndOfFrame([this, type] { ScreenShotTaken(type); });
}

void UI_Control::ScreenShotTaken(int type) {
    engine::Engine& e = gameObject().engine();
    // The banner's strip at the bottom stays out of the picture.
    const int strip = MainCamera ? MainCamera->AdSmartBannerHeight_pixel : 0;
    auto capture = std::make_shared<engine::Sprite>();
    capture->name = "ScreenShot";
    capture->image = e.ReadScreen(engine::CaptureRect{0, strip, e.screenWidth(), e.screenHeight() - strip});
    std::string error;
    if (!e.SaveOwnPng(capture->image, Data::screenShotFile, &error)) {
        // The game plays on without the file; a link in its place stays as it is.
        if (!error.empty()) std::fprintf(stderr, "quillmere: the screenshot was not saved: %s\n", error.c_str());
        // The file must not go on holding an older capture that a share would send as this one.
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(Data::screenShotFile, ec)))
            std::filesystem::remove(Data::screenShotFile, ec);
    }
    const engine::ImageData& image = capture->image;
    if (image.width <= 0 || image.height <= 0) return;  // nothing left above the strip
    tex = capture;
    if (type == 1) {
        pictureImageSize = glm::vec2(500.0f, static_cast<float>(image.height) * 500.0f / static_cast<float>(image.width));
        engine::Image& picture = *Picture_Menu->PictureImage;
        picture.Place(picture.anchorMin, (picture.offsetMin + picture.offsetMax) * 0.5f, pictureImageSize);
        picture.sprite = tex;
        Picture_Menu->Picture_Menu_ActiveTrue();
    } else if (type == 0) {
        ShareAndroidScreenShotWithText();
    }
}

void UI_Control::ShareAndroidScreenShotWithText() { Share_Send("image/*", &Data::screenShotFile); }

void UI_Control::ShareAndroid_UrlText() {
    Sound_Control->ButtonPushSound_Play();
    Share_Send("text/plain", nullptr);
}

void UI_Control::Share_Send(const char* type, const std::string* file) {
    if (!Share) return;
    using platform::share::Intent;
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.setType(type);
    intent.putExtra(Intent::EXTRA_SUBJECT, "");
    intent.putExtra(Intent::EXTRA_TITLE, "");
    intent.putExtra(Intent::EXTRA_TEXT, Data::GooglePlayURL);
    platform::share::Activity& activity = Share->currentActivity();
    if (file) {
        const platform::share::File screenShot(*file);
        try {
            const platform::share::Uri uri = Share->getUriForFile(activity, FileProviderAuthority, screenShot);
            if (screenShot.exists()) intent.putExtra(Intent::EXTRA_STREAM, uri);
        } catch (const std::invalid_argument&) {
            // A file the provider does not serve: the link goes out alone, as with no file.
        }
    }
    activity.startActivity(intent);
    if (ShareNotice && Share->wentOutUnseen()) ShareNotice->Show();
}
