/*
 * Moves the label by coinVector each frame; when the timer runs out, rearms it and hides the label
 * for reuse.
 */
#include "run/LuckItemValue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void LuckItemValue::Update() {
    updataLeftTime = engine::Time::smoothDeltaTime();
    leftTime_remove -= updataLeftTime;
    transform().Translate(coinVector * updataLeftTime);
    if (leftTime_remove < 0.0f) {
        leftTime_remove = 1.2f;
        gameObject().SetActive(false);
    }
}
