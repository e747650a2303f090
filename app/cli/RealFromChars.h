#pragma once
// std::from_chars for real numbers, for a standard library that lacks it (the browser
// build's): the same grammar checked first (an optional minus, digits with an optional
// point, an optional exponent; or inf, infinity, nan, nan(chars), in any case), then read by strtod in
// the C locale, which the game never changes. Whole strings only: the command line's
// checks need nothing else. Out of range, too large or too small, leaves `out` alone.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace app {

inline bool RealGrammar(std::string_view s) {
    if (s.starts_with('-')) s.remove_prefix(1);
    std::string word(s);
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "inf" || word == "infinity" || word == "nan") return true;
    if (word.starts_with("nan(") && word.ends_with(')')) {  // nan(n-char-sequence)
        for (size_t k = 4; k + 1 < word.size(); ++k) {
            const char c = word[k];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
        }
        return true;
    }
    auto digitsFrom = [&](size_t& i) {
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    size_t i = 0;
    size_t digits = digitsFrom(i);
    if (i < s.size() && s[i] == '.') digits += digitsFrom(++i);
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == s.size();
}

template <class T>
std::from_chars_result RealFromChars(std::string_view s, T& out) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    if (!RealGrammar(s)) return {s.data(), std::errc::invalid_argument};
    const std::string text(s);  // strtod wants the end marked
    errno = 0;
    const T v = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), nullptr))
                                         : static_cast<T>(std::strtod(text.c_str(), nullptr));
    const char* end = s.data() + s.size();
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    out = v;
    return {end, std::errc()};
}

}  // namespace app
