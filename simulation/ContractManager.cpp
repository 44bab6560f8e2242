/*
 * Runs the contract side of a game on the clock. Init reads the three tables, and Start joins the
 * clock, builds the base requirements, then either fills the new game's pools or restores the
 * lists from a pending blob. Stop and Exit undo these steps. OnTime does nothing until running is
 * set, either the first time CheckAirportFunctional finds every base requirement met or from a
 * restored blob. After that, month events make airline offers, day events sign flights and make,
 * withdraw and update contracts, and minute events run negotiations, each only while the airport
 * is functional.
 */
#include "simulation/ContractManager.h"

#include <algorithm>

#include "base/StringUtil.h"
#include "engine/entity/EntityManager.h"
#include "engine/math/Noise.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportBuildings.h"
#include "simulation/BusinessContract.h"
#include "simulation/FlightContract.h"
#include "simulation/GameScenario.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/TerminalItem.h"

namespace {

// The tables are a few kilobytes; a file near this is not one of them.
constexpr uint64_t kMaxTableBytes = 16ull * 1024 * 1024;

}  // namespace

// Asks the clock for minute, day and month events; OnTime branches on exactly these three flags.
cEntity_ContractManager::cEntity_ContractManager(cEntity_Manager* manager)
    : cEntity_Base(manager, kEntityType_Base),
      cSimulation_TimeObject(kTimeEvent_Minute | kTimeEvent_Day | kTimeEvent_Month) {}

// Contracts go before the tables because they hold pointers to table records.
cEntity_ContractManager::~cEntity_ContractManager() {
  ClearContracts();
  ClearTables();
}

cKV9_GlobalWrapper* cEntity_ContractManager::Table() { return GameTableOf(this); }

std::string cEntity_ContractManager::ResourcePath() {
  cEntity_Manager* manager = GetManager();
  return manager ? manager->GetResourcePath() : std::string();
}

// Always returns Ok. A missing or unreadable table only logs, and its reader gets empty text.
CoreStatus cEntity_ContractManager::Init() {
  const std::string base = ResourcePath();
  // A table that cannot be read stays empty: nothing of it is offered.
  auto read = [&](const char* name) {
    std::string text;
    platform::FileReadError why;
    if (!platform::ReadFileText(name, kMaxTableBytes, &text, &why, base)) {
      platform::DebugPrintf("[cEntity_ContractManager::Init] %s: %s\n", name, why.text.c_str());
      // Drops whatever was read before the failure, so no partial table is parsed.
      text.clear();
    }
    return text;
  };
  ReadAirlineTable(read(kAirlineTable));
  ReadAirplaneTable(read(kAirplaneTable));
  ReadBusinessTable(read(kBusinessTable));
  return status::Ok;
}

// Running is cleared before a blob is parsed so only the blob's flag can set it. For a new game it
// stays clear until the airport first works. The blob is freed even when refused, so a later Start
// does not retry it.
CoreStatus cEntity_ContractManager::Start() {
  cKV9_GlobalWrapper* table = Table();
  if (cSimulation_Clock* clock = GameClockOf(table)) clock->RegisterTimeObject(this);
  // Built before the blob is parsed so the requirement list exists whether or not the blob is
  // taken.
  BuildBaseRequirements();
  running = 0;
  if (GetBlobSize() == 0) {
    BuildNewGamePools();
  } else {
    if (!ParseBlob(GetBlob(), GetBlobSize()))
      platform::DebugPrintf("[cEntity_ContractManager::Start] save blob refused; no contracts restored\n");
    FreeBlob();
  }
  return status::Ok;
}

CoreStatus cEntity_ContractManager::Stop() {
  if (cSimulation_Clock* clock = GameClockOf(Table())) clock->UnregisterTimeObject(this);
  baseRequirements.Clear();
  baseRequirementsMet = 0;
  ClearContracts();
  return status::Ok;
}

CoreStatus cEntity_ContractManager::Exit() {
  ClearTables();
  return cEntity_Base::Exit();
}

// Flights belong to their airline contracts, so allFlights is only emptied here and never deleted
// from directly.
void cEntity_ContractManager::ClearContracts() {
  for (auto& list : airlineLists) {
    for (cAirlineContract* contract : list) delete contract;
    list.clear();
  }
  allFlights.clear();
  for (auto& group : businessLists) {
    for (auto& list : group) {
      for (cBusinessContract* contract : list) delete contract;
      list.clear();
    }
  }
}

// Each requirement asks for one building. Class-only words come first, then named types looked up
// in the buildings table. Without a table the type index falls back to 0.
void cEntity_ContractManager::BuildBaseRequirements() {
  baseRequirements.Clear();
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  auto id = [&](uint8_t classCode, const char* name) -> uint16_t {
    return buildings ? buildings->FindTypeIndexByName(classCode, name) : 0;
  };
  baseRequirements.Add(MakeBuildingWord(5, 0, 0), 1, 0, kRequirement_AnyOfClass);
  baseRequirements.Add(MakeBuildingWord(8, 0, 0), 1, 0, kRequirement_AnyOfClass);
  baseRequirements.Add(MakeBuildingWord(3, 0, 0), 1, 0, kRequirement_AnyOfClass);
  baseRequirements.Add(MakeBuildingWord(11, id(11, "Plane Maintain"), 0), 1, 0, kRequirement_Type);
  baseRequirements.Add(MakeBuildingWord(11, id(11, "Turnaround"), 0), 1, 0, kRequirement_Type);
  baseRequirements.Add(MakeBuildingWord(12, id(12, "Control Tower"), 0), 1, 0, kRequirement_Type);
  baseRequirements.Add(MakeBuildingWord(9, id(9, "fire station"), 0), 1, 0, kRequirement_Type);
}

// Walks the list in order, and the first requirement short of its count clears the flag and ends
// the check. A node of undefined kind always fails, as does any node when there is no buildings
// table, since its count stays 0. With no fire station built, for example, the flag is 0 whatever
// else stands.
void cEntity_ContractManager::CheckAirportFunctional() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  for (ContractRequirement* node = baseRequirements.Head(); node; node = node->next) {
    uint32_t count = 0;
    if (buildings) {
      switch (node->kind) {
        case kRequirement_AnyOfClass: count = buildings->CountClassInstances(node->word, nullptr); break;
        case kRequirement_Type: count = buildings->CountInstancesFromLevel1(node->word, nullptr); break;
        case kRequirement_TypeAtLevel: count = buildings->CountInstancesOfType(node->word, nullptr); break;
        default: break;
      }
    }
    if (node->kind == kRequirement_Undefined || count < node->buildCount) {
      baseRequirementsMet = 0;
      return;
    }
  }
  // Only a change from unmet to met goes further. The start message and first airline offer come
  // only when running was still 0, so an airport that stops and starts working again gets neither
  // a second time.
  if (baseRequirementsMet) return;
  baseRequirementsMet = 1;
  if (running) return;
  running = 1;
  PostStandardMessage(table, 0);
  MakeAirlineOffer();
}

// Nothing is loaded without a renderer or a file name. The path is the resource path with the
// table's file name appended.
void cEntity_ContractManager::LoadLogo(ContractLogo* logo, const std::string& file) {
  cKV9_GlobalWrapper* table = Table();
  Core3D* renderer = table ? table->graphics : nullptr;
  if (!renderer || file.empty()) return;
  logo->Set(renderer, renderer->CreateShader(8, ResourcePath() + file));
}

// The caller owns the returned contract. Its requirements are built against the current buildings,
// or null when there is no table.
cAirlineContract* cEntity_ContractManager::MakeAirlineContract(AirlineData* data) {
  cKV9_GlobalWrapper* table = Table();
  auto* contract = new cAirlineContract(data);
  contract->SetName(data->name);
  LoadLogo(&contract->logo, data->logo);
  contract->UpdateRequirements(table ? table->airportBuildings : nullptr);
  return contract;
}

// Flight ids restart at 0. Candidates are the scenario continent's airlines followed by the
// international ones, and the pool keeps at most 255 of them.
void cEntity_ContractManager::BuildNewGamePools() {
  nextFlightId = 0;
  cKV9_GlobalWrapper* table = Table();
  const uint8_t continent = table && table->scenario ? table->scenario->GetContinent() : 0xFF;
  std::vector<AirlineData*> candidates;
  // No location (0xFF) or an unknown continent has no domestic airlines.
  if (continent < kContinentCount) candidates = airlines[continent];
  candidates.insert(candidates.end(), airlines[kInternationalArray].begin(), airlines[kInternationalArray].end());

  std::vector<cAirlineContract*>& pool = airlineLists[kList_Pool];
  for (AirlineData* data : candidates) {
    if (pool.size() >= kMaxContractList) {
      platform::DebugPrintf("[cEntity_ContractManager] airline pool full; \"%s\" left out\n", data->name.c_str());
      continue;
    }
    cAirlineContract* contract = MakeAirlineContract(data);
    // Each airline gets 10 to 15 flights. The factor falls as n rises: n = 10 gives 25 × 0.3183099
    // ≈ 7.958, and n = 15 gives ≈ 6.366.
    const int32_t n = Noise_RandomIntInRange(10, 15);
    contract->flightFactor = static_cast<float>((35 - n) * 0.3183099);
    std::vector<AirplaneData*>* arrays = data->cargo ? cargoPlanes : passengerPlanes;
    for (int32_t i = 0; i < n; ++i) {
      // Shifts the airline's demand class by a random draw. Demand 0 moves to 1 when x > 0.8.
      // Demand 1 or 2 drops by one when x ≤ 0.1 and rises by one when x > 0.9. Any other value
      // becomes 2 when x ≤ 0.2. For example, demand 2 with x = 0.95 becomes 3.
      int d = data->demand;
      const float x = Noise_RandomFloatInRange(0.0f, 1.0f);
      if (d == 0) {
        if (x > 0.8f) d = 1;
      } else if (d == 1 || d == 2) {
        if (x <= 0.1f) d -= 1;
        else if (x > 0.9f) d += 1;
      } else if (x <= 0.2f) {
        d = 2;
      }
      // Searches downward for a class with models. With class 3 empty and class 2 not, d = 3 picks
      // 2. If every class is empty the flight is skipped.
      int pick = d;
      while (pick >= 0 && arrays[pick].empty()) --pick;
      // Nothing at or below the class: the nearest class above.
      if (pick < 0) {
        for (pick = d + 1; pick < static_cast<int>(kSizeClassCount) && arrays[pick].empty(); ++pick) {}
        if (pick >= static_cast<int>(kSizeClassCount)) continue;
      }
      const std::vector<AirplaneData*>& models = arrays[pick];
      const int32_t k = Noise_RandomIntInRange(0, static_cast<int32_t>(models.size()) - 1);
      // Clamps the draw into the list's index range in case the random value falls outside it.
      const size_t index = std::min(static_cast<size_t>(std::max(k, 0)), models.size() - 1);
      if (contract->openFlights.size() >= kMaxContractList) break;
      contract->openFlights.push_back(new cFlightContract(models[index], contract, nextFlightId++));
    }
    // An airline for which no model could be picked never enters the pool.
    if (contract->openFlights.empty()) {
      delete contract;
      continue;
    }
    pool.push_back(contract);
  }

  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  // With no buildings table no business contract is made. Contracts left out by any continue are
  // freed by the unique_ptr.
  for (BusinessData* data : businesses) {
    if (!buildings) break;
    auto contract = std::make_unique<cBusinessContract>(data);
    uint32_t group = kGroup_Business;
    // Types below the first terminal shop need an amenity building type and are filed under hotel,
    // gas station or business. Terminal shops need a terminal item and always go to the business
    // group.
    if (data->businessType < kBusinessType_FirstTerminalShop) {
      const uint16_t id = buildings->FindTypeIndexByName(kBuildingClass_Amenity, data->name);
      cBuildableObject* type = buildings->GetBuildingType(kBuildingClass_Amenity, id, 1);
      if (!type) continue;
      LoadLogo(&contract->logo, data->logo);
      contract->requiredTraffic = data->requiredTraffic;
      contract->SetName(buildings->TypeName(type));
      if (data->businessType == kBusinessType_Hotel) group = kGroup_Hotel;
      else if (data->businessType == kBusinessType_GasStation) group = kGroup_GasStation;
      std::vector<cBusinessContract*>& list = businessLists[group][kList_Pool];
      if (list.size() >= kMaxContractList) {
        platform::DebugPrintf("[cEntity_ContractManager] business pool full; \"%s\" left out\n", data->name.c_str());
        continue;
      }
      // Links the building type only after the capacity check, so a contract left out is never
      // referenced by it.
      buildings->SetTypeBusiness(type, contract.get());
      list.push_back(contract.release());
    } else {
      TerminalItem* item = buildings->FindTerminalObject(data->name);
      if (!item) continue;
      LoadLogo(&contract->logo, data->logo);
      contract->requiredTraffic = data->requiredTraffic;
      contract->SetName(item->name);
      contract->terminalShop = 1;
      std::vector<cBusinessContract*>& list = businessLists[kGroup_Business][kList_Pool];
      if (list.size() >= kMaxContractList) {
        platform::DebugPrintf("[cEntity_ContractManager] business pool full; \"%s\" left out\n", data->name.c_str());
        continue;
      }
      item->business = contract.get();
      list.push_back(contract.release());
    }
  }
}

// Every branch returns 0. Each event flag is compared by equality, so a call carrying two flags at
// once matches none.
int32_t cEntity_ContractManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float) {
  if (!running) return 0;
  if (eventFlag == kTimeEvent_Month) {
    if (!IsAirportFunctional())
      PostNotice(Table(), "Airport not functional",
                 "Your airport is not currently functional.  You will not receive any contracts or flights until "
                 "it has been made functional again.");
    else if (!airlineLists[kList_Pool].empty())
      MakeAirlineOffer();
  } else if (eventFlag == kTimeEvent_Day) {
    if (!IsAirportFunctional()) {
      NotifyNotFunctional();
      return 0;
    }
    SignFlightContracts();
    DriftSatisfaction();
    MakeBusinessOffer(kGroup_Business);
    MakeHotelOffer();
    MakeGasStationOffer();
    // All offers are made before lapsed ones are withdrawn, and every update on this day uses the
    // same now value.
    WithdrawLapsedAirlineOffers();
    for (uint32_t g = 0; g < 3; ++g) WithdrawLapsedBusinessOffers(g);
    const uint32_t now = Now();
    UpdateAirlineContracts(now);
    for (uint32_t g = 0; g < 3; ++g) UpdateBusinessContracts(g, now);
  } else if (eventFlag == kTimeEvent_Minute) {
    if (IsAirportFunctional()) UpdateNegotiations();
  }
  return 0;
}

// Only airlines whose delay counter stayed 0 move toward 100 by 5% of the gap: 60 becomes 62.
// Every counter is then reset for the next day.
void cEntity_ContractManager::DriftSatisfaction() {
  for (cAirlineContract* contract : airlineLists[kList_Active]) {
    if (contract->delayCounter == 0) contract->satisfaction += (100.0f - contract->GetSatisfaction()) * 0.05f;
    contract->delayCounter = 0;
  }
}

// False for a null contract or one without data. Types other than hotel and gas station, terminal
// shops included, are looked up in the business group.
bool cEntity_ContractManager::IsBusinessUnplaced(const cBusinessContract* contract) const {
  if (!contract || !contract->data) return false;
  const uint8_t type = contract->data->businessType;
  const uint32_t group = type == kBusinessType_Hotel        ? kGroup_Hotel
                         : type == kBusinessType_GasStation ? kGroup_GasStation
                                                            : kGroup_Business;
  const auto& active = businessLists[group][kList_Active];
  return std::find(active.begin(), active.end(), contract) != active.end() && contract->placed == 0;
}

// The name match is exact. A continent of 6 or more, such as the 0xFF of a game with no location,
// searches only the international array.
AirlineData* cEntity_ContractManager::FindAirlineData(uint32_t continent, const std::string& name) const {
  if (continent < kInternationalArray) {
    for (AirlineData* record : airlines[continent]) {
      if (record->name == name) return record;
    }
  }
  for (AirlineData* record : airlines[kInternationalArray]) {
    if (record->name == name) return record;
  }
  return nullptr;
}

BusinessData* cEntity_ContractManager::FindBusinessData(const std::string& name) const {
  for (BusinessData* record : businesses) {
    // Returns the first record whose name matches regardless of case.
    if (str::EqualsNoCase(record->name, name)) return record;
  }
  return nullptr;
}

AirplaneData* cEntity_ContractManager::FindAirplaneData(const std::string& name) const {
  // Searches passenger models before cargo ones, smallest class index first, and returns the first
  // exact match.
  for (auto* arrays : {passengerPlanes, cargoPlanes}) {
    for (uint32_t i = 0; i < kSizeClassCount; ++i) {
      for (AirplaneData* record : arrays[i]) {
        if (record->name == name) return record;
      }
    }
  }
  return nullptr;
}

// A flight whose airline or airline data is null counts as not international.
uint32_t cEntity_ContractManager::CountFlaggedFlights() const {
  uint32_t n = 0;
  for (const cFlightContract* flight : allFlights) {
    n += flight->airline && flight->airline->data && flight->airline->data->international ? 1 : 0;
  }
  return n;
}
