// The endpoint on Boost.Beast over one Asio io_context. cpp-httplib gave each connection
// a worker thread for as long as it stayed open and restarted its read time-out with
// every byte, so a handful of clients sending a byte a second held every worker. Here one
// thread waits on every socket at once, each connection has one deadline for its whole
// request, and the blocking SQLite commit runs on store threads that post the answer back.
// The Beast code stays in this one file: it is slow to compile.
#include "tools/coupon_service/CouponServer.h"

#include "tools/coupon_service/CouponNumber.h"
#include "tools/coupon_service/CouponDatabase.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <unordered_set>

namespace coupons {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

// One SQLite connection takes one statement at a time; a store that can commit several
// redemptions at once (a pool of connections) gets a thread for each.
constexpr int kStoreThreads = 4;
// Bytes kept from a connection beyond the header limit: pipelined requests that arrived
// with the one being read.
constexpr std::size_t kMaxBufferedBytes = 2 * kMaxHeaderBytes;
// After a reply that closes the connection, what the client still sends is read and
// dropped for a moment, so that closing does not reset the connection before the
// client has read its answer.
constexpr auto kLinger = std::chrono::seconds(1);
constexpr std::size_t kMaxLingerBytes = 64 * 1024;
// When the process is out of file descriptors, accepting waits this long before trying
// again rather than spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// The media type of a Content-Type value, lower case, without parameters.
std::string MediaType(std::string_view value) {
    std::string type(value.substr(0, value.find(';')));
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What an answer says, before it is written.
struct Answer {
    http::status status = http::status::ok;
    std::string body;
    std::string outcome;  // for the log line
    bool close = false;   // the connection cannot carry another request
    bool allowPost = false;
    bool preflight = false;  // a browser's CORS preflight from the allowed origin
    std::chrono::seconds retryAfter{0};  // for a 429
};

Answer Refusal(http::status status, std::string outcome) {
    return Answer{status, std::string(http::obsolete_reason(status)) + "\n", std::move(outcome), true};
}

// The answer to a read that failed, by Beast's reason.
Answer ReadFailure(const error_code& ec) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        return Refusal(http::status::request_header_fields_too_large, "headers over " + std::to_string(kMaxHeaderBytes) + " bytes");
    if (ec == http::error::body_limit) return Refusal(http::status::payload_too_large, "body too large");
    return Refusal(http::status::bad_request, "bad request: " + ec.message());
}

class Session;

}  // namespace

struct CouponServer::Impl {
    Impl(CouponDatabase& s, LogSink l, ServerLimits lim) : store(s), log(std::move(l)), limits(lim) {}

    void Accept();
    void Admit(tcp::socket socket);
    void BeginStop();
    void Log(std::string_view client, std::string_view method, std::string_view path, int status,
             const std::string& outcome, std::optional<std::chrono::microseconds> took) const {
        RequestRecord record{client, method, path, status, outcome, took};
        log(FormatLogLine(std::chrono::system_clock::now(), record));
    }

    CouponDatabase& store;
    LogSink log;
    ServerLimits limits;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptPause{io};
    asio::thread_pool* storeThreads = nullptr;  // while Run runs
    // Touched on the io thread only.
    std::map<asio::ip::address, int> perClient;
    std::unordered_set<Session*> sessions;
    bool stopping = false;
};

namespace {

// One client connection, from accept to close, on the io thread. It reads a request,
// answers it and reads the next, so pipelined requests are answered in order.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(CouponServer::Impl& server, tcp::socket socket, asio::ip::address client)
        : server_(server), socket_(std::move(socket)), deadline_(server.io), client_(client),
          clientText_(client.to_string()) {}

    void Start() {
        server_.sessions.insert(this);
        SetDeadline(server_.limits.requestDeadline);
        WatchDeadline();
        WaitForRequest();
    }

    // On stop: a connection waiting between requests is closed; one with a request
    // under way answers it first and then closes.
    void StopIfIdle() {
        if (state_ == State::Idle) Close();
    }

private:
    enum class State { Idle, Reading, Redeeming, Writing, Lingering, Closed };

    void SetDeadline(Clock::duration d) { deadline_.expires_after(d); }

    // One timer per connection, checked whenever it fires: moving the deadline cancels
    // the wait, which then waits again for the new time.
    void WatchDeadline() {
        deadline_.async_wait([self = shared_from_this()](const error_code&) {
            if (self->state_ == State::Closed) return;
            if (self->deadline_.expiry() <= Clock::now()) {
                self->DeadlinePassed();
                return;
            }
            self->WatchDeadline();
        });
    }

    void DeadlinePassed() {
        if (state_ == State::Reading) {
            // The read ends with operation_aborted and answers 408.
            deadlinePassed_ = true;
            error_code ignored;
            socket_.cancel(ignored);
            deadline_.expires_at(Clock::time_point::max());
            WatchDeadline();
            return;
        }
        if (state_ == State::Redeeming) {  // the store bounds its own wait
            deadline_.expires_at(Clock::time_point::max());
            WatchDeadline();
            return;
        }
        Close();  // idle, or a client that does not read its answer
    }

    // Between requests: no deadline for the request yet, only for how long the
    // connection may stay open without one. Bytes already here start the next request,
    // which is under way: a stop that came while its answer was being written still
    // lets it be answered.
    void WaitForRequest() {
        if (buffer_.size() > 0) return ReadHeader();
        if (server_.stopping) return Close();
        state_ = State::Idle;
        SetDeadline(server_.limits.requestDeadline);
        socket_.async_read_some(buffer_.prepare(kMaxHeaderBytes), [self = shared_from_this()](const error_code& ec, std::size_t n) {
            if (self->state_ == State::Closed) return;
            if (ec) return self->Close();
            self->buffer_.commit(n);
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        state_ = State::Reading;
        deadlinePassed_ = false;
        SetDeadline(server_.limits.requestDeadline);
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(kMaxHeaderBytes));
        parser_->body_limit(kMaxBodyBytes);
        http::async_read_header(socket_, buffer_, *parser_, [self = shared_from_this()](const error_code& ec, std::size_t n) {
            self->HeaderRead(ec, n);
        });
    }

    void HeaderRead(const error_code& ec, std::size_t headerBytes) {
        if (state_ == State::Closed) return;
        if (ec) return ReadFailed(ec);
        // Beast's limit holds the request line and the fields to it each on their own.
        if (headerBytes > kMaxHeaderBytes) return Write(ReadFailure(http::error::header_limit));
        if (const std::optional<Answer> refusal = FramingRefusal()) return Write(*refusal);
        if (parser_->is_done()) return Route();
        http::async_read(socket_, buffer_, *parser_, [self = shared_from_this()](const error_code& e, std::size_t) {
            if (self->state_ == State::Closed) return;
            if (e) return self->ReadFailed(e);
            self->Route();
        });
    }

    // What Beast's parser lets through but a server behind a proxy must not guess at:
    // the body's length is one plain Content-Length, or there is no body.
    std::optional<Answer> FramingRefusal() const {
        const auto& req = parser_->get();
        if (static_cast<std::size_t>(std::distance(req.begin(), req.end())) > kMaxHeaderLines)
            return Refusal(http::status::request_header_fields_too_large, "over " + std::to_string(kMaxHeaderLines) + " header lines");
        const std::size_t lengths = req.count(http::field::content_length);
        if (req.count(http::field::transfer_encoding) > 0)
            return lengths > 0 ? Refusal(http::status::bad_request, "Content-Length with Transfer-Encoding")
                               : Refusal(http::status::length_required, "body without Content-Length");
        if (lengths > 1) return Refusal(http::status::bad_request, "more than one Content-Length");
        if (lengths == 1 && !AllDigits(req[http::field::content_length]))
            return Refusal(http::status::bad_request, "Content-Length is not a number");
        // A request says how long its body is; without a length, a body would be taken for
        // the next request.
        if (lengths == 0 && req.method() == http::verb::post)
            return Refusal(http::status::length_required, "body without Content-Length");
        return std::nullopt;
    }

    void ReadFailed(const error_code& ec) {
        if (deadlinePassed_) {
            const auto ms = server_.limits.requestDeadline.count();
            return Write(Refusal(http::status::request_timeout, "request not complete within " + std::to_string(ms) + " ms"));
        }
        // The client left, or the server is stopping: nobody to answer.
        if (ec == http::error::end_of_stream || ec == http::error::partial_message || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return Close();
        Write(ReadFailure(ec));
    }

    void Route() {
        const auto& req = parser_->get();
        routed_ = Clock::now();
        const std::string_view target = req.target();
        if (target.substr(0, target.find('?')) != kRedeemPath)
            return Write({http::status::not_found, "no such path\n", "no such path"});
        if (req.method() == http::verb::options && FromAllowedOrigin() &&
            req[http::field::access_control_request_method] == "POST")
            return Write({http::status::no_content, "", "preflight", false, false, true});
        if (req.method() != http::verb::post)
            return Write({http::status::method_not_allowed, "", "method not allowed", false, true});
        // A browser names the page that posts. A page the studio did not name could never read
        // the answer, so its post must not spend the coupon either; the game's own client sends
        // no Origin.
        if (req.count(http::field::origin) != 0 && !FromAllowedOrigin())
            return Write({http::status::forbidden, "origin not allowed\n", "origin not allowed"});
        if (MediaType(req[http::field::content_type]) != "application/x-www-form-urlencoded")
            return Write({http::status::bad_request, "not a form post\n", "not a form post"});
        const std::optional<std::int32_t> number = ParseRedeemBody(req.body());
        if (!number) return Write({http::status::ok, "0", "malformed body (" + std::to_string(req.body().size()) + " bytes)"});
        Redeem(*number, ClientOfRequest());
    }

    // The address the misses count against: the peer's, or behind a trusted proxy the
    // one it forwards for, which the log line then shows too.
    std::string ClientOfRequest() {
        const auto& req = parser_->get();
        std::string forwarded;
        const auto [first, last] = req.equal_range("X-Forwarded-For");
        for (auto it = first; it != last; ++it) {
            if (forwarded.size() + it->value().size() > kMaxForwardedForBytes) {
                forwarded.assign(kMaxForwardedForBytes + 1, ' ');  // over the limit: not read
                break;
            }
            forwarded += (forwarded.empty() ? "" : ",") + std::string(it->value());
        }
        // Asio writes the address as inet_ntop does, which ParseIpAddress reads back.
        const IpAddress peer = ParseIpAddress(clientText_).value_or(IpAddress{});
        const IpAddress client = ForwardedClient(peer, forwarded, server_.limits.trustForwardedFor);
        logClient_ = client == peer ? clientText_ : client.ToString() + " via " + clientText_;
        return ClientKey(client);
    }

    // Exactly the configured origin, and only one Origin field: anything else is a page
    // the studio did not name.
    bool FromAllowedOrigin() const {
        const auto& req = parser_->get();
        return !server_.limits.allowOrigin.empty() && req.count(http::field::origin) == 1 &&
               req[http::field::origin] == server_.limits.allowOrigin;
    }

    // The commit blocks for about a millisecond, or longer when another process holds the
    // file: it runs on a store thread, and the answer comes back to the io thread.
    void Redeem(std::int32_t number, std::string client) {
        state_ = State::Redeeming;
        asio::io_context& io = server_.io;
        asio::post(*server_.storeThreads, [self = shared_from_this(), number, client = std::move(client), &io,
                                           work = asio::make_work_guard(io)]() mutable {
            const std::string coupon = "coupon " + MaskedCouponNumber(number);
            const ServerLimits& limits = self->server_.limits;
            Answer a;
            try {
                const MissCount misses = limits.maxMisses > 0 ? self->server_.store.Misses(client, limits.missWindow) : MissCount{};
                if (limits.maxMisses > 0 && misses.misses >= limits.maxMisses) {
                    const auto wait = std::max(misses.clearsIn, std::chrono::seconds(1));
                    a = {http::status::too_many_requests, "too many failed coupons, try again later\n",
                         coupon + " not looked up: " + std::to_string(misses.misses) + " misses in " +
                             std::to_string(limits.missWindow.count()) + " s, retry after " + std::to_string(wait.count()) + " s"};
                    a.retryAfter = wait;
                } else {
                    const int levels = self->server_.store.Redeem(number);
                    // A granted coupon never counts; the miss is counted before it is answered.
                    if (levels == 0 && limits.maxMisses > 0) self->server_.store.RecordMiss(client, limits.missWindow);
                    a = {http::status::ok, std::to_string(levels), levels > 0 ? coupon + " granted " + std::to_string(levels) : coupon + " unknown or used"};
                }
            } catch (const std::exception& e) {
                a = {http::status::service_unavailable, "coupon store unavailable\n", coupon + " not redeemed: " + e.what()};
            }
            asio::post(io, [self = std::move(self), a = std::move(a)] {
                if (self->state_ != State::Closed) self->Write(a);
            });
        });
    }

    void Write(const Answer& a) {
        state_ = State::Writing;
        SetDeadline(server_.limits.requestDeadline);
        const bool headerRead = parser_ && parser_->is_header_done();
        const bool keepAlive = !a.close && !server_.stopping && headerRead && parser_->get().keep_alive();
        response_ = {};
        response_.result(a.status);
        response_.version(headerRead ? parser_->get().version() : 11);
        response_.set(http::field::content_type, "text/plain");
        if (a.allowPost) response_.set(http::field::allow, "POST");
        if (a.retryAfter.count() > 0) response_.set(http::field::retry_after, std::to_string(a.retryAfter.count()));
        if (headerRead && !server_.limits.allowOrigin.empty()) {
            // Caches must not hand one origin's answer to another.
            response_.set(http::field::vary, "Origin");
            if (FromAllowedOrigin()) {
                response_.set(http::field::access_control_allow_origin, server_.limits.allowOrigin);
                if (a.preflight) {
                    response_.set(http::field::access_control_allow_methods, "POST");
                    response_.set(http::field::access_control_allow_headers, "content-type");
                    response_.set(http::field::access_control_max_age, "600");
                }
            }
        }
        response_.body() = a.body;
        response_.keep_alive(keepAlive);
        response_.prepare_payload();
        std::string method = headerRead ? std::string(parser_->get().method_string()) : "-";
        std::string path = headerRead ? std::string(parser_->get().target()) : "-";
        http::async_write(socket_, response_,
                          [self = shared_from_this(), keepAlive, status = static_cast<int>(a.status), outcome = a.outcome,
                           method = std::move(method), path = std::move(path)](const error_code& ec, std::size_t) {
                              if (self->state_ == State::Closed) return;
                              self->Written(ec, keepAlive, method, path, status, outcome);
                          });
    }

    // A line follows its reply; requests refused while being read have no time of their own.
    void Written(const error_code& ec, bool keepAlive, const std::string& method, const std::string& path, int status,
                 const std::string& outcome) {
        std::optional<std::chrono::microseconds> took;
        if (routed_) took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *routed_);
        server_.Log(logClient_.empty() ? clientText_ : logClient_, method, path, status, outcome, took);
        routed_.reset();
        logClient_.clear();
        if (ec) return Close();
        if (keepAlive) return WaitForRequest();
        Linger();
    }

    // Sends FIN, then reads and drops what the client still sends until it closes too,
    // for a moment at most.
    void Linger() {
        state_ = State::Lingering;
        SetDeadline(kLinger);
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        parser_.reset();
        buffer_.clear();
        Drain();
    }

    void Drain() {
        socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](const error_code& ec, std::size_t n) {
            if (self->state_ == State::Closed) return;
            self->lingered_ += n;
            if (ec || self->lingered_ > kMaxLingerBytes) return self->Close();
            self->Drain();
        });
    }

    void Close() {
        if (state_ == State::Closed) return;
        state_ = State::Closed;
        error_code ignored;
        socket_.close(ignored);
        deadline_.cancel();
        server_.sessions.erase(this);
        const auto held = server_.perClient.find(client_);
        if (held != server_.perClient.end() && --held->second <= 0) server_.perClient.erase(held);
    }

    CouponServer::Impl& server_;
    tcp::socket socket_;
    asio::steady_timer deadline_;
    asio::ip::address client_;
    std::string clientText_;
    std::string logClient_;  // this request's client as the log shows it, when it is known
    beast::flat_buffer buffer_{kMaxBufferedBytes};
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    State state_ = State::Idle;
    bool deadlinePassed_ = false;
    std::optional<Clock::time_point> routed_;
    std::size_t lingered_ = 0;
};

}  // namespace

void CouponServer::Impl::Accept() {
    acceptor.async_accept(io, [this](const error_code& ec, tcp::socket socket) {
        if (stopping || ec == asio::error::operation_aborted) return;
        if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory) {
            acceptPause.expires_after(kAcceptPause);
            acceptPause.async_wait([this](const error_code& e) {
                if (!e && !stopping) Accept();
            });
            return;
        }
        if (!ec) Admit(std::move(socket));
        Accept();
    });
}

void CouponServer::Impl::Admit(tcp::socket socket) {
    error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec) return;  // gone already
    // Replies are small and each is written at once: waiting to gather more (Nagle)
    // against the client's delayed acknowledgement cost 40 ms per kept-alive request.
    socket.set_option(tcp::no_delay(true), ec);
    const asio::ip::address client = remote.address();
    const int max = limits.maxConnectionsPerClient;
    const auto held = perClient.find(client);
    if (max > 0 && held != perClient.end() && held->second >= max) {
        // Refused unread, without waiting on the client: what fits in the socket's
        // buffer now is all it gets.
        static constexpr std::string_view kTooMany =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 21\r\n"
            "Connection: close\r\n\r\ntoo many connections\n";
        socket.non_blocking(true, ec);
        socket.write_some(asio::buffer(kTooMany.data(), kTooMany.size()), ec);
        Log(client.to_string(), "-", "-", 503, "over " + std::to_string(max) + " connections from this address", std::nullopt);
        return;
    }
    ++perClient[client];
    std::make_shared<Session>(*this, std::move(socket), client)->Start();
}

void CouponServer::Impl::BeginStop() {
    stopping = true;
    error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
    // StopIfIdle may close a session, which leaves the set.
    std::vector<std::shared_ptr<Session>> open;
    for (Session* s : sessions) open.push_back(s->shared_from_this());
    for (const auto& s : open) s->StopIfIdle();
}

CouponServer::CouponServer(CouponDatabase& store, LogSink log, ServerLimits limits)
    : impl_(std::make_unique<Impl>(store, std::move(log), limits)) {}

CouponServer::~CouponServer() { Stop(); }

int CouponServer::Bind(const std::string& host, int port) {
    error_code ec;
    tcp::resolver resolver(impl_->io);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
        bindError_ = ec.message();
        return -1;
    }
    for (const auto& entry : found) {
        tcp::acceptor& a = impl_->acceptor;
        a.open(entry.endpoint().protocol(), ec);
        // SO_REUSEADDR lets a restarted server bind past connections still in TIME_WAIT;
        // on Linux it never lets two sockets listen on one address. SO_REUSEPORT, which
        // would, is never set.
        if (!ec) a.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) a.bind(entry.endpoint(), ec);
        if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
        if (!ec) {
            bindError_.clear();
            return a.local_endpoint().port();
        }
        bindError_ = ec == asio::error::address_in_use ? "address in use" : ec.message();
        error_code ignored;
        a.close(ignored);
    }
    if (bindError_.empty()) bindError_ = "no address found";
    return -1;
}

bool CouponServer::Run() {
    {
        std::lock_guard lock(runMutex_);
        if (stopRequested_) return true;
        if (!impl_->acceptor.is_open()) return false;
        running_ = true;
    }
    {
        // Made here, so the store threads take the caller's signal mask.
        asio::thread_pool storeThreads(static_cast<std::size_t>(std::max(kStoreThreads, impl_->store.Concurrency())));
        impl_->storeThreads = &storeThreads;
        impl_->Accept();
        for (;;) {
            try {
                impl_->io.run();
                break;
            } catch (const std::exception& e) {
                // A handler that throws (out of memory) loses its connection, not the server.
                impl_->Log("-", "-", "-", 500, std::string("internal error: ") + e.what(), std::nullopt);
            }
        }
        storeThreads.join();
        impl_->storeThreads = nullptr;
    }
    std::lock_guard lock(runMutex_);
    running_ = false;
    runEnded_.notify_all();
    return true;
}

void CouponServer::Stop() {
    std::unique_lock lock(runMutex_);
    if (!stopRequested_) {
        stopRequested_ = true;
        asio::post(impl_->io, [impl = impl_.get()] { impl->BeginStop(); });
    }
    runEnded_.wait(lock, [this] { return !running_; });
}

}  // namespace coupons
