// The endpoint against clients that hold connections: slow clients hold nothing but their
// own connection and are cut off at the request deadline, each client address holds at
// most so many connections, replies go out without Nagle's wait, and a stop answers the
// request under way while closing idle connections.
#include "tests/coupon_service/RawHttp.h"
#include "tests/coupon_service/ServedCoupons.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>

#include <filesystem>
#include <thread>

namespace {

using coupontest::FormPost;
using coupontest::ParseReplies;
using coupontest::RawConnection;
using coupontest::RawReply;
using coupontest::ServedCoupons;

const std::string kSeven = FormPost("Content-Length: 5\r\n", "num=7");

std::string Loopback(int n) { return "127.0.0." + std::to_string(n); }

int StatusOfOnlyReply(RawConnection& raw) {
    const std::vector<RawReply> replies = ParseReplies(raw.Read(1));
    return replies.size() == 1 ? replies[0].status : 0;
}

TEST(CouponServerClients, SlowClientsHoldNothingAndAreCutOffAtTheDeadline) {
    // More clients than the old server had workers, each from its own address, each
    // sending a byte every 200 ms of a request that would take half a minute.
    constexpr int kSlow = 20;
    ServedCoupons served;
    served.store().Add({7, 3, std::nullopt});
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) slow.push_back(std::make_unique<RawConnection>(served.port(), Loopback(2 + i)));
    const std::string request = FormPost("Content-Length: 5\r\nX-Slow: " + std::string(80, 's') + "\r\n", "num=7");
    std::vector<size_t> sent(kSlow, 0);
    std::vector<bool> closed(kSlow, false);
    const auto dripRound = [&] {
        for (int i = 0; i < kSlow; ++i) {
            if (closed[i]) continue;
            if (slow[i]->ClosedByServer() || !slow[i]->Send(request.substr(sent[i], 1))) closed[i] = true;
            else ++sent[i];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    dripRound();
    dripRound();
    EXPECT_EQ(served.Redeem(7), "3");
    for (int i = 0; i < kSlow; ++i) EXPECT_FALSE(closed[i]) << "slow client " << i << " was closed before the redemption";

    for (int round = 0; round < 100 && std::count(closed.begin(), closed.end(), false) > 0; ++round) dripRound();
    for (int i = 0; i < kSlow; ++i) {
        SCOPED_TRACE("slow client " + std::to_string(i));
        EXPECT_TRUE(closed[i]);
        EXPECT_LT(sent[i], request.size()) << "its whole request went through";
        const std::vector<RawReply> replies = ParseReplies(slow[i]->received());
        ASSERT_EQ(replies.size(), 1u) << slow[i]->received();
        EXPECT_EQ(replies[0].status, 408);
    }
    EXPECT_EQ(served.Redeem(7), "0") << "a slow request was redeemed";
}

TEST(CouponServerClients, EachAddressHoldsAtMostTheLimit) {
    ServedCoupons served;  // 8 a client
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 8; ++i) held.push_back(std::make_unique<RawConnection>(served.port()));
    RawConnection ninth(served.port());
    ASSERT_TRUE(ninth.connected());
    EXPECT_EQ(StatusOfOnlyReply(ninth), 503) << ninth.received();
    ninth.Read();
    EXPECT_TRUE(ninth.ClosedByServer());

    RawConnection other(served.port(), Loopback(2));
    ASSERT_TRUE(other.Send(kSeven));
    EXPECT_EQ(StatusOfOnlyReply(other), 200) << "another address was refused";

    // One held connection closes; its place is free again once the server has seen it go.
    held.pop_back();
    int status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        RawConnection again(served.port());
        again.Send(kSeven);
        status = StatusOfOnlyReply(again);
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
    const std::vector<std::string> lines = served.LogLines(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(" 127.0.0.1 - - 503 over 8 connections from this address"), std::string::npos) << lines[0];
}

TEST(CouponServerClients, NoLimitForAServiceBehindAProxy) {
    coupons::ServerLimits limits;
    limits.maxConnectionsPerClient = 0;
    ServedCoupons served(limits);
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 30; ++i) held.push_back(std::make_unique<RawConnection>(served.port()));
    RawConnection last(served.port());
    ASSERT_TRUE(last.Send(kSeven));
    EXPECT_EQ(StatusOfOnlyReply(last), 200);
}

// The server's end of the client's connection, found among this process's descriptors
// by its two addresses.
int ServerSideOf(const RawConnection& client) {
    sockaddr_in mine{}, peer{};
    socklen_t length = sizeof mine;
    ::getsockname(client.fd(), reinterpret_cast<sockaddr*>(&mine), &length);
    length = sizeof peer;
    ::getpeername(client.fd(), reinterpret_cast<sockaddr*>(&peer), &length);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in local{}, remote{};
        socklen_t l = sizeof local, r = sizeof remote;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &l) != 0 || local.sin_family != AF_INET ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &r) != 0)
            continue;
        if (local.sin_port == peer.sin_port && remote.sin_port == mine.sin_port) return fd;
    }
    return -1;
}

TEST(CouponServerClients, RepliesWithoutNaglesWait) {
    ServedCoupons served;
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.Send(kSeven));
    ASSERT_EQ(StatusOfOnlyReply(raw), 200);
    const int fd = ServerSideOf(raw);
    ASSERT_GE(fd, 0);
    int noDelay = 0;
    socklen_t size = sizeof noDelay;
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
    EXPECT_EQ(noDelay, 1);
}

TEST(CouponServerClients, StopAnswersTheRequestUnderWayAndClosesIdleConnections) {
    ServedCoupons served;
    served.store().AddAll({{7, 3, std::nullopt}, {8, 2, std::nullopt}});
    // Both connections are known to the server by their first reply; the busy one has
    // the start of its next request in behind it.
    RawConnection busy(served.port()), idle(served.port(), Loopback(2));
    ASSERT_TRUE(idle.Send(FormPost("Content-Length: 5\r\n", "num=9")));
    ASSERT_EQ(StatusOfOnlyReply(idle), 200);
    const std::string next = FormPost("Content-Length: 5\r\n", "num=8");
    ASSERT_TRUE(busy.Send(kSeven + next.substr(0, next.size() - 2)));
    ASSERT_EQ(StatusOfOnlyReply(busy), 200);

    std::thread stopper([&] { served.server().Stop(); });
    // The stop has begun once the server takes no new connection.
    bool refusing = false;
    for (int attempt = 0; attempt < 200 && !refusing; ++attempt) {
        RawConnection probe(served.port());
        refusing = !probe.connected();
        if (!refusing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refusing);
    idle.Read();
    EXPECT_EQ(ParseReplies(idle.received()).size(), 1u) << "the idle connection got an answer to nothing";
    ASSERT_TRUE(busy.Send(next.substr(next.size() - 2)));
    busy.EndSending();
    busy.Read();
    const std::vector<RawReply> replies = ParseReplies(busy.received());
    ASSERT_EQ(replies.size(), 2u) << busy.received();
    EXPECT_EQ(replies[1].body, "2");
    EXPECT_EQ(replies[1].headers.at("connection"), "close");
    stopper.join();
    EXPECT_TRUE(served.store().List()[1].usedAt) << "coupon 8 is not on record as used";
}

}  // namespace
