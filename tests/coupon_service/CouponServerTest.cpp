// The endpoint over HTTP on 127.0.0.1, posted to as the game posts: the levels of an
// unused coupon once, "0" for every other coupon-shaped request, error statuses only for
// what the game never sends, and a log line per request that keeps the number hidden.
#include "tests/coupon_service/ServedCoupons.h"
#include "tests/support/ParamNames.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <limits>
#include <regex>

namespace {

using coupontest::ServedCoupons;
// Both limits are stored as real coupons in the body cases, so a number that wrapped round would
// hit one of them. "num=2147483648" cut to 32 bits would become kMin and answer "4" instead of the
// expected "0".
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CouponServer, GrantsTheLevelsOnceThenZero) {
    ServedCoupons served;
    served.store().Add({12345678, 5, std::nullopt});
    served.store().Add({-4, 1, std::nullopt});
    EXPECT_EQ(served.Redeem(12345678), "5");
    EXPECT_EQ(served.Redeem(12345678), "0");
    // A negative number is as good a coupon as a positive one; the sign is part of the number.
    EXPECT_EQ(served.Redeem(-4), "1");
    EXPECT_EQ(served.Redeem(87654321), "0") << "unknown";
    // The game's content type may carry a charset.
    served.store().Add({7, 3, std::nullopt});
    // This goes through Post because Redeem sends the bare form type and leaves no room for a
    // charset.
    EXPECT_EQ(served.Post("num=7", "application/x-www-form-urlencoded; charset=UTF-8"), "3");
}

// Coupon 7 (3 levels) and the 32-bit limits are stored; each body is posted to a fresh
// store, then coupon 7 is redeemed, which shows whether the body spent it.
struct BodyCase {
    const char* name;
    std::string body;
    std::string reply;
    // True for the bodies that must be read as the number 7, leading zeros included.
    bool spendsSeven;
};

class CouponServerBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(CouponServerBody, RepliesAndSpendsAsTheBodySays) {
    const BodyCase& c = GetParam();
    ServedCoupons served;
    served.store().AddAll({{7, 3, std::nullopt}, {kMax, 2, std::nullopt}, {kMin, 4, std::nullopt}});
    // Post gives the body of a 200 reply and "HTTP <status>" for another status, so the one
    // `reply` column can hold a level count, "0" or "HTTP 413".
    EXPECT_EQ(served.Post(c.body), c.reply);
    // A "0" reply alone would not show whether the store was touched. Redeeming 7 afterwards does:
    // it still yields its 3 levels unless the body has already spent it.
    EXPECT_EQ(served.Redeem(7), c.spendsSeven ? "0" : "3");
}

// The numbers sit on edges. 4294967303 is 2^32 + 7 and would redeem coupon 7 if cut to 32 bits.
// "num=" is 4 bytes, so 1019 zeros and the 7 make exactly 1024 bytes, which is accepted, and one
// more zero makes 1025, which gets 413. The 1000 nines come to 1004 bytes, under that limit, so
// their "0" comes from the number being out of range and not from the size.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CouponServerBody,
    ::testing::Values(BodyCase{"Plain", "num=7", "3", true},
                      BodyCase{"LeadingZerosAsTheGameDropsThem", "num=007", "3", true},
                      BodyCase{"LargestNumber", "num=2147483647", "2", false},
                      BodyCase{"SmallestNumber", "num=-2147483648", "4", false},
                      BodyCase{"Empty", "", "0", false},
                      BodyCase{"NoValue", "num=", "0", false},
                      BodyCase{"SignAlone", "num=-", "0", false},
                      BodyCase{"Letters", "num=abc", "0", false},
                      BodyCase{"DigitsThenLetters", "num=7abc", "0", false},
                      BodyCase{"TwoNumFields", "num=7&num=7", "0", false},
                      BodyCase{"AnotherFieldAfter", "num=7&x=1", "0", false},
                      BodyCase{"AnotherFieldBefore", "x=1&num=7", "0", false},
                      BodyCase{"OtherFieldName", "x=7", "0", false},
                      BodyCase{"UpperCaseName", "NUM=7", "0", false},
                      BodyCase{"LeadingPlus", "num=+7", "0", false},
                      BodyCase{"PlusAsFormSpace", "num=+7+", "0", false},
                      BodyCase{"PercentEncodedDigit", "num=%37", "0", false},
                      BodyCase{"SpaceBefore", "num= 7", "0", false},
                      BodyCase{"SpaceAfter", "num=7 ", "0", false},
                      BodyCase{"LineBreakAfter", "num=7\r\n", "0", false},
                      BodyCase{"Decimal", "num=7.0", "0", false},
                      BodyCase{"OneOverTheLargest", "num=2147483648", "0", false},
                      BodyCase{"OneUnderTheSmallest", "num=-2147483649", "0", false},
                      BodyCase{"SevenPlusTwoToThe32", "num=4294967303", "0", false},
                      BodyCase{"Huge", "num=" + std::string(1000, '9'), "0", false},
                      BodyCase{"ZerosUpToTheSizeLimit", "num=" + std::string(1019, '0') + "7", "3", true},
                      BodyCase{"OneByteOverTheSizeLimit", "num=" + std::string(1020, '0') + "7", "HTTP 413", false}),
    ParamNames());

// What the game never sends gets an HTTP status, and spends nothing.
struct StatusCase {
    const char* name;
    const char* method;
    std::string path;
    // The content type goes out with POST and PUT; the GET branch sends no body and leaves this
    // unused.
    const char* type;
    int status;
};

class CouponServerStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CouponServerStatus, AnswersWithTheStatusAndSpendsNothing) {
    const StatusCase& c = GetParam();
    ServedCoupons served;
    served.store().Add({7, 3, std::nullopt});
    httplib::Client client = served.Client();
    const std::string method = c.method;
    // A method other than GET or PUT is sent as a POST. GET has no body, so its case carries num=7
    // in the query of the path instead.
    httplib::Result r = method == "GET"    ? client.Get(c.path)
                        : method == "PUT"  ? client.Put(c.path, "num=7", c.type)
                                           : client.Post(c.path, "num=7", c.type);
    // The result is empty when the exchange itself failed, so the test has to stop here before
    // r->status is read.
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(served.Redeem(7), "3");
}

// Each case is wrong in one respect. The wrong paths are sent with the right form type and the
// wrong types to the right path, so the status can be traced to one cause. The path has to match
// in full: letter case counts, the dot is a literal dot, and nothing may follow. A known path with
// another method gives 405, while an unknown path gives 404 even for GET.
INSTANTIATE_TEST_SUITE_P(
    Requests, CouponServerStatus,
    ::testing::Values(StatusCase{"OtherPath", "POST", "/SpendCoupon.php", coupontest::kFormType, 404},
                      StatusCase{"PathInOtherCase", "POST", "/vorlance/spendcoupon.php", coupontest::kFormType, 404},
                      StatusCase{"PathWithAnyCharForTheDot", "POST", "/Vorlance/SpendCouponXphp", coupontest::kFormType, 404},
                      StatusCase{"LongerPath", "POST", "/Vorlance/SpendCoupon.php/x", coupontest::kFormType, 404},
                      StatusCase{"Root", "GET", "/", coupontest::kFormType, 404},
                      StatusCase{"GetOnThePath", "GET", "/Vorlance/SpendCoupon.php?num=7", coupontest::kFormType, 405},
                      StatusCase{"PutOnThePath", "PUT", "/Vorlance/SpendCoupon.php", coupontest::kFormType, 405},
                      StatusCase{"PlainText", "POST", "/Vorlance/SpendCoupon.php", "text/plain", 400},
                      StatusCase{"Json", "POST", "/Vorlance/SpendCoupon.php", "application/json", 400}),
    ParamNames());

TEST(CouponServer, LogsOneLinePerRequestWithoutTheNumber) {
    ServedCoupons served;
    served.store().Add({123456789, 5, std::nullopt});
    // The replies are asserted because the log outcomes checked below follow from them.
    ASSERT_EQ(served.Redeem(123456789), "5");
    ASSERT_EQ(served.Redeem(987654321), "0");
    ASSERT_EQ(served.Post("num=555555555x"), "0");
    ASSERT_EQ(served.Post("num=7", "application/x-www-form-urlencoded", "/elsewhere"), "HTTP 404");
    // LogLines waits up to 5 seconds for four lines and then returns whatever is there, so the
    // size check that follows also catches a line that never came.
    const std::vector<std::string> lines = served.LogLines(4);
    ASSERT_EQ(lines.size(), 4u);
    // A well-formed number is logged as three stars and its last two digits: 123456789 becomes
    // ***89. A malformed body is logged by size alone: "num=555555555x" is 4 + 9 + 1 = 14 bytes.
    // The stars and brackets are escaped because these strings become part of a regular
    // expression.
    const std::vector<std::string> outcomes = {"200 coupon \\*\\*\\*89 granted 5", "200 coupon \\*\\*\\*21 unknown or used",
                                               "200 malformed body \\(14 bytes\\)", "404 no such path"};
    // Each worker thread logs once its reply is out, so the lines may come in any order.
    for (const std::string& outcome : outcomes) {
        // regex_match has to cover the whole line, so anything extra before or after the expected
        // text fails.
        const std::regex line("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ 127\\.0\\.0\\.1 POST /\\S+ " + outcome +
                              " \\(\\d+\\.\\d\\d ms\\)");
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return std::regex_match(l, line); }),
                  1)
            << outcome;
    }
    for (const std::string& l : lines) {
        SCOPED_TRACE(l);
        // Each fragment is seven digits in a row from one of the posted numbers, so a line with
        // the full number, or with just its first two digits hidden, fails.
        for (const char* hidden : {"3456789", "7654321", "5555555"}) EXPECT_EQ(l.find(hidden), std::string::npos);
    }
}

}  // namespace
