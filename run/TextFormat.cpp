#include "run/TextFormat.h"

#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace runtext {
namespace {
template <size_t N>
void Write(engine::Text* text, const char (&buffer)[N], int length) {
    if (!text || length < 0) return;
    const size_t n = static_cast<size_t>(length) < N ? static_cast<size_t>(length) : N - 1;
    text->SetText(std::string_view(buffer, n));
}
}  // namespace

void SetF1(engine::Text* text, float value) {
    const double tenths = std::round(static_cast<double>(value) * 10.0);  // exact for any float
    char buffer[48];
    Write(text, buffer, std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0));
}

// Whole numbers go through to_chars: the digits printf's "%d" gives, at a fraction of the
// cost, which matters for the counters written every frame.
void SetInt(engine::Text* text, int value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    Write(text, buffer, static_cast<int>(end - buffer));
}

void SetRatio(engine::Text* text, int done, int goal) {
    constexpr std::string_view kBetween = " / ";
    constexpr size_t kIntChars = 11;  // "-2147483648"
    char buffer[2 * kIntChars + kBetween.size() + 1];  // Write keeps one short of the size
    char* end = std::to_chars(buffer, buffer + kIntChars, done).ptr;
    end = std::copy(kBetween.begin(), kBetween.end(), end);
    end = std::to_chars(end, buffer + sizeof buffer, goal).ptr;
    Write(text, buffer, static_cast<int>(end - buffer));
}

std::string Grouped(long long value, std::string_view separator) {
    char digits[24];
    // The magnitude as unsigned, so the most negative value has one too.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const int n = std::snprintf(digits, sizeof digits, "%llu", magnitude);
    std::string out;
    out.reserve(static_cast<size_t>(n) + static_cast<size_t>(n / 3) * separator.size() + 1);
    if (value < 0) out.push_back('-');
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(separator);
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace runtext
