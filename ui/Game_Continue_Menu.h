#pragma once
// The offer after a run ends. For now it records that the run ended; the continue
// offer and the result screen come with the menus.
#include "engine/core/Component.h"

class Game_Continue_Menu : public engine::Behaviour<Game_Continue_Menu> {
public:
    int endedRuns = 0;  // runs that have reached their end
    bool open = false;

    void Game_Continue_Menu_SetActive();
    bool ActiveStateGet() const;
    void Close();
};
