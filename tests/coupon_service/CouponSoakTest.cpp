// Many players at once: 32 clients redeem the same 1000 coupons over HTTP on 127.0.0.1,
// each trying every coupon in its own order. Every coupon is granted exactly once, with
// its own level count, and every other answer is "0".
#include "tests/coupon_service/ServedCoupons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

namespace {

constexpr int kClients = 32;
constexpr int kCoupons = 1000;

TEST(CouponSoak, ThirtyTwoClientsGrantEachCouponOnce) {
    // All from 127.0.0.1, as players behind a proxy would come: no per-client limit, and
    // the 31 misses of each coupon are not guesses.
    coupons::ServerLimits limits;
    limits.maxConnectionsPerClient = 0;
    limits.maxMisses = 0;
    coupontest::ServedCoupons served(limits);
    std::vector<coupons::Coupon> batch;
    for (int i = 0; i < kCoupons; ++i) batch.push_back({100000000 + i * 7, 1 + i % 89, std::nullopt});
    served.store().AddAll(batch);

    std::vector<std::atomic<int>> grants(kCoupons);
    std::atomic<int> zeros{0}, wrong{0}, failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::vector<int> order(kCoupons);
            for (int i = 0; i < kCoupons; ++i) order[i] = i;
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(c + 1)));
            httplib::Client client = served.Client();  // keeps its connection between posts
            for (const int i : order) {
                httplib::Result r = client.Post(coupons::kRedeemPath, "num=" + std::to_string(batch[i].number),
                                                coupontest::kFormType);
                if (!r || r->status != 200) {
                    ++failed;
                    ADD_FAILURE() << "coupon " << i << ": " << (r ? "HTTP " + std::to_string(r->status) : httplib::to_string(r.error()));
                }
                else if (r->body == "0") ++zeros;
                else if (r->body == std::to_string(batch[i].levels)) ++grants[i];
                else ++wrong;
            }
        });
    }
    for (std::thread& t : clients) t.join();

    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(zeros.load(), kClients * kCoupons - kCoupons);
    int notOnce = 0;
    for (int i = 0; i < kCoupons; ++i)
        if (grants[i] != 1) ++notOnce;
    EXPECT_EQ(notOnce, 0) << "coupons granted other than once";
    for (const coupons::Coupon& c : served.store().List()) EXPECT_TRUE(c.usedAt) << c.number;
}

}  // namespace
