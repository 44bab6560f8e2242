/*
 * These functions give airport logic access to placed buildings through plain BOInstance pointers,
 * grouped by role: lists, any building, runways, terminals, storages and administration. Each
 * query first narrows the building to its instance class and answers 0, null or false when the
 * pointer is null or of another kind, so callers need no casts of their own. The runway, parking
 * and admin lists are cached in members and rewritten only when their contents change. A returned
 * reference therefore stays valid, but its contents follow the building lists at each call.
 */
#include "construction/BuildingAirportSite.h"

#include <algorithm>

#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/TerminalInstance.h"

namespace {

// Rewrites `out` only when it no longer holds `in`, element by element.
template <typename T>
void Mirror(std::vector<BOInstance*>& out, const std::vector<T*>& in) {
  // The four-iterator std::equal also compares lengths, so a list that only shrank or grew is
  // still rewritten.
  if (std::equal(out.begin(), out.end(), in.begin(), in.end())) return;
  out.assign(in.begin(), in.end());
}

RunwayInstance* AsRunway(BOInstance* building) { return building ? building->AsRunwayInstance() : nullptr; }
TerminalInstance* AsTerminal(BOInstance* building) { return building ? building->AsTerminalInstance() : nullptr; }
StorageInstance* AsStorage(BOInstance* building) { return dynamic_cast<StorageInstance*>(building); }
AdminInstance* AsAdmin(BOInstance* building) { return dynamic_cast<AdminInstance*>(building); }

// Linear search through the runway's links. The first link naming the terminal wins, and an
// unlinked pair gives null.
const TerminalConnections* LinkTo(RunwayInstance* runway, BOInstance* terminal) {
  if (!runway || !terminal) return nullptr;
  for (const TerminalConnections* link : runway->terminalLinks) {
    if (link && link->terminal == terminal) return link;
  }
  return nullptr;
}

}  // namespace

// Lists.

const std::vector<BOInstance*>& BuildingAirportSite::Runways() {
  if (buildings_) Mirror(runways_, buildings_->runways);
  else runways_.clear();
  return runways_;
}

// The filtered list is rebuilt from every placed building on each call. Only the class in the
// identity word is checked.
const std::vector<BOInstance*>& BuildingAirportSite::ParkingFacilities() {
  std::vector<BOInstance*> parking;
  if (buildings_) {
    for (BOInstance* building : buildings_->placed) {
      if (building && OidClass(building->word) == kClass_Parking) parking.push_back(building);
    }
  }
  Mirror(parking_, parking);
  return parking_;
}

const std::vector<BOInstance*>& BuildingAirportSite::AdminBuildings() {
  if (buildings_) Mirror(admins_, buildings_->adminBuildings);
  else admins_.clear();
  return admins_;
}

// Any building.

uint32_t BuildingAirportSite::IdentityWord(BOInstance* building) { return building ? building->word : 0; }

bool BuildingAirportSite::TypeClassAndLevel(BOInstance* building, uint8_t* classCode, uint8_t* level) {
  cBuildableObject* type = building ? building->GetType() : nullptr;
  // On failure, the output parameters are left unwritten.
  if (!type) return false;
  *classCode = type->GetClass();
  *level = type->GetLevel();
  return true;
}

void BuildingAirportSite::AnchorCell(BOInstance* building, uint16_t* x, uint16_t* y) {
  *x = building ? building->x : 0;
  *y = building ? building->y : 0;
}

float BuildingAirportSite::AmbientNumber(BOInstance* building, uint32_t index) {
  // Asked of every parking facility for each arriving flight: the type's own
  // virtual answers without a cast across the libraries.
  cBuildableObject* type = building ? building->GetType() : nullptr;
  const AmbientTrafficData* ambient = type ? type->GetAmbientTraffic() : nullptr;
  if (!ambient) return 0.0f;
  const AmbientTrafficData& data = *ambient;
  // Indexes 0 to 5 select count, valueB, valueC, flag, valueE and flags in that order. Any other
  // index, like a type without ambient data, answers 0.
  switch (index) {
    case 0: return static_cast<float>(data.count);
    case 1: return static_cast<float>(data.valueB);
    case 2: return static_cast<float>(data.valueC);
    case 3: return static_cast<float>(data.flag);
    case 4: return data.valueE;
    case 5: return static_cast<float>(data.flags);
    default: return 0.0f;
  }
}

// Only the quarter-turn bits are kept, so a stored rotation of 5 reads as 1.
uint8_t BuildingAirportSite::BuildingRotation(BOInstance* building) { return building ? building->rotation & 3 : 0; }

uint32_t BuildingAirportSite::ServiceKinds(BOInstance* building) {
  cBuildableObject* type = building ? building->GetType() : nullptr;
  const AmbientTrafficData* ambient = type ? type->GetAmbientTraffic() : nullptr;
  return ambient ? static_cast<uint32_t>(ambient->flags) : 0u;
}

// Runways.

float BuildingAirportSite::RunwayLength(BOInstance* runway) {
  auto* type = runway ? dynamic_cast<cRunway*>(runway->GetType()) : nullptr;
  return type ? static_cast<float>(type->runwayLength) : 0.0f;
}

cPathNode* BuildingAirportSite::RunwayNode(BOInstance* runway) {
  RunwayInstance* r = AsRunway(runway);
  return r ? r->node : nullptr;
}

std::vector<BOInstance*> BuildingAirportSite::LinkedTerminals(BOInstance* runway) {
  std::vector<BOInstance*> terminals;
  if (RunwayInstance* r = AsRunway(runway)) {
    for (const TerminalConnections* link : r->terminalLinks) {
      if (link && link->terminal) terminals.push_back(link->terminal);
    }
  }
  return terminals;
}

// Both the link and the gate must exist: a gate past the link's route count gives null even when
// the runway and terminal are linked.
Route* BuildingAirportSite::GateRoute(BOInstance* runway, BOInstance* terminal, uint32_t gate) {
  const TerminalConnections* link = LinkTo(AsRunway(runway), terminal);
  return link && gate < link->routes.size() ? link->routes[gate] : nullptr;
}

bool BuildingAirportSite::RunwayEnabled(BOInstance* runway) {
  RunwayInstance* r = AsRunway(runway);
  return r && r->enabled;
}

uint8_t* BuildingAirportSite::RunwayLandingLock(BOInstance* runway) {
  RunwayInstance* r = AsRunway(runway);
  return r ? &r->landingLock : nullptr;
}

void BuildingAirportSite::RunwayStart(BOInstance* runway, int16_t* x, int16_t* y) {
  RunwayInstance* r = AsRunway(runway);
  *x = r ? static_cast<int16_t>(r->x) : 0;
  *y = r ? static_cast<int16_t>(r->y) : 0;
}

// Only the type's centre X is reported. The Y offset is always 0.
void BuildingAirportSite::RunwayTypeOffset(BOInstance* runway, int16_t* x, int16_t* y) {
  RunwayInstance* r = AsRunway(runway);
  cBuildableObject* type = r ? r->GetType() : nullptr;
  *x = type ? type->GetCentreX() : 0;
  *y = 0;
}

// The runway's length in cells comes from its type's footprint length, as computed by
// UpdateFootprintBounds.
uint16_t BuildingAirportSite::RunwayCells(BOInstance* runway) {
  RunwayInstance* r = AsRunway(runway);
  cBuildableObject* type = r ? r->GetType() : nullptr;
  return type ? type->GetLength() : 0;
}

// Terminals.

uint32_t BuildingAirportSite::GateCount(BOInstance* terminal) {
  TerminalInstance* t = AsTerminal(terminal);
  return t ? static_cast<uint32_t>(t->gates.size()) : 0u;
}

cPathNode* BuildingAirportSite::GateNode(BOInstance* terminal, uint32_t gate) {
  TerminalInstance* t = AsTerminal(terminal);
  return t && gate < t->gates.size() ? t->gates[gate] : nullptr;
}

uint8_t BuildingAirportSite::GateHour(BOInstance* terminal, uint32_t gate) {
  TerminalInstance* t = AsTerminal(terminal);
  return t && gate < t->gateBytes.size() ? t->gateBytes[gate] : 0;
}

// The gate is checked against the bank count, not the gate list, before the terminal picks a slot.
bool BuildingAirportSite::AssignFlightToFreeSlot(BOInstance* terminal, uint32_t gate, cFlightContract* flight) {
  TerminalInstance* t = AsTerminal(terminal);
  if (!t || gate >= t->banks.size()) return false;
  return t->AssignFlightToGateRandom(static_cast<uint8_t>(gate), flight);
}

void BuildingAirportSite::ParkAirplane(BOInstance* building, uint8_t stand, cEntity_Airplane* airplane) {
  TerminalInstance* t = AsTerminal(building);
  // A stand index past the airplane list is ignored.
  if (t && stand < t->airplanes.size()) t->airplanes[stand] = airplane;
}

void BuildingAirportSite::UnparkAirplane(BOInstance* building, cEntity_Airplane* airplane) {
  TerminalInstance* t = AsTerminal(building);
  if (!t || !airplane) return;
  // Every slot holding this airplane is cleared, not just the first.
  std::replace(t->airplanes.begin(), t->airplanes.end(), airplane, static_cast<cEntity_Airplane*>(nullptr));
}

void BuildingAirportSite::CollectGateFlights(BOInstance* terminal, std::vector<cFlightContract*>& out) {
  // The output is emptied even when the building is not a terminal.
  out.clear();
  if (TerminalInstance* t = AsTerminal(terminal)) t->CollectGateFlights(out);
}

// Storages.

cPathNode* BuildingAirportSite::DropoffNode(BOInstance* storage) {
  StorageInstance* s = AsStorage(storage);
  // Only the first drop-off node is offered, or null when the storage has none.
  return s && !s->dropoffNodes.empty() ? s->dropoffNodes.front() : nullptr;
}

bool BuildingAirportSite::AssignDropoff(BOInstance* storage, cFlightContract* flight) {
  StorageInstance* s = AsStorage(storage);
  return s && s->AssignDropoff(flight);
}

void BuildingAirportSite::ReleaseDropoff(BOInstance* storage, uint8_t place) {
  StorageInstance* s = AsStorage(storage);
  // Setting the place's flag to 0 frees it. A place index past the flag list changes nothing.
  if (s && place < s->dropoffFlags.size()) s->dropoffFlags[place] = 0;
}

int32_t BuildingAirportSite::StorageFreeSpace(BOInstance* storage) {
  StorageInstance* s = AsStorage(storage);
  return s ? s->GetFreeSpace() : 0;
}

uint32_t BuildingAirportSite::StoreCargo(BOInstance* storage, const std::string& owner, uint32_t amount,
                                         uint32_t pickUpTime) {
  StorageInstance* s = AsStorage(storage);
  return s ? s->StoreCargo(owner, amount, pickUpTime) : 0u;
}

uint32_t BuildingAirportSite::StoredCargo(BOInstance* storage, uint32_t now, const std::string& owner) {
  StorageInstance* s = AsStorage(storage);
  return s ? s->GetStoredCargo(owner, now) : 0u;
}

uint32_t BuildingAirportSite::TakeCargo(BOInstance* storage, const std::string& owner, uint32_t amount,
                                        uint32_t now) {
  StorageInstance* s = AsStorage(storage);
  return s ? s->TakeCargo(owner, amount, now) : 0u;
}

cContract* BuildingAirportSite::OwnerContract(BOInstance* storage) {
  StorageInstance* s = AsStorage(storage);
  return s ? s->owner : nullptr;
}

bool BuildingAirportSite::ProvidesColdStorage(BOInstance* storage) {
  // Both the instance and its type must belong to the storage classes before the flag is read.
  auto* type = AsStorage(storage) ? dynamic_cast<cStorageFacility*>(storage->GetType()) : nullptr;
  return type && type->providesColdStorage;
}

// Administration.

int32_t BuildingAirportSite::FreeAdminPlaces(BOInstance* admin) {
  AdminInstance* a = AsAdmin(admin);
  return a ? a->freePlaces : 0;
}

// Each administered word takes one free place, and freePlaces drops by one per call.
void BuildingAirportSite::AddAdministered(BOInstance* admin, uint32_t word) {
  AdminInstance* a = AsAdmin(admin);
  if (!a) return;
  a->administered.push_back(word);
  --a->freePlaces;
}

bool BuildingAirportSite::TakeQueuedType(BOInstance* admin, uint32_t word) {
  AdminInstance* a = AsAdmin(admin);
  return a && a->TakeQueuedType(word);
}
