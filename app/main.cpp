// quillmere: two cars, one road, a tap for each.
#include "app/cli/Options.h"
#include "app/session/AssembledGame.h"
#include "app/session/GameSession.h"
#include "app/window/WindowModule.h"
#include "engine/app/UrlLauncher.h"
#include "engine/core/Engine.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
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
        app::PlatformHooks hooks;
        if (windowModule)
            hooks.openWindow = [&](engine::Engine& engine, const app::Options& o) { return windowModule->Open(engine, o); };
        hooks.openUrl = [](const std::string& url) { engine::LaunchDesktopUrl(url); };
        app::AssembledGame game(options, hooks);
        app::GameSession& session = game.session();
        session.Frame();  // the first frame, drawn in a window
        const Clock::time_point firstFrame = Clock::now();
        session.RunToEnd();
        engine::Engine& engine = game.engine();
        if (options.stats) PrintStats(launched, firstFrame, Clock::now(), engine.frameCount());
        // The components hear of the quit once: a closed window has told them already, a
        // run that ended or a quit from the game has not.
        engine.SendApplicationQuit();
        if (game.window() && game.window()->screenshotFailed()) status = 1;
        if (engine.quitFailed()) status = 1;  // start-up failed and said why
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return 1;
    }
    return status;
}
