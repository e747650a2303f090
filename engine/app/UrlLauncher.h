#pragma once
// The desktop's way to open a link: xdg-open from PATH, started directly with the URL as
// one argument (no shell reads it), detached, and reaped in the background. A phone's
// store link, which no desktop program opens, goes to the store's web page instead.
#include <string>

namespace engine {

// What a desktop opens for `url`: a store link (market://details?id=PACKAGE) as the web
// page of the same package, an http or https address as it is. Empty for anything else
// (another scheme, a store link with more than a package name, control characters, over
// 2048 bytes): a desktop is given nothing it cannot open as the game meant it.
std::string DesktopUrlFor(const std::string& url);

// The first executable `name` in the colon-separated `path`; empty when there is none.
std::string FindOnPath(const std::string& name, const std::string& path);

// Starts xdg-open on DesktopUrlFor(url) and returns at once. For a URL a desktop does not
// open, without xdg-open, or when it cannot be started, writes one line naming the URL to
// stderr. Whether it was started.
bool LaunchDesktopUrl(const std::string& url);

}  // namespace engine
