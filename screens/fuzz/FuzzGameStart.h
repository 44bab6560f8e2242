#pragma once
// Starts a fuzz target's game: the in-game rig works in the run tree, while
// the fuzzer's own files (crashes, the corpus) go where it was started, so
// the working folder is put back once the game is prepared. A game that
// could not be prepared keeps its reason in `failure`, said once here.
//
// RendererRecords puts the recording renderer back after an input: it keeps
// every model, shader, image and mesh it made and logs every call, so a long run
// would pile them up, and an input that leaves more allocations than it
// found has the fuzzer look for leaks through the whole heap, which costs
// far more than the input itself.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "game/world/tests/WorldCore3D.h"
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

class RendererRecords {
 public:
  // What the renderer had made once the game was prepared: those stay.
  void Mark(worldfake::WorldCore3D& renderer) {
    models_ = renderer.models.size();
    shaders_ = renderer.shaders.size();
    images_ = renderer.images.size();
    meshes_ = renderer.meshes.size();
  }

  // Those the input made and nothing holds any more go, the logs are
  // emptied. Anything still reading a freed one is reported by the address
  // checker.
  void Forget(worldfake::WorldCore3D& renderer) const {
    DropUnheld(renderer.models, models_);
    DropUnheld(renderer.shaders, shaders_);
    DropUnheld(renderer.images, images_);
    DropUnheld(renderer.meshes, meshes_);
    for (auto& model : renderer.models) model->log.clear();
    renderer.requests.clear();
    renderer.draws.clear();
    renderer.clears.clear();
    renderer.ambient.clear();
    renderer.meshNames.clear();
  }

 private:
  template <typename T>
  static void DropUnheld(std::vector<std::unique_ptr<T>>& made, size_t keep) {
    if (made.size() <= keep) return;
    made.erase(std::remove_if(made.begin() + static_cast<std::ptrdiff_t>(keep), made.end(),
                              [](const std::unique_ptr<T>& r) { return r->GetRefCount() == 0; }),
               made.end());
  }

  size_t models_ = 0, shaders_ = 0, images_ = 0, meshes_ = 0;
};
