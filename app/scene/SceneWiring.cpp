// The references between the controllers, set once every controller exists.
#include "app/scene/SceneContext.h"
#include "data/Data.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "engine/ui/Button.h"
#include "services/AdMob.h"
#include "ui/Game_Continue_Menu.h"
#include "ui/Game_Result_Menu.h"
#include "ui/Game_Start_Menu.h"
#include "ui/MyFish_Menu.h"
#include "ui/Option_Menu.h"
#include "ui/UI_Control.h"
#include "ui/localization/Localizing.h"

namespace app {

// Copies plain pointers, so a controller built or replaced afterwards is not picked up. The
// camera, fish object, data, hub, adverts, continue menu and result menu are dereferenced
// unchecked and must exist by now; the boast, garage and start menus and the hub's Localizing may
// be null.
void WireControllers(SceneContext& ctx) {
    GameScene& s = ctx.scene;
    MainCamera& main = *s.mainCamera;
    FishObject& fish = *s.fishObject;
    Data& data = *s.data;
    UI_Control& ui = *s.ui;
    main.Sound_Control = s.sound;
    main.UI_Control = &ui;
    main.FishObject = &fish;
    main.Game_Continue_Menu = s.continueMenu;
    fish.mainCamera = &main;
    fish.DataControl = &data;
    data.Sound_Control = s.sound;
    data.UI_Control = &ui;
    data.MainCamera = &main;
    data.FishObject = &fish;
    ui.Sound_Control = s.sound;
    ui.MainCamera = &main;
    ui.FishObject = &fish;
    ui.AdMob = s.adMob;
    data.Admob = s.adMob;
    s.continueMenu->Admob = s.adMob;
    s.resultMenu->Admob = s.adMob;
    // The adverts and these two menus point at each other, so both directions are set here.
    s.adMob->game_Continue_Menu = s.continueMenu;
    s.adMob->game_Result_Menu = s.resultMenu;
    s.resultMenu->getCoinPanel = s.coinPanel;
    if (s.boastMenu) ui.Boast_Menu = s.boastMenu;
    // Without a boast menu the garage is handed null, while the hub's own reference above is left
    // as it was.
    if (s.garageMenu) s.garageMenu->Boast_Menu = s.boastMenu;
    if (Localizing* texts = ui.Localizing) {
        texts->Boast_Menu = s.boastMenu;
        texts->Game_Continue_Menu = s.continueMenu;
        texts->Game_Result_Menu = s.resultMenu;
        // Taken from the hub and not from the scene, so the hub's reference has to be filled in
        // before this runs.
        texts->Option_Menu = ui.Option_Menu;
        texts->Picture_Menu = s.pictureMenu;
        texts->Reward_Menu = s.rewardMenu;
        texts->Finish_Menu = s.finishMenu;
    }
    ui.LeaderBoardId = ctx.content.settings.leaderboardId;
    if (Game_Start_Menu* start = s.startMenu) {
        // The start menu is built after the splash; the splash's tap opens it too.
        ui.Game_Start_Menu = start;
        s.continueMenu->game_Start_Menu = start;
        // BuildSplash must have run first: it makes IntroPanel as a button and stores it in the
        // hub.
        ui.IntroPanel->GetComponent<engine::Button>()->Bind<&Game_Start_Menu::Intro_Start_Menu_SetActive>(*start);
    }
}

}  // namespace app

namespace app {

// Stores only the address, in the hub and, if there is one, the option menu. Call it once the hub
// exists; an option menu built later does not get the services from here.
void AttachGameServices(GameScene& scene, platform::GameServices& services) {
    scene.ui->GameServices = &services;
    if (scene.optionMenu) scene.optionMenu->GameServices = &services;
}

}  // namespace app
