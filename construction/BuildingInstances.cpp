/*
 * Gives each facility kind its part of the building life cycle. UpdateStatus registers the
 * building in the manager's lists (admin buildings, control towers, runways, maintenance services)
 * and Demolish takes it out again, each before handing on to the BOInstance base. Runways pair
 * with a control tower that has room and hold owned path-finder routes from their node to each
 * terminal gate and to hangar requesters, which Demolish cancels. Storage buildings turn the
 * type's drop-off places into plot cells with facing directions and keep a cargo list per owner
 * that can be saved and reloaded. The manager's optional hooks are called only when set.
 */
#include "construction/BuildingInstances.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "base/StringUtil.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GamePlot.h"
#include "engine/files/SerializeRecord.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/GameScreens.h"
#include "simulation/StatManager.h"
#include "simulation/TaxiwayAccessNodes.h"

namespace {

// Removes every copy of the item, not just the first.
template <typename T>
void Erase(std::vector<T>& list, T item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Keeps the manager's lists free of duplicates, so repeated UpdateStatus calls register a building
// once.
template <typename T>
void AppendOnce(std::vector<T>& list, T item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Compares names ignoring letter case. A building without a type never matches.
bool NamedAs(BOInstance* instance, const char* name) {
  return instance->GetType() && str::EqualsNoCase(instance->GetType()->GetName(), name);
}

}  // namespace

// --- Amenity -----------------------------------------------------------------

void AmenityInstance::Demolish(cKV9_GlobalWrapper* table) {
  // The business returns to the pool group of its kind: hotel, gas station, or the general
  // business group for anything else. A business without data is read as kind 0.
  cBusinessContract* business = GetType() ? GetType()->GetBusinessContract() : nullptr;
  if (business && table && table->contractManager) {
    const uint8_t kind = business->data ? business->data->businessType : 0;
    const uint32_t group = kind == kBusinessType_Hotel        ? kGroup_Hotel
                           : kind == kBusinessType_GasStation ? kGroup_GasStation
                                                               : kGroup_Business;
    table->contractManager->ReturnBusinessToPool(group, business);
    business->coolDown = 365;
  }
  // The amenity leaves the manager's list before the base demolition runs.
  if (cEntity_BuildingManager* manager = Manager()) Erase(manager->amenities, this);
  BOInstance::Demolish(table);
}

// --- Parking and administration ----------------------------------------------

void ParkingInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  // The capacity is copied from the type on every update. If the type is not a parking facility,
  // the previous value stays.
  if (auto* type = dynamic_cast<cParkingFacility*>(GetType())) parkingCapacity = type->GetCapacity();
  BOInstance::UpdateStatus(table);
}

void AdminInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  // freePlaces is set back to the type's full capacity on every update, whatever `administered`
  // holds at that moment.
  if (auto* type = dynamic_cast<cAdminFacility*>(GetType())) freePlaces = type->GetCapacity();
  if (cEntity_BuildingManager* manager = Manager()) AppendOnce(manager->adminBuildings, this);
  BOInstance::UpdateStatus(table);
}

void AdminInstance::Demolish(cKV9_GlobalWrapper* table) {
  if (cEntity_BuildingManager* manager = Manager()) {
    Erase(manager->adminBuildings, this);
    // The releaseAdmin hook runs after the building has left the admin list.
    if (manager->hooks.releaseAdmin) manager->hooks.releaseAdmin(this);
  }
  BOInstance::Demolish(table);
}

// Only the first matching entry is removed, and freePlaces rises by exactly one.
bool AdminInstance::TakeQueuedType(OID building) {
  for (auto it = administered.begin(); it != administered.end(); ++it) {
    if (SameBuilding(*it, building)) {
      administered.erase(it);
      ++freePlaces;
      return true;
    }
  }
  return false;
}

// --- Control tower -----------------------------------------------------------

void OrgInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  cEntity_BuildingManager* manager = Manager();
  // Only organisational buildings named "Control Tower" (in any letter case) join controlTowers,
  // so only they can take runways in TowerWithRoom.
  if (manager && NamedAs(this, "Control Tower")) AppendOnce(manager->controlTowers, this);
  BOInstance::UpdateStatus(table);
}

void OrgInstance::Demolish(cKV9_GlobalWrapper* table) {
  cEntity_BuildingManager* manager = Manager();
  if (manager && NamedAs(this, "Control Tower")) Erase(manager->controlTowers, this);
  // Each runway's tower pointer is cleared so that no runway keeps naming the demolished tower.
  for (RunwayInstance* runway : runways) runway->tower = nullptr;
  runways.clear();
  BOInstance::Demolish(table);
}

void OrgInstance::ReleaseRunway(RunwayInstance* runway) { Erase(runways, runway); }

// --- Runway ------------------------------------------------------------------

RunwayInstance::~RunwayInstance() {
  // Deletes the owned links. Route requests are cancelled in CancelAll, which Demolish runs and
  // which empties both lists first.
  for (TerminalConnections* link : terminalLinks) delete link;
  for (HangarConnection* link : hangarLinks) delete link;
}

cPathFinder* RunwayInstance::Finder() {
  cEntity_BuildingManager* manager = Manager();
  cKV9_GlobalWrapper* table = manager ? manager->Table() : nullptr;
  return table ? table->pathFinder : nullptr;
}

// A runway counts as functional once it is built and at least one route to any terminal gate has
// secondStatus set. With no terminal links it is never functional.
bool RunwayInstance::IsFunctional() {
  if (constructionTimeLeft != 0) return false;
  for (TerminalConnections* link : terminalLinks)
    for (Route* route : link->routes)
      if (route && route->secondStatus) return true;
  return false;
}

// The level needed comes from the cRunway type, or 0 when the type is not a runway. Towers are
// tried in the manager's order and the first that qualifies wins. For example, a tower with
// capacity 2 that already holds 2 runways is skipped.
OrgInstance* RunwayInstance::TowerWithRoom() {
  cEntity_BuildingManager* manager = Manager();
  auto* runway = dynamic_cast<cRunway*>(GetType());
  const uint8_t needed = runway ? runway->requiredTowerLevel : 0;
  if (!manager) return nullptr;
  for (OrgInstance* candidate : manager->controlTowers) {
    auto* towerType = dynamic_cast<cOrganizationalFacility*>(candidate->GetType());
    if (!towerType || OidLevel(candidate->word) < needed) continue;
    if (static_cast<int32_t>(candidate->runways.size()) >= towerType->GetCapacity()) continue;
    return candidate;
  }
  return nullptr;
}

bool RunwayInstance::WouldOpen(cKV9_GlobalWrapper*) { return TowerWithRoom() != nullptr; }

// Records the pairing on both sides: the tower's runway list and this runway's tower pointer.
bool RunwayInstance::OnOpen(cKV9_GlobalWrapper*) {
  if (OrgInstance* candidate = TowerWithRoom()) {
    candidate->runways.push_back(this);
    tower = candidate;
    return true;
  }
  if (GameScreens* screens = GetGameScreens()) screens->ShowScreen(GameScreen::ControlTowerDialog, true);
  return false;
}

// The node is cleared first so a stale one is never kept. It is then set to the path node at the
// centre of the first access cell: for example, x = 10 with width 4 gives column 12. The node must
// be set before terminals are connected, because each gate route starts from it.
void RunwayInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  cEntity_BuildingManager* manager = Manager();
  if (manager) AppendOnce(manager->runways, this);
  std::vector<TaxiwayAccessCell> cells;
  GetTaxiwayAccessCells(cells);
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  node = nullptr;
  if (!cells.empty() && finder)
    node = finder->GetNodeAt(cells[0].x + cells[0].width / 2, cells[0].y + cells[0].length / 2);
  if (manager) {
    // Connects only terminals not linked yet, so existing links keep their routes and are not
    // requested again.
    for (BOInstance* terminal : manager->terminals) {
      auto* t = dynamic_cast<TerminalInstance*>(terminal);
      bool linked = false;
      for (TerminalConnections* link : terminalLinks) linked = linked || link->terminal == t;
      if (t && !linked) ConnectTerminal(t);
    }
    if (manager->hooks.linkStoragesToRunway) manager->hooks.linkStoragesToRunway(this);
  }
  BOInstance::UpdateStatus(table);
}

// Cancels every route request, removes this runway from each linked terminal, and frees all links,
// leaving both lists empty.
void RunwayInstance::CancelAll() {
  cPathFinder* finder = Finder();
  for (TerminalConnections* link : terminalLinks) {
    for (Route* route : link->routes)
      if (finder && route) finder->CancelRequest(route);
    // The terminal outlives the runway: it must not keep naming it.
    if (link->terminal) Erase(link->terminal->runways, this);
    delete link;
  }
  terminalLinks.clear();
  for (HangarConnection* link : hangarLinks) {
    if (finder && link->route) finder->CancelRequest(link->route);
    delete link;
  }
  hangarLinks.clear();
}

// The runway leaves the manager's list, frees its place in the tower, drops its routes, and
// unlinks storages, all before the base demolition.
void RunwayInstance::Demolish(cKV9_GlobalWrapper* table) {
  if (cEntity_BuildingManager* manager = Manager()) Erase(manager->runways, this);
  if (tower) tower->ReleaseRunway(this);
  tower = nullptr;
  CancelAll();
  if (cEntity_BuildingManager* manager = Manager(); manager && manager->hooks.unlinkStoragesFromRunway)
    manager->hooks.unlinkStoragesFromRunway(this);
  BOInstance::Demolish(table);
}

// Requests one route per gate and stores null where the finder, the runway node or the gate is
// missing, so `routes` stays index-aligned with terminal->gates.
void RunwayInstance::ConnectTerminal(TerminalInstance* terminal) {
  if (!terminal) return;
  auto* link = new TerminalConnections();
  link->terminal = terminal;
  cPathFinder* finder = Finder();
  for (cPathNode* gate : terminal->gates)
    link->routes.push_back(finder && node && gate ? finder->RequestPath(node, gate, 0, 0, 0) : nullptr);
  terminalLinks.push_back(link);
  // The terminal's back-link to this runway is added only once.
  if (std::find(terminal->runways.begin(), terminal->runways.end(), this) == terminal->runways.end())
    terminal->runways.push_back(this);
}

// Handles only the first link to the given terminal. The link is erased from the list before its
// routes are cancelled and it is deleted, and the loop returns at once.
void RunwayInstance::DisconnectTerminal(TerminalInstance* terminal) {
  for (auto it = terminalLinks.begin(); it != terminalLinks.end(); ++it) {
    if ((*it)->terminal != terminal) continue;
    TerminalConnections* link = *it;
    terminalLinks.erase(it);
    cPathFinder* finder = Finder();
    for (Route* route : link->routes)
      if (finder && route) finder->CancelRequest(route);
    delete link;
    Erase(terminal->runways, this);
    return;
  }
}

// Frees only the first hangar link made for this requester, cancelling its route when a finder
// exists. A requester with no link changes nothing.
void RunwayInstance::ReleaseRequester(void* requester) {
  for (auto it = hangarLinks.begin(); it != hangarLinks.end(); ++it) {
    if ((*it)->requester != requester) continue;
    HangarConnection* link = *it;
    hangarLinks.erase(it);
    if (cPathFinder* finder = Finder(); finder && link->route) finder->CancelRequest(link->route);
    delete link;
    return;
  }
}

// --- Storage -----------------------------------------------------------------

StorageDropoff StorageInstance::DropoffOnPlot(const DropoffPlace& place) const {
  // The place is turned by the building's rotation and then moved by the building's cell, giving
  // plot coordinates.
  const FootprintRect turned = RotateRect(
      FootprintRect{static_cast<int16_t>(place.x), static_cast<int16_t>(place.y), place.w, place.l}, rotation);
  StorageDropoff record;
  record.x = static_cast<uint16_t>(turned.x + x);
  record.y = static_cast<uint16_t>(turned.y + y);
  record.w = turned.w;
  record.l = turned.l;
  return record;
}

// Rebuilds the drop-off records and their path nodes from scratch, and then marks every drop-off
// as free.
void StorageInstance::BuildDropoffs(cKV9_GlobalWrapper* table) {
  std::vector<StorageDropoff> built;
  std::vector<cPathNode*> nodes;
  cEntity_GamePlot* plot = table ? table->gamePlot : nullptr;
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  // The building's type must be set here, since it is used without a check.
  for (const DropoffPlace& place : GetType()->GetDropoffPlaces()) {
    StorageDropoff record = DropoffOnPlot(place);
    if (plot) {
      float a[4] = {}, b[4] = {};
      // The last cell of the place: a width of 3 gives x + 2, while a width of 0 is treated as a
      // single cell.
      const uint16_t lastX = static_cast<uint16_t>(record.x + (record.w ? record.w - 1 : 0));
      const uint16_t lastY = static_cast<uint16_t>(record.y + (record.l ? record.l - 1 : 0));
      if (plot->GetCellCentre(record.x, record.y, &a[0], &a[2]) && plot->GetCellCentre(lastX, lastY, &b[0], &b[2])) {
        // The direction is the flat vector from the building's position to the midpoint of the
        // place's first and last cell centres, normalised unless its length is 0. With no plot, or
        // a cell centre that cannot be found, the record keeps its default direction.
        JVector d((a[0] + b[0]) * 0.5f - world.m[3][0], 0.0f, (a[2] + b[2]) * 0.5f - world.m[3][2]);
        const float length = std::sqrt(d.x * d.x + d.z * d.z);
        if (length > 0.0f) {
          d.x /= length;
          d.z /= length;
        }
        record.direction = d;
      }
    }
    built.push_back(record);
    nodes.push_back(finder ? finder->GetNodeAt(record.x, record.y) : nullptr);
  }
  dropoffs = std::move(built);
  dropoffNodes = std::move(nodes);
  SetDropoffCount(static_cast<uint8_t>(dropoffs.size()));
}

// The drop-offs are built first so the addStorageFacility hook sees them, and that hook runs only
// when there is at least one. ResetCargo runs after the base update. It empties the stored cargo
// and sets the capacity, which is 0 when the type is not a storage facility.
void StorageInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  BuildDropoffs(table);
  auto* type = dynamic_cast<cStorageFacility*>(GetType());
  if (cEntity_BuildingManager* manager = Manager()) {
    if (!dropoffs.empty() && manager->hooks.addStorageFacility) manager->hooks.addStorageFacility(this);
    if (type && type->providesStorage && manager->hooks.addCargoStorage) manager->hooks.addCargoStorage(this);
    if (type && type->providesColdStorage && manager->hooks.addColdStorage) manager->hooks.addColdStorage(this);
  }
  BOInstance::UpdateStatus(table);
  ResetCargo(type ? type->GetCapacity() : 0);
}

void StorageInstance::Demolish(cKV9_GlobalWrapper* table) {
  if (cEntity_BuildingManager* manager = Manager()) {
    if (manager->hooks.removeStorageFacility) manager->hooks.removeStorageFacility(this);
    if (manager->hooks.removeCargoStorage) manager->hooks.removeCargoStorage(this);
    if (manager->hooks.removeColdStorage) manager->hooks.removeColdStorage(this);
  }
  BOInstance::Demolish(table);
}

void StorageInstance::SetDropoffCount(uint8_t count) { dropoffFlags.assign(count, 0); }

// Collects the indices of free flags and takes one at random from them. For example, flags {1, 0,
// 0} give the choices {1, 2}. The first slot key is always set to 0.
bool StorageInstance::AssignDropoff(cFlightContract* flight) {
  std::vector<uint8_t> free;
  for (size_t i = 0; i < dropoffFlags.size(); ++i)
    if (!dropoffFlags[i]) free.push_back(static_cast<uint8_t>(i));
  if (free.empty() || !flight) return false;
  const uint8_t pick = free[static_cast<size_t>(Noise_RandomIntInRange(0, static_cast<int32_t>(free.size()) - 1))];
  dropoffFlags[pick] = 1;
  flight->buildingWord = word;
  flight->slotKeys[0] = 0;
  flight->slotKeys[1] = pick;
  return true;
}

void StorageInstance::ResetCargo(int32_t newCapacity) {
  cargo.clear();
  capacity = newCapacity;
}

// Sums the stored amounts in 64 bits. The result is negative when the stored amount exceeds the
// capacity.
int32_t StorageInstance::GetFreeSpace() const {
  int64_t used = 0;
  for (const CargoSpace& entry : cargo) used += entry.amount;
  return static_cast<int32_t>(capacity - used);
}

// Stores as much of the amount as fits, as a new entry that is never merged with earlier ones. For
// example, capacity 100 with 70 stored and 50 asked stores 30. An empty owner or no free space
// stores nothing.
uint32_t StorageInstance::StoreCargo(const std::string& owner, uint32_t amount, uint32_t time) {
  if (owner.empty()) return 0;
  const int32_t free = GetFreeSpace();
  if (free <= 0) return 0;
  const uint32_t stored = std::min<uint32_t>(amount, static_cast<uint32_t>(free));
  if (stored == 0) return 0;
  cargo.push_back(CargoSpace{owner, stored, time});
  return stored;
}

// Takes cargo from the owner's entries whose time is no later than `time`, in list order, until
// the amount is met. For example, entries of 20 and 30 with 25 asked erase the first and leave 25
// in the second.
uint32_t StorageInstance::TakeCargo(const std::string& owner, uint32_t amount, uint32_t time) {
  if (owner.empty()) return 0;
  uint32_t taken = 0;
  for (auto it = cargo.begin(); it != cargo.end() && taken < amount;) {
    if (it->owner != owner || it->time > time) {
      ++it;
      continue;
    }
    const uint32_t wanted = amount - taken;
    if (it->amount > wanted) {
      it->amount -= wanted;
      taken += wanted;
      ++it;
    } else {
      taken += it->amount;
      it = cargo.erase(it);
    }
  }
  return taken;
}

// Counts only the owner's entries whose time is no later than `time`.
uint32_t StorageInstance::GetStoredCargo(const std::string& owner, uint32_t time) const {
  uint32_t sum = 0;
  for (const CargoSpace& entry : cargo)
    if (entry.owner == owner && entry.time <= time) sum += entry.amount;
  return sum;
}

// Each owner name is written as a 32-bit length followed by that many bytes, after cutting it to
// kCargoOwnerMax.
void StorageInstance::SaveCargo(SaveRecordWriter& out) const {
  out.PutU32(1);
  out.PutU32(static_cast<uint32_t>(cargo.size()));
  for (const CargoSpace& entry : cargo) {
    const size_t n = std::min(entry.owner.size(), kCargoOwnerMax);
    out.PutU32(static_cast<uint32_t>(n));
    out.PutBytes(entry.owner.data(), n);
    out.PutU32(entry.amount);
    out.PutU32(entry.time);
  }
  out.PutU32(static_cast<uint32_t>(capacity));
}

// The reader is taken by value, so measuring never moves the caller's reader. The count is bounded
// by Remaining / 12 because each entry needs at least 12 bytes (length, amount and time). Each
// entry then skips its name plus 8 bytes.
bool StorageInstance::CheckCargo(ByteReader in, size_t* bytes) {
  const size_t start = in.Position();
  in.U32();
  const uint32_t count = in.U32();
  if (!in.Ok() || count > in.Remaining() / 12) return false;
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    const uint32_t n = in.U32();
    if (n > kCargoOwnerMax) return false;
    in.Skip(n + 8);
  }
  in.U32();
  if (!in.Ok()) return false;
  if (bytes) *bytes = in.Position() - start;
  return true;
}

// The leading version word is read and ignored. An entry whose read fails is dropped, and the
// capacity is read last.
void StorageInstance::LoadCargo(ByteReader& in) {
  in.U32();
  const uint32_t count = in.U32();
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    const uint32_t n = std::min<uint32_t>(in.U32(), kCargoOwnerMax);
    CargoSpace entry;
    entry.owner = in.String(n);
    entry.amount = in.U32();
    entry.time = in.U32();
    if (in.Ok()) cargo.push_back(std::move(entry));
  }
  capacity = static_cast<int32_t>(in.U32());
}

// --- Service -----------------------------------------------------------------

void ServiceInstance::UpdateStatus(cKV9_GlobalWrapper* table) {
  auto* type = dynamic_cast<cServiceFacility*>(GetType());
  // The flag makes repeated updates subtract the service cost only once, and Demolish adds the
  // cost back only when it was taken.
  if (!upkeepShareTaken && type && table && table->statManager) {
    table->statManager->block.upkeepFactor -= type->GetServiceCost();
    upkeepShareTaken = 1;
  }
  cEntity_BuildingManager* manager = Manager();
  // Only service buildings named "Airport Maintain" (in any letter case) join maintenanceServices,
  // and Demolish removes them under the same test.
  if (manager && NamedAs(this, "Airport Maintain")) AppendOnce(manager->maintenanceServices, this);
  BOInstance::UpdateStatus(table);
}

void ServiceInstance::Demolish(cKV9_GlobalWrapper* table) {
  cEntity_BuildingManager* manager = Manager();
  if (manager && NamedAs(this, "Airport Maintain")) Erase(manager->maintenanceServices, this);
  auto* type = dynamic_cast<cServiceFacility*>(GetType());
  if (upkeepShareTaken && type && table && table->statManager) {
    table->statManager->block.upkeepFactor += type->GetServiceCost();
    upkeepShareTaken = 0;
  }
  BOInstance::Demolish(table);
}
