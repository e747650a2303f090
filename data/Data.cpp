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
