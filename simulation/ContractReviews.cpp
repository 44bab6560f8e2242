// What happens to contracts after signing: the daily reviews (renewal,
// dissatisfaction, loss, expiry), withdrawal of lapsed offers, negotiation
// replies, returns to the pools and relinking after a load.
#include <algorithm>
#include <cstdio>

#include "base/StringUtil.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/GameScreens.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/SlowDown.h"
#include "simulation/TerminalItem.h"

namespace {

// A business not placed within this time after its start is lost.
constexpr uint32_t kPlacementSeconds = 2592000;     // 30 days
constexpr uint32_t kRenewalSeconds = 7776000;       // 90 days
// The dissatisfaction warning shows only while the time left lies strictly between these two
// bounds.
constexpr uint32_t kWarnAfterSeconds = 15552000;    // 180 days, exclusive
constexpr uint32_t kWarnBeforeSeconds = 17884800;   // 207 days, exclusive
// The cool-down given to an airline contract when it expires; it is counted down by
// MakeAirlineOffer like the others.
constexpr uint16_t kExpiredAirlineCoolDown = 12;    // months
constexpr uint16_t kLostBusinessCoolDown = 180;     // days

std::string Printf(const char* format, const std::string& name) {
  char text[512];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

// The satisfaction a contract needs for renewal: demand 0 needs 30, and demand 2 needs 70.
float Threshold(uint8_t demand) { return demand * 20.0f + 30.0f; }

// Removes the first match and reports whether one was found. Calling it in a loop strips
// duplicates.
template <typename T>
bool Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

const char* const kLostSubjects[3] = {"Business contract lost", "Hotel contract lost", "Gas contract lost"};
const char* const kRenewalBodies[3] = {"Your business contract with %s has come up for renewal.",
                                       "Your hotel contract with %s has come up for renewal.",
                                       "Your gas contract with %s has come up for renewal."};
// Negotiation reply messages: index 0 is for airlines, and 1–3 are for business groups 0–2.
const uint32_t kCompleteMessage[4] = {11, 13, 15, 17};
const uint32_t kStalledMessage[4] = {12, 14, 16, 18};

}  // namespace

// Shows the dissatisfied screen only when the clock is at speed 1 or the slowdown fires. It then
// forces speed 1. SlowDownFor is called before the speed test, whatever the speed.
void cEntity_ContractManager::ShowDissatisfied(const std::string& name) {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  const bool slow = table && table->eventManager && SlowDownFor(table, Happening::ContractRenew);
  if (!(clock && clock->GetSpeed() == 1.0f) && !slow) return;
  if (clock) clock->SetSpeed(1);
  if (GameScreens* screens = GetGameScreens()) {
    screens->SetScreenText(GameScreen::ContractorDissatisfied,
                           Printf("%s is dissatisfied with your airport and may not renew.", name));
    screens->ShowScreen(GameScreen::ContractorDissatisfied, true);
  }
}

// The index advances only when the contract stays in the active list, because an erase shifts the
// next contract into slot i.
void cEntity_ContractManager::UpdateAirlineContracts(uint32_t now) {
  cKV9_GlobalWrapper* table = Table();
  std::vector<cAirlineContract*>& active = airlineLists[kList_Active];
  for (size_t i = 0; i < active.size();) {
    cAirlineContract* c = active[i];
    const std::string name = c->data ? c->data->name : c->GetName();
    // left is read only after the expiry check, so end > now holds wherever it is used.
    const uint32_t left = c->end - now;
    const bool satisfied = c->GetSatisfaction() >= Threshold(c->data ? c->data->demand : 0);
    if (c->end <= now) {
      ExpireAirlineContract(c);
      active.erase(active.begin() + i);
      airlineLists[kList_Pool].push_back(c);
      continue;
    }
    // Within 90 days of the end, a satisfied airline moves to the offered list as a renewal. An
    // unsatisfied one stays active and expires at end.
    if (left < kRenewalSeconds) {
      if (satisfied) {
        active.erase(active.begin() + i);
        c->renewal = 1;
        airlineLists[kList_Offered].push_back(c);
        PostNotice(table, "Contract Renewal", Printf("Your airline contract with %s has come up for renewal.", name));
        SlowDownFor(table, Happening::ContractRenew);
        continue;
      }
    } else if (left > kWarnAfterSeconds && left < kWarnBeforeSeconds && !satisfied) {
      ShowDissatisfied(name);
    }
    ++i;
  }
}

void cEntity_ContractManager::UpdateBusinessContracts(uint32_t group, uint32_t now) {
  cKV9_GlobalWrapper* table = Table();
  std::vector<cBusinessContract*>& active = businessLists[group][kList_Active];
  for (size_t i = 0; i < active.size();) {
    cBusinessContract* c = active[i];
    const bool shop = group == kGroup_Business && c->terminalShop;
    const std::string name = shop || !c->data ? c->GetName() : c->data->name;
    // Signed: a renewal accepted early starts after now.
    const int64_t sinceStart = static_cast<int64_t>(now) - static_cast<int64_t>(c->start);
    // An unplaced business is lost 30 days after its start. A renewal's start lies ahead of now,
    // so sinceStart is negative and the contract is not lost.
    if (!c->placed && sinceStart > kPlacementSeconds) {
      active.erase(active.begin() + i);
      businessLists[group][kList_Pool].push_back(c);
      c->coolDown = kLostBusinessCoolDown;
      PostNotice(table, kLostSubjects[group],
                 Printf(shop ? "You have lost your contract with %s because you did not place it within your "
                               "terminal within the first 30 days."
                             : "You have lost your contract with %s because you did not construct it within the "
                               "first 30 days.",
                        name));
      continue;
    }
    // An unplaced business is pooled before it expires. A placed one relies on the expiry to hand
    // it back.
    if (c->end <= now) {
      if (!c->placed) {
        active.erase(active.begin() + i);
        businessLists[group][kList_Pool].push_back(c);
      }
      ExpireBusinessContract(group, c);
      // A placed business whose building or place did not hand it back
      // would expire again every day: it goes to its pool now.
      if (i < active.size() && active[i] == c) ReturnBusinessToPool(group, c);
      continue;
    }
    const uint32_t left = c->end - now;
    const bool satisfied = c->GetSatisfaction() >= Threshold(c->data ? c->data->demand : 0);
    if (left < kRenewalSeconds) {
      if (satisfied) {
        active.erase(active.begin() + i);
        c->renewal = 1;
        businessLists[group][kList_Offered].push_back(c);
        PostNotice(table, "Contract Renewal", Printf(kRenewalBodies[group], name));
        SlowDownFor(table, Happening::ContractRenew);
        continue;
      }
    } else if (left > kWarnAfterSeconds && left < kWarnBeforeSeconds && !satisfied) {
      ShowDissatisfied(name);
    }
    ++i;
  }
}

// DeclineAirlineOffer erases entry i, so the index is not advanced after a decline. A lapsed
// renewal also loses its flights there.
void cEntity_ContractManager::WithdrawLapsedAirlineOffers() {
  const uint32_t now = Now();
  std::vector<cAirlineContract*>& offered = airlineLists[kList_Offered];
  for (size_t i = 0; i < offered.size();) {
    if (offered[i]->end <= now) DeclineAirlineOffer(static_cast<uint32_t>(i));
    else ++i;
  }
}

// The business counterpart: lapsed offers of this group are declined, which pools them with a
// cool-down.
void cEntity_ContractManager::WithdrawLapsedBusinessOffers(uint32_t group) {
  const uint32_t now = Now();
  std::vector<cBusinessContract*>& offered = businessLists[group][kList_Offered];
  for (size_t i = 0; i < offered.size();) {
    if (offered[i]->end <= now) DeclineBusinessOffer(group, static_cast<uint32_t>(i));
    else ++i;
  }
}

// Each waiting contract counts its state down once per call. The one whose state was 1 returns to
// the offered list with a completed or a stalled message.
void cEntity_ContractManager::UpdateNegotiations() {
  cKV9_GlobalWrapper* table = Table();
  std::vector<cAirlineContract*>& airlinesWaiting = airlineLists[kList_Waiting];
  for (size_t i = 0; i < airlinesWaiting.size();) {
    cContract* c = airlinesWaiting[i];
    const bool reply = c->state == 1;
    --c->state;
    if (reply) {
      airlineLists[kList_Offered].push_back(airlinesWaiting[i]);
      airlinesWaiting.erase(airlinesWaiting.begin() + i);
      PostStandardMessage(table, c->attempts == kNegotiationBroken ? kStalledMessage[0] : kCompleteMessage[0]);
      continue;
    }
    ++i;
  }
  for (uint32_t g = 0; g < 3; ++g) {
    std::vector<cBusinessContract*>& waiting = businessLists[g][kList_Waiting];
    for (size_t i = 0; i < waiting.size();) {
      cContract* c = waiting[i];
      const bool reply = c->state == 1;
      --c->state;
      if (reply) {
        businessLists[g][kList_Offered].push_back(waiting[i]);
        waiting.erase(waiting.begin() + i);
        PostStandardMessage(table,
                            c->attempts == kNegotiationBroken ? kStalledMessage[g + 1] : kCompleteMessage[g + 1]);
        continue;
      }
      ++i;
    }
  }
}

void cEntity_ContractManager::NotifyNotFunctional() {
  PostNotice(Table(), "Airport not functional",
             "Your airport is not currently functional.  You will not receive any contracts or flights until it has "
             "been made functional again.");
}

void cEntity_ContractManager::NotifyRequirementsNotMet(cAirlineContract* contract) {
  PostNotice(Table(), "Airline requirements not met",
             Printf("Some of all of the requirements for %s are not currently met.  None of their flights will land "
                    "and they will offer no new flights until the requirements are met.  View the airline's "
                    "contract proposal to see the unmet requirements.",
                    contract->data ? contract->data->name : contract->GetName()));
}

// Takes each signed flight out of allFlights, then lets the contract unschedule all its flights.
void cEntity_ContractManager::RemoveAirlineFlights(cAirlineContract* contract) {
  for (cFlightContract* flight : contract->signedFlights) Remove(allFlights, flight);
  contract->UnscheduleAllFlights(Table());
}

// Expiry posts a notice, drops the airline's flights and sets a 12-step cool-down. The caller
// moves the contract to the pool.
void cEntity_ContractManager::ExpireAirlineContract(cAirlineContract* contract) {
  PostNotice(Table(), "Airline contract expired",
             Printf("Your contract with %s has expired.", contract->data ? contract->data->name : contract->GetName()));
  RemoveAirlineFlights(contract);
  contract->coolDown = kExpiredAirlineCoolDown;
}

void cEntity_ContractManager::ExpireBusinessContract(uint32_t group, cBusinessContract* contract) {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  const std::string recordName = contract->data ? contract->data->name : contract->GetName();
  const char* subject = group == kGroup_Hotel        ? "Hotel contract expired"
                        : group == kGroup_GasStation ? "Gas contract expired"
                                                     : "Business contract expired";
  // For a placed terminal shop, the shop object is taken out of its terminal. Without a matching
  // terminal, the contract is pooled here instead.
  if (group == kGroup_Business && contract->terminalShop) {
    if (contract->placed) {
      BOInstance* terminal = buildings ? buildings->FindTerminalOfType(contract->buildingWord) : nullptr;
      if (terminal) buildings->RemoveTerminalObject(terminal, contract->placeKeys[0], contract->placeKeys[1]);
      else ReturnBusinessToPool(group, contract);
    }
    PostNotice(table, subject, Printf("Your contract with %s has expired.", contract->GetName()));
    return;
  }
  // Hotel and gas notices come before any demolition; the business notice comes after it.
  if (group != kGroup_Business) PostNotice(table, subject, Printf("Your contract with %s has expired.", recordName));
  // For a placed amenity, every instance of its building type is demolished, each with a notice,
  // and the clock is set to speed 1.
  if (contract->placed) {
    cBuildableObject* type = nullptr;
    if (buildings) type = buildings->GetBuildingType(kBuildingClass_Amenity,
                                                     buildings->FindTypeIndexByName(kBuildingClass_Amenity, recordName), 1);
    // Each removal takes one instance away; the count guards against a
    // removal that leaves it standing.
    const uint32_t placed = type ? buildings->TypeInstanceCount(type) : 0;
    // The loop runs at most the starting count of times, so a removal that leaves the instance
    // standing cannot loop forever.
    for (uint32_t n = placed; type && n > 0 && buildings->TypeInstanceCount(type) > 0; --n) {
      PostNotice(table, "Building destroyed",
                 Printf("Your %s was demolished when its contract expired.", buildings->TypeName(type)));
      if (cSimulation_Clock* clock = GameClockOf(table)) clock->SetSpeed(1);
      buildings->RemoveInstance(buildings->TypeInstance(type, 0));
    }
  } else {
    // An unplaced business has no building, so only the build menu is refreshed.
    RefreshBuildMenu();
  }
  if (group == kGroup_Business) PostNotice(table, subject, Printf("Your contract with %s has expired.", recordName));
}

void cEntity_ContractManager::ReturnAirlineToPool(cAirlineContract* contract) {
  // Out of every list first, so a contract returned twice is pooled once.
  for (auto& list : airlineLists) {
    while (Remove(list, contract)) {}
  }
  airlineLists[kList_Pool].push_back(contract);
}

// Clears placed before pooling, so the contract's next signing starts unplaced.
void cEntity_ContractManager::ReturnBusinessToPool(uint32_t group, cBusinessContract* contract) {
  contract->placed = 0;
  for (auto& list : businessLists[group]) {
    while (Remove(list, contract)) {}
  }
  businessLists[group][kList_Pool].push_back(contract);
}

// Searches the active and then the offered airlines by record name, ignoring case. Contracts
// without a record are skipped.
cAirlineContract* cEntity_ContractManager::FindAirlineContractByName(const std::string& name) const {
  for (uint32_t list : {kList_Active, kList_Offered}) {
    for (cAirlineContract* c : airlineLists[list]) {
      if (c->data && str::EqualsNoCase(c->data->name, name)) return c;
    }
  }
  return nullptr;
}

// Rebuilds the links of one airline list: gates in the terminals for passenger airlines, then the
// airport's flight tables. Flights with a cargo airplane go to storage, and the rest go to
// passengers. list must be below 4.
void cEntity_ContractManager::RelinkAirlineFlights(uint32_t list) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_AirportManager* airport = table ? table->airportManager : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (list >= 4) return;
  for (cAirlineContract* c : airlineLists[list]) {
    for (cFlightContract* flight : c->signedFlights) {
      if (!(c->data && c->data->cargo) && buildings) {
        if (BOInstance* terminal = buildings->FindTerminalOfType(flight->buildingWord))
          buildings->AssignTerminalGate(terminal, flight, flight->slotKeys[0], flight->slotKeys[1]);
      }
      if (!airport) continue;
      if (flight->airplane && flight->airplane->cargo) airport->AddStorageFlight(flight->slotKeys[1], flight);
      else airport->AddPassengerFlight(flight->slotKeys[1], flight);
    }
  }
}

// Links every business contract in every group and list. Terminal shops are linked through their
// terminal object, and other businesses through the amenity building type with the same name.
void cEntity_ContractManager::RelinkBusinessContracts() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!buildings) return;
  for (auto& group : businessLists) {
    for (auto& list : group) {
      for (cBusinessContract* c : list) {
        if (!c->data) continue;
        if (c->data->businessType >= kBusinessType_FirstTerminalShop) {
          if (TerminalItem* item = buildings->FindTerminalObject(c->data->name)) item->business = c;
        } else {
          const uint16_t id = buildings->FindTypeIndexByName(kBuildingClass_Amenity, c->data->name);
          if (cBuildableObject* type = buildings->GetBuildingType(kBuildingClass_Amenity, id, 1))
            buildings->SetTypeBusiness(type, c);
        }
      }
    }
  }
}
