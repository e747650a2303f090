// A client guessing numbers: past its limit of failed redemptions within the window it
// is answered 429 with Retry-After and nothing is looked up, until the window clears;
// a granted coupon never counts. With PostgreSQL the count holds across services on one
// database. Behind a proxy the count follows X-Forwarded-For, from trusted peers only.
#include "tests/coupon_service/PgServer.h"
#include "tests/coupon_service/RawHttp.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/support/ParamNames.h"
#include "tools/coupon_service/ClientAddress.h"
#include "tools/coupon_service/PgCouponStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using coupontest::FormPost;
using coupontest::ParseReplies;
using coupontest::PgServer;
using coupontest::RawConnection;
using coupontest::RawReply;
using coupontest::ServedCoupons;

// One redemption over its own connection from `from`, with an X-Forwarded-For field
// when `forwarded` is not empty.
RawReply PostFrom(int port, std::int32_t number, const std::string& from = "127.0.0.1", const std::string& forwarded = "") {
    RawConnection raw(port, from);
    const std::string body = "num=" + std::to_string(number);
    // The length is taken from the built body, so numbers of any digit count are framed correctly:
    // num=2 gives 5, num=111 gives 7.
    std::string lines = "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    if (!forwarded.empty()) lines += "X-Forwarded-For: " + forwarded + "\r\n";
    raw.Send(FormPost(lines, body));
    const std::vector<RawReply> replies = ParseReplies(raw.Read(1));
    // With no parsable reply the caller gets a default RawReply, so the failure shows up in its
    // own status check instead of as a read past an empty vector.
    return replies.empty() ? RawReply{} : replies[0];
}

// Sets just the two limits on misses; the other fields keep the defaults of ServerLimits.
coupons::ServerLimits Limits(int misses, int seconds) {
    coupons::ServerLimits limits;
    limits.maxMisses = misses;
    limits.missWindow = std::chrono::seconds(seconds);
    return limits;
}

struct Backend {
    const char* name;
    bool postgres;
};

class CouponGuessing : public ::testing::TestWithParam<Backend> {
protected:
    // Call it once per test: a second call would replace pg_ and so destroy the server that an
    // earlier store is connected to. A null result makes ServedCoupons use its own SQLite file.
    std::unique_ptr<coupons::CouponDatabase> Store() {
        if (!GetParam().postgres) return nullptr;  // a SQLite file of the served folder
        pg_ = std::make_unique<PgServer>();
        return std::make_unique<coupons::PgCouponStore>(pg_->Uri());
    }
    // Held by the fixture and not by Store(), because the database must outlive the service using
    // it: the test's local ServedCoupons is destroyed before the fixture is.
    std::unique_ptr<PgServer> pg_;
};

TEST_P(CouponGuessing, RefusesPastTheLimitUntilTheWindowClears) {
    // Three misses in a two-second window: short enough to wait out, yet long enough for the
    // requests below to fall inside it.
    ServedCoupons served(Store(), Limits(3, 2));
    served.store().AddAll({{1, 1, std::nullopt}, {2, 2, std::nullopt}, {3, 3, std::nullopt}});
    EXPECT_EQ(served.Redeem(1), "1") << "a grant is no miss";
    // Two unknown numbers and one already used bring the count from 0 to 3. The third is still
    // answered "0", since the refusal starts with the request after the limit is reached.
    for (std::int32_t guess : {111, 222, 1}) EXPECT_EQ(served.Redeem(guess), "0");
    // Coupon 2 exists and is unused, so the 429 shows that a good number is refused as well.
    const RawReply refused = PostFrom(served.port(), 2);
    EXPECT_EQ(refused.status, 429);
    ASSERT_EQ(refused.headers.count("retry-after"), 1u);
    // The header is in whole seconds. With a window of 2 it must lie between 1 and 2; a 0 would
    // invite the client to retry at once.
    const int wait = std::stoi(refused.headers.at("retry-after"));
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 2);
    EXPECT_EQ(PostFrom(served.port(), 2, "127.0.0.2").status, 200) << "another address has its own count";
    // Six requests have been made by now: the grant, three misses, the refusal and the one from
    // 127.0.0.2. The refusal is the fifth, hence index 4, and its line shows just the last two
    // digits of the number.
    const std::vector<std::string> lines = served.LogLines(6);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[4].find(" 429 coupon ***02 not looked up: 3 misses in 2 s, retry after"), std::string::npos) << lines[4];
    // Refusals are not misses: once the misses leave the window, the client has its
    // whole limit again.
    std::this_thread::sleep_for(std::chrono::seconds(wait) + std::chrono::milliseconds(100));
    EXPECT_EQ(served.Redeem(3), "3");
    // Three more misses are answered normally before the next 429. Had the refusal or an older
    // miss still counted, one of these would have been refused already.
    for (std::int32_t guess : {444, 555, 3}) EXPECT_EQ(served.Redeem(guess), "0");
    EXPECT_EQ(PostFrom(served.port(), 2).status, 429);
}

INSTANTIATE_TEST_SUITE_P(Stores, CouponGuessing, ::testing::Values(Backend{"SQLite", false}, Backend{"PostgreSQL", true}),
                         ParamNames());

TEST(CouponGuessingPg, TheCountHoldsAcrossServicesOnOneDatabase) {
    PgServer pg;
    // The 600-second window keeps any miss from expiring while the test runs, however slow the
    // machine.
    ServedCoupons a(std::make_unique<coupons::PgCouponStore>(pg.Uri()), Limits(4, 600));
    ServedCoupons b(std::make_unique<coupons::PgCouponStore>(pg.Uri()), Limits(4, 600));
    a.store().Add({9, 9, std::nullopt});
    for (std::int32_t guess : {1, 2}) EXPECT_EQ(a.Redeem(guess), "0");
    // Each service has seen two misses, below its limit of 4, so the refusals that follow can only
    // come from a count kept in the shared database.
    for (std::int32_t guess : {3, 4}) EXPECT_EQ(b.Redeem(guess), "0");
    EXPECT_EQ(PostFrom(a.port(), 9).status, 429);
    EXPECT_EQ(PostFrom(b.port(), 9).status, 429);
    // Asks the database directly, as the services would refuse to look: coupon 9 must still be
    // unused after both refusals.
    EXPECT_EQ(pg.Sql("SELECT used_at IS NULL FROM coupons WHERE number = 9"), "t\n");
}

TEST(CouponGuessing, CountsTheForwardedAddressOnlyFromATrustedProxy) {
    coupons::ServerLimits limits = Limits(2, 600);
    limits.trustForwardedFor = {*coupons::ParseAddressRange("127.0.0.1/32")};
    ServedCoupons served(nullptr, limits);
    served.store().Add({5, 5, std::nullopt});
    const int port = served.port();
    for (std::int32_t guess : {1, 2}) EXPECT_EQ(PostFrom(port, guess, "127.0.0.1", "198.51.100.7").status, 200);
    EXPECT_EQ(PostFrom(port, 5, "127.0.0.1", "198.51.100.7").status, 429);
    EXPECT_EQ(PostFrom(port, 5, "127.0.0.1", "10.9.9.9, 198.51.100.7").status, 429) << "what the client wrote left of it";
    EXPECT_EQ(PostFrom(port, 3, "127.0.0.1", "198.51.100.8").status, 200) << "another player behind the proxy";
    // An untrusted peer's header is its own writing: its address counts.
    for (std::int32_t guess : {1, 2}) EXPECT_EQ(PostFrom(port, guess, "127.0.0.2", "198.51.100.9").status, 200);
    EXPECT_EQ(PostFrom(port, 5, "127.0.0.3", "198.51.100.9").status, 200) << "127.0.0.2 was counted, not the header";
    EXPECT_EQ(PostFrom(port, 4, "127.0.0.2", "198.51.100.10").status, 429);
    const std::vector<std::string> lines = served.LogLines(1);
    EXPECT_NE(lines.front().find(" 198.51.100.7 via 127.0.0.1 POST "), std::string::npos) << lines.front();
}

TEST(ClientAddress, TakesTheRightMostAddressNotTrusted) {
    // Dereferences without a check, so it is meant for literals that are known to parse.
    const auto address = [](const char* text) { return *coupons::ParseIpAddress(text); };
    const std::vector<coupons::AddressRange> trusted = {*coupons::ParseAddressRange("10.0.0.0/8"),
                                                         *coupons::ParseAddressRange("fd00::/8")};
    const coupons::IpAddress proxy = address("10.1.2.3");
    struct Case {
        coupons::IpAddress peer;
        std::string forwarded;
        std::string client;
    };
    const std::vector<Case> cases = {
        {proxy, "", "10.1.2.3"},
        {proxy, "203.0.113.5", "203.0.113.5"},
        {proxy, " 203.0.113.5 ", "203.0.113.5"},
        {proxy, "1.1.1.1, 203.0.113.5", "203.0.113.5"},
        {proxy, "203.0.113.5, 10.0.0.9", "203.0.113.5"},       // through a second proxy of ours
        {proxy, "10.0.0.8, 10.0.0.9", "10.0.0.8"},             // only our proxies: the nearest to the client
        {proxy, "junk, 203.0.113.5", "203.0.113.5"},
        {proxy, "203.0.113.5, junk", "10.1.2.3"},              // a proxy appends no junk: its own peer counts
        {proxy, "203.0.113.5:4711", "10.1.2.3"},
        {proxy, "[2001:db8::1]", "10.1.2.3"},
        {proxy, "2001:db8::1", "2001:db8::1"},
        {proxy, "::ffff:203.0.113.5", "203.0.113.5"},
        {proxy, "203.0.113.5,", "10.1.2.3"},
        {proxy, ",203.0.113.5", "203.0.113.5"},
        {proxy, ",", "10.1.2.3"},
        {proxy, "fe80::1%eth0", "10.1.2.3"},
        {proxy, std::string(coupons::kMaxForwardedForBytes + 1, '1'), "10.1.2.3"},
        {address("203.0.113.1"), "198.51.100.1", "203.0.113.1"},  // not from a trusted peer
        {address("::ffff:10.1.2.3"), "198.51.100.1", "198.51.100.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coupons::ForwardedClient(c.peer, c.forwarded, trusted).ToString(), c.client) << "[" << c.forwarded << "]";
    // IPv6 addresses are counted by their /64, because one host can usually pick freely among the
    // addresses in it; IPv4 is counted by the single address, in mapped form too.
    EXPECT_EQ(coupons::ClientKey(address("2001:db8:1:2:3:4:5:6")), "2001:db8:1:2::/64");
    EXPECT_EQ(coupons::ClientKey(address("::ffff:192.0.2.1")), "192.0.2.1");
}

TEST(ClientAddress, ParsesRanges) {
    for (const char* good : {"10.0.0.0/8", "127.0.0.1", "127.0.0.1/32", "0.0.0.0/0", "fd00::/8", "::1", "::1/128"})
        EXPECT_TRUE(coupons::ParseAddressRange(good)) << good;
    for (const char* bad : {"", "10.0.0.1/8", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/8/8", "fd00::/129",
                            "localhost", "10.0.0.0/08x", " 10.0.0.0/8", "10.0.0"})
        EXPECT_FALSE(coupons::ParseAddressRange(bad)) << bad;
    EXPECT_TRUE(coupons::ParseAddressRange("10.0.0.0/8")->Contains(*coupons::ParseIpAddress("10.255.0.1")));
    EXPECT_FALSE(coupons::ParseAddressRange("10.0.0.0/8")->Contains(*coupons::ParseIpAddress("11.0.0.1")));
    EXPECT_FALSE(coupons::ParseAddressRange("::/0")->Contains(*coupons::ParseIpAddress("10.0.0.1"))) << "no IPv4 in an IPv6 range";
}

}  // namespace
