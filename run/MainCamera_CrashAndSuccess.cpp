// How a run ends: the first crash, reaching the goal, the celebration effects, the
// delayed run end, and retiring a fallen car.
#include "run/MainCamera.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "pools/FishObject.h"
#include "run/GameCar.h"
#include "services/Sound_Control.h"
#include "ui/Game_Continue_Menu.h"

namespace {
constexpr float kCrashEndDelay = 4.9f;
constexpr float kSuccessEndDelay = 3.9f;
constexpr float kExplosionHeight = 3.0f;
constexpr float kFallenHeight = -3.0f;
// Must stay at 2 or more: Success_Particle_Set redraws the right car's kind until it differs from
// the left one's.
constexpr int kCelebrationKinds = 3;

void StopEffect(engine::ParticleSystem* effect) {
    if (effect) effect->Stop();
}

void Follow(engine::GameObject* effect, const GameCar* car) {
    if (effect && car) effect->transform().SetPosition(car->transform().position());
}
}  // namespace

// Each car has its own crash flag, set before the early return, so a second crash during the end
// delay is still recorded and GameEnd_Set leaves that wreck visible too. Only the first crash sets
// the side, moves the explosion and schedules the end.
void MainCamera::GameCarCrash_Set(glm::vec3 crashPosition, bool _GameCar_Left_Check) {
    if (_GameCar_Left_Check)
        GameCarCrash_00_Bool = true;
    else
        GameCarCrash_01_Bool = true;
    if (GameCarCrash_Bool) return;  // the run already ended with the other car

    CancelInvoke();  // a success end still waiting is dropped
    GameCarCrash_Bool = true;
    GameCarCrash_Left_Check = _GameCar_Left_Check;
    GameCarSuccess_Bool = false;
    runningDistanceCheck_Enable = false;
    // No new traffic is created from here on; cars already on the road keep moving with their
    // stream.
    RunningCar_Create_Ing = false;

    if (Explosion_Particle_System) {
        if (Explosion_Particle_System->isPlaying()) Explosion_Particle_System->Stop();
        Explosion_Particle_System->transform().SetPosition(
            glm::vec3(crashPosition.x, kExplosionHeight, crashPosition.z));
        Explosion_Particle_System->Play();
    }

    Invoke<&MainCamera::GameEnd_Set>(kCrashEndDelay);
}

// The raised flag makes touchClick ignore further taps. Traffic creation stops and the cars ahead
// of the players speed away while GameEnd_Set waits 3.9 seconds; a crash within that time cancels
// the wait and schedules its own end.
void MainCamera::Success_Set() {
    GameCarSuccess_Bool = true;
    RunningCar_Create_Ing_Set(false, true);
    Success_Particle_Set(true);
    Invoke<&MainCamera::GameEnd_Set>(kSuccessEndDelay);
}

void MainCamera::Success_Particle_Set(bool onValue) {
    Success_Particle_Check = onValue;
    if (!onValue) {
        StopEffect(Success_Particle_System_00);
        StopEffect(Success_Particle_System_01);
        return;
    }
    Success_Particle_00_index = gameRandom.Next(0, kCelebrationKinds);
    FishObject->SuccessParticleInstance_Set(Success_Particle_00_index, true);
    // The two cars always show two different kinds.
    do {
        Success_Particle_01_index = gameRandom.Next(0, kCelebrationKinds);
    } while (Success_Particle_01_index == Success_Particle_00_index);
    FishObject->SuccessParticleInstance_Set(Success_Particle_01_index, false);
}

void MainCamera::SuccessParticle_Follow() {
    if (!Success_Particle_Check) return;
    Follow(Success_Particle_Object_00, GameCar_00);
    Follow(Success_Particle_Object_01, GameCar_01);

    // The left effect's end closes the celebration; in the championship it completes the car change.
    if (Success_Particle_System_00 && Success_Particle_System_00->isPlaying()) return;
    // Clears Success_Particle_Check, so Update stops calling here and the car change below runs
    // once per celebration. A missing left system counts as finished and gets here on the first
    // frame.
    Success_Particle_Set(false);
    if (!GameCarCrash_Bool && championShip_Check) {
        Sound_Control->GetSomething_Play();
        New_GameCar_Set(false);
        RunningCar_Create_Ing_Set(true, false);
    }
}

void MainCamera::GameEnd_Set() {
    CancelInvoke();
    if (GameCarCrash_Bool) {
        // Only the wrecks stay on screen.
        if (!GameCarCrash_00_Bool) {
            // Both crash flags are true after this block, so they no longer tell which car
            // crashed; GameCarCrash_Left_Check still holds the side of the first one.
            GameCarCrash_00_Bool = true;
            if (GameCar_00) GameCar_00->ObjectSetActive(false);
        }
        if (!GameCarCrash_01_Bool) {
            GameCarCrash_01_Bool = true;
            if (GameCar_01) GameCar_01->ObjectSetActive(false);
        }
    }
    Sound_Control->DriveSound_Play(false);
    Sound_Control->MusicSound_Play(true);
    if (Game_Continue_Menu) Game_Continue_Menu->Game_Continue_Menu_SetActive();
}

void MainCamera::GameCar_Before_RemoveCheck() {
    if (!GameCar_Before) return;
    if (GameCar_Before->transform().position().y < kFallenHeight) {
        GameCar_Before->ObjectSetActive(false);
        // Once the pointer is dropped, this check cannot hide the same instance again if it is
        // later put back to use.
        GameCar_Before = nullptr;
    }
}
