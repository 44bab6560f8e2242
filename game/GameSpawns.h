#pragma once
// The game's spawn table: every spawn name the game registers, in the order
// the action manager creates and lists them, with the maker of each spawn
// class. The world's rows (scenario, terrain, terrain manager, weather
// manager) are made over the game's world hosts, so they carry no maker of
// their own; nor does a row whose class the screens own (the image list),
// which the screens hand in (cKV9_ActionManager::SetScreenSpawns). Every
// other row has its maker; a row left without one is left out of the
// registry.
#include <cstddef>

class cSpawn_Base;

struct GameSpawnRow {
  const char* spawnName;
  cSpawn_Base* (*make)();  // null: a world row, or one the screens fill
};

// The 26 rows, in registry order.
const GameSpawnRow* GetGameSpawnRows(size_t* count);
