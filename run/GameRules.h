#pragma once
// The numbers the whole game agrees on: the level ladder, the championship, the speed
// ratings of the car models, and the render layer of the menus. Everything that counts
// levels or rates cars takes them from here.

namespace rules {

// Levels 0 to 88 each have a goal and a car model of their own.
inline constexpr int kLevelCount = 89;
inline constexpr int kLastLevel = kLevelCount - 1;
// Level 89 (and anything above) is the endless championship.
inline constexpr int kChampionshipLevel = kLevelCount;
// Per-level lists that also carry the championship's entry (coin values, car list rows).
inline constexpr int kLevelCountWithChampionship = kLevelCount + 1;

// Speed ratings of the car models; the gauges and the traffic speeds scale from them.
inline constexpr int kMinSpeedRating = 35;
inline constexpr int kMaxSpeedRating = 70;

// Render layer of the UI canvas and everything on it.
inline constexpr int kUiLayer = 5;

}  // namespace rules
