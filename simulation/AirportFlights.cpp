// The airport manager's flights: the daily traffic, the timetable of
// departure banks, placement of signed flights, storage links and arrivals.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/AirlineContract.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/AmbientManager.h"
#include "simulation/Calendar.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/EventManager.h"
#include "simulation/FlightContract.h"
#include "simulation/GameScenario.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/SlowDown.h"
#include "simulation/StatManager.h"
#include "simulation/WeatherManager.h"

namespace {

// The same placed building: class, id, level and serial agree; the
// build-menu category (bits 20-22) is not compared.
constexpr uint32_t kPlacedBuildingMask = ~(7u << 20);

// A flight counts as cargo if either its airplane or its airline's record has the cargo flag set;
// a missing airplane or airline record only drops that test.
bool IsCargo(const cFlightContract* flight) {
  return (flight->airplane && flight->airplane->cargo) ||
         (flight->airline && flight->airline->data && flight->airline->data->cargo);
}

// The indices 0 .. n-1 in the order random draws take them, each drawn from
// those not yet taken.
std::vector<size_t> RandomOrder(size_t n) {
  // For n of zero the result is empty; for n of three one possible result is 2, 0, 1, each index
  // appearing exactly once.
  std::vector<size_t> left(n);
  for (size_t i = 0; i < n; ++i) left[i] = i;
  std::vector<size_t> order;
  while (!left.empty()) {
    const size_t pick = static_cast<size_t>(Noise_RandomIntInRange(0, static_cast<int32_t>(left.size()) - 1));
    order.push_back(left[pick]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return order;
}

// Only the first equal pointer is removed; a duplicate entry stays, and a flight not in the list
// leaves it unchanged.
void RemoveFirst(std::vector<cFlightContract*>& list, cFlightContract* flight) {
  auto it = std::find(list.begin(), list.end(), flight);
  if (it != list.end()) list.erase(it);
}

// A null request counts as no route; both status fields must be nonzero for a path to count as
// found.
bool RouteFound(const PathRequest* route) { return route && route->status && route->secondStatus; }

}  // namespace

// Traffic.

void cEntity_AirportManager::UpdateTraffic() {
  // copy_backward shifts every entry one place toward the end, dropping the oldest, so history[0]
  // can take the traffic counted since the last daily update before that count is reset.
  std::copy_backward(history, history + kTrafficHistoryLength - 1, history + kTrafficHistoryLength);
  history[0] = traffic;
  traffic = 0;
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  if (!buildings || !site_) return;
  const float population = table->scenario ? static_cast<float>(table->scenario->GetPopulation()) : 0.0f;
  const float satisfaction = stats ? stats->block.satisfactionRating : 0.0f;
  // Daily passenger demand: for a population of 100000 and satisfaction 50 it is 100000 times 0.3
  // / 365 times 0.5, about 41.1.
  const float demand = population * 0.3f / 365.0f * satisfaction * 0.01f;
  const std::vector<BOInstance*>& terminals = buildings->GetTerminals();
  std::vector<std::vector<cFlightContract*>> flights(terminals.size());
  uint32_t occupied = 0;
  for (size_t t = 0; t < terminals.size(); ++t) {
    site_->CollectGateFlights(terminals[t], flights[t]);
    occupied += static_cast<uint32_t>(flights[t].size());
  }
  // Terminals share demand in proportion to their gate flights; the divisor of one when nothing is
  // occupied avoids dividing by zero, and every share is then zero anyway.
  const float divisor = static_cast<float>(occupied ? occupied : 1);
  for (size_t t = 0; t < terminals.size(); ++t) {
    const float exact = static_cast<float>(flights[t].size()) / divisor * demand;
    // Shares are truncated: with demand 41.1 over four flights, a terminal holding three of them
    // gets 30.8, hence 30, and one holding one gets 10.
    const uint32_t share = exact > 0.0f ? static_cast<uint32_t>(exact) : 0u;
    // The share is spread evenly over the terminal's flights, the first
    // ones taking the remainder; each flight holds what its airplane seats.
    uint32_t taken = 0;
    const size_t n = flights[t].size();
    for (size_t i = 0; i < n; ++i) {
      cFlightContract* flight = flights[t][i];
      // Example: a share of 31 over three flights gives 11, 10 and 10. A terminal with no flights
      // never enters this loop, so share % n is never taken with n of zero.
      uint32_t want = share / static_cast<uint32_t>(n) + (i < share % n ? 1u : 0u);
      const uint32_t seats = flight->airplane ? flight->airplane->maxPassengers : 0u;
      want = std::min(want, seats);
      // The cap keeps the count within the 16-bit passengers field.
      flight->passengers = static_cast<uint16_t>(std::min<uint32_t>(want, 0xFFFF));
      taken += flight->passengers;
    }
    // Each terminal whose flights could not seat its whole share, for lack of airplanes or seats,
    // lowers satisfactionBase by 0.1, so several short terminals lower it several times in one
    // day.
    if (taken < share && stats) stats->block.satisfactionBase -= 0.1f;
    traffic += taken;
  }
}

// The timetable.

void cEntity_AirportManager::ScheduleFlightEvent(uint32_t kind, uint32_t flightId, int32_t hour, int32_t minute,
                                                 int32_t second) {
  cKV9_GlobalWrapper* table = Table();
  cSimulation_Clock* clock = GameClockOf(table);
  cEntity_EventManager* events = table ? table->eventManager : nullptr;
  if (!clock || !events) return;
  // Day and year come from the game clock, while hour and minute are the caller's and may lie
  // outside an hour's range, such as a negative minute; the record takes the fields
  // NormaliseEventTime returns.
  const calendar::EventTime t = calendar::NormaliseEventTime(clock->year, clock->dayOfYear, hour, minute);
  EventRecord record;
  record.kind = kind;
  // The second is only truncated to eight bits, not normalised.
  record.second = static_cast<uint8_t>(second);
  record.minute = static_cast<uint8_t>(t.minute);
  record.hour = static_cast<uint8_t>(t.hour);
  record.dayOfYear = static_cast<uint16_t>(t.dayOfYear);
  record.year = static_cast<uint16_t>(t.year);
  // The event carries the flight id, which FlightArrival later looks up in the contract manager's
  // flight list.
  record.payload = flightId;
  events->ScheduleEvent(record);
}

// Bank b flies at hour 2b + 6, so bank 0 at 6 and bank 7 at 20; OnTime calls this one hour before.
void cEntity_AirportManager::SchedulePassengerBank(uint32_t bank) {
  if (bank >= kBankCount) return;
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  const int32_t hour = static_cast<int32_t>(2 * bank + 6);
  // A copy: a failed check may take flights off the schedule.
  const std::vector<cFlightContract*> flights = passengerBanks[bank];
  for (cFlightContract* flight : flights) {
    cAirlineContract* airline = flight->airline;
    // A flight whose airline fails its requirements is skipped for this bank with a notice;
    // flights without an airline are scheduled without any check.
    if (airline && !airline->CheckRequirements(table, nullptr)) {
      if (contracts) contracts->NotifyRequirementsNotMet(airline);
      continue;
    }
    BOInstance* terminal = buildings ? buildings->FindTerminalOfType(flight->buildingWord) : nullptr;
    // The gate hour is capped at 23 and is zero when the terminal or site is missing.
    const int32_t gateHour =
        terminal && site_ ? std::min<int32_t>(site_->GateHour(terminal, flight->slotKeys[0]), 23) : 0;
    const int32_t r = Noise_RandomIntInRange(-10, 30);
    // Example: gate hour 3 and a draw of -10 put the passenger flight at minute 5 and the
    // companion event at minute -15 of the bank hour; the companion always comes 30 minutes before
    // 5 times the gate hour, the flight from 10 minutes before to 30 minutes after it.
    ScheduleFlightEvent(kEvent_PassengerFlight, flight->flightId, hour, 5 * gateHour + r, 0);
    ScheduleFlightEvent(kEvent_FlightCompanion, flight->flightId, hour, 5 * gateHour - 30, 0);
  }
}

void cEntity_AirportManager::ScheduleCargoBank(uint32_t bank) {
  if (bank >= kBankCount) return;
  // Cargo flights all land on the bank hour, with no jitter and no requirement check.
  for (cFlightContract* flight : cargoBanks[bank])
    ScheduleFlightEvent(kEvent_CargoFlight, flight->flightId, static_cast<int32_t>(2 * bank + 6), 0, 0);
}

// The banks.

void cEntity_AirportManager::AddPassengerFlight(uint8_t list, cFlightContract* flight) {
  // An out-of-range bank or a null flight is ignored; nothing stops the same flight being added
  // twice.
  if (list < kBankCount && flight) passengerBanks[list].push_back(flight);
}

void cEntity_AirportManager::RemovePassengerFlight(uint8_t list, cFlightContract* flight) {
  if (list < kBankCount) RemoveFirst(passengerBanks[list], flight);
}

void cEntity_AirportManager::AddStorageFlight(uint8_t list, cFlightContract* flight) {
  if (list < kBankCount && flight) cargoBanks[list].push_back(flight);
}

void cEntity_AirportManager::RemoveStorageFlight(uint8_t list, cFlightContract* flight) {
  if (list < kBankCount) RemoveFirst(cargoBanks[list], flight);
}

void cEntity_AirportManager::ReleasePassengerFlight(cFlightContract* flight) {
  // slotKeys[1] holds the bank that PlacePassengerFlight filed the flight under.
  if (flight) RemovePassengerFlight(flight->slotKeys[1], flight);
}

void cEntity_AirportManager::ClearStorageSlot(uint32_t word, uint8_t slot) {
  // The word is matched against the cargo storages list, ignoring the build-menu bits; an unknown
  // word does nothing.
  if (BOInstance* storage = FindStorageByWord(word); storage && site_) site_->ReleaseDropoff(storage, slot);
}

// Placement.

bool cEntity_AirportManager::PlacePassengerFlight(cFlightContract* flight) {
  // Runways, then the terminals linked to each, then their gates are taken in random order, so
  // repeated placements spread over the airport; the first gate with a free slot wins.
  if (!flight || !site_) return false;
  const std::vector<BOInstance*> runways = site_->Runways();
  for (size_t r : RandomOrder(runways.size())) {
    const std::vector<BOInstance*> terminals = site_->LinkedTerminals(runways[r]);
    for (size_t t : RandomOrder(terminals.size())) {
      BOInstance* terminal = terminals[t];
      // Only gates a found path joins to this runway can take an airplane.
      std::vector<uint32_t> gates;
      for (uint32_t g = 0; g < site_->GateCount(terminal); ++g) {
        if (RouteFound(site_->GateRoute(runways[r], terminal, g))) gates.push_back(g);
      }
      for (size_t g : RandomOrder(gates.size())) {
        if (!site_->AssignFlightToFreeSlot(terminal, gates[g], flight)) continue;
        if (flight->slotKeys[1] >= kBankCount) return false;
        passengerBanks[flight->slotKeys[1]].push_back(flight);
        return true;
      }
    }
  }
  return false;
}

bool cEntity_AirportManager::PlaceCargoFlight(cFlightContract* flight) {
  if (!flight || !site_) return false;
  const std::vector<BOInstance*> runways = site_->Runways();
  for (size_t r : RandomOrder(runways.size())) {
    std::vector<BOInstance*> linked;
    // Only storages with a recorded link to this runway are candidates, whether or not that link's
    // route has been found.
    for (const StorageLink& link : storageLinks_) {
      if (link.runway == runways[r]) linked.push_back(link.storage);
    }
    for (size_t s : RandomOrder(linked.size())) {
      // After AssignDropoff, slotKeys[1] serves both as the dropoff slot to release and as the
      // bank index.
      if (!site_->AssignDropoff(linked[s], flight)) continue;
      // Eight cargo banks: a place past them cannot be scheduled.
      if (flight->slotKeys[1] >= kBankCount) {
        site_->ReleaseDropoff(linked[s], flight->slotKeys[1]);
        continue;
      }
      cargoBanks[flight->slotKeys[1]].push_back(flight);
      return true;
    }
  }
  return false;
}

// Storage links.

void cEntity_AirportManager::RequestStorageRoute(BOInstance* runway, BOInstance* storage) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  PathRequest* route = nullptr;
  cPathNode* from = site_->RunwayNode(runway);
  cPathNode* to = site_->DropoffNode(storage);
  if (finder && from && to) route = finder->RequestPath(from, to, 1, 0, 0);
  // The link is recorded even when no request could be made, leaving its route null, which
  // RouteFound treats as no path.
  storageLinks_.push_back({runway, storage, route});
}

// Returns the route of the first link for the pair, or null when the pair has no link.
PathRequest* cEntity_AirportManager::StorageRoute(BOInstance* runway, BOInstance* storage) const {
  for (const StorageLink& link : storageLinks_) {
    if (link.runway == runway && link.storage == storage) return link.route;
  }
  return nullptr;
}

void cEntity_AirportManager::CancelStorageLinks(BOInstance* storage) {
  CancelLinks([storage](const StorageLink& link) { return link.storage == storage; });
}

// Each matching link's pending path request is cancelled with the path finder before the link is
// dropped; without a path finder the links are still dropped.
void cEntity_AirportManager::CancelLinks(const std::function<bool(const StorageLink&)>& which) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  std::erase_if(storageLinks_, [&](const StorageLink& link) {
    if (!which(link)) return false;
    if (finder && link.route) finder->CancelRequest(link.route);
    return true;
  });
}

// The storage is kept for runways linked later even when no site is set yet.
void cEntity_AirportManager::AddStorageFacility(BOInstance* storage) {
  if (!storage) return;
  dropoffStorages.push_back(storage);
  if (!site_) return;
  for (BOInstance* runway : site_->Runways()) RequestStorageRoute(runway, storage);
}

void cEntity_AirportManager::LinkStoragesToRunway(BOInstance* runway) {
  if (!runway || !site_) return;
  for (BOInstance* storage : dropoffStorages) {
    // Pairs whose link holds a request are left alone, so calling this again for a runway does not
    // repeat their requests; a pair with no link or a null route gets a new request.
    if (!StorageRoute(runway, storage)) RequestStorageRoute(runway, storage);
  }
}

void cEntity_AirportManager::UnlinkStoragesFromRunway(BOInstance* runway) {
  CancelLinks([runway](const StorageLink& link) { return link.runway == runway; });
}

void cEntity_AirportManager::RemoveStorageFacility(BOInstance* storage) {
  auto it = std::find(dropoffStorages.begin(), dropoffStorages.end(), storage);
  if (it == dropoffStorages.end()) return;
  // Links go before rescheduling, so PlaceCargoFlight cannot pick the storage being removed.
  CancelStorageLinks(storage);
  dropoffStorages.erase(it);
  // The storage's identity word picks out the cargo flights filed under it.
  if (site_) RescheduleCargoFlights(site_->IdentityWord(storage));
}

void cEntity_AirportManager::RescheduleCargoFlights(uint32_t storageWord) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  std::vector<cFlightContract*> moved;
  for (auto& bank : cargoBanks) {
    std::erase_if(bank, [&](cFlightContract* flight) {
      // Flights whose building word matches the storage, ignoring build-menu bits, are pulled out
      // of every bank and collected in bank order.
      if ((flight->buildingWord & kPlacedBuildingMask) != (storageWord & kPlacedBuildingMask)) return false;
      moved.push_back(flight);
      return true;
    });
  }
  for (cFlightContract* flight : moved) {
    // A flight that finds another linked storage goes back into a bank; the rest are lost.
    if (PlaceCargoFlight(flight)) continue;
    cAirlineContract* airline = flight->airline;
    const std::string name = airline ? airline->GetName() : std::string();
    PostNotice(table, "Flight contract lost",
               FormatText("%s flight %d was unable to be rescheduled.  The contract has been lost.", name.c_str(),
                          static_cast<int>(flight->flightId)));
    // Without an airline only the notice is posted and the flight stays in the contract list.
    if (!airline) continue;
    // The lost flight leaves the schedule, so it neither lands nor pays.
    if (contracts) RemoveFirst(contracts->allFlights, flight);
    flight->RemoveFromSchedule(airline, table);
    // When the airline has no signed flights left, it also goes back to the contract manager's
    // pool and a second notice reports the lost airline contract.
    if (airline->signedFlights.empty() && contracts) {
      contracts->ReturnAirlineToPool(airline);
      airline->state = 12;
      PostNotice(table, "Airline contract lost",
                 FormatText("Your contract with %s has been lost because none of their flights were able to be "
                            "rescheduled.",
                            name.c_str()));
    }
  }
}

void cEntity_AirportManager::RemoveCargoStorage(BOInstance* storage) {
  // Only the first matching entry is removed; a storage not in the list is ignored.
  auto it = std::find(storages.begin(), storages.end(), storage);
  if (it != storages.end()) storages.erase(it);
}

void cEntity_AirportManager::RemoveColdStorage(BOInstance* storage) {
  auto it = std::find(coldStorages.begin(), coldStorages.end(), storage);
  if (it != coldStorages.end()) coldStorages.erase(it);
}

// Searches storages, not coldStorages or dropoffStorages, and returns the first whose identity
// word matches outside the build-menu bits.
BOInstance* cEntity_AirportManager::FindStorageByWord(uint32_t word) {
  if (!site_) return nullptr;
  for (BOInstance* storage : storages) {
    if ((site_->IdentityWord(storage) & kPlacedBuildingMask) == (word & kPlacedBuildingMask)) return storage;
  }
  return nullptr;
}

// A gate counts as occupied when its path node is locked; the result needs at least 80% of all
// gates, so 8 of 10 locked gives true and 7 gives false. With no gates it is false.
bool cEntity_AirportManager::AreGatesOccupied() {
  cKV9_GlobalWrapper* table = Table();
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!buildings || !site_) return false;
  uint32_t gates = 0;
  uint32_t occupied = 0;
  for (BOInstance* terminal : buildings->GetTerminals()) {
    for (uint32_t g = 0; g < site_->GateCount(terminal); ++g) {
      ++gates;
      const cPathNode* node = site_->GateNode(terminal, g);
      if (node && node->lock) ++occupied;
    }
  }
  return gates > 0 && static_cast<float>(occupied) >= 0.8f * static_cast<float>(gates);
}

// Arrivals.

cFlightContract* cEntity_AirportManager::FindScheduledFlight(uint32_t flightId) {
  // A linear search of allFlights; the first flight with the id wins, and a flight taken off that
  // list is no longer found.
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  if (!contracts) return nullptr;
  for (cFlightContract* flight : contracts->allFlights) {
    if (flight->flightId == flightId) return flight;
  }
  return nullptr;
}

bool cEntity_AirportManager::RunwayQualifies(BOInstance* runway, cFlightContract* flight, BOInstance* destination) {
  if (!destination || !flight->airplane) return false;
  // The airplane's required runway length is compared as a float with the runway's length; equal
  // lengths pass.
  if (static_cast<float>(flight->airplane->requiredRunway) > site_->RunwayLength(runway)) return false;
  // Cargo flights need the runway-to-storage link route, passenger flights the route from the
  // runway to the gate in slotKeys[0].
  const PathRequest* route = IsCargo(flight) ? StorageRoute(runway, destination)
                                             : site_->GateRoute(runway, destination, flight->slotKeys[0]);
  return RouteFound(route);
}

void cEntity_AirportManager::FlightArrival(uint32_t flightId) {
  cFlightContract* flight = FindScheduledFlight(flightId);
  if (!flight || !site_) return;
  cKV9_GlobalWrapper* table = Table();
  const bool cargo = IsCargo(flight);
  const uint32_t delay = table && table->weatherManager ? table->weatherManager->GetFlightDelay() : 0;
  // Weather delays a flight at most once: the first delayed arrival reschedules it delay minutes
  // later within the current hour and marks it, and the next arrival runs even if weather still
  // calls for a delay. Example: delay 45 at 14:30 schedules minute 75 of hour 14.
  if (delay > 0 && !flight->delayed) {
    flight->delayed = 1;
    cSimulation_Clock* clock = GameClockOf(table);
    if (clock) {
      // The clock's hour 24 is the first hour of its day, so counts as 0.
      const int32_t minutes = static_cast<int32_t>(std::min<uint32_t>(delay, 1u << 24));
      ScheduleFlightEvent(cargo ? kEvent_CargoFlight : kEvent_PassengerFlight, flight->flightId,
                          calendar::HourOfDay(clock->hour), clock->minute + minutes, 0);
    }
    SlowDownFor(table, Happening::FlightDelay);
    return;
  }
  flight->delayed = 0;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  BOInstance* destination = nullptr;
  if (cargo) destination = FindStorageByWord(flight->buildingWord);
  else if (buildings) destination = buildings->FindTerminalOfType(flight->buildingWord);
  const std::vector<BOInstance*> runways = site_->Runways();
  // The first runway in random order that qualifies gets the airplane; if none does, the flight
  // does not land on this event and is not rescheduled.
  for (size_t r : RandomOrder(runways.size())) {
    if (!RunwayQualifies(runways[r], flight, destination)) continue;
    cEntity_AmbientManager* ambient = table ? table->ambientManager : nullptr;
    if (!ambient) return;
    if (cargo) {
      ambient->CreateCargoAirplane(flight, runways[r], destination);
    } else {
      ambient->CreatePassengerAirplane(flight, runways[r], destination);
      // Only passenger arrivals send road traffic to the parking lots.
      SpawnPassengerTraffic(flight);
    }
    return;
  }
}

void cEntity_AirportManager::SpawnPassengerTraffic(cFlightContract* flight) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_AmbientManager* ambient = table ? table->ambientManager : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!ambient || !buildings || !site_) return;
  // One vehicle group per ten passengers, truncated: 157 passengers give 15.
  const uint32_t p = flight->passengers / 10u;
  const auto whole = [](float v) { return v > 0.0f ? std::floor(v) : 0.0f; };
  // The ambient parking figures are scaled by 0.01: with hourlyParking 40 and 15 groups, 6 groups
  // want hourly parking.
  const float hourly = whole(ambient->hourlyParking * static_cast<float>(p) * 0.01f);
  const float shortTerm = whole(ambient->shortTermParking * static_cast<float>(p) * 0.01f);
  const float longTerm = whole(ambient->longTermParking * static_cast<float>(p) * 0.01f);
  const std::vector<BOInstance*>& parking = site_->ParkingFacilities();
  float dropOffPlaces = 0.0f;
  float spaces[3] = {};  // hourly, short-term, long-term
  auto spaceIndex = [buildings](BOInstance* facility) {
    const uint8_t level = buildings->TypeLevel(buildings->InstanceType(facility));
    // Type level 2 maps to short-term, 3 to long-term, and every other level to hourly.
    return level == 2 ? 1 : level == 3 ? 2 : 0;
  };
  // Each facility's numbers are asked once per arrival and kept for both
  // passes: an airport has many lots and every flight asks.
  struct Lot {
    float dropOff;
    float spaces;
    int level;
  };
  std::vector<Lot> lots;
  lots.reserve(parking.size());
  for (BOInstance* facility : parking) {
    lots.push_back({site_->AmbientNumber(facility, 1), site_->AmbientNumber(facility, 2), spaceIndex(facility)});
    dropOffPlaces += lots.back().dropOff;
    spaces[lots.back().level] += lots.back().spaces;
  }
  // The ratio is capped at one and is zero when a kind has no places, so demand above capacity
  // fills every place and the excess spawns nothing.
  const auto ratio = [](float a, float b) { return b == 0.0f ? 0.0f : std::min(a / b, 1.0f); };
  const float a = ratio(static_cast<float>(p), dropOffPlaces);
  // Example: 6 hourly groups over 20 hourly spaces give a share of 0.3, so an hourly lot with 10
  // spaces spawns 3 parking vehicles.
  const float share[3] = {ratio(hourly, spaces[0]), ratio(shortTerm, spaces[1]), ratio(longTerm, spaces[2])};
  std::vector<RoadAccessCell> cells;
  auto spawn = [&](BOInstance* facility, uint32_t kind) {
    if (cells.empty()) return;
    // Vehicles start one cell beyond a random road access cell, stepped by its direction: 0 lowers
    // y, 1 raises x, 2 raises y, 3 lowers x; with no access cells nothing spawns.
    RoadAccessCell cell = cells[static_cast<size_t>(Noise_RandomIntInRange(0, static_cast<int32_t>(cells.size()) - 1))];
    switch (cell.direction & 3) {
      case 0: --cell.y; break;
      case 1: ++cell.x; break;
      case 2: ++cell.y; break;
      default: --cell.x; break;
    }
    uint16_t x = 0, y = 0;
    site_->AnchorCell(facility, &x, &y);
    // The vehicle heads for the facility's anchor cell.
    ambient->SpawnVehicle(cell.x, cell.y, x, y, kind, facility, cell.direction);
  };
  for (size_t f = 0; f < parking.size() && f < lots.size(); ++f) {
    BOInstance* facility = parking[f];
    const Lot& lot = lots[f];
    // The level picks the share, as it picked the spaces summed above.
    const uint32_t n = static_cast<uint32_t>(whole(lot.spaces * share[lot.level]));
    // Drop-off vehicles use the capped ratio of groups to all drop-off places, applied to this
    // lot's places.
    const uint32_t m = static_cast<uint32_t>(whole(lot.dropOff * a));
    cells.clear();
    buildings->GetRoadAccessCells(facility, cells);
    for (uint32_t i = 0; i < n; ++i) spawn(facility, kVehicleKind_Parking);
    for (uint32_t i = 0; i < m; ++i) spawn(facility, kVehicleKind_DropOff);
  }
}
