// The two player cars: forward at one common speed, eased sideways toward the wanted
// lane, yawed while still far from it; plus the lane-change smoke.
#include "run/MainCamera.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "run/GameCar.h"
#include "services/Sound_Control.h"

namespace {
constexpr float kLaneRate = 3.5f;
constexpr float kTurnRate = 7.7f;
constexpr float kYawDistance = 2.55f;  // half a lane pair: the car yaws only in the first half of a change
constexpr float kSmokeHeight = 0.1f;
}  // namespace

void MainCamera::GameCar_PositionSet() {
    RunningDistance_Check();
    const float dt = updataTime;

    if (!GameCarCrash_00_Bool) {
        // Alone, the left car drives at its traffic's speed.
        const float v = GameCarCrash_01_Bool ? GameCarSpeed_00 : GameCarSpeed_Fix;
        GameCarPosition_00.z += v * dt;
        DriveCar(*GameCar_00, GameCarPosition_00, GameCarRight_00, GameCarLeft_X_00, GameCarRight_X_00, dt);
    }

    // Extends the road once the left car is within half a piece of the check position, 15.75 units
    // with a gap of 31.5. It needs the z just moved above, and adds at most one piece per frame.
    if (!GameCarCrash_Bool && load_CreateCheckPosition.z - GameCarPosition_00.z < loadGapDistance * 0.5f)
        Insert_Load();

    if (!GameCarCrash_01_Bool) {
        // A right car left alone advances at its own stream's speed. Otherwise it copies the left
        // car's z, which must already be moved this frame, so rounding cannot drift the pair
        // apart.
        if (GameCarCrash_00_Bool)
            GameCarPosition_01.z += GameCarSpeed_01 * dt;
        else
            GameCarPosition_01.z = GameCarPosition_00.z;  // both alive: exactly level
        DriveCar(*GameCar_01, GameCarPosition_01, GameCarRight_01, GameCarLeft_X_01, GameCarRight_X_01, dt);
    }
}

// Inlined into the frame step above, which runs it for both cars every frame.
[[gnu::always_inline]] inline void MainCamera::DriveCar(GameCar& car, glm::vec3& position, bool wantRight, float leftX,
                                                        float rightX, float dt) {
    const float target = wantRight ? rightX : leftX;
    float x = position.x;
    // Covers a share of the remaining distance, so the car slows as it nears the lane. With dt
    // 0.02 the share is 0.07: from -7.7 toward -2.6 the first step is 0.357, to -7.343. The clamp
    // makes a long frame land on the lane rather than overshoot.
    x = x + (target - x) * engine::Clamp01(dt * kLaneRate);
    position.x = x;

    const glm::quat* wanted = &Car_Driving_Quaternion;
    if (wantRight) {
        // For lanes at -7.7 and -2.6 the car yaws right until x reaches -5.15, then eases back to
        // straight.
        if (rightX - x > kYawDistance) wanted = &Car_Driving_R_Quaternion;
    } else {
        if (x - leftX > kYawDistance) wanted = &Car_Driving_L_Quaternion;
    }

    engine::Transform& t = car.transform();
    t.SetRotation(engine::Nlerp(t.rotation(), *wanted, dt * kTurnRate));
    t.SetPosition(position);
    // The pose is written directly, so velocity left on the body by physics must not add a motion
    // of its own.
    if (car.carRigidbody) car.carRigidbody->SetVelocity(zeroVector3);
}

void MainCamera::SmokeSet(bool& check, engine::ParticleSystem* system, bool onValue) {
    // The flag is set even without a particle system; SmokeFollow then clears it on its next call.
    check = onValue;
    if (!system) return;
    if (onValue)
        system->Play();
    else
        system->Stop();
}

void MainCamera::Smoke_Particle_00_Set(bool onValue) {
    SmokeSet(Smoke_Particle_Check_00, Smoke_Particle_System_00, onValue);
    if (onValue) Sound_Control->CarSkidSound_00_Play();
}

void MainCamera::Smoke_Particle_01_Set(bool onValue) {
    SmokeSet(Smoke_Particle_Check_01, Smoke_Particle_System_01, onValue);
    if (onValue) Sound_Control->CarSkidSound_01_Play();
}

void MainCamera::SmokeFollow(bool leftCar) {
    if (!(leftCar ? Smoke_Particle_Check_00 : Smoke_Particle_Check_01)) return;
    GameCar* car = leftCar ? GameCar_00 : GameCar_01;
    engine::GameObject* smoke = leftCar ? Smoke_Particle_Object_00 : Smoke_Particle_Object_01;
    engine::ParticleSystem* system = leftCar ? Smoke_Particle_System_00 : Smoke_Particle_System_01;

    const engine::Transform& carTransform = car->transform();
    if (smoke) {
        const glm::vec3 p = carTransform.position();
        smoke->transform().SetPositionAndRotation(glm::vec3(p.x, kSmokeHeight, p.z), carTransform.rotation());
    }
    // Switching off clears the check flag, so later calls return at the top until the next lane
    // change. The setter leaves the sound alone when switching off, hence the skid is stopped
    // here.
    if (!system || !system->isPlaying()) {
        if (leftCar)
            Smoke_Particle_00_Set(false);
        else
            Smoke_Particle_01_Set(false);
        engine::AudioSource* skid = leftCar ? Sound_Control->CarSkid_00_Audio : Sound_Control->CarSkid_01_Audio;
        if (skid) skid->Stop();
    }
}
