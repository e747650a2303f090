#pragma once
// The run controller: state of the current run, the per-frame loop (touches, the two
// player cars, traffic, the effects that follow the cars), the camera, the road, the
// car line-up, crash and success. Its class-wide run state is read by the menus.
//
// Every field is public: the scene fills the references and settings, and the menus
// and checks read the run flags.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "run/GameRules.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <span>
#include <vector>

namespace engine {
class Camera;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

class GameCar;
class GameCarCoin_Object;
class Sound_Control;
class UI_Control;
class FishObject;
class Game_Continue_Menu;

class MainCamera : public engine::Behaviour<MainCamera> {
public:
    MainCamera();

    // ---- shared run state (never saved) -----------------------------------------------
    static inline int game_Level = 0;
    static inline bool reGame_Check = false;
    static inline bool GameStartWait_Bool = false;
    static inline bool GameCarSuccess_Bool = false;
    static inline int goal_Target_Z_Distance = 0;
    static inline int running_Distance = 0;
    static inline int running_Start_Z_Position = 0;
    static inline int getCoinValue_Total = 0;

    // The fields the frame step reads come first and together (flags, the cars and their
    // motion, traffic, the camera's driving view, where the road grows next), so that it
    // touches a few cache lines of this object rather than most of them.

    // ---- run flags and counters ----------------------------------------------------------
    bool GameCarCrash_Bool = false;
    bool GameCarCrash_00_Bool = false;
    bool GameCarCrash_01_Bool = false;
    bool GameCarCrash_Left_Check = false;
    bool NewCarWaiting_Bool = false;
    bool championShip_Check = false;
    bool runningDistanceCheck_Enable = false;
    int championShip_CarChange_Distance = 0;
    int championShip_CarChange_Distance_Gap = 1500;
    bool Smoke_Particle_Check_00 = false;
    bool Smoke_Particle_Check_01 = false;
    bool Success_Particle_Check = false;
    bool GameCarRight_00 = false;
    bool GameCarRight_01 = false;
    float updataTime = 0.0f;

    // ---- the cars (scene) ----------------------------------------------------------------------
    GameCar* GameCar_00 = nullptr;
    GameCar* GameCar_01 = nullptr;
    ::FishObject* FishObject = nullptr;
    GameCar* GameCar_Before = nullptr;  // set only by the scene

    // ---- car motion --------------------------------------------------------------------------
    float GameCarLeft_X_00 = -7.7f;
    float GameCarRight_X_00 = -2.6f;
    float GameCarLeft_X_01 = 2.6f;
    float GameCarRight_X_01 = 7.7f;
    glm::vec3 GameCarPosition_00{0.0f};
    glm::vec3 GameCarPosition_01{0.0f};
    glm::quat Car_Driving_Quaternion = engine::Euler(0.0f, 0.0f, 0.0f);
    glm::quat Car_Driving_R_Quaternion = engine::Euler(0.0f, 10.0f, 0.0f);
    glm::quat Car_Driving_L_Quaternion = engine::Euler(0.0f, -10.0f, 0.0f);
    float GameCarSpeed_Fix = 100.0f;
    float GameCarSpeed_00 = 0.0f;
    float GameCarSpeed_01 = 0.0f;
    float GameCarSpeed_Now_00 = 0.0f;  // kept in step with the stream speeds; read by nothing
    float GameCarSpeed_Now_01 = 0.0f;

    // ---- traffic -------------------------------------------------------------------------------------
    bool RunningCar_Create_Ing = false;
    bool RunningCar_Closing_Ing = false;
    float RunningCar_Closing_Z_Value = 0.0f;
    bool RunningCar_Fast_Far = false;
    float RunningCar_00_MoveValue = 0.0f;
    float RunningCar_01_MoveValue = 0.0f;
    float Back_GameCar_Z = 0.0f;
    bool RunningCar_Ing_00 = false;
    bool RunningCar_Ing_01 = false;
    bool RunningCar_Left_00 = false;
    bool RunningCar_Left_01 = false;
    int RunningCar_Count_00 = 10;
    int RunningCar_Count_01 = 10;
    float RunningCar_Target_Z_Value_00 = 0.0f;
    float RunningCar_Target_Z_Value_01 = 0.0f;
    float RunningCar_Z_Gap = 15.75f;
    float RunningCar_Create_Z_Distance_From_GameCar = 267.75f;
    int RunningCar_Array_Count = 35;
    glm::vec3 RunningCarPosition{0.0f};
    glm::vec3 RunningCar_Position{0.0f};
    float RunningCar_GameCar_Gap = 0.0f;
    int randomParkedCar_Level = 0;

    // ---- camera ----------------------------------------------------------------------------------
    engine::Camera* mainCamera = nullptr;
    glm::vec3 mainCamera_PositionTarget{0.0f};
    glm::quat Driving_Camera_Quaternion = engine::Euler(16.7f, 0.0f, 0.0f);
    glm::quat GameStartWait_Camera_Quaternion = engine::Euler(35.0f, 0.0f, 0.0f);
    glm::quat Crash_Camera_Quaternion_00 = engine::Euler(15.0f, 7.0f, 0.0f);
    glm::quat Crash_Camera_Quaternion_01 = engine::Euler(15.0f, -7.0f, 0.0f);
    glm::quat mainCamrea_Rotation_drive = engine::Euler(50.0f, 0.0f, 0.0f);
    engine::Camera* UI_Camera = nullptr;
    int AdSmartBannerHeight_pixel = 0;
    float AdSmartBannerHeight_rate = 0.0f;

    // ---- level set-up and road ------------------------------------------------------------------
    static constexpr int kLoadSlotCount = 11;
    float loadGapDistance = 31.5f;
    glm::vec3 load_CreateCheckPosition{0.0f};
    std::vector<engine::GameObject*> Load_Cross_List;
    std::vector<engine::GameObject*> Load_Line_List;
    std::array<engine::GameObject*, kLoadSlotCount> LoadActive_List{};
    int Load_Create_Index = 0;
    int Load_Line_Count = 0;
    glm::vec3 load_NowPosition{0.0f};
    int CreateCheckPosition_Index = 0;
    engine::GameObject* LoadObject = nullptr;
    int LoadIndex = 0;
    glm::quat RoadRotation_00 = engine::Euler(0.0f, 0.0f, 0.0f);
    glm::quat RoadRotation_180 = engine::Euler(0.0f, 180.0f, 0.0f);
    std::vector<glm::vec4> Block_MaterialColor_List;
    engine::MaterialPtr BlockMaterial;
    std::vector<engine::SpritePtr> NumSprite_List;  // digits "0" to "9"
    engine::Image* LevelTitle_00_Image = nullptr;    // tens digit
    engine::Image* LevelTitle_0_Image = nullptr;     // units digit
    engine::GameObject* LevelTitle_Object = nullptr;
    engine::GameObject* ChampionshipTitle_Object = nullptr;
    engine::Image* DistancePersent_Image = nullptr;
    engine::GameObject* ArrowObject = nullptr;

    // ---- car motion and traffic, read rarely ---------------------------------------------------------
    glm::quat gameCarRotation_Zero = engine::Euler(0.0f, 0.0f, 0.0f);
    glm::vec3 zeroVector3{0.0f};
    std::vector<int> CarSpeed_List;  // one rating per level's car; zeros until the scene fills it
    engine::Random gameRandom;

    // Touch rule scratch; the centre is replaced at start by half the screen width.
    float MousePosition_X_Center = 400.0f;
    float MousePosition_X = 0.0f;
    int touchCount = 0;
    engine::Touch touch{};

    // ---- other references (scene) ------------------------------------------------------------------
    ::Sound_Control* Sound_Control = nullptr;
    ::UI_Control* UI_Control = nullptr;
    ::Game_Continue_Menu* Game_Continue_Menu = nullptr;
    engine::GameObject* Smoke_Particle_Object_00 = nullptr;
    engine::GameObject* Smoke_Particle_Object_01 = nullptr;
    engine::ParticleSystem* Smoke_Particle_System_00 = nullptr;
    engine::ParticleSystem* Smoke_Particle_System_01 = nullptr;
    // Handed over by the pools for each celebration.
    engine::GameObject* Success_Particle_Object_00 = nullptr;
    engine::GameObject* Success_Particle_Object_01 = nullptr;
    engine::ParticleSystem* Success_Particle_System_00 = nullptr;
    engine::ParticleSystem* Success_Particle_System_01 = nullptr;

    // ---- run coins -------------------------------------------------------------------------------
    engine::Text* GetCoinValue_Total_Text = nullptr;
    engine::GameObject* GetCoinValue_Object = nullptr;
    ::GameCarCoin_Object* GameCarCoin_Object = nullptr;

    // ---- line-up -----------------------------------------------------------------------------------
    int drivingCar_Level = 0;
    int drivingCar_Level_Sub = 0;
    int RandomGameCar_TempLevel = 0;
    engine::Image* Speed_Progress_00 = nullptr;
    engine::Image* Speed_Progress_01 = nullptr;
    engine::Text* Speed_Text_00 = nullptr;
    engine::Text* Speed_Text_01 = nullptr;

    // ---- crash and success ---------------------------------------------------------------------------
    engine::ParticleSystem* Explosion_Particle_System = nullptr;
    int Success_Particle_00_index = 0;
    int Success_Particle_01_index = 0;

    // ---- engine steps ------------------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    std::span<const engine::Operation> Operations() const override;

    // Frame loop (MainCamera_FrameLoop.cpp)
    void touchClick();
    void GameStartPanel_OnClick();
    void RunningDistance_Check();
    // A run is driving, or its end is pending (crash or goal, before the end screen): what
    // the pause and a dialog over the run hold still.
    bool RunGoing() const;

    // Car motion (MainCamera_CarMotion.cpp)
    void GameCar_PositionSet();
    void Smoke_Particle_00_Set(bool onValue);
    void Smoke_Particle_01_Set(bool onValue);

    // Camera (MainCamera_Camera.cpp)
    void MainCamera_PositionSet();
    void ViewSetting();
    void AdSmartBannerHeightSet();

    // Level set-up (MainCamera_LevelSetup.cpp)
    void Load_First_Set(int _gameLevel, bool _reGame_Check);
    void LevelTitle_Set(int _gameLevel);
    void BlockMaterialColor_Set();

    // Road (MainCamera_Road.cpp)
    void Insert_Load();
    engine::GameObject* LoadObject_Get(bool LineCheck);
    void Load_Line_Count_Set();

    // Line-up (MainCamera_LineUp.cpp)
    int Goal_Target_Z_Distance_Get() const;
    int RandomGameCar_Level_Get(bool main);
    void New_GameCar_Set(bool gameFirstCheck);
    float gameCarSpeedGet(int carLevel) const;

    // Traffic (MainCamera_Traffic.cpp)
    void RunningCar_Create_Ing_Set(bool ing, bool fast_far);
    void RunningCar_PositionAndRemove_Set();
    void RunningCar_Each_Create(float Z_Value, bool Car_00, bool LeftSide);
    void RunningCar_Count_Set_00();
    void RunningCar_Count_Set_01();
    GameCar* RunningCar_Get(bool Car_00);

    // Crash, success and run end (MainCamera_CrashAndSuccess.cpp)
    void GameCarCrash_Set(glm::vec3 crashPosition, bool _GameCar_Left_Check);
    void Success_Set();
    void Success_Particle_Set(bool onValue);
    void GameEnd_Set();
    void GameCar_Before_RemoveCheck();

private:
    // One car's sideways easing, yaw and pose write; the forward move is the caller's.
    void DriveCar(GameCar& car, glm::vec3& position, bool wantRight, float leftX, float rightX, float dt);
    // The lane-change smoke of one car: on starts it (and the skid sound is the caller's).
    static void SmokeSet(bool& check, engine::ParticleSystem* system, bool onValue);
    // Keeps one car's smoke under it and switches it off once the effect has finished.
    void SmokeFollow(bool leftCar);
    // Keeps the celebration effects on the cars and finishes a championship car change.
    void SuccessParticle_Follow();
    // Places one car of a fresh line-up and returns where it went.
    glm::vec3 PlaceStartCar(GameCar& car, float x);
    // Puts a new car of the line-up where the old one drove, hiding the old one.
    static void ReplaceCar(GameCar& oldCar, GameCar& newCar);
    // Advances one stream's phase counter; gap and cars lengths are [1, gapEnd) and [1, carsEnd).
    void StreamCount_Set(int& count, bool& ing, bool& left, int gapEnd, int carsEnd);
};
