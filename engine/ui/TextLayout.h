#pragma once
// Line breaking for UI text: where a UTF-8 string breaks to fit a width, given a way to
// measure a run of code points. Pure (no fonts, no GL), so the rules are testable headless.
//
// Rules: '\n' always ends a line. Otherwise a line may end after a run of spaces (the
// spaces are dropped from the line), after a hyphen inside a word, and between two
// characters where either is Han, kana or CJK punctuation. Korean words stay whole
// and break at spaces, as Korean is set. A line may not start with closing punctuation
// (including French "mot !") or small kana, nor end with an opening bracket. Only a
// word wider than the width on its own breaks elsewhere: between characters, never
// splitting a combining mark from its base. Such a split, and a wrapped line that holds
// marks alone (an emoticon or a dash pushed off its sentence), are reported: a label that
// may shrink takes either as not fitting.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLine {
    size_t first = 0, end = 0;          // code point indices into TextLayout::codePoints()
    size_t byteBegin = 0, byteEnd = 0;  // the same range in the UTF-8 text
    float width = 0.0f;                 // measured, trailing spaces excluded
};

class TextLayout {
public:
    // Width of a run of code points; called with runs of one line. A non-owning callable,
    // so laying out allocates nothing once the buffers have grown.
    class Measure {
    public:
        template <class F>
        Measure(const F& f)  // NOLINT: implicit on purpose, lambdas pass straight in
            : object_(&f), call_([](const void* o, std::u32string_view run) {
                  return static_cast<float>((*static_cast<const F*>(o))(run));
              }) {}
        float operator()(std::u32string_view run) const { return call_(object_, run); }

    private:
        const void* object_;
        float (*call_)(const void*, std::u32string_view);
    };

    // Breaks `utf8` into lines no wider than `maxWidth` (no wrapping when it is not
    // positive: only '\n' breaks). The result stays valid until the next call.
    const std::vector<TextLine>& Break(std::string_view utf8, float maxWidth, Measure measure);

    const std::vector<TextLine>& lines() const { return lines_; }
    // Whether the last Break cut a word wider than the width between two of its characters.
    bool splitWord() const { return splitWord_; }
    // Whether a line the last Break wrapped (not one that '\n' starts) holds no letter or
    // digit: marks and symbols stranded without their words.
    bool strandedLine() const { return strandedLine_; }
    const std::u32string& codePoints() const { return codePoints_; }
    std::u32string_view LineCodePoints(const TextLine& line) const {
        return std::u32string_view(codePoints_).substr(line.first, line.end - line.first);
    }

    // Decodes one code point at `i` and advances it; broken sequences give U+FFFD.
    static char32_t NextCodePoint(std::string_view s, size_t& i);

private:
    void BreakParagraph(size_t first, size_t end, float maxWidth, const Measure& measure);
    bool CanBreakBefore(size_t i, size_t paragraphFirst) const;
    void Emit(size_t first, size_t end, float width);

    std::u32string codePoints_;
    std::vector<size_t> offsets_;  // byte offset of each code point, plus one past the end
    std::vector<TextLine> lines_;
    bool splitWord_ = false;
    bool strandedLine_ = false;
};

}  // namespace engine
