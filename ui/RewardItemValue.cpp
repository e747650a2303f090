/*
 * Fills a label, shows it and moves it along coinVector until its time runs out. Switching the
 * object off is what marks it as free for UI_Control to reuse, so Insert sets the timer and
 * position afresh.
 */
#include "ui/RewardItemValue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "ui/RewardTier.h"

#include <string>

void RewardItemValue::Insert(int value) {
    coinValue = value;
    const reward::Tier tier = reward::TierOf(value);
    // For example, 25000 shows as 2 with the ruby icon, while coinValue keeps the full amount.
    ViewCoinValue = reward::InTierUnits(value);
    const std::string shown = std::to_string(ViewCoinValue);
    ValueText->text = shown;
    ValueText_Back->text = shown;
    RewardItemValue_Image->GetComponent<engine::SpriteRenderer>()->sprite =
        tier == reward::Tier::Coin ? CoinManyImage : tier == reward::Tier::Ruby ? RubyManyImage : DiamondManyImage;
    leftTime_remove = 2.5f;
    transform().SetLocalPosition(position);
    gameObject().SetActive(true);
}

void RewardItemValue::Update() {
    updataLeftTime = engine::Time::smoothDeltaTime();
    leftTime_remove -= updataLeftTime;
    transform().Translate(coinVector * updataLeftTime);
    if (leftTime_remove < 0.0f) {
        leftTime_remove = 2.5f;
        gameObject().SetActive(false);
    }
}
