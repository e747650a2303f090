/*
 * Takes a pooled coin label through its cycle. UI_Control picks a hidden label, or instantiates
 * the template, and calls Insert, which fills in the amount, resets timer and position and
 * activates it. Update then moves the label and deactivates it when its time runs out, which frees
 * it for reuse.
 */
#include "ui/RewardItemValue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TreePlace.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "ui/RewardTier.h"

#include <string>

// The widget pointers copied here still point at the source's widgets; copiedFrom_ lets OnAttached
// swap them for the copy's own.
RewardItemValue::RewardItemValue(const RewardItemValue& o)
    : Behaviour(o),
      CoinManyImage(o.CoinManyImage), RubyManyImage(o.RubyManyImage), DiamondManyImage(o.DiamondManyImage),
      RewardItemValue_Image(o.RewardItemValue_Image), ValueText(o.ValueText), ValueText_Back(o.ValueText_Back),
      leftTime_remove(o.leftTime_remove), coinValue(o.coinValue), coinVector(o.coinVector), position(o.position),
      ViewCoinValue(o.ViewCoinValue), updataLeftTime(o.updataLeftTime), copiedFrom_(&o.gameObject()) {}

void RewardItemValue::OnAttached(engine::Engine&) {
    if (!copiedFrom_) return;
    // The copy writes its amount into its own texts, not the template's, which is never drawn.
    const engine::GameObject& from = *copiedFrom_;
    engine::GameObject& to = gameObject();
    RewardItemValue_Image = engine::SamePlaceIn(from, to, RewardItemValue_Image);
    ValueText = engine::SamePlaceIn(from, to, ValueText);
    ValueText_Back = engine::SamePlaceIn(from, to, ValueText_Back);
    copiedFrom_ = nullptr;
}

void RewardItemValue::Insert(int value) {
    coinValue = value;
    const reward::Tier tier = reward::TierOf(value);
    // For example 25000 is a Ruby amount and shows 2, the remaining 5000 dropped.
    ViewCoinValue = reward::InTierUnits(value);
    const std::string shown = std::to_string(ViewCoinValue);
    ValueText->text = shown;
    ValueText_Back->text = shown;
    RewardItemValue_Image->GetComponent<engine::SpriteRenderer>()->sprite =
        tier == reward::Tier::Coin ? CoinManyImage : tier == reward::Tier::Ruby ? RubyManyImage : DiamondManyImage;
    leftTime_remove = 2.5f;
    // Update has moved a reused label away, so it goes back to its start before it shows.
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
