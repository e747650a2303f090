#include "engine/app/AppFolders.h"

#include "engine/app/AppFolderError.h"
#include "engine/app/OwnFolder.h"
#include "engine/core/EchoedValue.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppName = "quillmere";

// Absolute and without a trailing separator, so "files" has the app folder as its
// parent when the game cuts the path at its last separator.
fs::path Tidy(const fs::path& p) {
    fs::path out = p.lexically_normal();
    if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
    return out;
}

std::optional<fs::path> AbsoluteVariable(const EnvironmentLookup& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    fs::path p(*value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

}  // namespace

AppFolders ResolveAppFolders(const std::optional<fs::path>& dataDirOverride) {
    return ResolveAppFolders(dataDirOverride, [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}

AppFolders ResolveAppFolders(const std::optional<fs::path>& dataDirOverride, const EnvironmentLookup& environment) {
    fs::path app;
    if (dataDirOverride) {
        if (dataDirOverride->empty()) throw AppFolderError("the data folder given is empty");
        std::error_code ec;
        app = fs::absolute(*dataDirOverride, ec);
        if (ec) throw AppFolderError(dataDirOverride->string() + ": " + ec.message());
    } else if (const auto xdg = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
        app = *xdg / kAppName;
    } else if (const auto home = AbsoluteVariable(environment, "HOME")) {
        app = *home / ".local" / "share" / kAppName;
    } else {
        throw AppFolderError("neither XDG_DATA_HOME nor HOME is set to an absolute folder");
    }
    app = Tidy(app);
    return AppFolders{app, app / "files", app / "preferences.db"};
}

void AppFolders::EnsureCreated() const {
    // The app folder and the folders above it are the player's to place, links and all;
    // "files" inside it is ours and is never followed as a link.
    std::error_code ec;
    fs::create_directories(app, ec);
    if (ec) throw AppFolderError("cannot make " + EchoedValue(app.string()) + ": " + ec.message());
    std::string error;
    const OwnFolder appFolder = OwnFolder::Open(app, &error);
    if (!appFolder.isOpen() || !appFolder.Folder(persistentData.filename().string(), true, &error).isOpen())
        throw AppFolderError(error);
}

}  // namespace engine
