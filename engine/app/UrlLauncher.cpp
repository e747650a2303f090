#include "engine/app/UrlLauncher.h"

#include "engine/core/EchoedValue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine {

std::string FindOnPath(const std::string& name, const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        // An empty entry means the current folder; a launcher is never taken from there.
        if (end > start) {
            std::string candidate = path.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool LaunchDesktopUrl(const std::string& url) {
    const char* pathEnv = std::getenv("PATH");
    const std::string opener = FindOnPath("xdg-open", pathEnv ? pathEnv : "");
    if (opener.empty()) {
        std::fprintf(stderr, "quillmere: no xdg-open to open %s\n", EchoedValue(url).c_str());
        return false;
    }
    std::string arg0 = "xdg-open", arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "quillmere: could not start xdg-open for %s\n", EchoedValue(url).c_str());
        return false;
    }
    // The frame loop never waits for the browser or the store; a small thread collects it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
