#pragma once
// The game put together for one platform, in the order every platform shares: the engine,
// the window, the app's folder and preferences, the services, the scene and the session
// around its frames. What differs between the desktop and the browser comes in as hooks.
#include "app/cli/Options.h"
#include "app/scene/SceneServices.h"
#include "app/window/Window.h"
#include "engine/app/AppFolders.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine
namespace platform {
class DesktopGameServices;
}

namespace app {

struct GameScene;
class GameSession;

struct PlatformHooks {
    // Opens the window for a run that has one; empty: headless.
    std::function<std::unique_ptr<Window>(engine::Engine&, const Options&)> openWindow;
    // Opens a link for a person at a window (not for the bot).
    std::function<void(const std::string&)> openUrl;
    // Wraps the preference store the game writes; empty: the SQLite file as it is.
    std::function<std::shared_ptr<engine::PreferenceStore>(std::shared_ptr<engine::PreferenceStore>)> preferences;
    // Puts the platform's own share sheet or HTTP client in place of the desktop's.
    std::function<void(engine::Engine&, const engine::AppFolders&, SceneServices&)> services;
};

class AssembledGame {
public:
    // Everything up to the session's start-up; throws with one line on a failed start.
    AssembledGame(const Options& options, const PlatformHooks& hooks);
    ~AssembledGame();
    AssembledGame(const AssembledGame&) = delete;
    AssembledGame& operator=(const AssembledGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    GameSession& session() { return *session_; }
    GameScene& scene() { return *scene_; }
    Window* window() { return window_.get(); }
    const engine::AppFolders& folders() const { return folders_; }

private:
    engine::AppFolders folders_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Window> window_;
    SceneServices services_;
    std::unique_ptr<platform::DesktopGameServices> gameServices_;
    std::unique_ptr<GameScene> scene_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace app
