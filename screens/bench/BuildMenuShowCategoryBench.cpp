// The build menu's refresh on every offer change, ShowCategory(current,
// true), in a new game on the run tree's full building tables (the in-game
// rig on the recording renderer): the category's types collected, the
// scroll bar, the title and the four item buttons with their thumbnails.
// Beside it, the reference: a plain walk over the same type table picking
// the category's types. Compare the refresh with a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "engine/entity/ActionFactory.h"
#include "screens/BuildMenuScreen.h"
#include "screens/tests/InGameRig.h"

namespace {

struct Game {
  ingame::InGameRig rig;
  BuildMenuScreen* menu = nullptr;
  bool Start() {
    if (!rig.StartNewGame("Harrow Bay")) return false;
    menu = dynamic_cast<BuildMenuScreen*>(rig.Table().actionFactory->GetAction("BuildMenu"));
    if (menu) rig.Table().actionFactory->ReleaseAction(menu);
    return menu != nullptr;
  }
};

void BM_Project_ShowCategoryForced(benchmark::State& state) {
  Game game;
  if (!game.Start()) {
    state.SkipWithError("no game");
    return;
  }
  const uint32_t category = static_cast<uint32_t>(state.range(0));
  game.menu->ShowCategory(category, true);
  for (auto _ : state) {
    game.menu->ShowCategory(category, true);
    benchmark::DoNotOptimize(game.menu->items.data());
  }
}
BENCHMARK(BM_Project_ShowCategoryForced)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

void BM_Reference_CategoryWalk(benchmark::State& state) {
  Game game;
  if (!game.Start()) {
    state.SkipWithError("no game");
    return;
  }
  cEntity_BuildingManager* manager = game.rig.Table().buildingManager;
  const uint8_t category = static_cast<uint8_t>(state.range(0));
  std::vector<cBuildableObject*> items;
  for (auto _ : state) {
    items.clear();
    for (uint8_t cls = 0; cls < kBuildingClassCount; ++cls)
      for (uint16_t id = 0; id < manager->GetTypeCount(cls); ++id)
        for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
          if (cBuildableObject* type = manager->GetBuildingType(cls, id, level); type && type->GetCategory() == category)
            items.push_back(type);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_Reference_CategoryWalk)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
