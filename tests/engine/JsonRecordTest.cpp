// JSON records: the exact compact text, member order, missing and unknown members,
// and texts that must be refused without touching the record.
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/JsonRecordError.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A record of three 32-bit fields, as a game would keep it. Write and Read must use the same
// member names, or a value written under one name reads back as zero.
struct Progress {
    std::int32_t AD_ViewRemove = 0;
    std::int32_t fishLevel = 0;
    std::int32_t ChampionCar_Distance = 0;

    std::string Write() const {
        // The order of this list is the order of the text, which the first test compares character
        // by character.
        return JsonRecord::Write({{"AD_ViewRemove", AD_ViewRemove},
                                  {"fishLevel", fishLevel},
                                  {"ChampionCar_Distance", ChampionCar_Distance}});
    }
    // Passes the fields' addresses, so a successful read overwrites all three, with zero for a
    // member the text lacks. A refused text throws JsonRecordError and leaves them as they were.
    void Read(std::string_view text) {
        JsonRecord::Read(text, {{"AD_ViewRemove", &AD_ViewRemove},
                                {"fishLevel", &fishLevel},
                                {"ChampionCar_Distance", &ChampionCar_Distance}});
    }
};

}  // namespace

TEST(JsonRecordTest, WritesCompactTextInTheRecordsOwnOrder) {
    EXPECT_EQ(Progress{}.Write(), R"({"AD_ViewRemove":0,"fishLevel":0,"ChampionCar_Distance":0})");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, and its
    // negation would have a wider type. The names are out of alphabetical order to show that
    // nothing sorts them.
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
    // Starting from 7 tells a field set to zero from one that was not touched.
    Progress p{7, 7, 7};
    // The members not asked for hold kinds of value that would be refused under an asked name. The
    // fishLevel inside "extra" must not replace the outer 3.
    p.Read(R"( { "ChampionCar_Distance" : -5 , "fishLevel":3,
                 "coins": 2.5, "extra": {"fishLevel": 99}, "list": [1, "a"], "flag": true } )");
    EXPECT_EQ(p.AD_ViewRemove, 0);
    EXPECT_EQ(p.fishLevel, 3);
    EXPECT_EQ(p.ChampionCar_Distance, -5);

    Progress empty{7, 7, 7};
    empty.Read("{}");
    EXPECT_EQ(empty.Write(), Progress{}.Write());
}

// The text is an owned string because some cases build theirs at run time; the message is only a
// fragment to look for.
struct BadText {
    const char* name;
    std::string text;
    const char* message;
};

// GoogleTest finds this by argument type and prints the name, not the text, which in one case runs
// to ten million digits.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

// Serves two lists of cases, Texts and Attacks, whose prefixes keep the test names apart.
class JsonRecordBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRecordBadText, IsRefusedAndLeavesTheRecordAlone) {
    Progress p{7, 7, 7};
    try {
        p.Read(GetParam().text);
        // FAIL returns from the test, so the checks on the fields run only after a refusal. The
        // text is cut to keep the log readable.
        FAIL() << "read " << GetParam().text.substr(0, 80);
    } catch (const JsonRecordError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // The "Fraction" case has a valid AD_ViewRemove of 0 ahead of its bad fishLevel: a reader that
    // stored fields as it went would leave 0 here, not 7.
    EXPECT_EQ(p.AD_ViewRemove, 7);
    EXPECT_EQ(p.fishLevel, 7);
    EXPECT_EQ(p.ChampionCar_Distance, 7);
}

// Being an integer goes by how the number is written: 2.0 and 1e2 are whole but refused.
// 2147483648 is one past the 32-bit maximum and gets the range message, while
// 18446744073709551616, one past the 64-bit unsigned maximum, is reported as no integer.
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

// ---- what an attacker would store -----------------------------------------------------------

namespace {

// `{"x":` then `levels` arrays, the last one empty, then `,"fishLevel":5}`: the record
// itself plus `levels` nested values deep.
std::string Nested(size_t levels) {
    // Nested(2) gives {"x":[[]],"fishLevel":5}. The length is 20 + 2 * levels bytes, so 30000
    // levels (60020 bytes) pass the size limit and are refused for depth, while 100000 are refused
    // for size.
    return R"({"x":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"fishLevel":5})";
}

// The same with objects: {"x":{"a":{"a":...1}}, then fishLevel.
std::string NestedObjects(size_t levels) {
    // The innermost value is the number 1, which adds no level, so the depth matches Nested for
    // the same argument.
    std::string text = R"({"x":)";
    for (size_t i = 0; i < levels; ++i) text += R"({"a":)";
    return text + "1" + std::string(levels, '}') + R"(,"fishLevel":5})";
}

// A record of `count` members, "m0":1,"m1":1,..., with fishLevel last.
std::string ManyMembers(size_t count) {
    // Each member brings its own trailing comma, so fishLevel can follow directly, even when count
    // is 0. 4000 members come to 38905 bytes, well within 64 KiB.
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) text += "\"m" + std::to_string(i) + "\":1,";
    return text + R"("fishLevel":5})";
}

// A record of exactly `size` bytes: the padding member's string takes what is left.
std::string RecordOfSize(size_t size) {
    // The size must be at least the 24 bytes of head and tail, or the unsigned subtraction below
    // wraps round. For 64 * 1024 the padding is 65512 characters.
    const std::string head = R"({"fishLevel":5,"pad":")", tail = "\"}";
    return head + std::string(size - head.size() - tail.size(), 'p') + tail;
}

}  // namespace

TEST(JsonRecordTest, ReadsRecordsUpToTheLimitsOfSizeAndDepth) {
    // The record and 15 values within each other: 16 levels.
    for (const std::string& text : {Nested(15), NestedObjects(15), RecordOfSize(64 * 1024), ManyMembers(4000)}) {
        SCOPED_TRACE(text.substr(0, 40));
        // The 7 in AD_ViewRemove must become 0, which shows that the record was really read.
        Progress p{7, 7, 7};
        p.Read(text);
        EXPECT_EQ(p.fishLevel, 5);
        EXPECT_EQ(p.AD_ViewRemove, 0);
    }
}

TEST(JsonRecordTest, ALaterMemberOfTheSameNameWinsAndReadCountsTheFieldsFound) {
    std::int32_t level = 0, distance = 7;
    // The first fishLevel is a string and would be refused if it were checked; only the last one
    // counts, and the pair counts as one field. ChampionCar_Distance appears only inside "extra",
    // so it is not found and distance drops from 7 to 0.
    EXPECT_EQ(JsonRecord::Read(R"({"fishLevel":"bad","fishLevel":4,"extra":{"ChampionCar_Distance":1}})",
                               {{"fishLevel", &level}, {"ChampionCar_Distance", &distance}}),
              1u);
    EXPECT_EQ(level, 4);
    EXPECT_EQ(distance, 0);
    // The fields are matched by name, so asking for two of the three members in another order
    // still finds both.
    EXPECT_EQ(JsonRecord::Read(Progress{1, 2, 3}.Write(), {{"fishLevel", &level}, {"AD_ViewRemove", &distance}}), 2u);
}

// Each is refused as a damaged record is, with a message of one short line, whatever
// the text holds.
INSTANTIATE_TEST_SUITE_P(
    Attacks, JsonRecordBadText,
    ::testing::Values(
        BadText{"NestedOneLevelTooDeep", Nested(16), "nested deeper than 16 levels"},
        BadText{"NestedObjectsTooDeep", NestedObjects(16), "nested deeper than 16 levels"},
        BadText{"NestedWithinTheSizeLimit", Nested(30000), "nested deeper than 16 levels"},
        BadText{"NestedHundredThousand", Nested(100000), "larger than 64 KiB"},
        BadText{"OneByteTooLarge", RecordOfSize(64 * 1024 + 1), "larger than 64 KiB"},
        BadText{"HundredThousandMembers", ManyMembers(100000), "larger than 64 KiB"},
        BadText{"TenMillionDigits", R"({"fishLevel":)" + std::string(10'000'000, '9') + "}", "larger than 64 KiB"},
        BadText{"BeyondDouble", R"({"fishLevel":1e400})", "beyond the range of a double: 1e400"},
        BadText{"BeyondDoubleInAnotherMember", R"({"coins":-1e400,"fishLevel":1})", "beyond the range"},
        BadText{"SixtyThousandDigits", R"({"x":)" + std::string(60000, '9') + "}", "beyond the range"},
        BadText{"LongStringValue", R"({"fishLevel":")" + std::string(60000, '7') + "\"}", "is not an integer: \"777"},
        BadText{"NewlineInAValue", R"({"fishLevel":"1\n2"})", R"(is not an integer: "1\n2")"},
        BadText{"NewlineInBrokenText", "{\"fishLevel\":\"1\n" + std::string(60000, 'x'), "not JSON"},
        BadText{"ArrayValue", R"({"fishLevel":[1]})", "is not an integer but an array"}),
    ParamNames());

TEST(JsonRecordTest, EveryRefusalIsOneShortLine) {
    // Each text stays under 64 KiB, so it is refused for its content and not its size. They try to
    // get a long value, a long name, a line break or a control character into the message.
    const std::string texts[] = {
        R"({"fishLevel":")" + std::string(60000, '7') + "\"}",
        R"({"fishLevel":)" + std::string(60000, '9') + "}",
        "{\"fishLevel\":\"1\n" + std::string(60000, 'x'),
        R"({"fishLevel":"a\nb\u0000c\u001b[2J"})",
        R"({")" + std::string(60000, 'k') + "\":1 x}",
        Nested(30000),
    };
    for (const std::string& text : texts) {
        Progress p;
        try {
            p.Read(text);
            // Unlike FAIL, this does not return, so the remaining texts are still tried.
            ADD_FAILURE() << "read " << text.substr(0, 60);
        } catch (const JsonRecordError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
            // The escape character begins terminal control sequences, so a message printed to a
            // console must not carry it over from the text.
            EXPECT_EQ(what.find('\x1b'), std::string::npos) << what;
            // The long texts run to about 60000 characters, so this holds only if the message
            // quotes a short piece of them.
            EXPECT_LE(what.size(), 240u) << what;
        }
    }
}
