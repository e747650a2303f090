#include "run/TextFormat.h"

#include "engine/ui/Text.h"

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

void SetInt(engine::Text* text, int value) {
    char buffer[16];
    Write(text, buffer, std::snprintf(buffer, sizeof buffer, "%d", value));
}

void SetRatio(engine::Text* text, int done, int goal) {
    char buffer[32];
    Write(text, buffer, std::snprintf(buffer, sizeof buffer, "%d / %d", done, goal));
}

}  // namespace runtext
