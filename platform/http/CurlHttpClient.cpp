/*
 * Runs each form POST as a blocking libcurl transfer on its own thread and posts the outcome to
 * the engine's main-thread queue. Client and workers share a small state block: a stop flag that
 * transfers poll, and the engine pointer, guarded by a mutex. Destruction raises the flag, clears
 * the pointer and then joins the workers, so none outlives the client. Finished threads are
 * otherwise collected at the next post.
 */
#include "platform/http/CurlHttpClient.h"

#include "engine/core/Engine.h"
#include "platform/http/PlatformHttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

namespace platform {

namespace {

// Runs libcurl's process-wide setup once, however many clients are made, and before any worker can
// use the library.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string body;
    bool tooLong = false;
};

// libcurl may deliver a body in many pieces, so the limit is checked against the running total.
// With 65,000 bytes held, a piece of 1,000 makes 66,000, over the limit of 65,536, and is refused;
// a total of exactly 65,536 still passes.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink.body.size() + n > CurlHttpClient::kMaxReplyBytes) {
        sink.tooLong = true;
        return 0;  // ends the exchange with a write error
    }
    sink.body.append(data, n);
    return n;
}

// Called through the exchange, connecting included: a client that is going aborts it.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient(engine::Engine& engine, std::chrono::milliseconds timeout)
    : shared_(std::make_shared<Shared>()), timeout_(timeout) {
    GlobalInit();
    shared_->engine = &engine;
}

CurlHttpClient::~CurlHttpClient() {
    // Raised before the joins so that transfers under way abort at their next progress call
    // instead of running to their time-out.
    shared_->stopping = true;
    {
        // The lock must be released before joining: a worker needs this mutex to finish, and
        // waiting for it while holding the lock would deadlock.
        std::lock_guard lock(shared_->mutex);
        shared_->engine = nullptr;
    }
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
}

// Joins only workers that have raised their flag. That is a worker's last step, so the join hardly
// blocks the caller.
void CurlHttpClient::JoinFinished() {
    std::erase_if(workers_, [](Worker& w) {
        if (!w.finished->load()) return false;
        w.thread.join();
        return true;
    });
}

void CurlHttpClient::PostForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> done) {
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The worker gets copies and the shared block, not the client itself, so it touches no member
    // of the client.
    std::shared_ptr<Shared> shared = shared_;
    const std::chrono::milliseconds timeout = timeout_;
    std::thread thread([shared, finished, url, body = std::move(body), done = std::move(done), timeout]() mutable {
        HttpReply reply = Exchange(url, body, timeout, shared->stopping);
        {
            // Held across both the check and the post, so the destructor cannot clear the engine
            // pointer between them. The transfer itself runs without the lock.
            std::lock_guard lock(shared->mutex);
            if (shared->engine) {
                // A weak reference, so a callback waiting in the queue doesn't keep the state
                // alive and can tell that the client has gone.
                std::weak_ptr<Shared> alive = shared;
                shared->engine->PostToMainThread(
                    [alive, done = std::move(done), reply = std::move(reply)] {
                        // The client may have gone between the post and this frame.
                        if (auto s = alive.lock(); s && !s->stopping) done(reply);
                    });
            }
        }
        finished->store(true);
    });
    workers_.push_back(Worker{std::move(thread), std::move(finished)});
}

// Blocks until the transfer ends. Any HTTP status counts as answered, 404 included; only a
// transfer that fails leaves `answered` false and fills `error`.
HttpReply CurlHttpClient::Exchange(const std::string& url, const std::string& body, std::chrono::milliseconds timeout,
                                   const std::atomic<bool>& stopping) {
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "cannot start an HTTP exchange";
        return reply;
    }
    Sink sink;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The explicit size lets the body hold zero bytes. libcurl doesn't copy the data given below,
    // so `body` must stay unchanged until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // Covers the whole transfer, connecting included, so the two limits don't add up.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        reply.answered = true;
        reply.status = static_cast<int>(status);
        reply.body = std::move(sink.body);
    } else {
        // An oversized reply would otherwise be reported as a plain write error. For the rest, the
        // detailed text is preferred, with the code's general description when libcurl left none.
        reply.error = sink.tooLong ? "the reply is too long" : (errorText[0] ? errorText : curl_easy_strerror(code));
    }
    // The header list must outlast the transfer, so it is freed only here.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

std::shared_ptr<HttpClient> MakePlatformHttpClient(engine::Engine& engine) {
    return std::make_shared<CurlHttpClient>(engine);
}

}  // namespace platform
