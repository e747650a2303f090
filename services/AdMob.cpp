/*
 * Each call returns at once, and the ready check answers zero.
 */
#include "services/AdMob.h"

void AdMob::AdMob_Set() {}
void AdMob::AdMob_RewardVideo_Set() {}
int AdMob::RewardedVideo_Ready_Check() { return 0; }
void AdMob::RewardedVideo_Show(int) {}
void AdMob::InterstitialViewShow() {}
