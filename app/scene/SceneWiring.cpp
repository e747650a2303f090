// The references between the controllers, set once every controller exists.
#include "app/scene/SceneBuilders.h"
#include "app/scene/SceneContext.h"
#include "data/Data.h"
#include "pools/FishObject.h"
#include "run/MainCamera.h"
#include "services/Sound_Control.h"
#include "ui/UI_Control.h"

namespace app {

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
}

}  // namespace app
