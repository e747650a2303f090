#include "data/Data.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "pools/FishObject.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"

void Data::Start() {
    // Start-up either completes or closes the app; a half-started game is never played.
    try {
        if (MusicOn == 1 && Sound_Control && Sound_Control->Music_Audio) Sound_Control->Music_Audio->Play();
        MainCamera->ViewSetting();
        FishObject->RunningCar_Array_Set();
        MainCamera->Load_First_Set(rules::kChampionshipLevel, false);  // the championship road cruises behind the menus
    } catch (...) {
        engine::Engine::Current().Quit();
    }
}

// Saving and loading are wired to the preference store with the game loop.
void Data::OnApplicationPause(bool) {}
void Data::OnApplicationQuit() {}
void Data::JsonStrToData(const std::string&) {}
void Data::DataCommand() {}
std::string Data::DataSave() { return {}; }
void Data::DataSaveCheckAndCommand() {}
void Data::GooglePlayGameSet() {}
void Data::DataLoad() {}
Data::JsonDataClass Data::DataToJsonObject() const { return {AD_ViewRemove, fishLevel, ChampionCar_Distance}; }
void Data::CreateDirPath(const std::string&) {}
