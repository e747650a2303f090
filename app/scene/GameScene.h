#pragma once
// The one scene of the game, assembled from the content tables: cameras, the road
// pools, car templates, effects, the run's display, and the controllers.
#include "app/content/ContentTables.h"
#include "app/scene/SceneAssets.h"
#include "app/scene/SceneServices.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Camera;
class Canvas;
}  // namespace engine

class MainCamera;
class FishObject;
class Sound_Control;
class Data;
class UI_Control;
class Game_Continue_Menu;
class Game_Result_Menu;
class Game_Start_Menu;
class GetCoinPanel;
class Boast_Menu;
class AdMob;
class Option_Menu;
class MyFish_Menu;
class FishShop_Menu;
class Laboratory_Menu;
class DisplayTextPanel;
class Coupon_Menu;
class Picture_Menu;
class Reward_Menu;
class Finish_Menu;

namespace platform {
class GameServices;
}
namespace platform::share {
class ShareBridge;
}

namespace app {

// A main-menu screen the exploring bot opens, acts in and closes: its opener's operation
// (and argument) in the main menu, the one harmless button pressed inside and how many
// times, and the button that closes it.
struct ExploreVisit {
    const char* opener = nullptr;
    std::optional<int> openerArgument{};
    const char* press = nullptr;        // nothing pressed inside when none
    int presses = 0;
    const char* closeButton = nullptr;  // the back key when none
    engine::GameObject* panel = nullptr;  // the screen's panel, set when it registers
};

struct GameScene {
    MainCamera* mainCamera = nullptr;
    FishObject* fishObject = nullptr;
    Sound_Control* sound = nullptr;
    Data* data = nullptr;
    UI_Control* ui = nullptr;
    Game_Continue_Menu* continueMenu = nullptr;
    Game_Result_Menu* resultMenu = nullptr;
    Game_Start_Menu* startMenu = nullptr;
    GetCoinPanel* coinPanel = nullptr;
    Boast_Menu* boastMenu = nullptr;
    AdMob* adMob = nullptr;
    Option_Menu* optionMenu = nullptr;
    MyFish_Menu* garageMenu = nullptr;
    FishShop_Menu* shopMenu = nullptr;
    Laboratory_Menu* laboratoryMenu = nullptr;
    DisplayTextPanel* infoPanel = nullptr;
    Coupon_Menu* couponMenu = nullptr;
    Picture_Menu* pictureMenu = nullptr;
    std::shared_ptr<platform::share::ShareBridge> share;  // the share sheet handed in, kept for the hub
    Reward_Menu* rewardMenu = nullptr;
    Finish_Menu* finishMenu = nullptr;
    // The panels a player sees as screens (splash, menus, dialogs), in drawing order; the
    // trace lists the shown ones by name.
    std::vector<engine::GameObject*> screens;
    // The main menu's screens the exploring bot visits, in turn.
    std::vector<ExploreVisit> exploreVisits;
    engine::Camera* camera = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::Canvas* canvas = nullptr;
    std::shared_ptr<const SceneAssets> assets;
};

// The content folder's tables, loaded once per process.
const ContentTables& SharedContent();

// Builds the scene into the engine, on the services handed in. Components start with the
// engine's next frame (or Engine::RunPendingStarts), which runs the game's start-up.
// The music's samples are made only for an audible scene: by default one whose engine
// plays into a real device (not headless, not --mute, a sound card found).
GameScene BuildGameScene(engine::Engine& engine, const ContentTables& content, const SceneServices& services);
GameScene BuildGameScene(engine::Engine& engine, const ContentTables& content, const SceneServices& services,
                         bool audible);

// Hands a game-services client to the screens that use it (the options' cloud save, the
// leaderboard and achievement buttons), as BuildGameScene does with the services' one; for
// a client made after the scene. It must outlive the scene's use of it.
void AttachGameServices(GameScene& scene, platform::GameServices& services);

// Sets a level up and starts it, as the start menu's go button and the tap on the
// tap-to-drive panel do (the menus come later; this is their effect on the run).
void GoAndStart(GameScene& scene, int level, bool reGame = false);

}  // namespace app
