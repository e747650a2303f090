#pragma once
// The advert controller. Until the advert services are wired in, no video is ever
// ready, so the menus offer no continue or award by video, and nothing is shown.
#include "engine/core/Component.h"

class AdMob : public engine::Behaviour<AdMob> {
public:
    void AdMob_Set();
    void AdMob_RewardVideo_Set();
    // Non-zero while a rewarded video of either network is ready.
    int RewardedVideo_Ready_Check();
    // 1: a continue video, 0: a result-award video.
    void RewardedVideo_Show(int kind);
    // Counts result screens; an interstitial comes every few of them.
    void InterstitialViewShow();
};
