#include "ui/Game_Continue_Menu.h"

void Game_Continue_Menu::Game_Continue_Menu_SetActive() {
    ++endedRuns;
    open = true;
}

bool Game_Continue_Menu::ActiveStateGet() const { return open; }

void Game_Continue_Menu::Close() { open = false; }
