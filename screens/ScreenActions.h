#pragma once
// The game's screen actions in the order the action manager creates them,
// each with the maker of its screen.
#include <cstddef>

#include "game/GameSpawns.h"
#include "game/KV9ActionManager.h"

const ScreenActionRow* GetScreenActionRows(size_t* count);
// The spawns of the widget classes the screens own, filling the game's
// spawn rows of those names.
const GameSpawnRow* GetScreenSpawnRows(size_t* count);
// Hands the rows and the spawns to the game's action manager (the program and the tests
// call it before the game manager starts).
void InstallScreenActions();
