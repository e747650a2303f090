// quillmere in a browser: the same game, with the frame loop owned by the browser.
#include "app/cli/Options.h"
#include "app/session/AssembledGame.h"
#include "app/session/GameSession.h"
#include "engine/core/Engine.h"
#include "platform/web/SyncingPreferenceStore.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShare.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// Lives from main's return until the game quits: the browser calls the frames.
std::unique_ptr<app::AssembledGame> game;

// The command line's complaint in the page's words: "--lang: ..." is about ?lang.
std::string PageParameterError(const std::string& error) {
    for (const char* name : {"lang", "seed", "ads", "coupon-endpoint"}) {
        const std::string option = std::string("--") + name + ":";
        if (error.rfind(option, 0) == 0) return std::string("?") + name + error.substr(option.size() - 1);
    }
    return error;
}

void Quit() {
    game->engine().SendApplicationQuit();
    game.reset();
    platform::web::LeavePage();
}

void BrowserFrame() {
    try {
        if (!game->session().Frame()) {
            emscripten_cancel_main_loop();
            Quit();
        }
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        platform::web::ShowLine(std::string("quillmere: ") + e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The page turns its parameters (?lang= ?seed= ?ads= ?coupon-endpoint= ?trace=1) into
    // these arguments, so they are checked as the desktop's command line is.
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        const std::string line = "quillmere: " + PageParameterError(parsed.error);
        std::fprintf(stderr, "%s\n", line.c_str());
        platform::web::ShowLine(line);
        return 2;
    }
    app::Options options = parsed.options;
    options.browser = true;
    options.headless = false;
    options.dataDir = platform::web::kAppFolder;

    app::PlatformHooks hooks;
    hooks.openWindow = [](engine::Engine& engine, const app::Options& o) { return app::OpenWindow(engine, o); };
    hooks.openUrl = [](const std::string& url) { platform::web::OpenInNewTab(url); };
    hooks.preferences = [](std::shared_ptr<engine::PreferenceStore> store) -> std::shared_ptr<engine::PreferenceStore> {
        return std::make_shared<platform::web::SyncingPreferenceStore>(std::move(store));
    };
    hooks.services = [](engine::Engine&, const engine::AppFolders& folders, app::SceneServices& services) {
        services.share = std::make_shared<platform::web::WebShare>(folders.app);
    };
    try {
        game = std::make_unique<app::AssembledGame>(options, hooks);
        game->session().Frame();
        platform::web::FirstFrameDrawn();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmere: %s\n", e.what());
        platform::web::ShowLine(std::string("quillmere: ") + e.what());
        return 1;
    }
    // Each later frame when the browser draws; main returns and the page keeps running.
    emscripten_set_main_loop(&BrowserFrame, 0, false);
    return 0;
}
