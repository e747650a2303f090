// JSON records: the exact compact text, member order, missing and unknown members,
// and texts that must be refused without touching the record.
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/JsonRecordError.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Pins down the text form of flat integer records, using a small sample record. Its Write pairs
// names with values and its Read pairs the same names with addresses to fill, so the two lists
// must agree. The tests check the exact text, a round trip and lenient reading of missing or
// unknown members, then run a table of bad texts through one check that each is refused with the
// right message and changes nothing.
struct Progress {
    std::int32_t AD_ViewRemove = 0;
    std::int32_t fishLevel = 0;
    std::int32_t ChampionCar_Distance = 0;

    std::string Write() const {
        // The order of this list is the order in the text, which the tests compare character by
        // character.
        return JsonRecord::Write({{"AD_ViewRemove", AD_ViewRemove},
                                  {"fishLevel", fishLevel},
                                  {"ChampionCar_Distance", ChampionCar_Distance}});
    }
    void Read(std::string_view text) {
        JsonRecord::Read(text, {{"AD_ViewRemove", &AD_ViewRemove},
                                {"fishLevel", &fishLevel},
                                {"ChampionCar_Distance", &ChampionCar_Distance}});
    }
};

}  // namespace

TEST(JsonRecordTest, WritesCompactTextInTheRecordsOwnOrder) {
    EXPECT_EQ(Progress{}.Write(), R"({"AD_ViewRemove":0,"fishLevel":0,"ChampionCar_Distance":0})");
    // The names are deliberately not in alphabetical order, so sorted output would fail. The
    // smallest value is written as a subtraction because 2147483648 by itself does not fit a
    // 32-bit int.
    EXPECT_EQ(JsonRecord::Write({{"zeta", -2147483647 - 1}, {"alpha", 2147483647}, {"mid", 89}}),
              R"({"zeta":-2147483648,"alpha":2147483647,"mid":89})");
    EXPECT_EQ(JsonRecord::Write({}), "{}");
}

TEST(JsonRecordTest, ReadsBackWhatItWrote) {
    const Progress saved{1, 89, 2147483647};
    Progress loaded;
    loaded.Read(saved.Write());
    EXPECT_EQ(loaded.AD_ViewRemove, 1);
    EXPECT_EQ(loaded.fishLevel, 89);
    EXPECT_EQ(loaded.ChampionCar_Distance, 2147483647);
    EXPECT_EQ(loaded.Write(), saved.Write());
}

TEST(JsonRecordTest, MissingMembersReadAsZeroAndUnknownOnesAreIgnored) {
    // Starting from 7 tells a member that was set to zero from one that was left alone.
    Progress p{7, 7, 7};
    // Members match by name, not position. The nested fishLevel of 99 must not replace the outer
    // 3, and the fraction in coins is accepted because no member of the record has that name.
    p.Read(R"( { "ChampionCar_Distance" : -5 , "fishLevel":3,
                 "coins": 2.5, "extra": {"fishLevel": 99}, "list": [1, "a"], "flag": true } )");
    EXPECT_EQ(p.AD_ViewRemove, 0);
    EXPECT_EQ(p.fishLevel, 3);
    EXPECT_EQ(p.ChampionCar_Distance, -5);

    Progress empty{7, 7, 7};
    empty.Read("{}");
    EXPECT_EQ(empty.Write(), Progress{}.Write());
}

struct BadText {
    const char* name;
    std::string text;
    // A fragment to be found in the error's text, not the whole of it.
    const char* message;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class JsonRecordBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRecordBadText, IsRefusedAndLeavesTheRecordAlone) {
    Progress p{7, 7, 7};
    try {
        p.Read(GetParam().text);
        FAIL() << "read " << GetParam().text;
    } catch (const JsonRecordError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // The Fraction text holds a valid AD_ViewRemove of 0 ahead of the bad fishLevel; storing
    // members while still checking would leave 0 here instead of 7.
    EXPECT_EQ(p.AD_ViewRemove, 7);
    EXPECT_EQ(p.fishLevel, 7);
    EXPECT_EQ(p.ChampionCar_Distance, 7);
}

// 2.0 and 1e2 are whole numbers but are refused for how they are written. The 32-bit cases lie one
// past each limit; 18446744073709551616 is 2^64, one past the unsigned 64-bit range, and is
// reported as not an integer rather than as too wide.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRecordBadText,
    ::testing::Values(BadText{"Empty", "", "not JSON"}, BadText{"Words", "fishLevel=3", "not JSON"},
                      BadText{"Unclosed", R"({"fishLevel":1)", "not JSON"},
                      BadText{"TrailingText", R"({"fishLevel":1} more)", "not JSON"},
                      BadText{"BadUtf8", "{\"name\":\"\xff\"}", "not JSON"},
                      BadText{"Array", "[1,2,3]", "not an object"}, BadText{"Number", "3", "not an object"},
                      BadText{"Null", "null", "not an object"}, BadText{"String", R"("{}")", "not an object"},
                      BadText{"Fraction", R"({"AD_ViewRemove":0,"fishLevel":2.5})", "\"fishLevel\" is not an integer"},
                      BadText{"WholeFloat", R"({"fishLevel":2.0})", "is not an integer"},
                      BadText{"Exponent", R"({"fishLevel":1e2})", "is not an integer"},
                      BadText{"Boolean", R"({"AD_ViewRemove":true})", "\"AD_ViewRemove\" is not an integer"},
                      BadText{"QuotedNumber", R"({"fishLevel":"2"})", "is not an integer"},
                      BadText{"NullMember", R"({"fishLevel":null})", "is not an integer"},
                      BadText{"Object", R"({"fishLevel":{}})", "is not an integer"},
                      BadText{"AboveInt32", R"({"ChampionCar_Distance":2147483648})", "does not fit 32 bits"},
                      BadText{"BelowInt32", R"({"ChampionCar_Distance":-2147483649})", "does not fit 32 bits"},
                      BadText{"AboveUint64", R"({"fishLevel":18446744073709551616})", "is not an integer"}),
    ParamNames());
