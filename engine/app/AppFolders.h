#pragma once
// Where the app keeps its things on the desktop, laid out as on a phone: the app's
// own folder holds the persistent data folder the game sees ("files") and the
// preference database, so whatever the game writes beside "files" stays inside
// the app's own folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AppFolders {
    std::filesystem::path app;             // the app's own folder
    std::filesystem::path persistentData;  // app/files
    std::filesystem::path preferences;     // app/preferences.db

    // Makes the app folder and the persistent data folder when missing; throws
    // AppFolderError when something else is in the way or they cannot be made.
    void EnsureCreated() const;
};

// Looks up an environment variable; nullopt when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The app folder is the override when given (made absolute against the current
// folder), else $XDG_DATA_HOME/quillmere, else $HOME/.local/share/quillmere. An
// empty or relative XDG_DATA_HOME counts as unset, as the XDG base-directory rules
// say. Throws AppFolderError when the override is empty or there is no absolute
// HOME to fall back on.
AppFolders ResolveAppFolders(const std::optional<std::filesystem::path>& dataDirOverride);
AppFolders ResolveAppFolders(const std::optional<std::filesystem::path>& dataDirOverride,
                             const EnvironmentLookup& environment);

}  // namespace engine
