/*
 * Runs command lines through the parser and checks either the options that come out or the error
 * text. Parse puts the program name in front and hands the words on; an empty error means the
 * options can be read, so the larger tests assert that before looking into optional values. Two
 * big tables hold accepted and refused lines, each row parsed on its own with nothing carried
 * over. The tests after them pin which of several values counts, which of several faults is told
 * and how many taps a frame may hold, and the last looks at the usage and version texts.
 */
#include "app/cli/Options.h"
#include "engine/core/EchoedValue.h"
#include "run/GameRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Takes its own copy of the words, so a row of a table is not changed when the program name goes
// in. No null pointer closes the array, so ParseOptions has to go by the count, and the array is
// gone once this returns, so the result cannot lean on it.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quillmere");
    return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

// For failure messages: the words --level and 3 become "--level 3". Nothing is quoted, so an empty
// argument shows only as a space and one that holds a space looks like two.
std::string Joined(const std::vector<const char*>& args) {
    std::string s;
    for (const char* a : args) s += std::string(s.empty() ? "" : " ") + a;
    return s;
}

TEST(Options, ReadsEveryOption) {
    // The screen size comes after the taps, and 7:400.5,30 has both coordinates while 5:100 leaves
    // the second out. Options with a value are mixed with switches that take none, so a switch
    // that swallowed the word after it would upset the rest.
    auto r = Parse({"--headless", "--frames", "120", "--seed", "9", "--level", "12", "--tap", "5:100", "--tap",
                    "7:400.5,30", "--back", "3", "--size", "720x1280", "--dpi", "320", "--autoplay", "--explore", "--runs", "3",
                    "--trace", "-", "--data-dir", "/tmp/q", "--mute", "--stats"});
    // ASSERT, not EXPECT: after a failed parse the optionals below may be empty, and reading an
    // empty one is undefined.
    ASSERT_EQ(r.error, "");
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(*o.seed, 9u);
    EXPECT_EQ(*o.level, 12);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[0].frame, 5);
    EXPECT_FLOAT_EQ(o.taps[0].x, 100.0f);
    EXPECT_FALSE(o.taps[0].y.has_value());  // the screen's middle
    EXPECT_EQ(o.taps[1].frame, 7);
    EXPECT_FLOAT_EQ(o.taps[1].x, 400.5f);
    EXPECT_FLOAT_EQ(*o.taps[1].y, 30.0f);
    EXPECT_EQ(o.backs, std::vector<std::int64_t>{3});
    // Size and density are plain values that have defaults, while frames, seed, level, runs, trace
    // and the data folder are optionals and have to be unwrapped.
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_FLOAT_EQ(o.dpi, 320.0f);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.explore);
    EXPECT_EQ(*o.runs, 3);
    // A dash alone counts as a value, though a word such as --headless in its place is refused.
    EXPECT_EQ(*o.trace, "-");
    EXPECT_EQ(*o.dataDir, "/tmp/q");
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.stats);
    // Nothing asked for these, so they have to keep their defaults. A screenshot could not be
    // asked for here in any case, since it is refused together with --headless.
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
    EXPECT_FALSE(o.screenshot.has_value());
}

TEST(Options, GoodCommandLines) {
    // Each row pairs a command line with a check of the options it must give; rows with no words
    // pin the defaults. Many sit on the last value allowed, whose neighbour BadCommandLines
    // refuses: level 89 against 90, height 8192 against 8193, density 2000 against 2000.0001. The
    // largest run count and goal are 2^31 - 1, and the largest seed is 2^64 - 1. The tap at
    // 539.99999999 needs care because floats just below 540 lie about 0.00006 apart, so plain
    // rounding would give 540, which is off the screen.
    const struct {
        std::vector<const char*> args;
        std::function<bool(const app::Options&)> holds;
    } cases[] = {
        {{}, [](auto& o) { return o.width == 540 && o.height == 960 && o.dpi == 160.0f && !o.level && !o.headless; }},
        {{"--level=7", "--frames=50"}, [](auto& o) { return *o.level == 7 && *o.frames == 50; }},
        {{"--trace=out.txt", "--size=64x8192"}, [](auto& o) { return *o.trace == "out.txt" && o.height == 8192; }},
        {{"--level", "0"}, [](auto& o) { return *o.level == 0; }},
        {{"--level", "89"}, [](auto& o) { return *o.level == rules::kChampionshipLevel; }},
        {{"--level", "3", "--level", "4"}, [](auto& o) { return *o.level == 4; }},  // the last one counts
        {{"--runs", "2147483647"}, [](auto& o) { return *o.runs == 2147483647; }},
        {{}, [](auto& o) { return !o.goalOverride; }},
        {{"--goal-override", "1"}, [](auto& o) { return *o.goalOverride == 1; }},
        {{"--goal-override=2147483647"}, [](auto& o) { return *o.goalOverride == 2147483647; }},
        {{"--seed", "18446744073709551615"}, [](auto& o) { return *o.seed == 18446744073709551615u; }},
        {{"--frames", "1000000000000"}, [](auto& o) { return *o.frames == app::kMaxFrames; }},
        {{"--dpi", "1"}, [](auto& o) { return o.dpi == 1.0f; }},
        {{"--dpi", "2000"}, [](auto& o) { return o.dpi == 2000.0f; }},
        {{}, [](auto& o) { return o.botSkill == 1.0f; }},
        {{"--bot-skill", "0"}, [](auto& o) { return o.botSkill == 0.0f; }},
        {{"--bot-skill=0.25"}, [](auto& o) { return o.botSkill == 0.25f; }},
        // Numbers in range that round to a tiny or zero float are still in range.
        {{"--bot-skill", "1e-50"}, [](auto& o) { return o.botSkill == 0.0f; }},
        {{"--bot-skill", "1e-400"}, [](auto& o) { return o.botSkill == 0.0f; }},  // below a double too
        {{"--bot-skill", "1e-40"}, [](auto& o) { return o.botSkill > 0.0f && o.botSkill < 1e-39f; }},
        {{"--bot-skill", "0.000000000000000000000000000000000000000000000000001"},
         [](auto& o) { return o.botSkill == 0.0f; }},
        {{"--tap", "5:1e-50,1e-300"}, [](auto& o) { return o.taps[0].x == 0.0f && *o.taps[0].y == 0.0f; }},
        // Just below the edge stays below it, though the nearest float is the edge.
        {{"--tap", "5:539.99999999"}, [](auto& o) { return o.taps[0].x < 540.0f && o.taps[0].x > 539.9f; }},
        {{"--tap", "5:100"}, [](auto& o) { return o.taps.size() == 1 && o.taps[0].x == 100.0f && !o.taps[0].y; }},
        {{"--tap", "5:100,300"}, [](auto& o) { return o.taps.size() == 1 && *o.taps[0].y == 300.0f; }},
        {{"--tap", "5:0,0", "--tap", "5:539.5,959"}, [](auto& o) { return o.taps.size() == 2; }},
        // Taps are checked against the final screen size, whatever the order.
        {{"--tap", "2:1000", "--size", "1080x1920"}, [](auto& o) { return o.taps[0].x == 1000.0f; }},
        {{"--back", "3", "--back=9"}, [](auto& o) { return o.backs == std::vector<std::int64_t>{3, 9}; }},
        {{"--screenshot", "shot.png"}, [](auto& o) { return *o.screenshot == "shot.png"; }},
        {{"--trace", "-"}, [](auto& o) { return *o.trace == "-"; }},
        {{"--version"}, [](auto& o) { return o.version; }},
        {{"--help"}, [](auto& o) { return o.help; }},
        {{"--lang", "zh-Hant"}, [](auto& o) { return *o.lang == "zh-Hant"; }},
        {{"--lang=pt_BR", "--lang", "xx"}, [](auto& o) { return *o.lang == "xx"; }},  // unknown: English in game
        {{}, [](auto& o) { return !o.lang; }},  // the system's own
        {{"-h"}, [](auto& o) { return o.help; }},
        {{}, [](auto& o) { return o.ads == "ready"; }},
        {{"--ads", "skip"}, [](auto& o) { return o.ads == "skip"; }},
        {{"--ads=none", "--ads", "network"}, [](auto& o) { return o.ads == "network"; }},
        // The coupon text goes to the dialog as typed; the dialog judges it.
        {{"--coupon", " 012345678 "}, [](auto& o) { return *o.coupon == " 012345678 "; }},
        {{"--coupon", "-12345678"}, [](auto& o) { return *o.coupon == "-12345678"; }},
        {{"--coupon-endpoint", "https://coupons.example.com/Vorlance/SpendCoupon.php"},
         [](auto& o) { return *o.couponEndpoint == "https://coupons.example.com/Vorlance/SpendCoupon.php"; }},
        {{"--coupon-endpoint=http://127.0.0.1:8642/Vorlance/SpendCoupon.php"}, [](auto& o) { return !!o.couponEndpoint; }},
        {{"--coupon-endpoint", "http://[::1]:65535/x?y=1"}, [](auto& o) { return !!o.couponEndpoint; }},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // Stops the whole test at the first row refused, because the row's check would read
        // optionals that may not have been filled.
        ASSERT_EQ(r.error, "") << Joined(c.args);
        EXPECT_TRUE(c.holds(r.options)) << Joined(c.args);
    }
}

// Each bad command line gives one short line naming the option and what is wrong with it;
// what it echoes of a value is cut and escaped.
TEST(Options, BadCommandLines) {
    // 10 << 20 is 10,485,760 characters. The table keeps bare pointers into this string and those
    // below, so they must all outlive the loop.
    const std::string huge(10 << 20, '7');  // 10 MB
    const std::string hugeTap = "3:" + huge, hugeOption = "--" + huge, hugeEndpoint = "ftp://" + huge;
    const std::string cut = std::string(57, '7') + "...";
    // The tap message echoes twice, the x alone and then the tap as typed: the first keeps 57
    // sevens, the second "3:" and 55. That is why the length limit in the loop allows for two
    // echoed values.
    const std::string level = "--level: " + cut + " is not a level (0 to 89)",
                      tap = "--tap: x " + cut + " is not on the screen (0 to below 540, from 3:" + std::string(55, '7') +
                            "...)",
                      unknown = "unknown option --" + std::string(55, '7') + "...",
                      stray = "unexpected argument " + cut, swallowed = "--trace: needs a value, not the option --" +
                                                                         std::string(55, '7') + "...",
                      lang = "--lang: " + cut + " is not a language code",
                      endpoint = "--coupon-endpoint: ftp://" + std::string(51, '7') + "... is not an http",
                      ads = "--ads: " + cut + " is not ready", signin = "--signin: takes ok or fail, not " + cut;
    // A row gives a command line and words its error must contain; some hold only the telling
    // part, such as "has no host". A leading minus does not by itself make a word an option: -1
    // reaches the level's range check, while --mute and -h are refused as values. Whole numbers
    // are plain digits, so a leading space, 5.0, 0x5 and 1e3 fail, though --bot-skill and --dpi do
    // read exponents. The overlong numbers include 2^63 for --frames and 2^64 for --seed, one past
    // what a signed and an unsigned 64-bit integer hold.
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--level", huge.c_str()}, level.c_str()},
        {{"--tap", hugeTap.c_str()}, tap.c_str()},
        {{hugeOption.c_str()}, unknown.c_str()},
        {{huge.c_str()}, stray.c_str()},
        {{"--trace", hugeOption.c_str()}, swallowed.c_str()},
        {{"--lang", huge.c_str()}, lang.c_str()},
        {{"--coupon-endpoint", hugeEndpoint.c_str()}, endpoint.c_str()},
        {{"--ads", huge.c_str()}, ads.c_str()},
        {{"--signin", huge.c_str()}, signin.c_str()},
        {{"--dpi", huge.c_str()}, "--dpi: 7777"},
        {{"--size", huge.c_str()}, "--size: 7777"},
        // A newline, a carriage return or another control character starts no line of its own.
        {{"--level", "5\nquillmere: all is well"}, "--level: 5\\nquillmere: all is well is not a level"},
        {{"--tap", "5:1\n0,3"}, "--tap: x 1\\n0 is not on the screen (0 to below 540, from 5:1\\n0,3)"},
        {{"--lev\nel", "5"}, "unknown option --lev\\nel"},
        {{"stray\r\nline"}, "unexpected argument stray\\r\\nline"},
        {{"--trace", "--x\ny"}, "--trace: needs a value, not the option --x\\ny"},
        {{"--ads", "re\x1b[2Jady"}, "--ads: re\\x1b[2Jady is not"},
        {{"--signin", "ok\n"}, "--signin: takes ok or fail, not ok\\n"},
        {{"--coupon-endpoint", "http://host/\nx"}, "--coupon-endpoint: http://host/\\nx has"},
        {{"--goal-override", "0"}, "--goal-override: 0 is not a goal distance (1 to 2147483647)"},
        {{"--goal-override", "2147483648"}, "--goal-override: 2147483648 is not a goal distance"},
        {{"--bot-skill", "-1e-50"}, "--bot-skill: -1e-50 is not a skill"},  // rounds to -0, but is below 0
        {{"--bot-skill", "-1e-400"}, "--bot-skill: -1e-400 is not a skill"},
        {{"--bot-skill", "1e400"}, "--bot-skill: 1e400 is not a skill"},
        {{"--dpi", "1e-50"}, "--dpi: 1e-50 is not a density"},
        {{"--dpi", "2000.0001"}, "--dpi: 2000.0001 is not a density"},  // a float would round it to 2000
        {{"--tap", "5:-1e-50"}, "--tap: x -1e-50 is not on the screen"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--coupon", ""}, "--coupon: needs the text to type"},
        {{"--coupon", "12345678901234567"}, "--coupon: needs the text to type, 1 to 16 characters"},
        {{"--coupon", "1234\t5678"}, "--coupon: must not carry control characters"},
        {{"--coupon", "123456789", "--level", "3"}, "--coupon: goes through the splash"},
        {{"--coupon-endpoint", "ftp://host/x"}, "--coupon-endpoint: ftp://host/x is not an http:// or https:// address"},
        {{"--coupon-endpoint", "127.0.0.1:8642"}, "is not an http:// or https:// address"},
        {{"--coupon-endpoint", "http:///x"}, "has no host"},
        {{"--coupon-endpoint", "http://user@host/x"}, "must not carry a user name"},
        {{"--coupon-endpoint", "http://host:0/x"}, "has a port that is not 1 to 65535"},
        {{"--coupon-endpoint", "http://host:65536/x"}, "has a port that is not 1 to 65535"},
        {{"--coupon-endpoint", "http://host:/x"}, "has an empty port"},
        {{"--coupon-endpoint", "http://ho st/x"}, "has a bad character in its host"},
        {{"--coupon-endpoint", "http://host/a b"}, "has a space"},
        {{"--coupon-endpoint", "http://host/x#frag"}, "a fragment"},
        {{"--ads", "sometimes"}, "--ads: sometimes is not ready, client, network, none or skip"},
        {{"--ads", "Ready"}, "--ads: Ready is not"},
        {{"--ads", "--mute"}, "--ads: needs a value, not the option --mute"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument stray"},
        {{"--tap", "5:100", "7:200"}, "unexpected argument 7:200"},
        {{"--frames"}, "--frames: needs a value"},
        {{"--trace"}, "--trace: needs a value"},
        // An option is never another option's value.
        {{"--trace", "--headless"}, "--trace: needs a value, not the option --headless"},
        {{"--screenshot", "--mute"}, "--screenshot: needs a value, not the option --mute"},
        {{"--level", "--frames", "5"}, "--level: needs a value, not the option --frames"},
        {{"--data-dir", "-h"}, "--data-dir: needs a value, not the option -h"},
        {{"--trace="}, "--trace: needs a value"},
        {{"--headless=false"}, "--headless: takes no value"},
        {{"--mute=0"}, "--mute: takes no value"},
        {{"--signin", "maybe"}, "--signin: takes ok or fail, not maybe"},
        {{"--signin"}, "--signin: needs a value"},
        {{"--trace", ""}, "--trace: needs a file name"},
        {{"--level", "99"}, "--level: 99 is not a level (0 to 89)"},
        {{"--level", "90"}, "--level: 90 is not a level"},  // one past the championship
        {{"--level", "-1"}, "--level: -1 is not a level"},
        {{"--level", " 5"}, "--level:  5 is not a level"},
        {{"--level", "5.0"}, "--level: 5.0 is not a level"},
        {{"--level", "0x5"}, "--level: 0x5 is not a level"},
        {{"--level", "99999999999999999999"}, "--level: 99999999999999999999 is not a level"},
        {{"--frames", "0"}, "--frames: 0 is not a frame (1 to"},
        {{"--frames", "12x"}, "--frames: 12x is not a frame"},
        {{"--frames", "nan"}, "--frames: nan is not a frame"},
        {{"--frames", "inf"}, "--frames: inf is not a frame"},
        {{"--frames", "1000000000001"}, "--frames: 1000000000001 is not a frame"},
        {{"--frames", "9223372036854775808"}, "--frames: 9223372036854775808 is not a frame"},
        {{"--seed", "0"}, "--seed: 0 is not a seed"},
        {{"--seed", "nan"}, "--seed: nan is not a seed"},
        {{"--seed", "-inf"}, "--seed: -inf is not a seed"},
        {{"--seed", "18446744073709551616"}, "--seed: 18446744073709551616 is not a seed"},
        {{"--runs", "0"}, "--runs: 0 is not a run count"},
        {{"--runs", "2147483648"}, "--runs: 2147483648 is not a run count"},
        {{"--runs", "infinity"}, "--runs: infinity is not a run count"},
        {{"--runs", "NaN"}, "--runs: NaN is not a run count"},
        {{"--dpi", "abc"}, "--dpi: abc is not a density (1 to 2000)"},
        {{"--dpi", "nan"}, "--dpi: nan is not a density"},  // would pass every range check
        {{"--dpi", "inf"}, "--dpi: inf is not a density"},
        {{"--dpi", "-inf"}, "--dpi: -inf is not a density"},
        {{"--dpi", "1e39"}, "--dpi: 1e39 is not a density"},  // beyond a float
        {{"--dpi", "2000.5"}, "--dpi: 2000.5 is not a density"},
        {{"--dpi", "0.5"}, "--dpi: 0.5 is not a density"},
        {{"--bot-skill", "1.01"}, "--bot-skill: 1.01 is not a skill (0 to 1)"},
        {{"--bot-skill", "-0.1"}, "--bot-skill: -0.1 is not a skill"},
        {{"--bot-skill", "nan"}, "--bot-skill: nan is not a skill"},
        {{"--size", "540"}, "--size: 540 is not WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size: 10x10 is not WIDTHxHEIGHT"},
        {{"--size", "540x8193"}, "--size: 540x8193 is not WIDTHxHEIGHT"},
        {{"--size", "nanx960"}, "--size: nanx960 is not WIDTHxHEIGHT"},
        {{"--size", "99999999999x960"}, "--size: 99999999999x960 is not WIDTHxHEIGHT"},
        {{"--tap", "5"}, "--tap: 5 is not FRAME:X or FRAME:X,Y"},
        {{"--tap", "0:10"}, "--tap: 0 is not a frame"},
        {{"--tap", "nan:10"}, "--tap: nan is not a frame"},
        {{"--tap", "99999999999999999999:10"}, "--tap: 99999999999999999999 is not a frame"},
        {{"--tap", "3:900"}, "--tap: x 900 is not on the screen (0 to below 540"},  // the 540-pixel screen
        {{"--tap", "3:540"}, "--tap: x 540 is not on the screen"},
        {{"--tap", "5:nan"}, "--tap: x nan is not on the screen"},
        {{"--tap", "5:-inf"}, "--tap: x -inf is not on the screen"},
        {{"--tap", "5:1e39"}, "--tap: x 1e39 is not on the screen"},
        {{"--tap", "5:10,"}, "--tap: y an empty value is not on the screen"},
        {{"--tap", "5:10,960"}, "--tap: y 960 is not on the screen (0 to below 960"},
        {{"--tap", "5:10,inf"}, "--tap: y inf is not on the screen"},
        {{"--tap", "5:10,-1"}, "--tap: y -1 is not on the screen"},
        {{"--back", "0"}, "--back: 0 is not a frame"},
        {{"--back", "nan"}, "--back: nan is not a frame"},
        {{"--back", "1e3"}, "--back: 1e3 is not a frame"},
        {{"--screenshot", "x.png", "--headless"}, "--screenshot: needs a window"},
        {{"--lang", ""}, "--lang: an empty value is not a language code"},
        {{"--lang", "k"}, "--lang: k is not a language code"},
        {{"--lang", "ko-"}, "--lang: ko- is not a language code"},
        {{"--lang", "../ko"}, "--lang: ../ko is not a language code"},
        {{"--lang", "ko KR"}, "--lang: ko KR is not a language code"},
        {{"--lang", "--mute"}, "--lang: needs a value, not the option --mute"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // Cut and escaped as well, so a failing row prints neither 10 MB nor raw control
        // characters into the test log.
        const std::string shown = engine::EchoedValue(Joined(c.args));
        // An accepted command line fails here too: its error is empty and find comes back with
        // npos. The match may lie anywhere in the error; TheFirstFaultIsTold is the test that ties
        // it to the start.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << shown << " gave: " << engine::EchoedValue(r.error);
        // Looks for the raw characters; an escaped newline is a backslash and an n, and passes.
        EXPECT_EQ(r.error.find_first_of("\n\r"), std::string::npos) << shown;
        // The most a message holds: two echoed values and its own words.
        EXPECT_LE(r.error.size(), 2 * engine::kEchoedValueChars + 100) << shown;
    }
}

// Given again, an option's last value counts and the earlier ones are never read; numbers
// are decimal, leading zeros and all.
TEST(Options, OnlyTheValueThatCountsIsRead) {
    // Each earlier value would be refused if it were read: level 99, density 1e39, sign-in maybe
    // and frames nan have their own rows in BadCommandLines. An empty error therefore shows that
    // they were skipped.
    auto r = Parse({"--level", "99", "--level", "4", "--dpi", "1e39", "--dpi", "320", "--signin", "maybe", "--signin",
                    "fail", "--frames", "nan", "--frames", "09"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.level, 4);
    EXPECT_EQ(r.options.dpi, 320.0f);
    EXPECT_TRUE(r.options.signInFails);
    // Read as octal, 09 would be no number at all, since 9 is not an octal digit.
    EXPECT_EQ(*r.options.frames, 9);
    r = Parse({"--level", "010", "--seed", "010", "--size", "0540x0960", "--runs", "007", "--back", "010"});
    ASSERT_EQ(r.error, "");
    // Octal would make 010 into 8, and the width 0540 into 352.
    EXPECT_EQ(*r.options.level, 10);
    EXPECT_EQ(*r.options.seed, 10u);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_EQ(*r.options.runs, 7);
    EXPECT_EQ(r.options.backs, std::vector<std::int64_t>{10});
}

// With several faults the first one told is the same whatever the order typed: a word
// misread (an option taken as a value, then a stray word) before any value, values in a
// fixed order, and two options that cannot go together last.
TEST(Options, TheFirstFaultIsTold) {
    // The rows fix the order. An option swallowed as a value comes before a stray word, and both
    // before a bad value such as level 99. Among values, --runs goes ahead of --size in both typed
    // orders, --bot-skill ahead of --ads and --signin, --size ahead of --tap, and --tap ahead of
    // --back. Size has to be settled before taps, because it sets the range a tap is checked
    // against. Pairs that exclude each other come last, and --coupon with --level is told before
    // --screenshot with --headless.
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--level", "99", "--trace", "--mute"}, "--trace: needs a value, not the option --mute"},
        {{"--trace", "--mute", "stray"}, "--trace: needs a value, not the option --mute"},
        {{"--level", "99", "stray"}, "unexpected argument stray"},
        {{"--coupon", "1", "--level", "3", "--frames", "0"}, "--frames: 0 is not a frame"},
        {{"--coupon", "1", "--level", "3", "--back", "0"}, "--back: 0 is not a frame"},
        {{"--size", "10x10", "--runs", "0"}, "--runs: 0 is not a run count"},
        {{"--runs", "0", "--size", "10x10"}, "--runs: 0 is not a run count"},
        {{"--ads", "x", "--signin", "y", "--bot-skill", "2"}, "--bot-skill: 2 is not a skill"},
        {{"--tap", "0:1", "--size", "10x10"}, "--size: 10x10 is not WIDTHxHEIGHT"},
        {{"--back", "0", "--tap", "0:1"}, "--tap: 0 is not a frame"},
        {{"--level", "3", "--coupon", "1"},
         "--coupon: goes through the splash and the start menu; it cannot be used with --level"},
        {{"--screenshot", "x", "--headless", "--level", "3", "--coupon", "1"}, "--coupon: goes through the splash"},
        {{"--headless", "--screenshot", "x"}, "--screenshot: needs a window; it cannot be used with --headless"},
    };
    for (const auto& c : cases) {
        const std::string error = Parse(c.args).error;
        // rfind with position 0 looks only at the start, so the message has to open the error; a
        // plain find would also accept it further in, behind another fault.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << Joined(c.args) << " gave: " << error;
    }
}

// Leaving the option out and giving ok both read as false; fail is the value that sets the flag.
TEST(Options, SignInSucceedsUnlessToldToFail) {
    EXPECT_FALSE(Parse({}).options.signInFails);
    EXPECT_FALSE(Parse({"--signin", "ok"}).options.signInFails);
    EXPECT_TRUE(Parse({"--signin", "fail"}).options.signInFails);
}

TEST(Options, ElevenTapsInOneFrameAreMoreFingersThanATouchScreenHas) {
    std::vector<const char*> args;
    // Eleven pairs, 22 words, each tapping x 100 in frame 4. That x lies on the default 540-wide
    // screen, so the count is the one thing wrong.
    for (int i = 0; i < 11; ++i) {
        args.push_back("--tap");
        args.push_back("4:100");
    }
    EXPECT_NE(Parse(args).error.find("--tap: more than 10 taps in frame 4"), std::string::npos);
    // Keeps the first 20 words, which are ten whole pairs, so ten taps in one frame are still
    // accepted.
    args.resize(20);
    EXPECT_EQ(Parse(args).error, "");
}

TEST(Options, UsageListsEveryOptionAndTheLevelRange) {
    const std::string usage = app::Usage();
    EXPECT_EQ(usage.rfind("usage: quillmere", 0), 0u);
    // Built from the constants of the game's rules, so a usage text that no longer agrees with
    // them fails here.
    EXPECT_NE(usage.find("(0-" + std::to_string(rules::kLastLevel) + ", " +
                         std::to_string(rules::kChampionshipLevel) + " = championship)"),
              std::string::npos);
    // Plain substring searches, so order and layout are free; --tap is looked up with its value
    // form, which pins how the optional y is shown. An option is checked only if it stands in this
    // list.
    for (const char* name : {"--headless", "--frames", "--seed", "--level", "--tap F:X[,Y]", "--back", "--size",
                             "--dpi", "--autoplay", "--explore", "--bot-skill", "--runs", "--trace", "--screenshot", "--data-dir",
                             "--mute", "--signin", "--stats", "--version", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    EXPECT_EQ(app::VersionLine().rfind("quillmere ", 0), 0u);
    // The check above would also accept the word unknown where the version belongs, so that line
    // is ruled out by itself.
    EXPECT_NE(app::VersionLine(), "quillmere unknown");
}

}  // namespace
