#pragma once
// A coupon database (a SQLite file in a fresh temp folder, or the store given), served
// on 127.0.0.1 at a free port by a server on its own thread, with the log lines it writes.
#include "tests/engine/TempFolder.h"
#include "tools/coupon_service/CouponServer.h"
#include "tools/coupon_service/CouponStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace coupontest {

inline constexpr const char* kFormType = "application/x-www-form-urlencoded";

class ServedCoupons {
public:
    explicit ServedCoupons(coupons::ServerLimits limits = {})
        : ServedCoupons(nullptr, limits) {}
    // Serves `store`, or a SQLite file in the temp folder when it is null.
    ServedCoupons(std::unique_ptr<coupons::CouponDatabase> store, coupons::ServerLimits limits)
        : store_(store ? std::move(store) : std::make_unique<coupons::CouponStore>(folder_ / "coupons.db")),
          server_(*store_, [this](const std::string& line) {
              std::lock_guard lock(mutex_);
              lines_.push_back(line);
              logged_.notify_all();
          }, limits) {
        port_ = server_.Bind("127.0.0.1", 0);
        if (port_ > 0) thread_ = std::thread([this] { server_.Run(); });
    }
    ~ServedCoupons() {
        server_.Stop();
        if (thread_.joinable()) thread_.join();
    }

    coupons::CouponDatabase& store() { return *store_; }
    coupons::CouponServer& server() { return server_; }
    int port() const { return port_; }
    const enginetest::TempFolder& folder() const { return folder_; }

    // A client as the game's: one connection per exchange.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(10));
        return client;
    }

    // The reply body to a form post of `body`; "HTTP <status>" for another status and
    // "no reply" when the exchange failed.
    std::string Post(const std::string& body, const char* type = kFormType,
                     const std::string& path = coupons::kRedeemPath) const {
        httplib::Result r = Client().Post(path, body, type);
        if (!r) return "no reply";
        if (r->status != 200) return "HTTP " + std::to_string(r->status);
        return r->body;
    }
    std::string Redeem(std::int32_t number) const { return Post("num=" + std::to_string(number)); }

    // The log lines so far, once at least `count` have been written: a line follows its
    // reply.
    std::vector<std::string> LogLines(size_t count) {
        std::unique_lock lock(mutex_);
        logged_.wait_for(lock, std::chrono::seconds(5), [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    enginetest::TempFolder folder_;
    std::unique_ptr<coupons::CouponDatabase> store_;
    std::mutex mutex_;
    std::condition_variable logged_;
    std::vector<std::string> lines_;
    coupons::CouponServer server_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace coupontest
