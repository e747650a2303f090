// A browser page posting coupons: the preflight and the CORS headers go to the one
// origin the studio named, and to no other; without --allow-origin nobody gets them.
#include "tests/coupon_service/RawHttp.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/support/ParamNames.h"
#include "tools/coupon_service/CouponCommand.h"

#include <gtest/gtest.h>

namespace {

using coupontest::FormPost;
using coupontest::ParseReplies;
using coupontest::RawConnection;
using coupontest::RawReply;
using coupontest::ServedCoupons;

constexpr const char* kOrigin = "https://play.example.com";

// originLines holds whole header lines, each with its own CRLF, so a case can send no Origin, one
// or two.
std::string Preflight(const std::string& originLines, const std::string& method = "POST") {
    return "OPTIONS /Vorlance/SpendCoupon.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" + originLines +
           "Access-Control-Request-Method: " + method + "\r\nAccess-Control-Request-Headers: content-type\r\n\r\n";
}

// The status, the CORS headers and the spending are stated separately because they do not follow
// from each other: a preflight for DELETE from the named origin is 405 yet carries the allowed
// origin.
struct CorsCase {
    const char* name;
    std::string allowed;  // the server's --allow-origin, empty for none
    std::string request;
    int status;
    bool corsHeaders;  // Access-Control-Allow-Origin: the allowed origin
    bool spendsSeven;
};

class CouponServerCors : public ::testing::TestWithParam<CorsCase> {};

TEST_P(CouponServerCors, AnswersOnlyTheNamedOrigin) {
    const CorsCase& c = GetParam();
    coupons::ServerLimits limits;
    // An empty string means that no origin is allowed.
    limits.allowOrigin = c.allowed;
    ServedCoupons served(limits);
    // Each case has a fresh service with coupon 7 worth 3, so what one case spends cannot affect
    // another.
    served.store().Add({7, 3, std::nullopt});
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.connected());
    raw.Send(c.request);
    const std::vector<RawReply> replies = ParseReplies(raw.Read(1));
    ASSERT_EQ(replies.size(), 1u) << raw.received();
    const RawReply& r = replies[0];
    EXPECT_EQ(r.status, c.status) << raw.received();
    if (c.corsHeaders) {
        // The count check turns a missing header into an empty string, which fails the comparison
        // with a readable message where at() would throw.
        EXPECT_EQ(r.headers.count("access-control-allow-origin") ? r.headers.at("access-control-allow-origin") : "", kOrigin);
    } else {
        // rfind from position 0 matches just at the start of the name, so this rejects every
        // access-control- header and not merely the one with the origin.
        for (const auto& [name, value] : r.headers)
            EXPECT_NE(name.rfind("access-control-", 0), 0u) << name << ": " << value;
    }
    if (c.status == 204) {
        EXPECT_EQ(r.headers.at("access-control-allow-methods"), "POST");
        EXPECT_EQ(r.headers.at("access-control-allow-headers"), "content-type");
        EXPECT_TRUE(r.body.empty());
    }
    // Vary is expected on refusals too: the answer depends on the Origin sent, and a cache must
    // not hand one origin's answer to another.
    if (!c.allowed.empty()) {
        EXPECT_EQ(r.headers.count("vary") ? r.headers.at("vary") : "", "Origin");
    }
    // Redeeming again shows whether the request spent the coupon: "3" means it was still unused,
    // "0" that it was gone. This catches a post that was refused with 403 but redeemed all the
    // same.
    EXPECT_EQ(served.Redeem(7), c.spendsSeven ? "0" : "3");
}

const std::string kFromOrigin = std::string("Origin: ") + kOrigin + "\r\n";
// Just the length header; 5 is the size of the body num=7 that the cases pass beside it.
const std::string kPostSeven = "Content-Length: 5\r\n";

// The origin must match as a whole, so a longer host, a trailing slash or http for https all fail,
// and two Origin fields fail even when the first is right. A refused preflight is 405, like other
// methods that are not allowed, and a refused post is 403. A post with no Origin at all is served
// whether or not an origin is named, since clients other than browsers send none.
INSTANTIATE_TEST_SUITE_P(
    Origins, CouponServerCors,
    ::testing::Values(
        CorsCase{"PreflightFromTheOrigin", kOrigin, Preflight(kFromOrigin), 204, true, false},
        CorsCase{"PostFromTheOrigin", kOrigin, FormPost(kFromOrigin + kPostSeven, "num=7"), 200, true, true},
        CorsCase{"PreflightFromAnother", kOrigin, Preflight("Origin: https://evil.example.com\r\n"), 405, false, false},
        // A page the studio did not name could not read the answer: its post spends nothing.
        CorsCase{"PostFromAnother", kOrigin, FormPost("Origin: https://evil.example.com\r\n" + kPostSeven, "num=7"), 403, false, false},
        CorsCase{"PostFromTwoOrigins", kOrigin, FormPost(kFromOrigin + "Origin: https://evil.example.com\r\n" + kPostSeven, "num=7"), 403, false, false},
        CorsCase{"OriginAsASuffix", kOrigin, Preflight("Origin: https://play.example.com.evil.net\r\n"), 405, false, false},
        CorsCase{"OriginWithPath", kOrigin, Preflight("Origin: https://play.example.com/\r\n"), 405, false, false},
        CorsCase{"OtherScheme", kOrigin, Preflight("Origin: http://play.example.com\r\n"), 405, false, false},
        CorsCase{"NullOrigin", kOrigin, Preflight("Origin: null\r\n"), 405, false, false},
        CorsCase{"TwoOriginFields", kOrigin, Preflight(kFromOrigin + "Origin: https://evil.example.com\r\n"), 405, false, false},
        CorsCase{"PreflightForAnotherMethod", kOrigin, Preflight(kFromOrigin, "DELETE"), 405, true, false},
        CorsCase{"PostWithoutOrigin", kOrigin, FormPost(kPostSeven, "num=7"), 200, false, true},
        CorsCase{"NoneAllowedPreflight", "", Preflight(kFromOrigin), 405, false, false},
        CorsCase{"NoneAllowedPost", "", FormPost(kFromOrigin + kPostSeven, "num=7"), 403, false, false},
        CorsCase{"NoneAllowedPostWithoutOrigin", "", FormPost(kPostSeven, "num=7"), 200, false, true}),
    ParamNames());

TEST(CouponOrigin, TakesSchemeHostAndPortOnly) {
    // An accepted origin comes back in lower case, as browsers send it, so that it can be compared
    // exactly. A port must be 1 to 65535 without leading zeros: 65535 passes, while 0, 65536 and
    // 08080 do not. A trailing slash is refused because a browser's Origin never has one and the
    // setting would match nothing. Line breaks are refused because the value is written into a
    // reply header, and neither * nor null can stand for an origin.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://play.example.com", "https://play.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"HTTPS://Play.Example.COM", "https://play.example.com"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://localhost:65535", "http://localhost:65535"},
        {"https://play.example.com/", std::nullopt},
        {"https://play.example.com/path", std::nullopt},
        {"https://play.example.com:", std::nullopt},
        {"https://play.example.com:0", std::nullopt},
        {"https://play.example.com:65536", std::nullopt},
        {"https://play.example.com:08080", std::nullopt},
        {"https://play.example.com:-1", std::nullopt},
        {"ftp://play.example.com", std::nullopt},
        {"play.example.com", std::nullopt},
        {"https://", std::nullopt},
        {"https://user@play.example.com", std::nullopt},
        {"https://play..example.com", std::nullopt},
        {"https://.example.com", std::nullopt},
        {"https://play.example.com\r\nX-Injected: 1", std::nullopt},
        {"https://play.example.com?x", std::nullopt},
        {"http://[::1", std::nullopt},
        {"http://[]:80", std::nullopt},
        {"http://[::1]x", std::nullopt},
        {"*", std::nullopt},
        {"null", std::nullopt},
    };
    // Comparing optionals checks both outcomes at once: a refused text must give nullopt, and an
    // accepted one exactly the expected spelling.
    for (const auto& [text, expected] : cases) EXPECT_EQ(coupons::ParseOrigin(text), expected) << text;
}

}  // namespace
