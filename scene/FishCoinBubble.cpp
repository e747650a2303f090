/*
 * Moves a label by its velocity times the smoothed frame time, and deactivates its object once the
 * countdown drops below zero.
 */
#include "scene/FishCoinBubble.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FishCoinBubble::Update() {
    updataLeftTime = engine::Time::smoothDeltaTime();
    leftTime_CoinAppear -= updataLeftTime;
    transform().Translate(coinVector * updataLeftTime);
    if (leftTime_CoinAppear < 0.0f) {
        leftTime_CoinAppear = kShowSeconds;
        gameObject().SetActive(false);
    }
}
