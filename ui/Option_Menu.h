#pragma once
// The options dialog: the music and sound switches, the exit button, and the cloud save
// and load through the game-services client with their status panel.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "platform/gameservices/GameServices.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdMob;
class Data;
class Sound_Control;
class UI_Control;

class Option_Menu : public engine::Behaviour<Option_Menu> {
public:
    // ---- scene references ----------------------------------------------------------------------
    ::UI_Control* UI_Control = nullptr;  // reaches the quit dialog
    ::Sound_Control* Sound_Control = nullptr;
    Data* DataControl = nullptr;
    AdMob* Admob = nullptr;
    platform::GameServices* GameServices = nullptr;
    engine::Button* MusicBtn = nullptr;
    engine::Button* SoundBtn = nullptr;
    std::vector<engine::SpritePtr> MusicSpriteList;  // off, on
    std::vector<engine::SpritePtr> SoundSpriteList;  // off, on
    engine::GameObject* CouponImg = nullptr;
    engine::Image* CloudInfoImg = nullptr;  // the status panel
    engine::Text* CloudInfoText = nullptr;
    engine::Button* CloudInfoCloseBtn = nullptr;
    // Captions, set by the localisation (which also keeps the two status lines).
    engine::Text* CloudSaveText = nullptr;
    engine::Text* CloudLoadText = nullptr;
    engine::Text* CloudNoticeText = nullptr;

    std::span<const engine::Operation> Operations() const override;

    void Option_Menu_Open();
    void Option_Menu_Close();
    bool ActiveStateGet() const;
    void MusicBtn_OnClick();
    void SoundBtn_OnClick();
    void ExitBtn_OnClick();
    void MusicStateSet();
    void SoundStateSet();

    // ---- cloud ------------------------------------------------------------------------------------
    void SaveToCloud();
    void LoadFromCloud();
    void OnSavedGameSelectedToSave(platform::SelectStatus status, const platform::SavedGame& game);
    void OnSavedGameOpenedToSave(platform::RequestStatus status, const platform::SavedGame& game);
    void OnSavedGameSelectedToRead(platform::SelectStatus status, const platform::SavedGame& game);
    void CloudInfoCloseBtn_OnClick();
    bool CloudInfoImgActiveStateGet() const;

private:
    void OpenSavedGame(bool bSave);
    void SaveGame(const platform::SavedGame& game, std::vector<std::uint8_t> savedData,
                  std::chrono::milliseconds totalPlaytime);
    void OnSavedGameWritten(platform::RequestStatus status, const platform::SavedGame& game);
    void OnSavedGameOpenedToRead(platform::RequestStatus status, const platform::SavedGame& game);
    void LoadGameData(const platform::SavedGame& game);
    void OnSavedGameDataRead(platform::RequestStatus status, const std::vector<std::uint8_t>& data);
    void CloudInfo_Set(int type);
    // Signs in first when needed, then opens the selection screen for saving or loading.
    void SignedIn(bool bSave);
};
