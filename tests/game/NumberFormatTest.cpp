// Amounts in thousands: the grouping, the separator of each locale, and which locale the
// environment selects.
#include "engine/app/Locale.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "run/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

TEST(NumberFormatTest, GroupsDigitsInThreesWithTheSeparator) {
    struct Case {
        long long value;
        // A string, not a char, because a separator may take several bytes: U+202F is three bytes
        // in UTF-8.
        const char* separator;
        const char* text;
    };
    // Groups are counted from the right, so 1234567 splits into 1, 234 and 567. The sign is no
    // digit: -999 gets no separator. INT_MIN has the magnitude 2147483648, which an int cannot
    // hold but the long long used here can.
    for (const Case c : {Case{0, ",", "0"}, Case{999, ",", "999"}, Case{1000, ",", "1,000"},
                         Case{1234567, ",", "1,234,567"}, Case{-1234567, ",", "-1,234,567"}, Case{-999, ",", "-999"},
                         Case{1234567, ".", "1.234.567"}, Case{1234567, "\u202F", "1\u202F234\u202F567"},
                         Case{INT_MIN, ",", "-2,147,483,648"}, Case{100000000, ",", "100,000,000"}})
        EXPECT_EQ(runtext::Grouped(c.value, c.separator), c.text) << c.value;
}

TEST(NumberFormatTest, EachLocaleHasItsSeparator) {
    struct Case {
        const char* locale;
        const char* separator;
    };
    // The language decides, so "de" and "de_DE.UTF-8" agree; an unknown or empty name gets the
    // comma.
    for (const Case c : {Case{"en", ","}, Case{"en_US.UTF-8", ","}, Case{"ko_KR.UTF-8", ","}, Case{"ja", ","},
                         Case{"de_DE.UTF-8", "."}, Case{"de", "."}, Case{"pt-BR", "."}, Case{"es_ES@euro", "."},
                         Case{"fr_FR.UTF-8", "\u202F"}, Case{"ru_RU", "\u00A0"}, Case{"xx", ","}, Case{"", ","}})
        EXPECT_EQ(engine::GroupingSeparatorFor(c.locale), c.separator) << c.locale;
}

TEST(NumberFormatTest, TheLocaleComesFromTheEnvironmentInPosixOrder) {
    using Vars = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Vars vars;
        const char* locale;
    };
    // LC_ALL comes before LC_NUMERIC, and that before LANG. The name is returned whole, encoding
    // included, except that C and POSIX become "en".
    const Case cases[] = {
        {"nothing set", {}, "en"},
        {"LANG only", {{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
        {"LC_NUMERIC over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}, "fr_FR.UTF-8"},
        {"LC_ALL over all", {{"LC_ALL", "ru_RU"}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "de_DE"}}, "ru_RU"},
        {"empty does not count", {{"LC_ALL", ""}, {"LANG", "it_IT"}}, "it_IT"},
        {"C locale", {{"LANG", "C.UTF-8"}}, "en"},
        {"POSIX locale", {{"LC_ALL", "POSIX"}}, "en"},
    };
    for (const Case& c : cases) {
        const auto env = [&](const char* n) -> std::optional<std::string> {
            const auto it = c.vars.find(n);
            return it == c.vars.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(engine::SystemLocaleName(env), c.locale) << c.name;
    }
}

}  // namespace

TEST(NumberFormatTest, CounterTextsWriteWholeNumbersAsPrintfDoes) {
    struct Case {
        int done, goal;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {{0, 1}, {7, 3000}, {-42, 5}, {2147483647, -2147483647 - 1}, {-2147483647 - 1, 0}, {-2147483647 - 1, -2147483647 - 1}};
    engine::Engine e{{.seed = 1}};
    // One text serves all cases, so each write must replace the last: "-42" follows "7 / 3000" and
    // may leave nothing of it.
    engine::Text& text = e.CreateObject("Counter").AddComponent<engine::Text>();
    for (const Case& c : cases) {
        // The longest result, "-2147483648 / -2147483648", has 25 characters and its terminator.
        char expected[40];
        std::snprintf(expected, sizeof expected, "%d", c.done);
        runtext::SetInt(&text, c.done);
        EXPECT_EQ(text.text, expected);
        std::snprintf(expected, sizeof expected, "%d / %d", c.done, c.goal);
        runtext::SetRatio(&text, c.done, c.goal);
        EXPECT_EQ(text.text, expected);
    }
    runtext::SetInt(nullptr, 3);  // a missing text is skipped
}
