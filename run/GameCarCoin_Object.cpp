/*
 * Keeps the coin display over the attached car by copying its x and z each frame; the height stays
 * coinPosition's own.
 */
#include "run/GameCarCoin_Object.h"

#include "engine/core/GameObject.h"
#include "run/GameCar.h"

void GameCarCoin_Object::Update() {
    if (!cameCar) return;
    const glm::vec3 car = cameCar->transform().position();
    coinPosition.x = car.x;
    coinPosition.z = car.z;
    transform().SetPosition(coinPosition);
}

void GameCarCoin_Object::SetActive_False() { gameObject().SetActive(false); }
