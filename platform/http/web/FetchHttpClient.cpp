/*
 * Sends form POSTs through Emscripten's fetch and turns the result into an HttpReply. Each request
 * allocates an Exchange that travels as the fetch's user data; both the success and the error
 * callback end in Finish(), which frees it and calls back if the client still exists. Client
 * lifetime is tracked by a weak reference to a token the client owns.
 */
#include "platform/http/web/FetchHttpClient.h"

#include "platform/http/HttpUrl.h"
#include "platform/http/PlatformHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

namespace platform {

namespace {

// What a fetch under way carries: the body must live until the fetch ends, and the
// outcome goes to `done` unless the client has gone.
struct Exchange {
    std::string body;
    std::function<void(const HttpReply&)> done;
    // Expires when the client is destroyed, as the client holds the token's only strong reference.
    std::weak_ptr<void> client;
};

// Names and values alternate, and the null ends the list.
const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

void Finish(emscripten_fetch_t* fetch, bool transferred) {
    auto* exchange = static_cast<Exchange*>(fetch->userData);
    HttpReply reply;
    // Status 0 is the browser's word for no reply: refused, blocked by its origin rules,
    // or cut by the time-out.
    if (fetch->status != 0) {
        // An HTTP error such as 404 also arrives through the error callback, so the status decides
        // whether there was a reply, not which callback ran.
        reply.answered = true;
        reply.status = fetch->status;
        if (fetch->numBytes > FetchHttpClient::kMaxReplyBytes) {
            // Starts afresh to drop the status already set: an oversized reply counts as
            // unanswered.
            reply = HttpReply{};
            reply.error = "the reply is too long";
        } else if (fetch->data && fetch->numBytes > 0) {
            reply.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
    } else {
        reply.error = transferred ? "no reply" : "no connection, refused, not allowed for this page, or timed out";
    }
    // Everything still needed is taken out before the exchange and the fetch are released. The
    // callback comes last, so it may post again or destroy the client without touching freed
    // memory.
    std::function<void(const HttpReply&)> done = std::move(exchange->done);
    const bool alive = !exchange->client.expired();
    delete exchange;
    emscripten_fetch_close(fetch);
    if (alive && done) done(reply);
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

FetchHttpClient::FetchHttpClient(std::chrono::milliseconds timeout)
    : alive_(std::make_shared<Alive>()), timeout_(timeout) {}

FetchHttpClient::~FetchHttpClient() = default;

void FetchHttpClient::PostForm(const std::string& url, std::string body, std::function<void(const HttpReply&)> done) {
    if (!HttpUrl::Parse(url)) {
        HttpReply reply;
        reply.error = "not an http or https address";
        if (done) done(reply);
        return;
    }
    // Owned by the fetch from here on and deleted in Finish(). The request data below points into
    // its body, so it must not be freed earlier.
    auto* exchange = new Exchange{std::move(body), std::move(done), alive_};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // Has the reply gathered in memory, where Finish() reads it from the fetch's data.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeout_.count());
    attr.requestHeaders = kHeaders;
    attr.requestData = exchange->body.data();
    attr.requestDataSize = exchange->body.size();
    attr.userData = exchange;
    attr.onsuccess = &Succeeded;
    attr.onerror = &Failed;
    emscripten_fetch(&attr, url.c_str());
}

std::shared_ptr<HttpClient> MakePlatformHttpClient(engine::Engine&) { return std::make_shared<FetchHttpClient>(); }

}  // namespace platform
