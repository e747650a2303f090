#include "app/cli/Options.h"
#include "run/GameRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quillmere");
    return app::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, ReadsEveryOption) {
    auto r = Parse({"--headless", "--frames", "120", "--seed", "9", "--level", "12", "--tap", "5:100", "--tap",
                    "7:400.5", "--size", "720x1280", "--dpi", "320", "--autoplay", "--runs", "3", "--trace", "-",
                    "--screenshot", "a.png", "--mute", "--stats"});
    ASSERT_EQ(r.error, "");
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(*o.seed, 9u);
    EXPECT_EQ(*o.level, 12);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[1].first, 7);
    EXPECT_FLOAT_EQ(o.taps[1].second, 400.5f);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_FLOAT_EQ(o.dpi, 320.0f);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(*o.runs, 3);
    EXPECT_EQ(*o.trace, "-");
    EXPECT_EQ(*o.screenshot, "a.png");
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.stats);
    EXPECT_FALSE(o.help);
}

TEST(Options, HelpInEitherSpellingAndTheLevelRangeInTheUsage) {
    for (const char* flag : {"--help", "-h"}) {
        auto r = Parse({flag});
        ASSERT_EQ(r.error, "") << flag;
        EXPECT_TRUE(r.options.help) << flag;
    }
    const std::string usage = app::Usage();
    EXPECT_EQ(usage.rfind("usage: quillmere", 0), 0u);
    EXPECT_NE(usage.find("(0-" + std::to_string(rules::kLastLevel) + ", " +
                         std::to_string(rules::kChampionshipLevel) + " = championship)"),
              std::string::npos);
}

TEST(Options, LevelRangeRunsFromZeroToTheChampionship) {
    for (int level : {0, rules::kLastLevel, rules::kChampionshipLevel}) {
        const std::string text = std::to_string(level);
        auto r = Parse({"--level", text.c_str()});
        ASSERT_EQ(r.error, "") << level;
        EXPECT_EQ(*r.options.level, level);
    }
}

TEST(Options, DefaultsArePortraitPhone) {
    auto r = Parse({});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_FLOAT_EQ(r.options.dpi, 160.0f);
    EXPECT_FALSE(r.options.level.has_value());
}

TEST(Options, RejectsBadInputWithAMessageNamingTheOption) {
    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--level", "90"}, "--level"},  // one past the championship
        {{"--level", " 5"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--seed", "0"}, "--seed"},
        {{"--tap", "5"}, "--tap"},
        {{"--tap", "0:10"}, "--tap"},
        {{"--tap", "3:900"}, "--tap"},  // beyond the 540-pixel screen
        {{"--size", "540"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--dpi", "abc"}, "--dpi"},
        {{"--dpi", "nan"}, "--dpi"},  // would pass every range check
        {{"--dpi", "inf"}, "--dpi"},
        {{"--tap", "5:nan"}, "--tap"},
        {{"--tap", "5:-inf"}, "--tap"},
        {{"--runs", "0"}, "--runs"},
        {{"--trace"}, "--trace"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args.front() << " " << c.args.back() << ": " << r.error;
    }
}

}  // namespace
