#pragma once
// Settings and progress, read class-wide by the whole game, their saving in the
// preference store, and the game's start-up sequence.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

class AdMob;
class Sound_Control;
class UI_Control;
class MainCamera;
class FishObject;

class Data : public engine::Behaviour<Data> {
public:
    // The saved progress record, stored as compact JSON text.
    struct JsonDataClass {
        int AD_ViewRemove = 0;
        int fishLevel = 0;
        int ChampionCar_Distance = 0;
    };

    // ---- settings and progress ------------------------------------------------------------
    static inline bool GameOn = false;        // the opening splash has been dismissed
    static inline bool dataSaveCheck = false;  // a guarded save is under way
    static inline int MusicOn = 1;            // 1 on, anything else off
    static inline int SoundOn = 1;            // 1 on, anything else off
    static inline int AD_ViewRemove = 0;      // 1: no banner and no interstitials
    static inline float orthographicSize = 5.5f;
    static inline int fishLevel = 0;          // highest unlocked level; 89 opens the championship
    // Laboratory values.
    static inline int eggToFishLevel_Down = 0;
    static inline int eggToFishLevel_Up = 0;
    static inline int fishCountNow = 0;  // carried without use
    static inline int fishcountLimit = 6;
    static inline int eggCountNow = 3;  // carried without use
    static inline int eggcountLimit = 6;
    static inline float eggTimeGap = 6.0f;
    static inline float fishCoinCreateTime = 6.0f;
    static inline float AutoCreateTime = 25.0f;
    static inline int OneAuto_Count = 0;  // carried without use
    static inline int ChampionCar_Distance = 0;  // best championship distance
    static inline int Unsaved_ChampionCar_Distance = 0;  // waiting for a sign-in to be posted
    static inline std::string GooglePlayURL;
    static inline std::string GooglePlayMarketURL;
    static inline std::string saveImgFilePath;
    static inline std::string screenShotFile;
    static inline std::string dataFile;
    static inline bool LoadedCheck = false;
    static inline bool FinishSavedCheck = false;

    // ---- scene references ----------------------------------------------------------------------
    ::Sound_Control* Sound_Control = nullptr;
    AdMob* Admob = nullptr;
    ::UI_Control* UI_Control = nullptr;
    ::MainCamera* MainCamera = nullptr;
    ::FishObject* FishObject = nullptr;
    glm::vec3 newFishPosition{0.0f};
    int randomInt = 0;
    glm::quat insertFishRotation = engine::Euler(0.0f, 0.0f, 0.0f);

    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    void JsonStrToData(const std::string& jsonObject_Str);
    void DataCommand();
    std::string DataSave();
    void DataSaveCheckAndCommand();
    void GooglePlayGameSet();
    // Whether downloaded text is a saved record: a JSON object holding all three of its
    // members as 32-bit integers (what DataSave writes), within the record reader's
    // bounds of size and depth. Anything else must not replace the progress.
    static bool IsJsonDataClassText(const std::string& text);

private:
    void DataLoad();
    JsonDataClass DataToJsonObject() const;
    void CreateDirPath(const std::string& sDirPath);
};
