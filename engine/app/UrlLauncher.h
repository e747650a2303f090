#pragma once
// The desktop's way to open a link: xdg-open from PATH, started directly with the URL as
// one argument (no shell reads it), detached, and reaped in the background.
#include <string>

namespace engine {

// The first executable `name` in the colon-separated `path`; empty when there is none.
std::string FindOnPath(const std::string& name, const std::string& path);

// Starts xdg-open on `url` and returns at once. Without xdg-open, or when it cannot be
// started, writes one line naming the URL to stderr. Whether it was started.
bool LaunchDesktopUrl(const std::string& url);

}  // namespace engine
