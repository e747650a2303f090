// Line breaking with a fixed-width measure: Latin letters one unit, Han, kana and Hangul
// two, combining marks none.
#include "engine/ui/TextLayout.h"
#include "tests/support/ParamNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every expected line in the cases below rests on these widths, so a changed range moves the
// breaks. The no-break space and ASCII punctuation fall through to one unit.
float Units(char32_t c) {
    if (c >= 0x0300 && c <= 0x036F) return 0.0f;
    // The second range also takes in ideographic punctuation such as U+3002, so "文。" measures 4,
    // and the last one the full-width comma U+FF0C.
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60))
        return 2.0f;
    return 1.0f;
}

// The sum has no kerning or rounding: small whole numbers are exact in a float, so tests can
// compare widths with ==.
const auto FixedWidth = [](std::u32string_view run) {
    float w = 0.0f;
    for (char32_t c : run) w += Units(c);
    return w;
};

// Cuts each line out of the source text by its byte range, with byteEnd exclusive. The offsets
// count UTF-8 bytes, so a range that began or ended inside a character would show up as a
// mismatch.
std::vector<std::string> Lines(engine::TextLayout& layout, const std::string& text, float width) {
    std::vector<std::string> out;
    for (const engine::TextLine& l : layout.Break(text, width, FixedWidth))
        out.push_back(text.substr(l.byteBegin, l.byteEnd - l.byteBegin));
    return out;
}

struct BreakCase {
    const char* name;
    const char* text;
    // In the units of Units(); 0 turns wrapping off, so only newlines break.
    float width;
    std::vector<std::string> lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class TextBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreakTest, BreaksWhereTheRulesAllow) {
    const BreakCase& c = GetParam();
    engine::TextLayout layout;
    // The whole list is compared, so an empty line between two newlines and the spaces dropped at
    // a break count too.
    EXPECT_EQ(Lines(layout, c.text, c.width), c.lines);
}

// In "中文。中文" at width 4, "中文" alone would fit, but the full stop would then start a line, so 文
// moves down with it: "中", "文。", "中文". In "10-20-30" no break is allowed after the minus, so the
// text is cut at 4 units: "10-2", "0-30". A literal is split after \xA0 or \x81 where the next
// letter is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBreakTest,
    ::testing::Values(
        BreakCase{"englishAtSpaces", "the quick brown fox", 10, {"the quick", "brown fox"}},
        BreakCase{"exactFitStaysOneLine", "abc def", 7, {"abc def"}},
        BreakCase{"spacesVanishAtTheBreak", "abc   def  ", 5, {"abc", "def"}},
        BreakCase{"wordWiderThanTheLine", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        BreakCase{"longWordStartsOnItsOwnLine", "ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
        BreakCase{"newlines", "ab\n\ncd\r\nef", 100, {"ab", "", "cd", "ef"}},
        BreakCase{"trailingNewlineIsAnEmptyLine", "ab\n", 100, {"ab", ""}},
        BreakCase{"noWidthNoWrap", "the quick brown fox", 0, {"the quick brown fox"}},
        BreakCase{"russian", "Новая игра начинается", 12, {"Новая игра", "начинается"}},
        BreakCase{"russianLongWord", "Достижения", 6, {"Достиж", "ения"}},
        BreakCase{"germanAfterHyphen", "Auto-Auswahl", 8, {"Auto-", "Auswahl"}},
        BreakCase{"minusIsNotAHyphenBreak", "10-20-30", 4, {"10-2", "0-30"}},
        BreakCase{"frenchMarkStaysWithItsWord", "Prêt à jouer ?", 12, {"Prêt à", "jouer ?"}},
        BreakCase{"noBreakSpaceHolds", "a b\xC2\xA0" "c", 4, {"a", "b\xC2\xA0" "c"}},
        BreakCase{"combiningMarkStaysWithItsBase", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81", 2,
                  {"e\xCC\x81" "e\xCC\x81", "e\xCC\x81"}},
        BreakCase{"chineseBetweenAnyCharacters", "游戏结束最高纪录", 6, {"游戏结", "束最高", "纪录"}},
        BreakCase{"fullStopNeverStartsALine", "中文。中文", 4, {"中", "文。", "中文"}},
        BreakCase{"japaneseLongVowelNeverStartsALine", "ゲームオーバー", 6, {"ゲーム", "オー", "バー"}},
        BreakCase{"japaneseSmallKanaNeverStartsALine", "チョコ", 4, {"チョ", "コ"}},
        BreakCase{"openingBracketNeverEndsALine", "車「新」です", 6, {"車", "「新」", "です"}},
        BreakCase{"latinWordInsideChineseStaysWhole", "使用GPS导航", 8, {"使用GPS", "导航"}},
        BreakCase{"koreanBreaksAtSpaces", "게임 오버 최고 기록", 12, {"게임 오버", "최고 기록"}},
        BreakCase{"koreanLongWordBetweenSyllables", "가나다라마바", 5, {"가나", "다라", "마바"}},
        BreakCase{"emptyText", "", 10, {}}),
    ParamNames());

// What a label that may shrink reads as not fitting: a word cut in two, or marks wrapped
// onto a line of their own; a break that '\n' asks for is neither.
struct WrapFaultCase {
    const char* name;
    const char* text;
    float width;
    // The flags expected after Break; at most one is set in the cases below.
    bool splitWord, strandedLine;
};

void PrintTo(const WrapFaultCase& c, std::ostream* os) { *os << c.name; }

class TextWrapFaultTest : public ::testing::TestWithParam<WrapFaultCase> {};

TEST_P(TextWrapFaultTest, ReportsCutWordsAndStrandedMarks) {
    const WrapFaultCase& c = GetParam();
    engine::TextLayout layout;
    // The lines are not needed here: the flags describe the latest Break and are read from the
    // layout afterwards.
    layout.Break(c.text, c.width, FixedWidth);
    EXPECT_EQ(layout.splitWord(), c.splitWord);
    EXPECT_EQ(layout.strandedLine(), c.strandedLine);
    // Each Break starts afresh.
    layout.Break("ok", 10, FixedWidth);
    // "ok" takes 2 of 10 units, so a true flag here could only be left over from the Break before.
    EXPECT_FALSE(layout.splitWord());
    EXPECT_FALSE(layout.strandedLine());
}

// "Tarnwheel" fills 9 units exactly, so the tilde wraps alone and is stranded. "Level" fills 5 in
// the same way, but "12" counts as a word and may stand on its own line. Kana may break between
// characters, so cutting that text splits no word.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapFaultTest,
    ::testing::Values(WrapFaultCase{"wholeWords", "the quick brown fox", 10, false, false},
                      WrapFaultCase{"wordWiderThanTheLine", "COUPON", 5, true, false},
                      WrapFaultCase{"laterWordWiderThanTheLine", "ab abcdefgh", 4, true, false},
                      WrapFaultCase{"tildeAlone", "Tarnwheel ~", 9, false, true},
                      WrapFaultCase{"emoticonAlone", "부탁드려요. (*´-｀*)", 12, false, true},
                      WrapFaultCase{"emoticonOnItsOwnLineByRequest", "부탁드려요.\n(*´-｀*)", 12, false, false},
                      WrapFaultCase{"digitsAreAWord", "Level 12", 5, false, false},
                      WrapFaultCase{"kanaAreWords", "ゲームオーバー", 6, false, false},
                      WrapFaultCase{"noWidthNoWrap", "COUPON ~", 0, false, false}),
    ParamNames());

// The first line is 9 units with its trailing spaces, over the width of 8, yet it must not wrap:
// without them it is 2 + 2 + 1 + 2 = 7.
TEST(TextLayoutTest, LineWidthsLeaveOutTrailingSpacesAndIndicesMatchBytes) {
    engine::TextLayout layout;
    const auto& lines = layout.Break("  ab cd  \n한글", 8, FixedWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 7.0f);  // indentation kept, trailing spaces dropped
    EXPECT_EQ(layout.LineCodePoints(lines[0]), U"  ab cd");
    EXPECT_EQ(layout.LineCodePoints(lines[1]), U"한글");
    EXPECT_EQ(lines[1].width, 4.0f);
    // Two Hangul syllables of three UTF-8 bytes each; the newline belongs to neither line.
    EXPECT_EQ(lines[1].byteEnd - lines[1].byteBegin, 6u);
}

// E2 82 begins a three-byte sequence that 'b' cuts short. Each of its two bytes becomes its own
// U+FFFD, and the 'b' after them must survive.
TEST(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
    engine::TextLayout layout;
    const auto& lines = layout.Break("a\xE2\x82" "b\xFF", 0, FixedWidth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(layout.LineCodePoints(lines[0]), U"a\uFFFD\uFFFDb\uFFFD");
}

// Menu-like texts in every language the game speaks: at every width each line fits
// (unless it holds one character), and no character is lost or reordered.
TEST(TextLayoutTest, MenuTextsOfEveryLanguageFitAndKeepEveryCharacter) {
    const char* texts[] = {
        "Select your car and tap to drive",
        "차량을 선택하고 화면을 눌러 출발하세요",
        "車を選んでタップするとスタートします。",
        "选择你的车，然后点击屏幕开始驾驶。",
        "選擇你的車，然後點擊螢幕開始駕駛。",
        "Choisissez votre voiture et touchez l'écran pour partir !",
        "Wähle dein Auto und tippe zum Losfahren auf den Bildschirm",
        "Выберите машину и коснитесь экрана, чтобы поехать",
        "Elige tu coche y toca la pantalla para conducir. ¿Listo?",
    };
    // One layout serves all texts and widths, so anything left over from an earlier Break would
    // show in a later one.
    engine::TextLayout layout;
    for (const char* text : texts) {
        std::u32string all;
        // NextCodePoint moves i on itself, hence no increment; the loop ends at the terminating
        // zero.
        for (size_t i = 0; text[i];) {
            const char32_t c = engine::TextLayout::NextCodePoint(text, i);
            // Spaces are left out of both sides of the comparison, since Break drops them at line
            // ends.
            if (c != ' ') all.push_back(c);
        }
        // At width 3 a kana and its full stop, 4 units together, cannot share a line. The fit
        // check therefore expects the rule against a leading full stop to give way there.
        for (float width : {3.0f, 7.0f, 12.0f, 20.0f, 33.0f}) {
            std::u32string joined;
            for (const engine::TextLine& l : layout.Break(text, width, FixedWidth)) {
                const std::u32string_view cps = layout.LineCodePoints(l);
                EXPECT_TRUE(l.width <= width || cps.size() == 1) << text << " at " << width;
                // The reported width must cover exactly the code points handed out, so trailing
                // spaces have to be missing from both.
                EXPECT_EQ(l.width, FixedWidth(cps));
                for (char32_t c : cps)
                    if (c != ' ') joined.push_back(c);
            }
            // Lines are joined in order, so a lost, doubled or swapped character makes the strings
            // differ.
            EXPECT_TRUE(joined == all) << text << " at " << width;
        }
    }
}

}  // namespace
