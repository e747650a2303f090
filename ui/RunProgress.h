#pragma once
// The run's progress as the continue offer and the result screen both show it: the
// championship distance, or the level with its share of the goal, its distance and goal
// and the progress bar.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameRules.h"
#include "run/MainCamera.h"
#include "run/TextFormat.h"

#include <cstdio>

namespace runprogress {

inline bool ChampionshipRun() { return MainCamera::game_Level >= rules::kChampionshipLevel; }

// Share of the goal driven, in single precision as the display has always computed it;
// the percent is truncated toward zero, so 299 of 1500 reads 19, not 20.
inline float Fraction(int distance, int goal) {
    return goal > 0 ? static_cast<float>(distance) / static_cast<float>(goal) : 0.0f;
}
inline int Percent(int distance, int goal) { return static_cast<int>(Fraction(distance, goal) * 100.0f); }

// `Menu` carries the widgets by their names (Game_Continue_Menu, Game_Result_Menu).
template <class Menu>
void Show(Menu& m) {
    const int distance = MainCamera::running_Distance;
    const int goal = MainCamera::goal_Target_Z_Distance;
    const bool championship = ChampionshipRun();
    m.Championship_Object->SetActive(championship);
    m.GamePercent_Object->SetActive(!championship);
    if (championship) {
        runtext::SetInt(m.Championship_Count_Text, distance);
        return;
    }
    runtext::SetInt(m.GameLevel_Text, MainCamera::game_Level);
    char buffer[40];
    const int n = std::snprintf(buffer, sizeof buffer, "%d%% Completed", Percent(distance, goal));
    m.ResultPercent_Text->SetText(std::string_view(buffer, static_cast<size_t>(n)));
    runtext::SetRatio(m.CarCountTxt, distance, goal);
    m.GameCarCountProgress->fillAmount = Fraction(distance, goal);
}

}  // namespace runprogress
