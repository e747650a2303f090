#pragma once
// Settings and progress, read class-wide by the whole game, and the game's start-up.
#include "engine/core/Component.h"

class Sound_Control;
class UI_Control;
class MainCamera;
class FishObject;

class Data : public engine::Behaviour<Data> {
public:
    // ---- settings and progress ------------------------------------------------------------
    static inline bool GameOn = false;     // the opening splash has been dismissed
    static inline int MusicOn = 1;         // 1 on, anything else off
    static inline int SoundOn = 1;         // 1 on, anything else off
    static inline int AD_ViewRemove = 0;   // 1: no banner and no interstitials
    static inline float orthographicSize = 5.5f;
    static inline int fishLevel = 0;       // highest unlocked level; the one past the last opens the championship
    // Laboratory values.
    static inline int eggToFishLevel_Down = 0;
    static inline int eggToFishLevel_Up = 0;
    static inline int fishcountLimit = 6;
    static inline int eggcountLimit = 6;
    static inline float eggTimeGap = 6.0f;
    static inline float fishCoinCreateTime = 6.0f;
    static inline float AutoCreateTime = 25.0f;
    static inline int ChampionCar_Distance = 0;  // best championship distance

    // ---- scene references ----------------------------------------------------------------------
    ::Sound_Control* Sound_Control = nullptr;
    ::UI_Control* UI_Control = nullptr;
    ::MainCamera* MainCamera = nullptr;
    ::FishObject* FishObject = nullptr;

    // Still to come with saving: preferences, the progress record, data paths, advert set-up.
    void Start() override;
};
