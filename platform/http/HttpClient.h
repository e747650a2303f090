#pragma once
// The HTTP client the game talks to: one form POST at a time per call, answered later on
// the main thread. The game never waits for the network.
#include "platform/http/HttpReply.h"

#include <functional>
#include <string>

namespace platform {

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // POSTs `body` as application/x-www-form-urlencoded to `url`; `done` runs on the main
    // thread with the outcome, at a coming frame, unless the client is gone by then.
    virtual void PostForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> done) = 0;
};

}  // namespace platform
