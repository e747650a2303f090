#pragma once
// The desktop HTTP client on libcurl: each exchange runs on a worker thread of its own with
// one time-out for connecting and one for the whole exchange, and its outcome is handed to
// the main thread through the engine's main-thread queue. Destroying the client aborts the
// exchanges under way and drops outcomes not yet delivered.
#include "platform/http/HttpClient.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

class CurlHttpClient : public HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};
    // A reply body longer than this is a failed exchange, not something to keep in memory.
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

    explicit CurlHttpClient(engine::Engine& engine, std::chrono::milliseconds timeout = kDefaultTimeout);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void PostForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> done) override;

    std::chrono::milliseconds timeout() const { return timeout_; }

private:
    struct Shared {
        std::mutex mutex;
        engine::Engine* engine = nullptr;  // null once the client is going
        std::atomic<bool> stopping{false};
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    static HttpReply Exchange(const std::string& url, const std::string& body, std::chrono::milliseconds timeout,
                              const std::atomic<bool>& stopping);
    void JoinFinished();

    std::shared_ptr<Shared> shared_;
    std::chrono::milliseconds timeout_;
    std::vector<Worker> workers_;
};

}  // namespace platform
