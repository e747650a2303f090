#pragma once
// The coupon endpoint the game posts to: POST /Vorlance/SpendCoupon.php with the form
// body "num=<number>", answered with the number of levels to unlock, or "0".
//
// The game shows "cannot be used" for a reply that is no integer and "no connection"
// for an HTTP error, so every coupon-shaped request (unknown, used, or a body that is
// not exactly one well-formed num field) is answered 200 "0". Errors are kept for what
// the game never sends: 400 for a request that is no form post, 405 for another method
// on the path, 404 for other paths, 413 for a body over kMaxBodyBytes; 503 when the
// database fails, which the game reports as no connection.
#include "tools/coupon_service/CouponLog.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace coupons {

class CouponStore;

inline constexpr const char* kRedeemPath = "/Vorlance/SpendCoupon.php";
inline constexpr std::size_t kMaxBodyBytes = 1024;

class CouponServer {
public:
    CouponServer(CouponStore& store, LogSink log);
    ~CouponServer();
    CouponServer(const CouponServer&) = delete;
    CouponServer& operator=(const CouponServer&) = delete;

    // Binds the listening socket; port 0 takes a free one. Returns the port bound, or
    // -1 when the address cannot be bound.
    int Bind(const std::string& host, int port);

    // Serves until Stop; false when it could not serve (not bound). Requests under way
    // when Stop is called are answered before Run returns.
    bool Run();

    // Safe from any thread, before or during Run.
    void Stop();

private:
    void Route();

    CouponStore& store_;
    LogSink log_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace coupons
