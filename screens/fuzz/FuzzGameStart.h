#pragma once
// Starts a fuzz target's game: the in-game rig works in the run tree, while
// the fuzzer's own files (crashes, the corpus) go where it was started, so
// the working folder is put back once the game is prepared. A game that
// could not be prepared keeps its reason in `failure`, said once here.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/DebugOutput.h"

template <class Game>
Game* StartFuzzGame(const char* target) {
  platform::SetDebugStderr(false);
  const std::filesystem::path here = std::filesystem::current_path();
  Game* game = new Game;
  game->failure = game->Prepare();
  if (game->failure) std::fprintf(stderr, "%s: no game: %s\n", target, game->failure);
  std::error_code ignored;
  std::filesystem::current_path(here, ignored);
  return game;
}
