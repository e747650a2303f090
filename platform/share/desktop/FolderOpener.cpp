#include "platform/share/desktop/FolderOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform::share {

namespace {
std::string FindOnPath(std::string_view path, std::string_view name) {
    while (true) {
        const size_t colon = path.find(':');
        std::string_view dir = path.substr(0, colon);
        // An empty entry would mean the current folder; a game never runs what lies there.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = std::string(dir) + "/" + std::string(name);
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) return {};
        path.remove_prefix(colon + 1);
    }
}
}  // namespace

FolderOpener::FolderOpener(std::string path) : program_(FindOnPath(path, "xdg-open")) {}

FolderOpener FolderOpener::FromEnvironment() {
    const char* path = std::getenv("PATH");
    return FolderOpener(path ? path : "");
}

bool FolderOpener::Open(const std::filesystem::path& folder) const {
    if (program_.empty()) return false;
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attrs;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    if (posix_spawnattr_init(&attrs) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return false;
    }
    // The opener talks to nobody through the game's terminal.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Its own process group, so a Ctrl-C meant for the game leaves the file manager be;
    // and a clean signal mask, whatever the game's threads block.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attrs, &none);
    posix_spawnattr_setpgroup(&attrs, 0);
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    // The folder is one argument of its own: no shell ever reads it.
    std::string program = program_;
    std::string target = folder.string();
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &files, &attrs, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attrs);
    if (started != 0) return false;
    // Reaped by a thread of its own, so neither the main thread waits nor a zombie stays.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener runs on and is reaped when the game exits.
    }
    return true;
}

}  // namespace platform::share
