// The market side of the contract manager: offers from the pools, the
// player's accept, decline and negotiate answers, and the daily signing of
// one flight per airline.
#include <algorithm>
#include <cstdio>

#include "engine/entity/ActionFactory.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/SlowDown.h"
#include "simulation/StatManager.h"

namespace {

// Airline contracts sent back to the pool after a decline or a failed negotiation get this
// coolDown. Each MakeAirlineOffer call lowers a pooled contract's coolDown by one, and only
// contracts at 0 can be offered.
constexpr uint16_t kAirlineCoolDownMonths = 6;
// The same rule for business contracts: each MakeBusinessOffer call for the contract's group
// counts its coolDown down by one.
constexpr uint16_t kBusinessCoolDownDays = 180;

// Fills a format with up to two %s slots; an unused second argument is passed as an empty string.
// Text longer than 511 characters is cut off by snprintf.
std::string Format(const char* format, const std::string& a, const std::string& b = std::string()) {
  char text[512];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
  return text;
}

// Removes and returns the pointer at index i. It returns nullptr when i is past the end, so an
// accept with a stale index changes nothing.
template <typename T>
T* TakeAt(std::vector<T*>& list, uint32_t i) {
  if (i >= list.size()) return nullptr;
  T* item = list[i];
  list.erase(list.begin() + i);
  return item;
}

const char* const kBusinessOfferSubjects[3] = {"New business contract", "New hotel contract",
                                               "New gas station contract"};

}  // namespace

// Game time in seconds from the table's clock, or 0 when there is no clock. Offer deadlines and
// contract starts and ends are all stamped with this value.
uint32_t cEntity_ContractManager::Now() {
  cSimulation_Clock* clock = GameClockOf(Table());
  return clock ? clock->totalSeconds : 0;
}

// Redraws the open build-menu category after a contract changes list, so the building choices it
// shows match the contracts. It does nothing without an action factory or a BuildMenu action.
void cEntity_ContractManager::RefreshBuildMenu() {
  cKV9_GlobalWrapper* table = Table();
  if (!table || !table->actionFactory) return;
  if (auto* menu = dynamic_cast<ActionBuildMenu*>(table->actionFactory->GetAction("BuildMenu")))
    menu->ShowCategory(menu->currentCategory, true);
}

// Offers at most one airline contract per call, picked at random among pooled contracts whose
// cool-down is over and whose requirements are met.
void cEntity_ContractManager::MakeAirlineOffer() {
  std::vector<cAirlineContract*>& pool = airlineLists[kList_Pool];
  if (pool.empty()) return;
  std::vector<cAirlineContract*> candidates;
  // Counting down and collecting happen in one pass, so a contract whose coolDown drops from 1 to
  // 0 here becomes a candidate only on the next call.
  for (cAirlineContract* contract : pool) {
    if (contract->coolDown > 0) --contract->coolDown;
    else candidates.push_back(contract);
  }
  cKV9_GlobalWrapper* table = Table();
  while (!candidates.empty()) {
    // Draws a random candidate. The clamp keeps the index inside the list whatever the random
    // helper returns. Each tried candidate is erased, so the loop ends after at most one try per
    // candidate.
    const int32_t pick = Noise_RandomIntInRange(0, static_cast<int32_t>(candidates.size()) - 1);
    const size_t index = std::min(static_cast<size_t>(std::max(pick, 0)), candidates.size() - 1);
    cAirlineContract* contract = candidates[index];
    candidates.erase(candidates.begin() + index);
    contract->CheckRequirements(table, nullptr);
    if (!contract->possible) continue;

    // The contract moves from the pool to the offered list, and the offer lapses at end;
    // WithdrawLapsedAirlineOffers declines it once end <= now.
    const uint32_t now = Now();
    contract->renewal = 0;
    contract->timeStamp = now;
    contract->end = now + kOfferSeconds;
    pool.erase(std::find(pool.begin(), pool.end(), contract));
    airlineLists[kList_Offered].push_back(contract);
    cEntity_StatManager* stats = table ? table->statManager : nullptr;
    // Only a negative satisfaction is replaced, with 50–100% of the airport's airline
    // satisfaction. For example, an airport value of 60 gives a value between 30 and 60.
    if (contract->satisfaction < 0.0f)
      contract->satisfaction = Noise_RandomFloatInRange(0.5f, 1.0f) * (stats ? stats->block.airlineSatisfaction : 0.0f);
    // baseOffer keeps the satisfaction as it stood before NegotiateTerms works out the terms.
    contract->baseOffer = contract->GetSatisfaction();
    contract->NegotiateTerms(table);
    PostNotice(table, "New airline contract", Format("%s has offered an airline contract", contract->GetName()));
    SlowDownFor(table, Happening::ContractOffer);
    return;
  }
}

// The business version of MakeAirlineOffer for one group. Each candidate that meets its
// requirements must also pass a random roll before it is offered.
void cEntity_ContractManager::MakeBusinessOffer(uint32_t group) {
  std::vector<cBusinessContract*>& pool = businessLists[group][kList_Pool];
  std::vector<cBusinessContract*> candidates;
  for (cBusinessContract* contract : pool) {
    if (contract->coolDown > 0) --contract->coolDown;
    else candidates.push_back(contract);
  }
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  const float businessSatisfaction = stats ? stats->block.businessSatisfaction : 0.0f;
  // The roll's chance is a percentage: a business satisfaction of 50 gives 50 * 0.1 + 5 = 10%.
  // Each candidate rolls separately, so one call can roll several times.
  const float chance = businessSatisfaction * 0.1f + 5.0f;
  while (!candidates.empty()) {
    const int32_t pick = Noise_RandomIntInRange(0, static_cast<int32_t>(candidates.size()) - 1);
    const size_t index = std::min(static_cast<size_t>(std::max(pick, 0)), candidates.size() - 1);
    cBusinessContract* contract = candidates[index];
    candidates.erase(candidates.begin() + index);
    if (!contract->CheckRequirements(table, nullptr)) continue;
    if (!(Noise_RandomFloatInRange(0.0f, 100.0f) < chance)) continue;

    pool.erase(std::find(pool.begin(), pool.end(), contract));
    contract->renewal = 0;
    businessLists[group][kList_Offered].push_back(contract);
    const uint32_t now = Now();
    contract->timeStamp = now;
    contract->end = now + kOfferSeconds;
    // Unlike airlines, a business offer always resets satisfaction to the tuned default.
    // negotiatedValue gets 50–100% of the airport's business satisfaction.
    contract->satisfaction = stats ? stats->tuning.defaultBusinessSatisfaction : 0.0f;
    contract->negotiatedValue = Noise_RandomFloatInRange(0.5f, 1.0f) * businessSatisfaction;
    contract->NegotiateTerms(table);
    // Terminal shops are named by GetName, and other businesses by their record name. The subject
    // array is indexed by group, so group must be 0, 1 or 2.
    const bool shop = group == kGroup_Business && contract->data &&
                      contract->data->businessType >= kBusinessType_FirstTerminalShop;
    const std::string name = shop || !contract->data ? contract->GetName() : contract->data->name;
    PostNotice(table, kBusinessOfferSubjects[group], Format("%s has offered you a contract", name));
    SlowDownFor(table, Happening::ContractOffer);
    return;
  }
}

// A renewal starts where the running contract ends, so there is no gap in cover. A new contract
// starts now. Either way it lasts kContractSeconds.
void cEntity_ContractManager::AcceptAirlineOffer(uint32_t i) {
  cAirlineContract* contract = TakeAt(airlineLists[kList_Offered], i);
  if (!contract) return;
  airlineLists[kList_Active].push_back(contract);
  if (contract->renewal) {
    contract->start = contract->end;
  } else {
    contract->start = Now();
  }
  contract->end = contract->start + kContractSeconds;
}

// Besides activating the contract, accepting counts one signed contract and books two monthly
// payments as contract income. The menu refresh lets the signed business be built.
void cEntity_ContractManager::AcceptBusinessOffer(uint32_t group, uint32_t i) {
  cBusinessContract* contract = TakeAt(businessLists[group][kList_Offered], i);
  if (!contract) return;
  businessLists[group][kList_Active].push_back(contract);
  RefreshBuildMenu();
  cKV9_GlobalWrapper* table = Table();
  if (cEntity_StatManager* stats = table ? table->statManager : nullptr) {
    ++stats->block.contractsSigned;
    stats->AddContractIncome(2.0f * contract->monthlyPayment);
  }
  contract->start = contract->renewal ? contract->end : Now();
  contract->end = contract->start + kContractSeconds;
}

// Sends the offer back to the pool with a cool-down and releases any buildings held for it. The
// contract pointer is read before the erase because the erase shifts the list.
void cEntity_ContractManager::DeclineAirlineOffer(uint32_t i) {
  std::vector<cAirlineContract*>& offered = airlineLists[kList_Offered];
  if (i >= offered.size()) return;
  cAirlineContract* contract = offered[i];
  // A renewal turned down ends the running contract: its flights stop
  // landing and paying as at expiry.
  if (contract->renewal) RemoveAirlineFlights(contract);
  contract->coolDown = kAirlineCoolDownMonths;
  airlineLists[kList_Pool].push_back(contract);
  cKV9_GlobalWrapper* table = Table();
  if (table && table->airportBuildings) table->airportBuildings->ReleaseContractBuildings(contract);
  offered.erase(offered.begin() + i);
  RefreshBuildMenu();
}

// The business counterpart of DeclineAirlineOffer. A declined renewal here only pools the
// contract; no flights or buildings are removed besides the release call.
void cEntity_ContractManager::DeclineBusinessOffer(uint32_t group, uint32_t i) {
  std::vector<cBusinessContract*>& offered = businessLists[group][kList_Offered];
  if (i >= offered.size()) return;
  cBusinessContract* contract = offered[i];
  contract->coolDown = kBusinessCoolDownDays;
  businessLists[group][kList_Pool].push_back(contract);
  cKV9_GlobalWrapper* table = Table();
  if (table && table->airportBuildings) table->airportBuildings->ReleaseContractBuildings(contract);
  offered.erase(offered.begin() + i);
  RefreshBuildMenu();
}

// Copies kFeeItemCount fee switches into the contract. attempts is checked before it is raised, so
// the call that finds it already at kNegotiationBroken retracts the offer, while the call that
// raises it to that value still waits for a reply.
void cEntity_ContractManager::NegotiateAirlineOffer(uint32_t i, const uint8_t feeFlags[18]) {
  std::vector<cAirlineContract*>& offered = airlineLists[kList_Offered];
  if (i >= offered.size()) return;
  cAirlineContract* contract = offered[i];
  std::copy(feeFlags, feeFlags + kFeeItemCount, contract->feeEnabled);
  const bool broken = contract->attempts == kNegotiationBroken;
  if (!broken) ++contract->attempts;
  offered.erase(offered.begin() + i);
  cKV9_GlobalWrapper* table = Table();
  contract->NegotiateTerms(table);
  if (!broken) {
    cSimulation_Clock* clock = GameClockOf(table);
    const int hour = clock ? clock->hour : 0;
    const int minute = clock ? clock->minute : 0;
    // Only the low 8 bits are kept: 0 stands for 256 minutes.
    contract->state = static_cast<uint8_t>((30 - hour) * 60 - minute);
    airlineLists[kList_Waiting].push_back(contract);
  } else {
    PostNotice(table, Format("%s negotiations failed", contract->GetName()),
               Format("Negotiations with %s have broken down and they have retracted their contract offer.",
                      contract->GetName()));
    contract->coolDown = kAirlineCoolDownMonths;
    airlineLists[kList_Pool].push_back(contract);
  }
  RefreshBuildMenu();
}

// Business negotiation fails only when NegotiateTerms returns false. Otherwise state 2 makes the
// reply arrive on the second UpdateNegotiations call.
void cEntity_ContractManager::NegotiateBusinessOffer(uint32_t group, uint32_t i) {
  std::vector<cBusinessContract*>& offered = businessLists[group][kList_Offered];
  if (i >= offered.size()) return;
  cBusinessContract* contract = offered[i];
  ++contract->attempts;
  offered.erase(offered.begin() + i);
  cKV9_GlobalWrapper* table = Table();
  if (!contract->NegotiateTerms(table)) {
    // Here every contract of the business group is named by GetName, not only terminal shops.
    const std::string name =
        group == kGroup_Business || !contract->data ? contract->GetName() : contract->data->name;
    PostNotice(table, Format("%s negotiations failed", name),
               Format("Negotiations with %s have broken down and they have retracted their contract offer.", name));
    contract->coolDown = kBusinessCoolDownDays;
    businessLists[group][kList_Pool].push_back(contract);
  } else {
    contract->state = 2;
    businessLists[group][kList_Waiting].push_back(contract);
  }
  RefreshBuildMenu();
}

// Signs at most one flight per active airline per call. A flight is signed when the airline is
// satisfied enough, one random open flight passes its checks and the airport can place it.
void cEntity_ContractManager::SignFlightContracts() {
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  cEntity_AirportManager* airport = table ? table->airportManager : nullptr;
  std::vector<cAirlineContract*>& active = airlineLists[kList_Active];
  for (size_t a = 0; a < active.size(); ++a) {
    cAirlineContract* contract = active[a];
    // An airline with unmet requirements triggers a notice every call and signs nothing.
    if (!contract->CheckRequirements(table, nullptr)) {
      NotifyRequirementsNotMet(contract);
      continue;
    }
    if (contract->openFlights.empty()) continue;
    const size_t s = contract->otherFlights.size() + contract->signedFlights.size();
    // Summed as a whole number: the total of three arrays can pass 255.
    const size_t all = contract->openFlights.size() + s;
    // share is the percentage of this airline's flights already taken. With 3 taken out of 10,
    // share is 30, so satisfaction must be above 30. With none taken, share is -100, so only a
    // satisfaction of -100 or below blocks signing.
    const float share = s > 0 ? static_cast<float>(s) / static_cast<float>(all) * 100.0f : -100.0f;
    if (!(contract->GetSatisfaction() > share)) continue;

    // Only one random open flight is tried. If it fails its own requirements, this airline signs
    // nothing this call.
    const int32_t pick = Noise_RandomIntInRange(0, static_cast<int32_t>(contract->openFlights.size()) - 1);
    const size_t index = std::min(static_cast<size_t>(std::max(pick, 0)), contract->openFlights.size() - 1);
    cFlightContract* flight = contract->openFlights[index];
    if (!flight->CheckRequirements(table, nullptr)) continue;

    if (contract->data && contract->data->international) {
      bool found = false;
      const uint32_t customs = CountCustomsBuildings(table ? table->airportBuildings : nullptr, &found);
      // Customs buildings must outnumber a fifth of the flagged flights, using integer division.
      // With 12 flagged flights, 12 / 5 = 2, so 3 customs buildings are needed.
      if (!(customs > CountFlaggedFlights() / 5)) {
        PostNotice(table, "Flight contract not signed",
                   Format("A flight contract with %s could not be signed because you do not have enough customs "
                          "buildings to handle more intercontinental flights.\nYou need to construct more customs "
                          "buildings to accommodate more intercontinental flights.",
                          contract->GetName()));
        continue;
      }
    }

    const bool cargo = flight->airplane && flight->airplane->cargo;
    const bool placed = airport && (cargo ? airport->PlaceCargoFlight(flight) : airport->PlacePassengerFlight(flight));
    if (!placed) {
      // Penalties apply only while the airline has no signed flight at all. Each failure costs one
      // point of satisfaction.
      if (!contract->signedFlights.empty()) continue;
      ++contract->failedPlacements;
      contract->satisfaction -= 1.0f;
      // Every fifth failed placement deducts 5% of the signing payment. A payment of 200000 gives
      // a fine of -10000, added to funds and shown as $10000.00.
      if (contract->failedPlacements % 5 == 0) {
        const double fine = contract->signingPayment * -0.05;
        if (stats) stats->AddFunds(fine);
        char text[512];
        std::snprintf(text, sizeof text,
                      "You have been fined $%.2f by %s for failing to fulfill your contractual obligations.  You "
                      "have been unable to accept any of their flight contracts.",
                      -fine, contract->GetName().c_str());
        PostNotice(table, Format("%s has fined you!", contract->GetName()), text);
      }
      continue;
    }
    // The signing payment is paid once, on the first flight that is placed.
    if (!contract->firstFlightPaid) {
      if (stats) {
        ++stats->block.contractsSigned;
        stats->AddContractIncome(static_cast<float>(contract->signingPayment));
      }
      contract->firstFlightPaid = 1;
    }
    // The flight leaves the contract's open flights and joins allFlights. RemoveAirlineFlights
    // later takes it out of allFlights again.
    contract->MarkFlightUnscheduled(flight);
    flight->timeStamp = Now();
    allFlights.push_back(flight);
    if (stats) {
      ++stats->block.contractsSigned;
      stats->AddContractIncome(0.0f);
    }
    PostNotice(table, "New flight contract", Format("%s has awarded you a new flight contract", contract->GetName()));
    SlowDownFor(table, Happening::ContractOffer);
  }
}
