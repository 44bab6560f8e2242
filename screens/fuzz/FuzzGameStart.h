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
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <system_error>
#include <vector>

#include "game/world/tests/WorldCore3D.h"
#include "platform/DebugOutput.h"

// A rule an input broke stops the run, naming the rule and where it stands.
#define Check(ok) FuzzCheckRule((ok), #ok, __FILE__, __LINE__)
inline void FuzzCheckRule(bool ok, const char* rule, const char* file, int line) {
  if (ok) return;
  std::fprintf(stderr, "%s line %d: %s\n", file, line, rule);
  std::abort();
}

template <class Game>
Game* StartFuzzGame(const char* target) {
  platform::SetDebugStderr(false);
  const std::filesystem::path here = std::filesystem::current_path();
  Game* game = new Game;
  // Nothing here reads the renderer's logs of calls and draws, which every
  // frame would otherwise fill: the renderer makes and hands out the same.
  game->rig.Renderer().recording = false;
  game->failure = game->Prepare();
  if (game->failure) std::fprintf(stderr, "%s: no game: %s\n", target, game->failure);
  std::error_code ignored;
  std::filesystem::current_path(here, ignored);
  return game;
}

// Hands each non-empty line of an input to `step`, as many as `maxSteps`.
template <typename Step>
void ForEachInputLine(std::string_view input, size_t maxSteps, Step step) {
  size_t steps = 0;
  while (!input.empty() && steps < maxSteps) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) continue;
    ++steps;
    step(line);
  }
}

// Puts the interface's screens back as a prepared game had them: every
// modal scene an input opened closed, each scene shown or hidden as kept,
// the world shown and no widget focused.
template <typename Gui, typename Entity>
void PutBackScenes(Gui& gui, const std::vector<std::pair<Entity*, uint8_t>>& sceneVisibility) {
  while (!gui.GetModalScenes().empty()) {
    const size_t count = gui.GetModalScenes().size();
    gui.PopModalScene(gui.GetModalScenes().back()->GetName());
    if (gui.GetModalScenes().size() >= count) break;
  }
  for (const auto& [scene, visible] : sceneVisibility) scene->SetVisible(visible);
  if (auto* world = gui.GetWorld()) world->SetVisible(1);
  gui.SetFocus(nullptr);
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
