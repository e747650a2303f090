// The endpoint's HTTP framing against the bytes an attacker sends over a plain socket:
// a body's length comes from one plain Content-Length or the request is refused unspent
// (a proxy in front could read the same bytes as other requests), headers are bounded,
// every method but POST is 405 with Allow, and pipelined requests are answered in order.
#include "tests/coupon_service/RawHttp.h"
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using coupontest::FormPost;
using coupontest::ParseReplies;
using coupontest::RawConnection;
using coupontest::RawReply;
using coupontest::ServedCoupons;

// A redemption of coupon 7 whose header, from the request line to the blank line, is
// exactly `bytes` long, padded with one field.
std::string PostWithHeaderOf(size_t bytes) {
    const std::string bare = FormPost("Content-Length: 5\r\nX-Pad: \r\n", "num=7");
    return FormPost("Content-Length: 5\r\nX-Pad: " + std::string(bytes - (bare.size() - 5), 'p') + "\r\n", "num=7");
}

// A redemption of coupon 7 with `lines` header lines in all.
std::string PostWithHeaderLines(size_t lines) {
    std::string extra = "Content-Length: 5\r\n";
    for (size_t i = 3; i < lines; ++i) extra += "X-Line-" + std::to_string(i) + ": 1\r\n";
    return FormPost(extra, "num=7");
}

struct FramingCase {
    const char* name;
    std::string request;
    int status;
    bool spendsSeven;
    bool endSending = false;  // the client closes its sending side after the request
};

class CouponServerFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(CouponServerFraming, AnswersTheStatusAndSpendsOnlyAPlainRequest) {
    const FramingCase& c = GetParam();
    ServedCoupons served;
    served.store().Add({7, 3, std::nullopt});
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.connected());
    // The server may refuse an oversized header before it has all been sent.
    raw.Send(c.request);
    if (c.endSending) raw.EndSending();
    const std::vector<RawReply> replies = ParseReplies(raw.Read(1));
    ASSERT_GE(replies.size(), 1u) << raw.received();
    EXPECT_EQ(replies[0].status, c.status) << raw.received();
    if (c.status != 200) {
        // The rest of the stream cannot be told apart from the request: the connection ends.
        EXPECT_EQ(replies[0].headers.count("connection") ? replies[0].headers.at("connection") : "", "close");
        raw.Read();
        EXPECT_EQ(ParseReplies(raw.received()).size(), 1u) << raw.received();
    }
    EXPECT_EQ(served.Redeem(7), c.spendsSeven ? "0" : "3");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CouponServerFraming,
    ::testing::Values(
        FramingCase{"PlainRequest", FormPost("Content-Length: 5\r\n", "num=7"), 200, true},
        FramingCase{"TwoDifferentLengths", FormPost("Content-Length: 5\r\nContent-Length: 4\r\n", "num=7"), 400, false},
        FramingCase{"TwoEqualLengths", FormPost("Content-Length: 5\r\nContent-Length: 5\r\n", "num=7"), 400, false},
        FramingCase{"LengthList", FormPost("Content-Length: 5, 5\r\n", "num=7"), 400, false},
        FramingCase{"LengthWithSign", FormPost("Content-Length: +5\r\n", "num=7"), 400, false},
        FramingCase{"LengthThenChunked", FormPost("Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "5\r\nnum=7\r\n0\r\n\r\n"), 400, false},
        FramingCase{"ChunkedThenLength", FormPost("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "5\r\nnum=7\r\n0\r\n\r\n"), 400, false},
        FramingCase{"OtherCodingThenLength", FormPost("Transfer-Encoding: xchunked\r\nContent-Length: 5\r\n", "num=7"), 400, false},
        FramingCase{"ChunkedAlone", FormPost("Transfer-Encoding: chunked\r\n", "5\r\nnum=7\r\n0\r\n\r\n"), 411, false},
        FramingCase{"BodyWithoutLengthUntilTheEnd", FormPost("", "num=7"), 411, false, true},
        FramingCase{"SpaceBeforeTheColon", FormPost("Content-Length : 5\r\n", "num=7"), 400, false},
        FramingCase{"NulInAField", FormPost("Content-Length: 5\r\nX-A: a\0b\r\n"s, "num=7"), 400, false},
        FramingCase{"FiftyHeaderLines", PostWithHeaderLines(50), 200, true},
        FramingCase{"FiftyOneHeaderLines", PostWithHeaderLines(51), 431, false},
        FramingCase{"HeaderOf8KiB", PostWithHeaderOf(8192), 200, true},
        FramingCase{"HeaderOneByteOver8KiB", PostWithHeaderOf(8193), 431, false},
        FramingCase{"HeaderOfAMegabyte", PostWithHeaderOf(1 << 20), 431, false}),
    ParamNames());

// Every method but POST on the path is 405 and says which method is allowed.
class CouponServerMethod : public ::testing::TestWithParam<const char*> {};

TEST_P(CouponServerMethod, IsNotAllowedOnThePath) {
    ServedCoupons served;
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.Send(std::string(GetParam()) + " /Vorlance/SpendCoupon.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const std::vector<RawReply> replies = ParseReplies(raw.Read(1));
    ASSERT_EQ(replies.size(), 1u) << raw.received();
    EXPECT_EQ(replies[0].status, 405);
    EXPECT_EQ(replies[0].headers.count("allow") ? replies[0].headers.at("allow") : "", "POST");
}

INSTANTIATE_TEST_SUITE_P(Methods, CouponServerMethod,
                         ::testing::Values("GET", "HEAD", "PUT", "PATCH", "DELETE", "OPTIONS", "TRACE", "CONNECT", "BREW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(CouponServerPipelining, AnswersEachRequestInOrder) {
    ServedCoupons served;
    served.store().AddAll({{7, 3, std::nullopt}, {8, 2, std::nullopt}});
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.Send(FormPost("Content-Length: 5\r\n", "num=7") + FormPost("Content-Length: 5\r\n", "num=8") +
                         "GET /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + FormPost("Content-Length: 5\r\n", "num=7")));
    const std::vector<RawReply> replies = ParseReplies(raw.Read(4));
    ASSERT_EQ(replies.size(), 4u) << raw.received();
    EXPECT_EQ(replies[0].body, "3");
    EXPECT_EQ(replies[1].body, "2");
    EXPECT_EQ(replies[2].status, 404);
    EXPECT_EQ(replies[3].body, "0");
    // One log line for each, in the same order.
    const std::vector<std::string> lines = served.LogLines(4);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("granted 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("granted 2"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" 404 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("unknown or used"), std::string::npos) << lines[3];
}

TEST(CouponServerPipelining, ClosesCleanlyAfterARequestThatAsksTo) {
    ServedCoupons served;
    served.store().AddAll({{7, 3, std::nullopt}, {8, 2, std::nullopt}});
    RawConnection raw(served.port());
    ASSERT_TRUE(raw.Send(FormPost("Content-Length: 5\r\nConnection: close\r\n", "num=7") + FormPost("Content-Length: 5\r\n", "num=8")));
    raw.Read();
    const std::vector<RawReply> replies = ParseReplies(raw.received());
    ASSERT_EQ(replies.size(), 1u) << raw.received();
    EXPECT_EQ(replies[0].body, "3");
    EXPECT_EQ(replies[0].headers.at("connection"), "close");
    EXPECT_EQ(served.Redeem(8), "2") << "the request after the close was redeemed";
}

}  // namespace
