#include "app/session/AssembledGame.h"

#include "app/scene/GameScene.h"
#include "app/session/DesktopServices.h"
#include "app/session/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"

#include <filesystem>
#include <optional>

namespace app {

AssembledGame::AssembledGame(const Options& options, const PlatformHooks& hooks)
    : folders_(engine::ResolveAppFolders(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                                         : std::nullopt)) {
    engine::EngineConfig config;
    config.persistentDataPath = folders_.persistentData;
    config.seed = options.seed.value_or(0);
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    config.dpi = options.dpi;
    config.language = options.lang.value_or("");
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *engine_;

    // The window first: a start that cannot open one leaves no app folder behind.
    if (hooks.openWindow) window_ = hooks.openWindow(engine, options);
    // The app's own folder, made on first use; a folder that cannot be made or a
    // preference database that cannot be opened ends here with the reason.
    folders_.EnsureCreated();
    std::shared_ptr<engine::PreferenceStore> preferences =
        std::make_shared<engine::SqlitePreferenceStore>(folders_.preferences);
    if (hooks.preferences) preferences = hooks.preferences(std::move(preferences));
    engine.SetPreferences(std::move(preferences));
    // A person at a window gets the store pages in a browser; a bot does not.
    if (window_ && !options.autoplay && hooks.openUrl) engine.urlLauncher = hooks.openUrl;

    // The desktop stand-ins for the phone's services. In a window a person watches: the
    // video runs longer and waits for its close button, unless the bot plays; a share
    // opens the file manager on its outbox entry, where someone can look.
    DesktopServiceSettings desktop;
    platform::ads::DesktopAdsSettings& ads = desktop.ads;
    ads.mode = platform::ads::ParseDesktopAdsMode(options.ads).value_or(platform::ads::DesktopAdsMode::Ready);
    if (!options.headless) {
        ads.videoSeconds = 5.0f;
        ads.closesAtEnd = options.autoplay;
    }
    desktop.share.openFileManager = !options.headless;
    services_ = DesktopSceneServices(engine, desktop);
    if (hooks.services) hooks.services(engine, folders_, services_);
    // The phone's game-services client, played by a file of its own beside the preferences.
    platform::DesktopGameServicesOptions gameServicesOptions;
    gameServicesOptions.signInFails = options.signInFails;
    gameServices_ =
        std::make_unique<platform::DesktopGameServices>(engine, folders_.app / "gameservices.db", gameServicesOptions);
    services_.gameServices = gameServices_.get();
    scene_ = std::make_unique<GameScene>(BuildGameScene(engine, SharedContent(), services_));
    session_ = std::make_unique<GameSession>(engine, *scene_, options);
    if (window_) session_->screenshotWriter = window_->ScreenshotWriter();
    session_->StartUp();
}

AssembledGame::~AssembledGame() = default;

}  // namespace app
