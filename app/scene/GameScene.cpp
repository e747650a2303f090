#include "app/scene/GameScene.h"

#include "app/scene/ScreenRegistry.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "run/MainCamera.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/GetCoinPanel.h"
#include "ui/UI_Control.h"

#include <mutex>
#include <string_view>

namespace app {

// One builder per concern or screen, each in a file of its own (the screens' files carry
// their names) and called from here alone, in the order below.
void BuildCameras(SceneContext& ctx);
void BuildRunControllers(SceneContext& ctx);
void BuildSound(SceneContext& ctx);
void BuildDataAndHub(SceneContext& ctx);
void BuildLocalization(SceneContext& ctx);
void BuildGround(SceneContext& ctx);
void BuildCarTemplates(SceneContext& ctx);
void BuildRoadPools(SceneContext& ctx);
void BuildEffects(SceneContext& ctx);
void BuildCanvas(SceneContext& ctx);
void BuildDrivingHud(SceneContext& ctx);
void BuildMainMenu(SceneContext& ctx);
void BuildDecorations(SceneContext& ctx);
void BuildCameraSetPanel(SceneContext& ctx);
void BuildGameStartPanel(SceneContext& ctx);
void BuildContinueMenu(SceneContext& ctx);
void BuildStartMenu(SceneContext& ctx);
void BuildGarageMenu(SceneContext& ctx);
void BuildShopMenu(SceneContext& ctx);
void BuildBoastMenu(SceneContext& ctx);
void BuildResultMenu(SceneContext& ctx);
void BuildCoinPanel(SceneContext& ctx);
void BuildOptionMenu(SceneContext& ctx);
void BuildLaboratoryMenu(SceneContext& ctx);
void BuildInfoPanel(SceneContext& ctx);
void BuildCouponMenu(SceneContext& ctx);
void BuildPictureMenu(SceneContext& ctx);
void BuildRewardMenu(SceneContext& ctx);
void BuildFinishMenu(SceneContext& ctx);
// Stacks the main menu's rows into its columns, once every screen has added its openers.
void ArrangeMainMenu(SceneContext& ctx);
void BuildSplash(SceneContext& ctx);
void BuildPauseOverlay(SceneContext& ctx);
void WireControllers(SceneContext& ctx);
void BuildPlayerPools(SceneContext& ctx);

namespace {
// The orders the game fixes among the screens, by their panels' names; each screen's
// builder registers its own parts (ScreenRegistry.h). A screen missing from the order of
// a part it registered, or named in one without registering that part, stops the build.
// The back key closes every open dialog of this list, in this order.
constexpr std::string_view kBackKeyOrder[] = {"Boast_Menu",  "Reward_Menu",  "Option_Menu",     "Coupon_Menu",
                                              "Finish_Menu", "Picture_Menu", "DisplayTextPanel"};
// The menu texts are written row by row; within a row, into these dialogs' widgets in turn.
constexpr std::string_view kTextOrder[] = {"Option_Menu", "Picture_Menu",       "Boast_Menu",      "Finish_Menu",
                                           "Reward_Menu", "Game_Continue_Menu", "Game_Result_Menu"};
// The exploring bot visits these main-menu screens in turn.
constexpr std::string_view kVisitOrder[] = {"MyFish_Menu", "Laboratory_Menu", "Reward_Menu", "Picture_Menu",
                                            "Option_Menu"};
}  // namespace

const ContentTables& SharedContent() {
    static std::once_flag once;
    static ContentTables tables;
    std::call_once(once, [] { tables = LoadContent(DefaultContentDir()); });
    return tables;
}

// The engine starts and steps components in the order they are added, so the order of
// the builders below fixes the order of every frame's steps. Today that is:
//   Start:      MainCamera, Data
//   Update:     MainCamera (input, cars, road, traffic), GameCarCoin_Object, LuckItemValue
//   LateUpdate: MainCamera (moves the camera), GroundFollower (the ground under it)
// A menu or dialog built below steps after all of these. Copies of the templates (cars,
// celebrations) are made at run time and step after everything built here.
// The UI draws (and takes touches) in hierarchy order, later on top: the HUD, the
// tap-to-drive panel, the start menu, the main menu, then the dialogs in build order,
// the splash and the pause overlay. The main menu is built early, for the screens that
// add their openers to it, and the start menu and the tap-to-drive panel move under it.
GameScene BuildGameScene(engine::Engine& engine, const ContentTables& content, const SceneServices& services) {
    return BuildGameScene(engine, content, services,
                          !dynamic_cast<const engine::SilentAudioDevice*>(&engine.audioDevice()));
}

GameScene BuildGameScene(engine::Engine& engine, const ContentTables& content, const SceneServices& services,
                         bool audible) {
    GameScene scene;
    scene.assets = SharedSceneAssets(content, audible);
    ScreenRegistry registry;
    SceneContext ctx{engine, content, *scene.assets, services, scene, registry};
    BuildCameras(ctx);         // world camera, UI camera
    BuildRunControllers(ctx);  // MainCamera on the world camera, FishObject
    BuildSound(ctx);           // Sound_Control and its sources
    BuildDataAndHub(ctx);      // Data, UI_Control
    BuildLocalization(ctx);    // Localizing, for the hub's start
    BuildGround(ctx);          // after MainCamera: follows the camera in the same frame
    BuildCarTemplates(ctx);    // one model per level, with ratings and coin values
    BuildRoadPools(ctx);       // crossings and plain pieces, hidden
    BuildEffects(ctx);         // celebrations, smoke, explosion
    BuildCanvas(ctx);
    BuildDrivingHud(ctx);      // counters, title, gauges, run coins
    BuildMainMenu(ctx);        // under the dialogs it opens
    BuildDecorations(ctx);     // the main menu's coin, the aeroplane over the road
    BuildCameraSetPanel(ctx);  // menus and dialogs, each in its own file, drawn in this order
    BuildGameStartPanel(ctx);
    BuildContinueMenu(ctx);
    BuildStartMenu(ctx);       // the car list and the preview
    for (engine::GameObject* under : {ctx.scene.ui->GameStartPanel, &ctx.scene.ui->Game_Start_Menu->gameObject()})
        under->SetSiblingIndex(ctx.scene.ui->MainMenuBtns->gameObject().SiblingIndex());
    BuildGarageMenu(ctx);      // the grid of every car, under the new-car popup it opens
    BuildShopMenu(ctx);        // opened from the garage
    BuildBoastMenu(ctx);       // the new-car popup, over the start menu
    BuildResultMenu(ctx);
    BuildCoinPanel(ctx);
    BuildOptionMenu(ctx);      // the options dialog with the cloud save
    BuildLaboratoryMenu(ctx);  // the upgrades
    BuildInfoPanel(ctx);       // the timed information popup, over the menus
    BuildCouponMenu(ctx);      // the coupon dialog, over the options
    BuildPictureMenu(ctx);     // the screenshot viewer and the share sheet
    BuildRewardMenu(ctx);      // the bonus dialog, its main-menu buttons and the floating labels
    BuildFinishMenu(ctx);      // the quit dialog, over the options that open it
    ArrangeMainMenu(ctx);      // after every screen that adds a main-menu button
    BuildSplash(ctx);          // over everything at start-up
    BuildPauseOverlay(ctx);    // over everything when a run comes back from the background
    registry.Arrange({kBackKeyOrder, kTextOrder, kVisitOrder}, *scene.ui, *scene.ui->Localizing, scene);
    WireControllers(ctx);
    BuildPlayerPools(ctx);     // every player car and celebration, wired, hidden
    if (services.gameServices) AttachGameServices(scene, *services.gameServices);
    return scene;
}

void GoAndStart(GameScene& scene, int level, bool reGame) {
    // The way to the go button passes the splash and closes the run's end screens.
    if (scene.ui->IntroPanel->activeSelf()) scene.ui->IntroPanel_OnClick();
    scene.continueMenu->SetActiveFalse();
    scene.resultMenu->SetActiveFalse();
    scene.coinPanel->CancelInvoke();
    scene.coinPanel->Panel_False_Set();
    scene.mainCamera->Load_First_Set(level, reGame);
    engine::GameObject* panel = scene.ui->GameStartPanel;
    panel->SetActive(true);
    panel->GetComponent<engine::Button>()->Click();
}

}  // namespace app
