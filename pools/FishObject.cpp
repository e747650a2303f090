/*
 * Keeps pools of cars and success effects, so that idle ones are reused instead of new ones being
 * made each time. RunningCar_Array_Set builds the traffic cars, switched off, and has to run
 * before RunningCar_Get can hand one out; flags by slot and a sorted slot list track those in use.
 * Level cars and effects are made on demand and cached for later calls. The remaining code fills
 * the distance display and works out the video reward.
 */
#include "pools/FishObject.h"

#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "run/FreeSlotProbe.h"
#include "run/GameCar.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "run/TextFormat.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kTrafficModelEnd = rules::kLastLevel;  // the last level's model never drives as traffic
// Models that never drive as traffic.
constexpr std::array<int, 12> kNotTraffic{27, 43, 47, 71, 74, 75, 76, 79, 80, 81, 82, 83};
// Only a capacity to reserve: a shorter template list just fills fewer slots.
constexpr int kTrafficSlots = kTrafficModelEnd - static_cast<int>(kNotTraffic.size());
constexpr float kMinimumRewardCoins = 1000.0f;
}  // namespace

FishObject::FishObject() {
    RunningCar_Array.reserve(kTrafficSlots);
    RunningCar_Active_Array.reserve(kTrafficSlots);
    RunningCar_00_Check_Array.reserve(kTrafficSlots);
    runningCarSlots.reserve(kTrafficSlots);
}

// `level` must be a valid index into LevelFishTemplate_List, and the template must carry a
// GameCar, as neither is checked here. The new car stands at createdCar_Position.
GameCar* FishObject::MakeCar(int level, const glm::quat& rotation) {
    engine::GameObject& object = engine::Engine::Current().Instantiate(
        *LevelFishTemplate_List[static_cast<size_t>(level)], createdCar_Position, rotation);
    createdCarObject = &object;
    GameCar* car = object.GetComponent<GameCar>();
    car->carRigidbody = object.GetComponent<engine::Rigidbody>();
    car->mainCamera = DataControl->MainCamera;
    return car;
}

void FishObject::RunningCar_Array_Set() {
    RunningCar_Array.clear();
    RunningCar_Active_Array.clear();
    runningCarSlots.clear();
    const int end = std::min(kTrafficModelEnd, static_cast<int>(LevelFishTemplate_List.size()));
    for (int i = 0; i < end; ++i) {
        if (std::find(kNotTraffic.begin(), kNotTraffic.end(), i) != kNotTraffic.end()) continue;
        GameCar* car = MakeCar(i, createdCar_Rotation);
        // The index is the slot, not the model number: with model 27 skipped, model 28 gets slot
        // 27.
        car->RunningCar_Index = static_cast<int>(RunningCar_Array.size());
        RunningCar_Array.push_back(car);
        RunningCar_Active_Array.push_back(false);
        car->ObjectSetActive(false);
    }
    // Sized from the cars really made, so the check flags have one entry for each slot.
    RunningCar_00_Check_Array.assign(RunningCar_Array.size(), false);
    RunningCar_Array_Count = static_cast<int>(RunningCar_Array.size());
    // The run holds its own copy of the count, so it is written again whenever the pool is
    // rebuilt.
    DataControl->MainCamera->RunningCar_Array_Count = RunningCar_Array_Count;
}

// Switches the traffic cars off but keeps them for reuse. The Car_00 flags may stay, since
// RunningCar_Get writes a slot's flag whenever it takes the slot.
void FishObject::RunningCar_Reset() {
    for (size_t i = 0; i < RunningCar_Array.size(); ++i) {
        RunningCar_Array[i]->ObjectSetActive(false);
        RunningCar_Active_Array[i] = false;
    }
    runningCarSlots.clear();
}

GameCar* FishObject::RunningCar_Get(int index, bool Car_00) {
    const int count = static_cast<int>(RunningCar_Array.size());
    if (count == 0) return nullptr;
    const auto inUse = [this](int i) { return RunningCar_Active_Array[static_cast<size_t>(i)]; };
    // The wanted index is clamped first: with 70 slots, 75 becomes 69 and -3 becomes 0.
    const auto slot = static_cast<size_t>(freeslot::Probe(std::clamp(index, 0, count - 1), count, inUse));
    RunningCar_Active_Array[slot] = true;
    RunningCar_00_Check_Array[slot] = Car_00;
    // A slot freed by a wreck is still listed until the next traffic step.
    const int taken = static_cast<int>(slot);
    // Keeps the list sorted and free of duplicates: with 2, 5 and 9 listed, taking 5 changes
    // nothing and taking 7 inserts it before 9.
    if (const auto at = std::lower_bound(runningCarSlots.begin(), runningCarSlots.end(), taken);
        at == runningCarSlots.end() || *at != taken)
        runningCarSlots.insert(at, taken);
    GameCar* car = RunningCar_Array[slot];
    // createdCar_Rotation is shared with LevelCar_Get, which overwrites it, so a traffic car takes
    // whichever rotation was set last.
    car->Rotation_Set(createdCar_Rotation);
    car->newCar_Set(false);
    car->ObjectSetActive(true);
    return car;
}

// Reuses a switched-off car of the same level, or makes and caches one. A car becomes reusable
// once it is switched off; asking for level 5 twice while the first is still active gives two
// cars.
GameCar* FishObject::LevelCar_Get(int level, bool gameCarCheck, bool _GameCar_Left_Check) {
    createdCar_GameCar = nullptr;
    createdCar_Rotation = gameCarCheck ? gameCar_Rotation : parkingCar_Rotation;

    for (size_t k = 0; k < Level_GameCar_List.size(); ++k) {
        GameCar* cached = Level_GameCar_List[k];
        // The two lists run in parallel, so `k` names the same car in both; they must grow
        // together, as they do below.
        if (LevelCarLevelNum_List[k] != level || cached->ObjectActiveSelf()) continue;
        cached->Rotation_Set(createdCar_Rotation);  // keeps the position it had
        cached->GameCar_Left_Check = _GameCar_Left_Check;
        cached->ObjectSetActive(true);
        createdCar_GameCar = cached;
        break;
    }

    if (!createdCar_GameCar) {
        createdCar_GameCar = MakeCar(level, createdCar_Rotation);
        createdCar_GameCar->GameCar_Left_Check = _GameCar_Left_Check;
        Level_GameCar_List.push_back(createdCar_GameCar);
        LevelCarLevelNum_List.push_back(level);
    }

    createdCar_GameCar->newCar_Set(gameCarCheck);
    return createdCar_GameCar;
}

// Picks a template and its pool by index (1, 0, or the third for any other value), starts an idle
// effect from that pool and hands it to the run. The pool grows only when all its effects are
// playing.
void FishObject::SuccessParticleInstance_Set(int index, bool leftCar_Check) {
    if (index == 1) {
        jumpParticle_Template = jumpParticle_Template_01;
        jumpParticleList = &jumpParticleList_01;
    } else if (index == 0) {
        jumpParticle_Template = jumpParticle_Template_00;
        jumpParticleList = &jumpParticleList_00;
    } else {
        jumpParticle_Template = jumpParticle_Template_02;
        jumpParticleList = &jumpParticleList_02;
    }

    // Cleared first, so that a null after the loop means no idle effect was found.
    jumpParticleInstance = nullptr;
    for (engine::ParticleSystem* effect : *jumpParticleList) {
        if (effect->isPlaying()) continue;
        effect->transform().SetPosition(glm::vec3(0.0f));
        effect->Play();
        jumpParticleInstance = effect;
        break;
    }
    if (!jumpParticleInstance) {
        // Leaving here keeps the run's previous effect pointers as they were.
        if (!jumpParticle_Template) return;
        engine::GameObject& object = engine::Engine::Current().Instantiate(
            *jumpParticle_Template, glm::vec3(0.0f), engine::Euler(-90.0f, 0.0f, 0.0f));
        jumpParticleInstance = object.GetComponent<engine::ParticleSystem>();
        if (!jumpParticleInstance) return;
        jumpParticleInstance->Play();
        jumpParticleList->push_back(jumpParticleInstance);
    }

    MainCamera* run = DataControl->MainCamera;
    // The run holds one effect for each side, so the left car's success does not replace the
    // other's.
    if (leftCar_Check) {
        run->Success_Particle_Object_00 = &jumpParticleInstance->gameObject();
        run->Success_Particle_System_00 = jumpParticleInstance;
    } else {
        run->Success_Particle_Object_01 = &jumpParticleInstance->gameObject();
        run->Success_Particle_System_01 = jumpParticleInstance;
    }
}

void FishObject::GameCarCountUI_Set() {
    // A championship run shows the bare distance and a full bar, with no ratio to the goal.
    if (mainCamera->championShip_Check) {
        runtext::SetInt(GameCarCountTxt, MainCamera::running_Distance);
        if (GameCarCountProgress) GameCarCountProgress->fillAmount = 1.0f;
        return;
    }
    // Both are cast before dividing, as whole numbers would give 0 until the goal. A distance of
    // 300 towards 1200 gives 0.25, so the bars fill a quarter and the text gets 25. The goal must
    // not be zero.
    DistancePresent_Value =
        static_cast<float>(MainCamera::running_Distance) / static_cast<float>(MainCamera::goal_Target_Z_Distance);
    runtext::SetRatio(GameCarCountTxt, MainCamera::running_Distance, MainCamera::goal_Target_Z_Distance);
    if (DistancePresent_Progress) DistancePresent_Progress->fillAmount = DistancePresent_Value;
    if (GameCarCountProgress) GameCarCountProgress->fillAmount = DistancePresent_Value;
    runtext::SetF1(DistancePresent_Text, DistancePresent_Value * 100.0f);
}

float FishObject::MovieRewardCoin_Value_Get(bool FromView) {
    // The level halfway between the two bounds, rounded down: from 10 to 15 it is 10 + 2 = 12.
    MovieRewardCoin_Level = Data::eggToFishLevel_Down +
                            static_cast<int>(static_cast<float>(Data::eggToFishLevel_Up - Data::eggToFishLevel_Down) * 0.5f);
    // With a coin value of 20, a limit of 10 and a create time of 6, the base is 20 * 10 * 10 =
    // 2000, so the reward is 8000, or 9000 with FromView. The create time must not be zero.
    const float base = static_cast<float>(FishEachCoinValue_List[static_cast<size_t>(MovieRewardCoin_Level)]) *
                       static_cast<float>(Data::fishcountLimit) * (60.0f / Data::fishCoinCreateTime);
    float value = base * (FromView ? 4.5f : 4.0f);
    // A low income is raised to the minimum: a base of 200 gives 800, which becomes 1000.
    if (value < kMinimumRewardCoins) value = kMinimumRewardCoins;
    MovieRewardCoin_Value = value;
    return MovieRewardCoin_Value;
}

// Kept for the laboratory's video rewards, which change nothing in the pools.
void FishObject::FishCoin_Double_Set() {}

void FishObject::FishCoin_Reward_CoolTime_Set() {}
