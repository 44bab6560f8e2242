/*
 * A single pointer holds the installed screens; setting it replaces them.
 */
#include "simulation/GameScreens.h"

namespace {
GameScreens* g_screens = nullptr;
}

GameScreens* GetGameScreens() { return g_screens; }
void SetGameScreens(GameScreens* screens) { g_screens = screens; }
