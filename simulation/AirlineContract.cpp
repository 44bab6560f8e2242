/*
 * An airline contract turns the airline data's demand level into a list of building requirements
 * and minimum ratings, then checks them against the airport. UpdateRequirements must run first;
 * CheckRequirements then clears the message list and runs the flight, rating, base-airport,
 * building, Customs and check-in checks in that order. Every failure goes through Fail, which
 * appends one formatted message. The flag `possible` tells whether the contract could be met at
 * all, and `met` tells whether it is met now. Negotiation, the satisfaction bonus and the moves
 * between open and signed flights share the three owned flight vectors, which the destructor
 * deletes.
 */
#include "simulation/AirlineContract.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/FlightContract.h"
#include "simulation/StatManager.h"

namespace {

// Class codes passed as `classCode` to the building lookups and packed into each requirement word.
enum : uint8_t {
  kClassRunway = 8,
  kClassAdmin = 6,
  kClassStorage = 7,
  kClassEmergency = 9,
  kClassSecurity = 10,
  kClassService = 11,
  kClassOrganizational = 12,
};

// One table entry that UpdateRequirements turns into a requirement: the class, the type name
// looked up in the building data, the requirement kind, the level packed into the word, and the
// counts to build and to dedicate.
struct RequirementSpec {
  uint8_t classCode;
  const char* name;
  uint8_t kind;
  uint8_t level;  // 0 for kinds 1 and 2
  uint8_t build;
  uint8_t dedicate;
};

}  // namespace

// Every fee starts enabled, so NegotiateTerms sets all of them until an entry is cleared.
cAirlineContract::cAirlineContract(const AirlineData* data) : cContract(kContractKind_Airline), data(data) {
  std::fill(std::begin(feeEnabled), std::end(feeEnabled), uint8_t{1});
}

// Deletes every flight in the three owned lists, so any pointer to one of these flights held
// elsewhere dangles afterwards.
cAirlineContract::~cAirlineContract() {
  for (auto* list : {&openFlights, &otherFlights, &signedFlights}) {
    for (cFlightContract* flight : *list) delete flight;
    list->clear();
  }
}

// The ratings and level value scale with demand; for example, demand 2 gives minimum ratings of 60
// and a level value of 1,000,000. With no data, demand is 0: every minimum is 0 and the list stays
// empty, because the return comes after these assignments.
void cAirlineContract::UpdateRequirements(AirportBuildings* buildings) {
  requirements.Clear();
  const uint8_t demand = data ? data->demand : 0;
  const float rating = 30.0f * demand;
  minSecurity = minSafety = minSatisfaction = rating;
  levelValue = 500000.0 * demand;
  checkInsToDedicate = 0;
  if (!data) return;

  std::vector<RequirementSpec> specs;
  // Cargo airlines: demand 0 asks only for Cargo. Demand 1 adds Cold Storage, and both must be
  // dedicated. Demand 2 or more asks for level 2 of both. Cargo never reaches level 3, and
  // checkInsToDedicate stays 0.
  if (data->cargo) {
    if (demand == 0) {
      specs = {{kClassStorage, "Cargo", kRequirement_Type, 0, 1, 0}};
    } else if (demand == 1) {
      specs = {{kClassStorage, "Cargo", kRequirement_Type, 0, 1, 1},
               {kClassStorage, "Cold Storage", kRequirement_Type, 0, 1, 1}};
    } else {
      specs = {{kClassStorage, "Cargo", kRequirement_TypeAtLevel, 2, 1, 1},
               {kClassStorage, "Cold Storage", kRequirement_TypeAtLevel, 2, 1, 1}};
    }
  } else if (demand == 1) {
    // A passenger airline of demand 1 needs one check-in dedicated in a single terminal. A
    // passenger airline of demand 0 gets no entries apart from Customs.
    checkInsToDedicate = 1;
    specs = {{kClassAdmin, "Admin", kRequirement_Type, 0, 1, 0},
             {kClassService, "Turnaround", kRequirement_Type, 0, 1, 1},
             {kClassSecurity, "police station", kRequirement_Type, 0, 1, 0}};
  } else if (demand >= 2) {
    // Levels are capped at 3. For example, demand 5 gives level 3, three check-ins and the extra
    // runway entry.
    const uint8_t level = demand >= 3 ? 3 : 2;
    checkInsToDedicate = level;
    specs = {{kClassAdmin, "Admin", kRequirement_TypeAtLevel, level, 1, 0},
             {kClassService, "Turnaround", kRequirement_TypeAtLevel, level, 1, 1},
             {kClassOrganizational, "Control Tower", kRequirement_TypeAtLevel, level, 1, 0},
             {kClassEmergency, "fire station", kRequirement_TypeAtLevel, level, 1, 0},
             {kClassSecurity, "police station", kRequirement_TypeAtLevel, level, 1, 0}};
    if (level == 3) specs.push_back({kClassRunway, "3500 Meter Runway", kRequirement_Type, 0, 1, 0});
  }
  // Customs is added for an international airline at any demand, including cargo airlines and
  // demand 0.
  if (data->international) specs.push_back({kClassAdmin, "Customs", kRequirement_Type, 0, 1, 0});

  for (const RequirementSpec& spec : specs) {
    // The type index is resolved by name here so that the word carries it. Without buildings the
    // index is 0.
    const uint16_t id = buildings ? buildings->FindTypeIndexByName(spec.classCode, spec.name) : 0;
    // The word packs class, index and level; CheckBuildings unpacks them with WordClass, WordId
    // and WordLevel.
    requirements.Add(MakeBuildingWord(spec.classCode, id, spec.level), spec.build, spec.dedicate, spec.kind);
  }
}

// vsnprintf cuts a message to 511 characters. Each call adds exactly one message, and
// CheckRequirements decides `met` by whether any were added.
void cAirlineContract::Fail(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  messages.emplace_back(text);
}

// A non-null `disregarded` building is taken off the counts of every requirement whose word it
// matches (see CheckBuildings).
bool cAirlineContract::CheckRequirements(cKV9_GlobalWrapper* services, BOInstance* disregarded) {
  messages.clear();
  // Both flags start set, and each check below can only clear them.
  met = possible = 1;

  // Only while no flight is signed: at least one open flight must pass its own checks, and the
  // search stops at the first that passes.
  if (signedFlights.empty()) {
    bool any = false;
    for (cFlightContract* flight : openFlights) {
      if (flight->CheckRequirements(services, nullptr)) {
        any = true;
        break;
      }
    }
    if (!any) {
      met = possible = 0;
      Fail("No flights are available.");
    }
  }

  // Without a stat manager each rating reads 0. Any positive minimum then fails, while demand 0
  // (minimum 0) passes.
  cEntity_StatManager* stats = services ? services->statManager : nullptr;
  const float security = stats ? stats->block.securityRating : 0.0f;
  const float safety = stats ? stats->block.safetyRating : 0.0f;
  const float satisfactionRating = stats ? stats->block.satisfactionRating : 0.0f;
  if (security < minSecurity) {
    met = possible = 0;
    Fail("Your security rating is too low.  You must raise it to at least %d.", static_cast<int>(minSecurity));
  }
  if (safety < minSafety) {
    met = possible = 0;
    Fail("Your safety rating is too low.  You must raise it to at least %d.", static_cast<int>(minSafety));
  }
  if (satisfactionRating < minSatisfaction) {
    met = possible = 0;
    Fail("Your customer satisfaction rating is too low.  You must raise it to at least %d.",
         static_cast<int>(minSatisfaction));
  }

  cEntity_ContractManager* manager = services ? services->contractManager : nullptr;
  // A failing base airport clears `met` but leaves `possible` set.
  if (!manager || !manager->IsAirportFunctional()) {
    met = 0;
    Fail("Your base airport requirements have not been met.");
  }

  // CheckBuildings iterates only while `possible` is set, so an earlier failure of the flights or
  // ratings suppresses every building message.
  CheckBuildings(services, disregarded);
  if (data && data->international) CheckCustoms(services);
  if (checkInsToDedicate > 0) CheckCheckIns(services);

  // This overrides the earlier assignments to `met`. What counts is whether Fail ran at all,
  // because every failing path writes a message.
  met = messages.empty() ? 1 : 0;
  return met != 0;
}

// For each requirement, counts the built and dedicated instances the kind asks for, takes off the
// disregarded building, and writes each shortfall. It stops once `possible` is cleared.
void cAirlineContract::CheckBuildings(cKV9_GlobalWrapper* services, BOInstance* disregarded) {
  AirportBuildings* buildings = services ? services->airportBuildings : nullptr;
  // The disregarded building's type word, or 0 when either pointer is missing.
  const uint32_t gone = disregarded && buildings ? buildings->TypeWord(buildings->InstanceType(disregarded)) : 0;
  for (ContractRequirement* node = requirements.Head(); node && possible; node = node->next) {
    const uint8_t classCode = WordClass(node->word);
    const uint16_t id = WordId(node->word);
    const uint8_t level = WordLevel(node->word);
    uint32_t mask = 0;
    uint32_t built = 0;
    uint32_t dedicated = 0;
    if (buildings) {
      switch (node->kind) {
        // Each kind uses its own count calls and its own mask, which selects how much of the word
        // must match the disregarded building's word.
        case kRequirement_AnyOfClass:
          mask = 0xF;
          built = buildings->CountClassInstances(node->word, this);
          dedicated = buildings->CountClassInstancesB(node->word, this);
          break;
        case kRequirement_Type:
          mask = 0x1FFFF;
          built = buildings->CountInstancesFromLevel1(node->word, this);
          dedicated = buildings->CountInstancesFromLevel1B(node->word, this);
          break;
        case kRequirement_TypeAtLevel:
          mask = 0xFFFFF;
          // For an exact type at a level, one count serves as both the built and the dedicated
          // number.
          built = dedicated = buildings->CountInstancesOfType(node->word, this);
          break;
        default:
          break;
      }
    }
    // Example: build count 1 with one matching building built, and that building disregarded.
    // `built` drops to 0, so the message asks for 1 more.
    if (disregarded && mask && (gone & mask) == (node->word & mask)) {
      // Never below zero: the building may not be one of those counted.
      built -= built ? 1 : 0;
      dedicated -= dedicated ? 1 : 0;
    }

    if (node->kind == kRequirement_AnyOfClass) {
      if (built < node->buildCount) {
        met = possible = 0;
        const uint32_t shortfall = node->buildCount - built;
        // The class noun is plural from a shortfall of 2 upward.
        Fail("You must build %d more %s.", static_cast<int>(shortfall), BuildingClassNoun(classCode, shortfall >= 2));
      }
      if (dedicated < node->dedicateCount) {
        met = 0;
        const uint32_t shortfall = node->dedicateCount - dedicated;
        Fail("You must dedicate %d more %s.", static_cast<int>(shortfall),
             BuildingClassNoun(classCode, shortfall >= 2));
      }
    } else if (node->kind == kRequirement_Type) {
      // Missing levels are skipped; a type with no level at all cannot be
      // built, so the requirement can never be met.
      possible = 0;
      // Scans the levels from 0 upward. `named` is the first level that exists, replaced by the
      // first whose tech flag is set. If no level is reachable, `possible` stays 0 but the build
      // messages are still written.
      cBuildableObject* named = nullptr;
      for (uint8_t l = 0; l < kBuildingLevelCount; ++l) {
        cBuildableObject* type = buildings ? buildings->GetBuildingType(classCode, id, l) : nullptr;
        if (!type) continue;
        if (!named) named = type;
        if (buildings->GetTechFlag(buildings->TypeTechLevel(type))) {
          possible = 1;
          named = type;
          break;
        }
      }
      // No level of the type exists. The loop skips the messages, and the cleared `possible` ends
      // it after this node.
      if (!named) {
        MissingType(node->word);
        continue;
      }
      const std::string name = buildings->TypeName(named);
      // A shortfall here clears only `met`; the level scan above has already decided `possible`.
      if (built < node->buildCount) {
        met = 0;
        Fail("You must build %d more %s buildings.", static_cast<int>(node->buildCount - built), name.c_str());
      }
      if (dedicated < node->dedicateCount) {
        met = 0;
        Fail("You must dedicate %d more %s buildings.", static_cast<int>(node->dedicateCount - dedicated),
             name.c_str());
      }
    } else if (node->kind == kRequirement_TypeAtLevel) {
      // The exact level packed in the word is looked up.
      cBuildableObject* type = buildings ? buildings->GetBuildingType(classCode, id, level) : nullptr;
      if (!type) {
        MissingType(node->word);
        continue;
      }
      // An unreached tech level clears `possible`, so no requirement after this one is checked.
      if (!buildings->GetTechFlag(buildings->TypeTechLevel(type))) {
        met = possible = 0;
        Fail("You haven't reached the correct tech level yet.");
        continue;
      }
      const std::string name = buildings->TypeName(type);
      if (built < node->buildCount) {
        met = 0;
        const uint32_t shortfall = node->buildCount - built;
        // The short wording applies only when exactly one is required. For example, build count 2
        // with 1 built gives "construct 1 more level 2 …" with no plural "s".
        if (node->buildCount == 1) Fail("You must construct a level %d %s.", level, name.c_str());
        else
          Fail("You must construct %d more level %d %s%s.", static_cast<int>(shortfall), level, name.c_str(),
               shortfall == 1 ? "" : "s");
      }
      if (dedicated < node->dedicateCount) {
        met = 0;
        const uint32_t shortfall = node->dedicateCount - dedicated;
        Fail("You must dedicate %d more level %d %s%s.", static_cast<int>(shortfall), level, name.c_str(),
             shortfall == 1 ? "" : "s");
      }
    } else {
      // A kind outside the three known ones fails and ends the loop.
      met = possible = 0;
      Fail("An unknown requirement is set.");
    }
  }
}

// Writes the message on every check but logs only once per contract, through missingTypeLogged_.
void cAirlineContract::MissingType(uint32_t word) {
  met = possible = 0;
  Fail("An unknown requirement is set.");
  if (!missingTypeLogged_) {
    missingTypeLogged_ = true;
    platform::DebugPrintf("[cAirlineContract::CheckRequirements] %s: no building type for word 0x%x\n",
                          GetName().c_str(), word);
  }
}

// Only the first level from 1 upward whose type exists and whose tech is reached is counted;
// higher levels are not added. `found` stays false without buildings or without such a level.
uint32_t CountCustomsBuildings(AirportBuildings* buildings, bool* found) {
  *found = false;
  if (!buildings) return 0;
  const uint16_t id = buildings->FindTypeIndexByName(kClassAdmin, "Customs");
  for (uint8_t level = 1; level < kBuildingLevelCount; ++level) {
    cBuildableObject* type = buildings->GetBuildingType(kClassAdmin, id, level);
    if (type && buildings->GetTechFlag(buildings->TypeTechLevel(type))) {
      *found = true;
      return buildings->TypeOperatingCount(type);
    }
  }
  return 0;
}

// Customs is checked on its own, outside the requirement list.
void cAirlineContract::CheckCustoms(cKV9_GlobalWrapper* services) {
  bool found = false;
  const uint32_t customs = CountCustomsBuildings(services ? services->airportBuildings : nullptr, &found);
  // A Customs building the airport may build keeps the contract possible
  // only as far as the earlier checks left it: the ratings and buildings an
  // international airline lacks must not be forgotten here, or airlines the
  // airport cannot serve would be offered.
  if (!found) possible = 0;
  cEntity_ContractManager* manager = services ? services->contractManager : nullptr;
  const uint32_t international = manager ? manager->CountFlaggedFlights() : 0;
  // The airport needs more Customs buildings than a fifth of the flagged flights, using integer
  // division. For example, 0 to 4 flights need 1, and 12 flights need 3.
  if (!(customs > international / 5)) {
    met = 0;
    Fail("You must construct more Customs buildings.");
  }
}

// Passes only when a single terminal has at least checkInsToDedicate interior objects assigned to
// this contract. Counts are not summed across terminals.
void cAirlineContract::CheckCheckIns(cKV9_GlobalWrapper* services) {
  AirportBuildings* buildings = services ? services->airportBuildings : nullptr;
  possible = 0;
  uint32_t count = 0;
  if (buildings) {
    for (BOInstance* terminal : buildings->GetTerminals()) {
      // The count restarts for each terminal, so the message uses the last terminal's count, or 0
      // without buildings. For example, if 3 are needed and the last terminal has 1, the message
      // asks for 2 more.
      count = 0;
      const uint32_t items = buildings->InteriorObjectCount(terminal);
      for (uint32_t i = 0; i < items; ++i) count += buildings->InteriorObjectContract(terminal, i) == this ? 1 : 0;
      if (count >= checkInsToDedicate) {
        possible = 1;
        return;
      }
    }
  }
  met = 0;
  Fail("You must dedicate %d more checkins to %s.", static_cast<int>(checkInsToDedicate - count), GetName().c_str());
}

// While a bonus source is recorded, the reported value adds 5 and is capped at 100.
float cAirlineContract::GetSatisfaction() const {
  if (!bonusSource) return satisfaction;
  return std::min(satisfaction + 5.0f, 100.0f);
}

// A source of 0 reads as "no bonus", so granting with 0 leaves the bonus grantable again.
bool cAirlineContract::GrantSatisfactionBonus(uint32_t source) {
  if (bonusSource) return false;
  bonusSource = source;
  satisfaction += 5.0f;
  return true;
}

// The offer grows with `attempts`: a random 4 to 8 times attempts plus baseOffer, capped at 100.
// An offer above the stat manager's airline satisfaction (0 without one) breaks the negotiation
// for good. Example: base 50, attempts 2, random 6 gives 62; with a limit of 70 it is accepted,
// each enabled fee becomes 62% of its price, and the signing payment becomes 620,000.
bool cAirlineContract::NegotiateTerms(cKV9_GlobalWrapper* services) {
  if (attempts == kNegotiationBroken) return false;
  float v = Noise_RandomFloatInRange(4.0f, 8.0f) * attempts + baseOffer;
  if (v >= 100.0f) v = 100.0f;
  cEntity_StatManager* stats = services ? services->statManager : nullptr;
  const float limit = stats ? stats->block.airlineSatisfaction : 0.0f;
  if (v > limit) {
    attempts = kNegotiationBroken;
    return false;
  }
  cEntity_AirportManager* airport = services ? services->airportManager : nullptr;
  for (int i = 0; i < kFeeItemCount; ++i) {
    // Fees are set as a percentage of the airport's price. Disabled entries, or a missing airport
    // manager, keep their old values.
    if (feeEnabled[i] && airport) fees[i] = v * airport->GetFeePrice(static_cast<uint32_t>(i)) * 0.01f;
  }
  signingPayment = v * 10000.0;
  return true;
}

// Moves the flight from the open list to the signed list. A flight not in the open list is
// ignored.
void cAirlineContract::MarkFlightUnscheduled(cFlightContract* flight) {
  auto it = std::find(openFlights.begin(), openFlights.end(), flight);
  if (it == openFlights.end()) return;
  openFlights.erase(it);
  signedFlights.push_back(flight);
}

// Takes signed flights from the front until none is left. Each one's events are removed, and it is
// dropped from the airport's storage or passenger flight list, chosen by its airplane's cargo
// flag. Its storage slot or terminal flight is cleared, chosen by the airline's cargo flag, and it
// returns to the open list.
void cAirlineContract::UnscheduleAllFlights(cKV9_GlobalWrapper* services) {
  cEntity_AirportManager* airport = services ? services->airportManager : nullptr;
  AirportBuildings* buildings = services ? services->airportBuildings : nullptr;
  while (!signedFlights.empty()) {
    cFlightContract* flight = signedFlights.front();
    if (services && services->eventManager) services->eventManager->RemoveFlightEvents(flight->flightId, data && data->cargo);
    signedFlights.erase(signedFlights.begin());
    if (airport) {
      if (flight->airplane && flight->airplane->cargo) airport->RemoveStorageFlight(flight->slotKeys[1], flight);
      else airport->RemovePassengerFlight(flight->slotKeys[1], flight);
    }
    if (data && data->cargo) {
      if (airport) airport->ClearStorageSlot(flight->buildingWord, flight->slotKeys[1]);
    } else if (buildings) {
      if (BOInstance* terminal = buildings->FindTerminalOfType(flight->buildingWord))
        buildings->RemoveTerminalFlight(terminal, flight);
    }
    openFlights.push_back(flight);
  }
}
