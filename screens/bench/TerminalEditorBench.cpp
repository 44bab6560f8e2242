// The terminal editor's costly steps on the in-game rig, as shares of a
// 16.7 ms frame: "show" on a terminal whose floor is full of pieces (every
// marker and button made again, the read-outs written), and one tick of the
// maze game with all eight bots. The counter "frame_share" is the mean time
// of one step over 16.7 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "game/KV9GamePlot.h"
#include "platform/Random.h"
#include "screens/ActionInsideTerminal.h"
#include "screens/tests/InGameRig.h"

namespace {

constexpr double kFrameSeconds = 0.0167;

// A new game with a commuter terminal whose usable floor is covered by
// one-cell pieces, selected on the plot; null when any step fails.
TerminalInstance* FullTerminal(ingame::InGameRig& rig) {
  if (!rig.StartNewGame("Harrow Bay")) return nullptr;
  cKV9_GamePlot* plot = rig.Plot();
  cEntity_BuildingManager* buildings = rig.Table().buildingManager;
  if (!plot || !buildings) return nullptr;
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(5, 5);
  plot->PurchaseSelection();
  if (!plot->CommitTransactions()) return nullptr;
  const uint16_t id = buildings->FindTypeIndexByName(kClass_Terminal, "Commuter Terminal");
  BOInstance* object = buildings->SelectBuildingType(kClass_Terminal, id, 1);
  if (!object || !buildings->CanPlaceAt(object, 2, 2)) return nullptr;
  buildings->SetPlacementPosition(object, 2, 2);
  buildings->FinishPlacement(object, kClass_Terminal);
  auto* terminal = dynamic_cast<TerminalInstance*>(object);
  TerminalItem* piece = buildings->FindTerminalObject("Newsstand");
  if (!terminal || !piece || piece->width != 1 || piece->length != 1) return nullptr;
  for (uint32_t y = 0; y < kInteriorSide; ++y)
    for (uint32_t x = 0; x < kInteriorSide; ++x)
      if (terminal->usable[y][x] && !terminal->occupied[y][x]) terminal->AddTerminalItem(piece, x, y);
  plot->selectedBuilding = terminal;
  return terminal;
}

void Report(benchmark::State& state, double seconds) {
  state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void BM_Project_ShowFullTerminal(benchmark::State& state) {
  auto rig = std::make_unique<ingame::InGameRig>();
  const bool full = FullTerminal(*rig) != nullptr;
  // The game's action manager made the editor when the game started.
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  if (!full || !editor) {
    state.SkipWithError(("no full terminal: " + rig->Failure()).c_str());
    return;
  }
  double total = 0.0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(editor->Execute(nullptr, 0, "show"));
    const auto end = std::chrono::steady_clock::now();
    total += std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    // The destroyed markers leave the entity manager at the frame's end.
    state.PauseTiming();
    rig->Frames(1);
    state.ResumeTiming();
  }
  Report(state, total);
}
BENCHMARK(BM_Project_ShowFullTerminal)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Project_ArcadeTick(benchmark::State& state) {
  auto rig = std::make_unique<ingame::InGameRig>();
  const bool started = rig->StartNewGame("Harrow Bay");
  ActionInsideTerminal* editor = ActionInsideTerminal::GetInstance();
  if (!started || !editor) {
    state.SkipWithError(("no game: " + rig->Failure()).c_str());
    return;
  }
  platform::SRand(44);
  editor->StartArcade();
  editor->keys[2] = true;  // the player runs right
  double total = 0.0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    editor->ArcadeTick();
    const auto end = std::chrono::steady_clock::now();
    total += std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    if (!rig->Gui().FindEntity("scnQuorb")) {
      // Caught four times: a new game.
      state.PauseTiming();
      rig->Frames(1);
      editor->StartArcade();
      state.ResumeTiming();
    }
  }
  Report(state, total);
}
BENCHMARK(BM_Project_ArcadeTick)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
