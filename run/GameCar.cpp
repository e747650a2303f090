/*
 * Resets a pooled car for a new life and turns its contacts into crashes. newCar_Set clears the
 * last crash and picks the body's mode by role: a player car is left to physics, a traffic car
 * stays kinematic until another car hits it. OnCollisionEnter then settles both cars of a pair
 * through their crashed flags, takes a hit traffic car out of the table in FishObject, and reports
 * a player car's crash to MainCamera.
 */
#include "run/GameCar.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"

namespace {
constexpr float kOwnExplosion = 4.3f;
constexpr float kOtherExplosion = 4.7f;
constexpr float kExplosionRadius = 10.0f;
constexpr float kExplosionUpwards = 0.9f;
constexpr float kWreckHeight = -0.1f;
const glm::vec3 kWreckVelocity{0.0f, 0.0f, 9.0f};
}  // namespace

void GameCar::ObjectSetActive(bool active) { gameObject().SetActive(active); }

bool GameCar::ObjectActiveSelf() const { return gameObject().activeSelf(); }

void GameCar::Rotation_Set(const glm::quat& rotation) { transform().SetRotation(rotation); }

void GameCar::newCar_Set(bool _gameCarCheck) {
    crashed = false;
    gameCarCheck = _gameCarCheck;
    if (carRigidbody) {
        carRigidbody->SetAngularVelocity(glm::vec3(0.0f));
        carRigidbody->SetVelocity(glm::vec3(0.0f));
    }
    carRigidbody_Enable(gameCarCheck);
}

void GameCar::carRigidbody_Enable(bool enable) {
    if (carRigidbody) carRigidbody->SetKinematic(!enable);
}

void GameCar::Position_Set(const glm::vec3& position) {
    if (carRigidbody) carRigidbody->MovePosition(position);
}

void GameCar::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* otherObject = collision.gameObject;
    if (!otherObject || otherObject->CompareTag("Load")) return;  // driving on the road

    const glm::vec3 p = collision.GetContact(0).point;
    // Only x and z come from the contact; the fixed height gives each blast the same vertical
    // origin.
    const glm::vec3 blast(p.x, kWreckHeight, p.z);

    if (collision.rigidbody && otherObject->CompareTag("Car")) {
        if (GameCar* other = otherObject->GetComponent<GameCar>()) {
            collision.rigidbody->SetKinematic(false);
            // A wrecked traffic car leaves its stream: the traffic step no longer moves it.
            if (!other->gameCarCheck && mainCamera && mainCamera->FishObject) {
                auto& active = mainCamera->FishObject->RunningCar_Active_Array;
                // A negative index turns into a huge unsigned value, so the one bounds test below
                // rejects it too.
                const auto slot = static_cast<size_t>(other->RunningCar_Index);
                if (slot < active.size()) active[slot] = false;
            }
            // The first handler of a pair does the bang; the second finds both crashed.
            if (!(crashed && other->crashed)) {
                if (mainCamera && mainCamera->Sound_Control) mainCamera->Sound_Control->CarCrashSound_Play();
                if (carRigidbody)
                    carRigidbody->AddExplosionForce(kOwnExplosion, blast, kExplosionRadius, kExplosionUpwards,
                                                    engine::ForceMode::Impulse);
                collision.rigidbody->AddExplosionForce(kOtherExplosion, blast, kExplosionRadius, kExplosionUpwards,
                                                       engine::ForceMode::Impulse);
                // Only a car wrecked by this contact gets the fixed velocity; one that had already
                // crashed feels just the blast.
                if (!other->crashed) collision.rigidbody->SetVelocity(kWreckVelocity);
                if (!crashed && carRigidbody) carRigidbody->SetVelocity(kWreckVelocity);
            }
            other->crashed = true;
        }
    }
    // Set after the pair is handled, because the test above needs the state from before this
    // contact.
    crashed = true;

    // Runs on each non-road contact of a player car, even one that has already crashed.
    if (gameCarCheck && mainCamera) mainCamera->GameCarCrash_Set(blast, GameCar_Left_Check);
}
