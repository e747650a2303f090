#pragma once
// The object pools: the car model of each level, the cache of player cars made from
// them, the fixed table of traffic cars, and the three celebration effects. Beside the
// pools it writes the run's distance counter and prices the rewarded-video coins.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class Data;
class GameCar;
class MainCamera;

class FishObject : public engine::Behaviour<FishObject> {
public:
    FishObject();

    // ---- scene references and tables ---------------------------------------------------
    MainCamera* mainCamera = nullptr;
    Data* DataControl = nullptr;
    // Car templates by level (asset objects with GameCar, Rigidbody, BoxCollider, tag "Car").
    std::vector<engine::GameObject*> LevelFishTemplate_List;
    std::vector<int> FishEachCoinValue_List;
    // Celebration templates: asset objects carrying a ParticleSystem.
    engine::GameObject* jumpParticle_Template_00 = nullptr;
    engine::GameObject* jumpParticle_Template_01 = nullptr;
    engine::GameObject* jumpParticle_Template_02 = nullptr;

    // ---- player-car cache (parallel lists; an instance is free while hidden) ----------------
    std::vector<GameCar*> Level_GameCar_List;
    std::vector<int> LevelCarLevelNum_List;

    // ---- traffic table (index = slot) ------------------------------------------------------------
    std::vector<GameCar*> RunningCar_Array;
    // One byte per slot (0 or 1) rather than packed bits: the traffic step reads them every frame.
    std::vector<char> RunningCar_Active_Array;
    std::vector<char> RunningCar_00_Check_Array;
    int RunningCar_Array_Count = 35;
    // The slots taken since the last reset, in slot order, so that the traffic step visits
    // the few cars on the road rather than every slot. Every slot in use is listed; a listed
    // slot may have been freed since (a wreck), and the traffic step drops it then. Room for
    // every slot is reserved up front: taking a slot never allocates.
    std::vector<int> runningCarSlots;

    // ---- rotations and scratch ----------------------------------------------------------------------
    glm::quat gameCar_Rotation = engine::Euler(0.0f, 0.0f, 0.0f);
    glm::quat parkingCar_Rotation = engine::Euler(0.0f, 180.0f, 0.0f);
    glm::quat createdCar_Rotation = engine::Euler(0.0f, 0.0f, 0.0f);
    glm::vec3 createdCar_Position{0.0f};
    engine::GameObject* createdCarObject = nullptr;
    GameCar* createdCar_GameCar = nullptr;

    // ---- celebration pools ------------------------------------------------------------------------
    std::vector<engine::ParticleSystem*> jumpParticleList_00;
    std::vector<engine::ParticleSystem*> jumpParticleList_01;
    std::vector<engine::ParticleSystem*> jumpParticleList_02;
    engine::GameObject* jumpParticle_Template = nullptr;
    std::vector<engine::ParticleSystem*>* jumpParticleList = nullptr;
    engine::ParticleSystem* jumpParticleInstance = nullptr;

    // ---- distance counter -----------------------------------------------------------------------------
    engine::Image* GameCarCountProgress = nullptr;
    engine::Text* GameCarCountTxt = nullptr;
    engine::Image* DistancePresent_Progress = nullptr;
    engine::Text* DistancePresent_Text = nullptr;
    float DistancePresent_Value = 0.0f;

    // ---- rewarded-video value ----------------------------------------------------------------------------
    float MovieRewardCoin_Value = 0.0f;
    int MovieRewardCoin_Level = 0;

    void RunningCar_Array_Set();
    void RunningCar_Reset();
    GameCar* RunningCar_Get(int index, bool Car_00);
    GameCar* LevelCar_Get(int level, bool gameCarCheck, bool _GameCar_Left_Check);
    void SuccessParticleInstance_Set(int index, bool leftCar_Check);
    void GameCarCountUI_Set();
    float MovieRewardCoin_Value_Get(bool FromView);
    void FishCoin_Double_Set();
    void FishCoin_Reward_CoolTime_Set();

private:
    // A fresh car from a level's template, wired to its body and the run controller.
    GameCar* MakeCar(int level, const glm::quat& rotation);
};
