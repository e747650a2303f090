#pragma once
// One builder per concern of the scene; BuildGameScene calls them in step order.
#include <string>

namespace app {

struct SceneContext;

void BuildCameras(SceneContext& ctx);
void BuildRunControllers(SceneContext& ctx);
void BuildSound(SceneContext& ctx);
void BuildDataAndHub(SceneContext& ctx);
void BuildGround(SceneContext& ctx);
void BuildCarTemplates(SceneContext& ctx);
void BuildRoadPools(SceneContext& ctx);
void BuildEffects(SceneContext& ctx);
void BuildCanvas(SceneContext& ctx);
void BuildDrivingHud(SceneContext& ctx);
void BuildCaremaSetPanel(SceneContext& ctx);
void BuildGameStartPanel(SceneContext& ctx);
void BuildContinueMenu(SceneContext& ctx);
void BuildStartMenu(SceneContext& ctx);
void BuildBoastMenu(SceneContext& ctx);
void BuildMainMenu(SceneContext& ctx);
// Stacks the main menu's rows into its columns, once every screen has added its openers.
void ArrangeMainMenu(SceneContext& ctx);
void BuildResultMenu(SceneContext& ctx);
void BuildCoinPanel(SceneContext& ctx);
void BuildOptionMenu(SceneContext& ctx);
void BuildCouponMenu(SceneContext& ctx);
// The coupon endpoint's address on the build's host.
std::string CouponEndpoint(const std::string& host);
void BuildPictureMenu(SceneContext& ctx);
void BuildRewardMenu(SceneContext& ctx);
void BuildFinishMenu(SceneContext& ctx);
void BuildSplash(SceneContext& ctx);
void BuildGarageMenu(SceneContext& ctx);
void BuildShopMenu(SceneContext& ctx);
void BuildLaboratoryMenu(SceneContext& ctx);
void BuildInfoPanel(SceneContext& ctx);
void BuildLocalization(SceneContext& ctx);
void BuildDecorations(SceneContext& ctx);
void BuildPauseOverlay(SceneContext& ctx);
void WireControllers(SceneContext& ctx);

}  // namespace app
