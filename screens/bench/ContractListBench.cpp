// The contract screen's list refresh over full lists: 255 offers of each
// kind in the real "ingame.gui" rows. "Offered" runs the refresh the screen
// runs on every command, the requirement check of every offer included
// (all still qualify, so none is withdrawn); "Signed" fills the same rows
// from lists of the same length without that check. Compare each with a
// frame of 16.7 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "screens/ActionContractMenu.h"
#include "screens/tests/FrontEndRig.h"
#include "simulation/AirlineContract.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"

namespace {

struct FullLists {
  FullLists() {
    ok = fe.LoadMainMenu() && fe.rig.gui.LoadGUIFile(frontend::DataDir() + "ingame.gui");
    fe.table.contractManager = &contracts;
    airline.name = "Lark Air";
    plane.name = "Hopper";
    shop.name = "Bean Stop";
    for (uint32_t list : {kList_Offered, kList_Active}) {
      for (size_t i = 0; i < kMaxContractList; ++i) {
        auto* c = new cAirlineContract(&airline);
        // A flight already flown: the offer qualifies without a clock.
        auto* flight = new cFlightContract(&plane, c, contracts.nextFlightId++);
        c->signedFlights.push_back(flight);
        if (list == kList_Active) contracts.allFlights.push_back(flight);
        contracts.airlineLists[list].push_back(c);
        for (auto& group : contracts.businessLists) group[list].push_back(new cBusinessContract(&shop));
      }
    }
    menu = ActionContractMenu::GetInstance();
    ok = ok && menu != nullptr;
  }
  ~FullLists() { fe.table.contractManager = nullptr; }

  frontend::FrontEndRig fe;
  cEntity_ContractManager contracts{nullptr};
  AirlineData airline;
  AirplaneData plane;
  BusinessData shop;
  ActionContractMenu* menu = nullptr;
  bool ok = false;
};

void RefreshAllKinds(benchmark::State& state, bool signedView) {
  auto lists = std::make_unique<FullLists>();
  if (!lists->ok) {
    state.SkipWithError("no contract screen");
    return;
  }
  ActionContractMenu& menu = *lists->menu;
  menu.Execute(nullptr, 0, signedView ? "ShowSignedContracts" : "ShowPendingContracts");
  for (auto _ : state) {
    for (uint8_t kind = 0; kind < ActionContractMenu::kKinds; ++kind) {
      if (kind == ActionContractMenu::kFlight) continue;  // never offered: left out of both
      menu.contractKind = kind;
      menu.RefreshList();
    }
  }
  if (lists->contracts.airlineLists[kList_Offered].size() != kMaxContractList)
    state.SkipWithError("an offer was withdrawn");
}

void BM_Project_RefreshOfferedLists(benchmark::State& state) { RefreshAllKinds(state, false); }
BENCHMARK(BM_Project_RefreshOfferedLists)->Unit(benchmark::kMicrosecond);

// Reference: the same rows filled from signed lists, no requirement check.
void BM_Reference_FillSignedLists(benchmark::State& state) { RefreshAllKinds(state, true); }
BENCHMARK(BM_Reference_FillSignedLists)->Unit(benchmark::kMicrosecond);

}  // namespace
