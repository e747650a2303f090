#pragma once
// The bonus dialog, in one of two faces: coins for watching a video of the second
// network, or a request to review the game in the store with a gem award for it.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "platform/ads/VideoNetwork.h"

#include <span>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class AdMob;
class FishObject;
class Sound_Control;
class UI_Control;

class Reward_Menu : public engine::Behaviour<Reward_Menu> {
public:
    ::UI_Control* UI_Control = nullptr;
    ::Sound_Control* Sound_Control = nullptr;
    ::AdMob* AdMob = nullptr;  // its second video network plays the coin bonus's video
    engine::GameObject* DontClickPanel = nullptr;
    ::FishObject* FishObject = nullptr;
    engine::GameObject* Coin_Panel = nullptr;
    engine::GameObject* Review_Panel = nullptr;
    engine::Image* CoinRewardImg = nullptr;
    engine::Text* CoinRewardText = nullptr;
    engine::SpritePtr CoinManyImage, RubyManyImage;
    int CoinValue = 100;
    engine::Text* CoinAskText = nullptr;
    engine::Text* CoinRewardYesText = nullptr;
    engine::Text* CoinRewardCloseText = nullptr;
    engine::Text* ReviewAskText = nullptr;
    engine::Text* ReviewRewardYesText = nullptr;

    // What the coin face offers for an amount x: the coins below 10000, else whole rubies
    // (x / 10000 rounded, a half to the even neighbour) worth 10000 coins each.
    struct CoinOffer {
        bool ruby = false;
        int shown = 0;      // the number after "x "
        int coinValue = 0;  // coins a finished video gives
    };
    static CoinOffer OfferFor(float x);

    std::span<const engine::Operation> Operations() const override;

    void Reward_SetActive(bool Coin);
    void CoinRewardYesBtn_OnClick();
    void HandleShowResult(platform::ads::ShowResult result);
    void ReviewRewardYesBtn_OnClick();
    void ColseBtn_OnClick();
    void DontClickPanel_Clear();
    bool ActiveStateGet() const;
};
