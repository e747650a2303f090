#pragma once
// The coupon endpoint the game posts to: POST /Vorlance/SpendCoupon.php with the form
// body "num=<number>", answered with the number of levels to unlock, or "0".
//
// The game shows "cannot be used" for a reply that is no integer and "no connection"
// for an HTTP error, so every coupon-shaped request (unknown, used, or a body that is
// not exactly one well-formed num field) is answered 200 "0". Errors are kept for what
// the game never sends: 400 for a request that is no form post or is framed ambiguously,
// 405 for another method on the path, 404 for other paths, 411 for a body without a
// Content-Length, 413 for a body over kMaxBodyBytes, 431 for headers over their limits;
// 503 when the database fails, which the game reports as no connection; 429 with
// Retry-After, unlooked-up, for a client past its limit of failed redemptions.
//
// It faces the open internet. One thread reads and writes every connection without
// blocking, and redemptions run on a few store threads, so a slow client holds nothing
// but its own connection: a whole request must arrive within the deadline or the
// connection is closed, and each client address may hold only so many connections.
#include "tools/coupon_service/ClientAddress.h"
#include "tools/coupon_service/CouponLog.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace coupons {

class CouponDatabase;

inline constexpr const char* kRedeemPath = "/Vorlance/SpendCoupon.php";
inline constexpr std::size_t kMaxBodyBytes = 1024;
inline constexpr std::size_t kMaxHeaderBytes = 8192;  // request line, fields and the blank line
inline constexpr std::size_t kMaxHeaderLines = 50;
inline constexpr int kDefaultMaxConnectionsPerClient = 8;
inline constexpr int kDefaultMaxMisses = 10;
inline constexpr std::chrono::seconds kDefaultMissWindow{600};

struct ServerLimits {
    // Open connections one client address may hold; 0 for no limit (a service that only
    // a local proxy talks to, where every connection comes from the proxy).
    int maxConnectionsPerClient = kDefaultMaxConnectionsPerClient;
    // From a request's first byte to its last; also how long a kept-alive connection
    // may wait for its next request.
    std::chrono::milliseconds requestDeadline{5000};
    // The one web origin ("https://play.example.com") whose pages may post coupons from
    // a browser: its preflight is answered and its requests carry the CORS headers.
    // Empty: none, and no request gets them.
    std::string allowOrigin;
    // Failed redemptions (unknown or used numbers) a client may make within the window;
    // past them it is answered 429 without a lookup until the oldest leaves the window.
    // 0 for no limit.
    int maxMisses = kDefaultMaxMisses;
    std::chrono::seconds missWindow = kDefaultMissWindow;
    // Proxies whose X-Forwarded-For names the client; nobody else's is read.
    std::vector<AddressRange> trustForwardedFor;
};

class CouponServer {
public:
    CouponServer(CouponDatabase& store, LogSink log, ServerLimits limits = {});
    ~CouponServer();
    CouponServer(const CouponServer&) = delete;
    CouponServer& operator=(const CouponServer&) = delete;

    // Binds the listening socket; port 0 takes a free one. Returns the port bound, or
    // -1 when the address cannot be bound (BindError says why: "address in use", ...).
    // A second server on an address in use fails here rather than sharing it.
    int Bind(const std::string& host, int port);
    const std::string& BindError() const { return bindError_; }

    // Serves until Stop; false when it could not serve (not bound). Requests under way
    // when Stop is called are answered before Run returns; idle connections are closed.
    bool Run();

    // Safe from any thread, before or during Run; returns once Run has returned.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string bindError_;
    std::mutex runMutex_;
    std::condition_variable runEnded_;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace coupons
