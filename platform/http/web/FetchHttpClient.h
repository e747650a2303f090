#pragma once
// The browser's HTTP client: each exchange is the browser's fetch (Emscripten's fetch API),
// asynchronous on the main thread, with one time-out for the whole exchange. The browser
// applies the page's cross-origin rules, so a service answers only if it allows our origin.
// Destroying the client drops the outcomes of exchanges still under way.
#include "platform/http/HttpClient.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace platform {

class FetchHttpClient : public HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

    explicit FetchHttpClient(std::chrono::milliseconds timeout = kDefaultTimeout);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void PostForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> done) override;

private:
    struct Alive {
        bool alive = true;
    };
    std::shared_ptr<Alive> alive_;
    std::chrono::milliseconds timeout_;
};

}  // namespace platform
