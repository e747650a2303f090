#include "app/cli/Options.h"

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
                    "--screenshot", "a.png", "--mute"});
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
        {{"--level", "90"}, "--level"},
        {{"--level", "-1"}, "--level"},
        {{"--seed", "0"}, "--seed"},
        {{"--tap", "5"}, "--tap"},
        {{"--tap", "0:10"}, "--tap"},
        {{"--tap", "3:900"}, "--tap"},  // beyond the 540-pixel screen
        {{"--size", "540"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--dpi", "abc"}, "--dpi"},
        {{"--runs", "0"}, "--runs"},
        {{"--trace"}, "--trace"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args.front() << ": " << r.error;
    }
}

}  // namespace
