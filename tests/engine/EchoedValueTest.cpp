// A value echoed in a message is one short line whatever it holds.
#include "engine/core/EchoedValue.h"

#include <gtest/gtest.h>

#include <string>

using engine::EchoedValue;
using engine::kEchoedValueChars;

namespace {

std::size_t Characters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

}  // namespace

TEST(EchoedValueTest, ShowsShortValuesAsTheyAreWithControlsEscaped) {
    const struct {
        std::string value, shown;
    } cases[] = {
        {"", ""},
        {"12x", "12x"},
        {"a\nb", "a\\nb"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"back\\slash", "back\\\\slash"},
        {"\x1b[2J", "\\x1b[2J"},
        {"\x7f", "\\x7f"},
        {"caf\xc3\xa9 \xed\x95\x9c", "caf\xc3\xa9 \xed\x95\x9c"},  // é and a Hangul syllable stay
        {"\xc2\x85", "\\xc2\\x85"},                                   // NEXT LINE is a control
        {"\xff\xc3", "\\xff\\xc3"},                                   // stray and cut-off bytes
    };
    for (const auto& c : cases) EXPECT_EQ(EchoedValue(c.value), c.shown) << c.shown;
}

TEST(EchoedValueTest, CutsLongValuesToTheLimitWithoutSplittingACharacter) {
    const std::string exact(kEchoedValueChars, 'a');
    EXPECT_EQ(EchoedValue(exact), exact);

    const std::string huge(10'000'000, '7');
    const std::string shown = EchoedValue(huge);
    EXPECT_EQ(shown, std::string(kEchoedValueChars - 3, '7') + "...");

    std::string korean;
    for (int i = 0; i < 100; ++i) korean += "\xed\x95\x9c";
    const std::string cut = EchoedValue(korean);
    EXPECT_EQ(Characters(cut), kEchoedValueChars);
    EXPECT_TRUE(cut.ends_with("\xed\x95\x9c..."));

    // Escapes count by what is shown, so a run of newlines is cut as short.
    const std::string lines = EchoedValue(std::string(1000, '\n'));
    EXPECT_EQ(lines.find('\n'), std::string::npos);
    EXPECT_LE(Characters(lines), kEchoedValueChars);
    EXPECT_TRUE(lines.ends_with("..."));
}
