/*
 * Decodes UTF-8 into code points and cuts them into lines that fit a width. Break() fills the code
 * point and byte offset buffers, then hands each '\n'-separated paragraph to BreakParagraph(),
 * which tries the places CanBreakBefore() allows and records lines through Emit(). The character
 * classes at the top decide those places. Lines hold indices into the buffers, which the next
 * Break() clears and refills.
 */
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Spaces a line may break after; they vanish at the end of a line.
bool IsSpace(char32_t c) {
    // 0x2007 is left out of the two ranges because IsGlue() claims it: it must hold its neighbours
    // together.
    return c == ' ' || c == '\t' || c == 0x3000 || InRange(c, 0x2000, 0x2006) || InRange(c, 0x2008, 0x200B);
}

// No-break spaces and joiners: French puts them before "!", "?" and ":".
bool IsGlue(char32_t c) { return c == 0x00A0 || c == 0x2007 || c == 0x202F || c == 0x2060 || c == 0xFEFF; }

bool IsCombining(char32_t c) {
    // Besides accents this takes in variation selectors, the kana voicing marks and the zero-width
    // joiner, so no line starts with one of them.
    return InRange(c, 0x0300, 0x036F) || InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) ||
           InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xFE20, 0xFE2F) ||
           c == 0x3099 || c == 0x309A || c == 0x200D;
}

// Han, kana, bopomofo, CJK symbols and full-width forms: a line may break on either side.
// Hangul is not here: Korean breaks at its spaces.
bool IsIdeographic(char32_t c) {
    // 0x3000 is skipped because it is the ideographic space, which IsSpace() handles.
    return InRange(c, 0x2E80, 0x2FFF) || InRange(c, 0x3001, 0x303F) || InRange(c, 0x3040, 0x312F) ||
           InRange(c, 0x31A0, 0x31FF) || InRange(c, 0x3200, 0x33FF) || InRange(c, 0x3400, 0x4DBF) ||
           InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
           InRange(c, 0xFF00, 0xFF60) || InRange(c, 0xFFE0, 0xFFE6) || InRange(c, 0x20000, 0x3134F);
}

// Closing punctuation, small kana and marks that belong to what comes before them.
bool IsNoStart(char32_t c) {
    switch (c) {
    case '!': case ')': case ',': case '.': case ':': case ';': case '?': case ']': case '}': case '%':
    case 0x00BB: case 0x2019: case 0x201D: case 0x2026: case 0x203C: case 0x2047: case 0x2048: case 0x2049:
    case 0x3001: case 0x3002: case 0x3005: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
    case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x301C: case 0x301E: case 0x301F: case 0x303B:
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x309B: case 0x309C: case 0x309D: case 0x309E:
    case 0x30A0: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3:
    case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6: case 0x30FB: case 0x30FC: case 0x30FD:
    case 0x30FE: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
    case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63: case 0xFF64: case 0xFF70:
        return true;
    default:
        return InRange(c, 0x31F0, 0x31FF);  // small katakana for Ainu
    }
}

// Opening brackets and marks that belong to what comes after them.
bool IsNoEnd(char32_t c) {
    switch (c) {
    case '(': case '[': case '{': case 0x00AB: case 0x00BF: case 0x00A1: case 0x201E:
    case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016: case 0x3018:
    case 0x301A: case 0x301D: case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF5F: case 0xFF62:
        return true;
    default:
        return false;
    }
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Outside ASCII a letter is whatever the other classes do not claim, so a change to one of
    // them also changes what counts as a letter here.
    return c >= 0xC0 && !IsSpace(c) && !IsGlue(c) && !IsNoStart(c) && !IsNoEnd(c) && !IsIdeographic(c) &&
           !InRange(c, 0x2000, 0x206F);
}

bool IsHyphen(char32_t c) { return c == '-' || c == 0x2010; }

// What a word is made of: letters and digits of any script, Han, kana and Hangul; not
// punctuation, symbols or the full-width forms of either.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || IsLetter(c);
    // Full-width digits and letters are accepted before the ideographic test, whose narrower list
    // of ranges would turn them down.
    if (InRange(c, 0xFF10, 0xFF19) || InRange(c, 0xFF21, 0xFF3A) || InRange(c, 0xFF41, 0xFF5A)) return true;
    if (IsIdeographic(c))
        return (InRange(c, 0x3041, 0x30FA) && c != 0x30A0) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
               InRange(c, 0xF900, 0xFAFF) || InRange(c, 0x20000, 0x3134F);
    // IsLetter() works by exclusion and lets through symbols, arrows and the signs for times
    // (0xD7) and divide (0xF7); they are taken out here.
    return IsLetter(c) && !IsCombining(c) && !InRange(c, 0x2000, 0x2BFF) && c != 0xD7 && c != 0xF7;
}

}  // namespace

// Needs `i` to be below s.size(), since the first byte is read unchecked.
char32_t TextLayout::NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // Only one byte is skipped on failure, so the next byte gets its own chance to start a
    // character. A text ending in E2 82 gives U+FFFD twice.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

const std::vector<TextLine>& TextLayout::Break(std::string_view utf8, float maxWidth, Measure measure) {
    codePoints_.clear();
    offsets_.clear();
    lines_.clear();
    splitWord_ = strandedLine_ = false;
    for (size_t i = 0; i < utf8.size();) {
        offsets_.push_back(i);
        codePoints_.push_back(NextCodePoint(utf8, i));
    }
    // Lets Emit() look up the byte end of a line that runs to the end of the text.
    offsets_.push_back(utf8.size());
    if (codePoints_.empty()) return lines_;

    size_t first = 0;
    for (;;) {
        size_t end = first;
        while (end < codePoints_.size() && codePoints_[end] != '\n') ++end;
        const bool last = end == codePoints_.size();
        size_t body = end;
        if (body > first && codePoints_[body - 1] == '\r') --body;
        BreakParagraph(first, body, maxWidth, measure);
        if (last) break;
        // A final '\n' leaves `first` at the end of the text, and the next round adds an empty
        // line: "a\n" makes two lines.
        first = end + 1;
    }
    return lines_;
}

void TextLayout::Emit(size_t first, size_t end, float width) {
    lines_.push_back(TextLine{first, end, offsets_[first], offsets_[end], width});
}

// Needs `i` above paragraphFirst, as the character before it is read. The order of the tests
// matters: the bans on closing and opening marks come before the general permission for
// ideographs.
bool TextLayout::CanBreakBefore(size_t i, size_t paragraphFirst) const {
    const char32_t a = codePoints_[i - 1], b = codePoints_[i];
    // Refusing a break before a space puts the break after the whole run: "a  b" can break only
    // before the b.
    if (IsSpace(b) || IsCombining(b)) return false;
    if (IsSpace(a)) {
        if (IsNoStart(b)) return false;
        // Looks past the spaces to what precedes them, so that "( a" does not leave the bracket at
        // a line's end. Spaces that open the paragraph have nothing before them and allow the
        // break.
        size_t k = i - 1;
        while (k > paragraphFirst && IsSpace(codePoints_[k - 1])) --k;
        return k == paragraphFirst || !IsNoEnd(codePoints_[k - 1]);
    }
    if (IsGlue(a) || IsGlue(b) || IsNoStart(b) || IsNoEnd(a)) return false;
    if (IsIdeographic(a) || IsIdeographic(b)) return true;
    // Letters are needed on both sides: "well-known" may break before the k, but "a-5" and "-a"
    // stay whole. The index test keeps `i - 2` inside the paragraph.
    return IsHyphen(a) && i >= paragraphFirst + 2 && IsLetter(codePoints_[i - 2]) && IsLetter(b);
}

void TextLayout::BreakParagraph(size_t first, size_t end, float maxWidth, const Measure& measure) {
    const std::u32string_view all(codePoints_);
    auto width = [&](size_t a, size_t b) { return b > a ? measure(all.substr(a, b - a)) : 0.0f; };
    auto trimmed = [&](size_t a, size_t b) {
        while (b > a && IsSpace(codePoints_[b - 1])) --b;
        return b;
    };
    if (first == end) {
        Emit(first, first, 0.0f);
        return;
    }
    if (maxWidth <= 0.0f) {
        const size_t e = trimmed(first, end);
        Emit(first, e, width(first, e));
        return;
    }
    const size_t firstLine = lines_.size();
    size_t lineStart = first;
    while (lineStart < end) {
        // The last break that fits: where the line ends (spaces dropped) and the next begins.
        size_t fitEnd = 0, fitNext = 0;
        float fitWidth = 0.0f;
        bool haveFit = false;
        // Has no end condition because `j == end` always counts as a candidate and leaves the loop
        // through one of the branches. At one unit per character and a width of 5, "aa bb cc" fits
        // up to index 5, fails at 8, emits "aa bb" and goes on from index 6.
        for (size_t j = lineStart + 1;; ++j) {
            if (j < end && !CanBreakBefore(j, first)) continue;
            const size_t e = trimmed(lineStart, j);
            const float w = width(lineStart, e);
            // A stretch of only spaces trims to nothing and passes whatever its width, but is not
            // recorded as a fit.
            if (w <= maxWidth || e == lineStart) {
                if (e > lineStart) {
                    fitEnd = e;
                    fitNext = j;
                    fitWidth = w;
                    haveFit = true;
                }
                if (j < end) continue;
                if (haveFit) Emit(lineStart, fitEnd, fitWidth);
                lineStart = end;
                break;
            }
            if (haveFit) {
                Emit(lineStart, fitEnd, fitWidth);
                lineStart = fitNext;
                break;
            }
            // One word wider than the line: as many of its characters as fit, at least one,
            // and never a combining mark without its base.
            size_t k = lineStart + 1;
            while (k < e && (IsCombining(codePoints_[k]) || width(lineStart, k + 1) <= maxWidth)) ++k;
            // Taking at least one character keeps lineStart moving even when nothing fits. At one
            // unit each and a width of 3, "abcdefg" becomes "abc", "def" and "g".
            Emit(lineStart, k, width(lineStart, k));
            splitWord_ = true;
            lineStart = k;
            break;
        }
    }
    // Starts after the paragraph's first line, which was not wrapped. With a width of 4 units, "Hi
    // ^_^" wraps to "Hi" and "^_^"; the second has no word character, so strandedLine_ is set.
    for (size_t i = firstLine + 1; i < lines_.size(); ++i) {
        const TextLine& l = lines_[i];
        bool word = false;
        for (size_t k = l.first; k < l.end && !word; ++k) word = IsWordCharacter(codePoints_[k]);
        if (!word) strandedLine_ = true;
    }
}

}  // namespace engine
