#pragma once
// The HTTP client of the platform built for: curl on the desktop, the browser's fetch in
// the web build. Only the app, which assembles the game, makes one.
#include "platform/http/HttpClient.h"

#include <memory>

namespace engine {
class Engine;
}

namespace platform {

std::shared_ptr<HttpClient> MakePlatformHttpClient(engine::Engine& engine);

}  // namespace platform
