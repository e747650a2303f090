#pragma once
// Number texts of the run's displays, written through a stack buffer so that the
// per-frame counters never allocate. A null text is skipped.
#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace runtext {

// One decimal place; a value exactly halfway rounds away from zero, as the game's
// number format does (printf alone would round such halves to even).
void SetF1(engine::Text* text, float value);
void SetInt(engine::Text* text, int value);
// "done / goal"
void SetRatio(engine::Text* text, int done, int goal);
// Whole number in groups of three digits joined by `separator` ("1,234,567"), no decimals.
std::string Grouped(long long value, std::string_view separator);

}  // namespace runtext
