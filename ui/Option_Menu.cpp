/*
 * Runs the options dialog: it turns the music and sound flags in Data into icons and playback, and
 * moves the progress record to and from a cloud slot. Both cloud chains start in SignedIn and go
 * through the selection screen and the opening of the slot, each step started by the callback of
 * the one before. Saving then commits the record's bytes, while loading reads, checks and applies
 * them. The chains report through CloudInfo_Set, whose busy state has no close button, so each way
 * out after OpenSavedGame has to end with 0 or 1.
 */
#include "ui/Option_Menu.h"

#include "ui/localization/Localizing.h"

#include "data/Data.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/JsonRecordError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/Finish_Menu.h"
#include "engine/ui/Text.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

#include <array>
#include <ctime>

namespace {

// Upper limit for the slots listed on the selection screen, for saving and loading alike.
constexpr int kMaxListedSlots = 10;

// localtime_r writes into the caller's own tm, so the result does not sit in a buffer shared with
// other callers.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// strftime returns 0 when the text does not fit into the 64 bytes, and the result is then an empty
// string.
std::string Format(const std::tm& t, const char* format) {
    char buf[64];
    const size_t n = std::strftime(buf, sizeof buf, format, &t);
    return std::string(buf, n);
}

}  // namespace

std::span<const engine::Operation> Option_Menu::Operations() const {
    // Static, so that the span handed out stays valid after the return.
    static constexpr std::array ops{
        QM_OP(Option_Menu, Option_Menu_Open),
        QM_OP(Option_Menu, Option_Menu_Close),
        QM_OP(Option_Menu, MusicBtn_OnClick),
        QM_OP(Option_Menu, SoundBtn_OnClick),
        QM_OP(Option_Menu, ExitBtn_OnClick),
        QM_OP(Option_Menu, MusicStateSet),
        QM_OP(Option_Menu, SoundStateSet),
        QM_OP(Option_Menu, SaveToCloud),
        QM_OP(Option_Menu, LoadFromCloud),
        QM_OP(Option_Menu, CloudInfoCloseBtn_OnClick),
    };
    return ops;
}

// ---- the dialog ------------------------------------------------------------------------------

void Option_Menu::Option_Menu_Open() {
    Sound_Control->ButtonPushSound_Play();
    // -1 matches no status code and so hides a panel left over from an earlier save or load.
    CloudInfo_Set(-1);
    MusicStateSet();
    SoundStateSet();
    if (CouponImg) CouponImg->SetActive(false);
    gameObject().SetActive(true);
}

void Option_Menu::Option_Menu_Close() { gameObject().SetActive(false); }

bool Option_Menu::ActiveStateGet() const { return gameObject().activeSelf(); }

// Brings icon and playback in line with Data::MusicOn and can be called repeatedly: a track that
// is already playing is not restarted.
void Option_Menu::MusicStateSet() {
    engine::AudioSource* music = Sound_Control->Music_Audio;
    if (Data::MusicOn == 1) {
        MusicBtn->gameObject().GetComponent<engine::Image>()->sprite = MusicSpriteList[1];
        // A paused track resumes where it stopped.
        if (music && !music->isPlaying()) {
            if (music->isPaused())
                music->UnPause();
            else
                music->Play();
        }
    } else {
        MusicBtn->gameObject().GetComponent<engine::Image>()->sprite = MusicSpriteList[0];
        // Paused rather than stopped, so that switching the music on again can resume at the same
        // place.
        if (music && music->isPlaying()) music->Pause();
    }
}

void Option_Menu::SoundStateSet() {
    SoundBtn->gameObject().GetComponent<engine::Image>()->sprite = SoundSpriteList[Data::SoundOn == 1 ? 1 : 0];
    Sound_Control->ButtonPushSound_Play();
}

void Option_Menu::MusicBtn_OnClick() {
    // The flag changes first because MusicStateSet reads it; a value other than 1 counts as off
    // and becomes 1.
    Data::MusicOn = Data::MusicOn == 1 ? 0 : 1;
    MusicStateSet();
}

void Option_Menu::SoundBtn_OnClick() {
    Data::SoundOn = Data::SoundOn == 1 ? 0 : 1;
    SoundStateSet();
}

void Option_Menu::ExitBtn_OnClick() {
    // The options dialog is hidden before the quit dialog is shown.
    Option_Menu_Close();
    UI_Control->Finish_Menu->Finish_Menu_SetActive();
}

// ---- cloud: the two chains -----------------------------------------------------------------

void Option_Menu::SaveToCloud() { SignedIn(true); }
void Option_Menu::LoadFromCloud() { SignedIn(false); }

// Without a game-services client the buttons do nothing and the status panel stays as it is.
void Option_Menu::SignedIn(bool bSave) {
    if (!GameServices) return;
    if (GameServices->IsSignedIn()) {
        OpenSavedGame(bSave);
        return;
    }
    // A failed or cancelled sign-in shows nothing.
    GameServices->SignIn([this, bSave](bool success) {
        if (success) OpenSavedGame(bSave);
    });
}

void Option_Menu::OpenSavedGame(bool bSave) {
    Sound_Control->ButtonPushSound_Play();
    // The busy panel goes up before the selection screen is requested and stays until a callback
    // replaces it.
    CloudInfo_Set(bSave ? 11 : 12);
    platform::SavedGameScreen screen;
    screen.title = bSave ? "Quillmere - SAVE" : "Quillmere - LOAD";
    screen.maxSlots = kMaxListedSlots;
    // A new slot can be made only when saving; loading needs one that already exists.
    screen.allowCreate = bSave;
    screen.allowDelete = true;
    if (bSave)
        GameServices->ShowSelectSavedGame(
            screen, [this](platform::SelectStatus s, const platform::SavedGame& g) { OnSavedGameSelectedToSave(s, g); });
    else
        GameServices->ShowSelectSavedGame(
            screen, [this](platform::SelectStatus s, const platform::SavedGame& g) { OnSavedGameSelectedToRead(s, g); });
}

void Option_Menu::OnSavedGameSelectedToSave(platform::SelectStatus status, const platform::SavedGame& game) {
    // Closing the screen without a choice also ends here, so a cancelled save shows "Error".
    if (status != platform::SelectStatus::Selected) {
        CloudInfo_Set(0);
        return;
    }
    // A slot without a name is named after the local time: 5 March 2024, 14:07:09 gives
    // "240305_140709". A named slot keeps its name and is written again.
    const std::string name = game.name.empty() ? Format(LocalNow(), "%y%m%d_%H%M%S") : game.name;
    GameServices->OpenSavedGame(name, platform::DataSource::ReadCacheOrNetwork,
                                platform::ConflictStrategy::UseLongestPlaytime,
                                [this](platform::RequestStatus s, const platform::SavedGame& g) {
                                    OnSavedGameOpenedToSave(s, g);
                                });
}

void Option_Menu::OnSavedGameOpenedToSave(platform::RequestStatus status, const platform::SavedGame& game) {
    if (status != platform::RequestStatus::Success) {
        CloudInfo_Set(0);
        return;
    }
    // The record is taken only now, once the slot is open, so it holds the progress as of this
    // moment.
    const std::string text = DataControl->DataSave();  // UTF-8 already
    const std::tm now = LocalNow();
    const auto sinceMidnight = std::chrono::hours(now.tm_hour) + std::chrono::minutes(now.tm_min) +
                               std::chrono::seconds(now.tm_sec);
    SaveGame(game, std::vector<std::uint8_t>(text.begin(), text.end()),
             std::chrono::duration_cast<std::chrono::milliseconds>(sinceMidnight));
}

void Option_Menu::SaveGame(const platform::SavedGame& game, std::vector<std::uint8_t> savedData,
                           std::chrono::milliseconds totalPlaytime) {
    platform::SavedGameUpdate update;
    update.playedTime = totalPlaytime;
    update.description = "Saved game at " + Format(LocalNow(), "%c");
    // The bytes are moved into the request, so savedData must not be used after this call.
    GameServices->CommitSavedGame(game, update, std::move(savedData),
                                  [this](platform::RequestStatus s, const platform::SavedGame& g) {
                                      OnSavedGameWritten(s, g);
                                  });
}

// Last step of saving: either result brings the close button back.
void Option_Menu::OnSavedGameWritten(platform::RequestStatus status, const platform::SavedGame&) {
    CloudInfo_Set(status == platform::RequestStatus::Success ? 1 : 0);
}

void Option_Menu::OnSavedGameSelectedToRead(platform::SelectStatus status, const platform::SavedGame& game) {
    if (status != platform::SelectStatus::Selected) {
        CloudInfo_Set(0);
        return;
    }
    // Opens with the same data source and conflict strategy as the save chain.
    GameServices->OpenSavedGame(game.name, platform::DataSource::ReadCacheOrNetwork,
                                platform::ConflictStrategy::UseLongestPlaytime,
                                [this](platform::RequestStatus s, const platform::SavedGame& g) {
                                    OnSavedGameOpenedToRead(s, g);
                                });
}

void Option_Menu::OnSavedGameOpenedToRead(platform::RequestStatus status, const platform::SavedGame& game) {
    if (status == platform::RequestStatus::Success)
        LoadGameData(game);
    else
        CloudInfo_Set(0);
}

// Reached only with a slot that was opened successfully; the bytes arrive in OnSavedGameDataRead.
void Option_Menu::LoadGameData(const platform::SavedGame& game) {
    GameServices->ReadSavedGame(game, [this](platform::RequestStatus s, const std::vector<std::uint8_t>& data) {
        OnSavedGameDataRead(s, data);
    });
}

// Checks come first, then the record is applied, and "Completed" appears only after every step has
// run.
void Option_Menu::OnSavedGameDataRead(platform::RequestStatus status, const std::vector<std::uint8_t>& data) {
    if (status != platform::RequestStatus::Success) {
        CloudInfo_Set(0);
        return;
    }
    const std::string text(data.begin(), data.end());
    // Bytes that are not the record (empty, damaged, someone else's) change nothing.
    if (!Data::IsJsonDataClassText(text)) {
        CloudInfo_Set(0);
        return;
    }
    try {
        // Text can pass the test above and still fail here; the exception is turned into the
        // "Error" panel and the steps below are skipped.
        DataControl->JsonStrToData(text);
    } catch (const engine::JsonRecordError&) {
        CloudInfo_Set(0);
        return;
    }
    // Has to follow JsonStrToData, as this call and the two after it are meant to work with the
    // loaded values.
    DataControl->DataCommand();
    if (Admob) Admob->AdMob_Set();
    DataControl->DataSave();
    CloudInfo_Set(1);
}

// ---- cloud: the status panel ----------------------------------------------------------------

void Option_Menu::CloudInfo_Set(int type) {
    engine::GameObject& panel = CloudInfoImg->gameObject();
    engine::GameObject& close = CloudInfoCloseBtn->gameObject();
    switch (type) {
        case 0:
        case 1:
            panel.SetActive(true);
            CloudInfoText->SetText(type == 0 ? "Error" : "Completed");
            close.SetActive(true);
            break;
        case 11:
        case 12:
            panel.SetActive(true);
            CloudInfoText->SetText(type == 11 ? Localizing::saveIngText : Localizing::loadIngText);
            // Hidden while a request is running, so the player cannot dismiss the panel before the
            // result is in.
            close.SetActive(false);
            break;
        default:
            panel.SetActive(false);
            break;
    }
}

// Hides the panel only; the options dialog beneath stays open.
void Option_Menu::CloudInfoCloseBtn_OnClick() { CloudInfoImg->gameObject().SetActive(false); }

// Also answers false when no panel has been assigned.
bool Option_Menu::CloudInfoImgActiveStateGet() const { return CloudInfoImg && CloudInfoImg->gameObject().activeSelf(); }
