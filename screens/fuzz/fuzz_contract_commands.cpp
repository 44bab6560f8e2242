// The contract and information screens' command texts on any bytes, over a
// contract manager holding offers and contracts of every kind and a
// recording renderer, without widgets. The first byte chooses which airline
// offers qualify; each following line is one command, its first byte
// choosing the screen. After every command: the highlight indexes the
// current list or is -1, every contract sits in exactly one list, none is
// lost, and the row shaders keep exactly the screen's own reference.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/GlobalWrapper.h"
#include "engine/services/tests/FakeCore3D.h"
#include "platform/DebugOutput.h"
#include "screens/ActionAirlineContractProposal.h"
#include "screens/ActionAirportInfoScreen.h"
#include "screens/ActionBusinessContractProposal.h"
#include "screens/ActionContractMenu.h"
#include "screens/ActionIGAwards.h"
#include "simulation/AirlineContract.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"

namespace {

constexpr int kAirlineOffers = 8;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<const void*> AllContracts(const cEntity_ContractManager& m) {
  std::vector<const void*> all;
  for (const auto& list : m.airlineLists) all.insert(all.end(), list.begin(), list.end());
  for (const auto& group : m.businessLists) {
    for (const auto& list : group) all.insert(all.end(), list.begin(), list.end());
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::ScopedDebugCapture quiet;
  fake3d::FakeCore3D renderer;
  cKV9_GlobalWrapper table;
  table.graphics = &renderer;
  cEntity_ContractManager contracts(nullptr);
  table.contractManager = &contracts;

  AirlineData passenger, cargo;
  passenger.name = "Lark Air";
  cargo.name = "Crate Lines";
  cargo.cargo = 1;
  AirplaneData plane;
  plane.name = "Hopper";
  BusinessData shop, inn, pump;
  shop.name = "Bean Stop";
  shop.businessType = 6;
  inn.name = "Dune Inn";
  inn.businessType = 1;
  pump.name = "Fuel Point";
  pump.businessType = 2;

  // Airline offers: a bit of the first byte set gives the offer a flight
  // already flown, so it qualifies; the others have none and are withdrawn.
  for (int i = 0; i < kAirlineOffers; ++i) {
    auto* c = new cAirlineContract(i % 3 == 2 ? &cargo : &passenger);
    if (data[0] & (1u << i)) c->signedFlights.push_back(new cFlightContract(&plane, c, contracts.nextFlightId++));
    contracts.airlineLists[kList_Offered].push_back(c);
  }
  for (int i = 0; i < 3; ++i) {
    auto* c = new cAirlineContract(&passenger);
    auto* flight = new cFlightContract(&plane, c, contracts.nextFlightId++);
    c->signedFlights.push_back(flight);
    contracts.allFlights.push_back(flight);
    contracts.airlineLists[kList_Active].push_back(c);
  }
  const BusinessData* records[3] = {&shop, &inn, &pump};
  for (uint32_t g = 0; g < 3; ++g) {
    for (int i = 0; i < 5; ++i) {
      auto* c = new cBusinessContract(records[g]);
      c->requiredTraffic = (i == 3) ? 1u : 0u;  // one offer per kind stops qualifying
      contracts.businessLists[g][i < 4 ? kList_Offered : kList_Active].push_back(c);
    }
  }
  const size_t contractCount = AllContracts(contracts).size();

  {
    ActionContractMenu menu(&table);
    ActionAirlineContractProposal airline(&table);
    ActionBusinessContractProposal business(&table);
    ActionAirportInfoScreen sheet(&table);
    ActionIGAwards awards(&table);
    cAction_Base* actions[5] = {&menu, &airline, &business, &sheet, &awards};
    C3DBaseShader* const highlight = menu.highlightShader.Get();
    C3DBaseShader* const background = menu.backgroundShader.Get();
    Check(highlight && background && highlight != background);

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (line.empty()) continue;
      cAction_Base* action = actions[static_cast<uint8_t>(line[0]) % 5];
      action->Execute(nullptr, 0, std::string(line.substr(1)));

      Check(menu.highlight >= -1 && menu.highlight < std::max(menu.ListCount(menu.contractKind), 0));
      std::vector<const void*> all = AllContracts(contracts);
      Check(all.size() == contractCount);
      std::sort(all.begin(), all.end());
      Check(std::adjacent_find(all.begin(), all.end()) == all.end());
      Check(menu.highlightShader.Get() == highlight && highlight->GetRefCount() == 1);
      Check(menu.backgroundShader.Get() == background && background->GetRefCount() == 1);
    }
  }
  table.contractManager = nullptr;
  table.graphics = nullptr;
  return 0;
}
