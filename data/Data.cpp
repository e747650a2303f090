#include "data/Data.h"

#include "data/RecordMembers.h"
#include "engine/app/OwnFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "services/AdMob.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

constexpr const char* kMusicOnKey = "MusicOn";
constexpr const char* kSoundOnKey = "SoundOn";
constexpr const char* kRecordKey = "Mellsko";
// Where a stored record that could not be read is kept, so the progress in it is not
// overwritten by the next save and can still be recovered by hand.
constexpr const char* kUnreadableRecordKey = "Mellsko.unreadable";
constexpr const char* kSeparator = "/";

engine::PreferenceStore& Preferences() { return engine::Engine::Current().preferences(); }

}  // namespace

void Data::Start() {
    // Start-up either completes or closes the app; a half-started game is never played.
    // The player is told why, since a window that just vanishes tells them nothing.
    try {
        const std::string& persistent = engine::Engine::Current().persistentDataPath();
        const size_t cut = persistent.rfind('/');
        if (cut == std::string::npos)
            throw std::runtime_error("the persistent data folder \"" + persistent + "\" has no parent folder");
        dataFile = persistent.substr(0, cut);
        screenShotFile = dataFile + kSeparator + "ScreenShot.png";
        saveImgFilePath = dataFile + kSeparator + "Mellsko";
        CreateDirPath(saveImgFilePath);
        DataLoad();
        DataCommand();
        if (Admob) {
            Admob->AdMob_RewardVideo_Set();
            Admob->AdMob_Set();  // reads AD_ViewRemove as just loaded
        }
        LoadedCheck = true;
        FishObject->RunningCar_Array_Set();
        MainCamera->Load_First_Set(rules::kChampionshipLevel, false);  // the championship road cruises behind the menus
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: the game could not start: %s\n", e.what());
        engine::Engine::Current().QuitFailed();
    } catch (...) {
        std::fprintf(stderr, "quillmere: the game could not start: unknown error\n");
        engine::Engine::Current().QuitFailed();
    }
}

void Data::OnApplicationPause(bool pause) {
    if (pause && !FinishSavedCheck) DataSaveCheckAndCommand();
}

void Data::OnApplicationQuit() {
    if (!FinishSavedCheck) DataSaveCheckAndCommand();
}

void Data::DataLoad() {
    engine::PreferenceStore& prefs = Preferences();
    MusicOn = prefs.GetInt(kMusicOnKey, 1);
    if (MusicOn == 1 && Sound_Control && Sound_Control->Music_Audio) Sound_Control->Music_Audio->Play();
    SoundOn = prefs.GetInt(kSoundOnKey, 1);
    if (!prefs.HasKey(kRecordKey)) {
        fishLevel = 0;
        return;
    }
    const std::string text = prefs.GetString(kRecordKey, "");
    try {
        JsonStrToData(text);
    } catch (const std::exception& e) {
        // A damaged record must not stop every later start, whatever is wrong with it:
        // keep its text aside and play on from the first level.
        prefs.SetString(kUnreadableRecordKey, text);
        fishLevel = 0;
        ChampionCar_Distance = 0;
        std::fprintf(stderr,
                     "quillmere: the saved progress could not be read (%s); it is kept as \"%s\" and the game "
                     "starts from the first level\n",
                     e.what(), kUnreadableRecordKey);
    }
}

void Data::JsonStrToData(const std::string& jsonObject_Str) {
    JsonDataClass record;
    engine::JsonRecord::Read(jsonObject_Str, recordmembers::Fields(record));
    if (AD_ViewRemove != 1) AD_ViewRemove = record.AD_ViewRemove;  // loading never clears a set ad flag
    // Saved or downloaded text is outside input; every per-level list is indexed by it.
    fishLevel = std::clamp(record.fishLevel, 0, rules::kChampionshipLevel);
    ChampionCar_Distance = std::max(record.ChampionCar_Distance, 0);
}

void Data::DataCommand() {
    if (fishLevel > 1)
        UI_Control->MainMenuDisppearBtn_Onclick();
    else
        UI_Control->MainMenuAppearBtn_Onclick();
    MainCamera->ViewSetting();
}

std::string Data::DataSave() {
    engine::PreferenceStore& prefs = Preferences();
    prefs.SetInt(kMusicOnKey, MusicOn);
    prefs.SetInt(kSoundOnKey, SoundOn);
    const JsonDataClass record = DataToJsonObject();
    std::string text = engine::JsonRecord::Write(recordmembers::Values(record));
    prefs.SetString(kRecordKey, text);
    // Written through at once, so an unlock or a new best survives the process being
    // killed. A failed write keeps the values for the next save; the game plays on.
    try {
        prefs.Save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: the progress could not be saved: %s\n", e.what());
    }
    return text;
}

void Data::DataSaveCheckAndCommand() {
    // Before start-up has loaded, the defaults would overwrite the saved progress.
    if (!LoadedCheck || dataSaveCheck) return;
    dataSaveCheck = true;
    DataSave();
    dataSaveCheck = false;
}

// The game-services client signs in on first use (cloud save, leaderboard); until a client
// exists on this platform there is nothing to configure here.
void Data::GooglePlayGameSet() {}

Data::JsonDataClass Data::DataToJsonObject() const { return {AD_ViewRemove, fishLevel, ChampionCar_Distance}; }

void Data::CreateDirPath(const std::string& sDirPath) {
    // The folder is ours, inside the app's folder: a link in its place is refused rather
    // than followed to wherever it points.
    const size_t cut = sDirPath.rfind('/');
    std::string error;
    const engine::OwnFolder parent =
        engine::OwnFolder::Open(cut == std::string::npos ? std::string(".") : sDirPath.substr(0, cut), &error);
    if (!parent.isOpen() || !parent.Folder(sDirPath.substr(cut + 1), true, &error).isOpen())
        throw std::runtime_error(error);
}
