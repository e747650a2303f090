// The browser build reads real numbers without std::from_chars: here, where the standard
// library has it, the stand-in must agree with it on every whole string the command line
// and the page's parameters can bring.
#include "app/cli/RealFromChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

template <class T>
void ExpectSameReading(const std::string& text) {
    T ours = T(-7), theirs = T(-7);
    const auto a = app::RealFromChars(std::string_view(text), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    const bool oursWhole = a.ec == std::errc() && a.ptr == text.data() + text.size();
    const bool theirsWhole = b.ec == std::errc() && b.ptr == text.data() + text.size();
    EXPECT_EQ(oursWhole, theirsWhole) << '"' << text << '"';
    if (oursWhole && theirsWhole) {
        if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << text;
        else EXPECT_EQ(ours, theirs) << text;
    }
    // Out of range is told apart from no number: the options read a tiny number as tiny.
    EXPECT_EQ(a.ec == std::errc::result_out_of_range, b.ec == std::errc::result_out_of_range) << '"' << text << '"';
    if (a.ec != std::errc()) EXPECT_EQ(ours, T(-7)) << "a failed reading leaves the value: " << text;
}

TEST(RealFromCharsTest, AgreesWithTheStandardLibraryOnWholeStrings) {
    const char* const kCases[] = {
        // numbers
        "0", "1", "-1", "160", "2.625", "-0.5", ".5", "5.", "0.25", "1e3", "1E3", "1e+3", "1e-3", "-2.5e-2",
        "000123", "3.4028234e38", "0.1", "123456789012345678901234567890",
        // out of range on either side
        "1e400", "-1e400", "1e-400", "1e-50",
        // words the standard reads (then refused by the range checks after it)
        "inf", "-inf", "INF", "Infinity", "nan", "NaN",
        // no number, or more than one
        "", "-", "+1", " 1", "1 ", "1x", "0x10", "1e", "e5", ".", "-.", "1..2", "1e5.5", "--1", "1,5", "١",
        "nan(1)", "nan(x_9)", "nan(", "nan(-)", "infinit", "1e+", "\t2",
    };
    for (const char* text : kCases) {
        ExpectSameReading<double>(text);
        ExpectSameReading<float>(text);
    }
}

}  // namespace
