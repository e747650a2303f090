// quillmere: two cars, one road, a tap for each.
#include "app/cli/Options.h"
#include "app/scene/GameScene.h"
#include "app/session/DesktopServices.h"
#include "app/session/GameSession.h"
#include "app/window/WindowModule.h"
#include "engine/app/AppFolders.h"
#include "engine/app/UrlLauncher.h"
#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "platform/gameservices/desktop/DesktopGameServices.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void PrintStats(Clock::time_point launched, Clock::time_point firstFrame, Clock::time_point end, long long frames) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double running = Seconds(firstFrame, end);
    std::fprintf(stderr, "stats: %lld frames, %.0f frames per second, first frame %.0f ms after launch, peak memory %.1f MB\n",
                 frames, running > 0 ? (frames - 1) / running : 0.0, Seconds(launched, firstFrame) * 1000.0,
                 usage.ru_maxrss / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point launched = Clock::now();
    const app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillmere: %s; see --help\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help || options.version) {
        std::fputs(options.help ? app::Usage().c_str() : (app::VersionLine() + "\n").c_str(), stdout);
        return 0;
    }
    // The window's libraries come with their module, loaded only for a window.
    std::optional<app::WindowModule> windowModule;
    if (!options.headless) {
        try {
            windowModule = app::WindowModule::Load();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillmere: %s\n", e.what());
            return 1;
        }
    }
    if (options.screenshot) {
        // Refused before anything starts, rather than after the run it was meant to show.
        // A screenshot needs a window, so the module is there.
        std::string error;
        if (windowModule->ReplaceableFile(*options.screenshot, &error).empty()) {
            std::fprintf(stderr, "quillmere: cannot write the screenshot: %s\n", error.c_str());
            return 1;
        }
    }
    int status = 0;
    try {
        const engine::AppFolders folders = engine::ResolveAppFolders(
            options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
        engine::EngineConfig config;
        config.persistentDataPath = folders.persistentData;
        config.seed = options.seed.value_or(0);
        config.screenWidth = options.width;
        config.screenHeight = options.height;
        config.dpi = options.dpi;
        config.language = options.lang.value_or("");
        engine::Engine engine(config);

        // The window first: a start that cannot open one leaves no app folder behind.
        std::unique_ptr<app::Window> window;
        if (windowModule) window = windowModule->Open(engine, options);
        // The app's own folder, made on first use; a folder that cannot be made or a
        // preference database that cannot be opened ends here with the reason.
        folders.EnsureCreated();
        engine.SetPreferences(std::make_shared<engine::SqlitePreferenceStore>(folders.preferences));
        // A person at a window gets the store pages in the desktop's browser; a bot does not.
        if (window && !options.autoplay) engine.urlLauncher = [](const std::string& url) { engine::LaunchDesktopUrl(url); };

        // The desktop stand-ins for the phone's services. In a window a person watches: the
        // video runs longer and waits for its close button, unless the bot plays; a share
        // opens the file manager on its outbox entry, where someone can look.
        app::DesktopServiceSettings desktop;
        platform::ads::DesktopAdsSettings& ads = desktop.ads;
        ads.mode = platform::ads::ParseDesktopAdsMode(options.ads).value_or(platform::ads::DesktopAdsMode::Ready);
        if (!options.headless) {
            ads.videoSeconds = 5.0f;
            ads.closesAtEnd = options.autoplay;
        }
        desktop.share.openFileManager = !options.headless;
        app::SceneServices services = app::DesktopSceneServices(engine, desktop);
        // The phone's game-services client, played by a file of its own beside the preferences.
        platform::DesktopGameServicesOptions gameServicesOptions;
        gameServicesOptions.signInFails = options.signInFails;
        platform::DesktopGameServices gameServices(engine, folders.app / "gameservices.db", gameServicesOptions);
        services.gameServices = &gameServices;
        app::GameScene scene = app::BuildGameScene(engine, app::SharedContent(), services);
        app::GameSession session(engine, scene, options);
        if (window) session.screenshotWriter = window->ScreenshotWriter();
        session.StartUp();
        session.Frame();  // the first frame, drawn in a window
        const Clock::time_point firstFrame = Clock::now();
        session.RunToEnd();
        if (options.stats) PrintStats(launched, firstFrame, Clock::now(), engine.frameCount());
        // The components hear of the quit once: a closed window has told them already, a
        // run that ended or a quit from the game has not.
        engine.SendApplicationQuit();
        if (window && window->screenshotFailed()) status = 1;
        if (engine.quitFailed()) status = 1;  // start-up failed and said why
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return 1;
    }
    return status;
}
