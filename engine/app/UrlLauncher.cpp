/*
 * Turns a link into an address a desktop can open and hands it to xdg-open. LaunchDesktopUrl
 * passes the link through DesktopUrlFor, where an empty result means refusal, then searches PATH
 * with FindOnPath and spawns the program found. When one of these steps fails, a line goes to
 * stderr and nothing is started. A detached thread waits for the child, so it does not stay behind
 * as a zombie.
 */
#include "engine/app/UrlLauncher.h"

#include "engine/core/EchoedValue.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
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

namespace {
constexpr std::string_view kStoreLink = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr std::size_t kMaxUrl = 2048;

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// A package name as a phone knows them: two or more dot-separated parts, each a letter
// then letters, digits and underscores.
bool PackageName(std::string_view id) {
    int parts = 0;
    std::size_t start = 0;
    // The bound includes id.size() so that a trailing dot is caught: "com.foo." has size 8, start
    // reaches 8 after "foo", and the empty part there is refused. An empty id fails the same way
    // on the first pass.
    while (start <= id.size()) {
        std::size_t end = id.find('.', start);
        if (end == std::string_view::npos) end = id.size();
        const std::string_view part = id.substr(start, end - start);
        if (part.empty() || !Letter(part.front())) return false;
        for (char c : part)
            if (!Letter(c) && !Digit(c) && c != '_') return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}
}  // namespace

std::string DesktopUrlFor(const std::string& url) {
    if (url.size() > kMaxUrl) return {};
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative numbers.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return {};  // no spaces or control characters either
    const std::string_view u = url;
    if (u.starts_with(kStoreLink)) {
        // All that follows the prefix must be a package name, so "com.foo.bar&x=1" is refused at
        // the '&' rather than carried into the store page's query.
        const std::string_view id = u.substr(kStoreLink.size());
        return PackageName(id) ? std::string(kStorePage) + std::string(id) : std::string();
    }
    if (u.starts_with("https://") || u.starts_with("http://")) return url;
    return {};
}

bool LaunchDesktopUrl(const std::string& link) {
    const std::string url = DesktopUrlFor(link);
    if (url.empty()) {
        std::fprintf(stderr, "quillmere: a desktop does not open %s\n", EchoedValue(link).c_str());
        return false;
    }
    const char* pathEnv = std::getenv("PATH");
    const std::string opener = FindOnPath("xdg-open", pathEnv ? pathEnv : "");
    if (opener.empty()) {
        std::fprintf(stderr, "quillmere: no xdg-open to open %s\n", EchoedValue(url).c_str());
        return false;
    }
    std::string arg0 = "xdg-open", arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so success is zero and errno is not consulted.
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
