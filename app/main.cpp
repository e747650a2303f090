// quillmere: two cars, one road, a tap for each.
#include "app/cli/Options.h"
#include "app/scene/GameScene.h"
#include "app/session/GameSession.h"
#include "app/window/Window.h"
#include "engine/core/Engine.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quillmere: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    try {
        engine::EngineConfig config;
        config.seed = options.seed.value_or(0);
        config.screenWidth = options.width;
        config.screenHeight = options.height;
        config.dpi = options.dpi;
        engine::Engine engine(config);

        std::unique_ptr<app::Window> window;
        if (!options.headless) window = app::OpenWindow(engine, options);

        app::GameScene scene = app::BuildGameScene(engine, app::SharedContent());
        app::GameSession session(engine, scene, options);
        if (window) session.screenshotWriter = window->ScreenshotWriter();
        session.StartUp();
        session.RunToEnd();
        // Closing the window has told the components already; a run that simply ended has not.
        if (!engine.quitRequested()) engine.SendApplicationQuit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        return 1;
    }
    return 0;
}
