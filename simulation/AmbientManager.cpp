/*
 * Creates, keeps and ends everything that moves on the airport by itself: passenger and cargo
 * airplanes, ordinary road vehicles and maintenance vehicles. The tick first settles removed path
 * nodes, then turns at most one finished route request into a vehicle or drops null list entries.
 * Saving writes the passenger list's flight ids; LoadFromBlob only keeps them, and
 * RegisterAndRestore, called after it, makes their airplanes parked at their gates. Maintenance
 * vehicles get their source building through FindServiceSource, which tries the buildings
 * remembered for the node before every placed building and answers reachability from a per-start
 * cache valid for one graph version. Clear undoes registration, the path finder handler, every
 * moving thing and every cache.
 */
#include "simulation/AmbientManager.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "engine/config/ConfigManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/files/SerializeRecord.h"
#include "engine/frame/GameManager.h"
#include "engine/math/Noise.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "scene/AudioManager.h"
#include "simulation/Airplane.h"
#include "simulation/AirportBuildings.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/Maintenance.h"
#include "simulation/PathFinder.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"
#include "simulation/TaxiwayAccessNodes.h"
#include "simulation/Vehicle.h"

namespace {

constexpr const char* kMaintenanceSpawn = "SPN::KV9:MAINTANANCE";

// The entry is only nulled, not erased; DropNulls on the next tick takes it out of the list.
void ForgetIn(std::vector<cEntity_Airplane*>& list, cEntity_Airplane* airplane) {
  // Searched from the back: the oldest airplanes stand at the front and
  // mostly finish first. An airplane is listed at most once, so the entry
  // found is the same either way.
  auto it = std::find(list.rbegin(), list.rend(), airplane);
  if (it != list.rend()) *it = nullptr;
}

// Every finished airplane's entry goes at once: at high game speed more
// airplanes end in a tick than one a tick could take out, and the list
// (saved with the game) would otherwise grow without end.
void DropNulls(std::vector<cEntity_Airplane*>& list) {
  // Erase-remove: one pass removes every null and keeps the other airplanes in order.
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

}  // namespace

// Only tick events are asked for here; the manager joins the clock later, in RegisterAndRestore.
cEntity_AmbientManager::cEntity_AmbientManager(cEntity_Manager* manager, uint32_t type)
    : cEntity_Base(manager, type), cSimulation_TimeObject(kTimeEvent_Tick) {}

cEntity_AmbientManager::~cEntity_AmbientManager() = default;

cKV9_GlobalWrapper* cEntity_AmbientManager::Table() { return GameTableOf(this); }

void cEntity_AmbientManager::LoadSettings() {
  cKV9_GlobalWrapper* table = Table();
  cCore_ConfigManager* config = table ? table->configManager : nullptr;
  if (!config) return;
  float limit = static_cast<float>(ambientLimit);
  // The limit is read as a float seeded with the current limit and truncated back, so 15.9 becomes
  // 15; it is written only when GetFloat reports success.
  if (config->GetFloat("App", "AmbientLimit", limit)) ambientLimit = static_cast<int32_t>(limit);
  // The parking shares are passed by reference and GetFloat's result is not checked.
  config->GetFloat("App", "HourlyParking", hourlyParking);
  config->GetFloat("App", "ShortTermParking", shortTermParking);
  config->GetFloat("App", "LongTermParking", longTermParking);
}

void cEntity_AmbientManager::RegisterAndRestore() {
  // registered_ keeps a second call from registering the manager with the clock twice.
  if (!registered_) {
    if (cSimulation_Clock* clock = GameClockOf(Table())) {
      clock->RegisterTimeObject(this);
      registered_ = true;
    }
  }
  WatchPathFinder(true);
  // Moved out and then cleared, because a moved-from vector's contents are unspecified: a second
  // call restores nothing.
  const std::vector<uint32_t> ids = std::move(flightsToRestore);
  flightsToRestore.clear();
  for (uint32_t id : ids) {
    // kNoFlight stands for an entry Save wrote for a null airplane or one without a flight.
    if (id != kNoFlight) RestoreAirplane(id);
  }
}

void cEntity_AmbientManager::Clear() {
  // The handler goes first, so nodes removed while the world is cleared are not noted, and notes
  // already taken are dropped before anything can settle them.
  WatchPathFinder(false);
  removedNodes_.clear();
  if (registered_) {
    if (cSimulation_Clock* clock = GameClockOf(Table())) clock->UnregisterTimeObject(this);
    registered_ = false;
  }
  // A copy is walked because finishing a vehicle may rewrite entries of the list itself.
  const std::vector<cEntity_Vehicle*> liveVehicles = vehicles;
  for (cEntity_Vehicle* vehicle : liveVehicles) {
    if (vehicle) vehicle->Finish();
  }
  vehicles.clear();
  trafficIndex_.Clear();
  reachable_.clear();
  // A null finder never equals the table's, so the next reachability question rebuilds the cache.
  knownRoutesFinder_ = nullptr;
  // Cargo airplanes are finished too: they must not tick on in a new world
  // whose runway and storage they no longer find.
  for (auto* list : {&airplanes, &cargoAirplanes}) {
    const std::vector<cEntity_Airplane*> live = *list;
    for (cEntity_Airplane* airplane : live) {
      if (airplane) airplane->Finish();
    }
    list->clear();
  }
  const std::vector<cEntity_Maintanance*> liveMaintenance = maintenanceVehicles;
  for (cEntity_Maintanance* vehicle : liveMaintenance) {
    if (vehicle) vehicle->End();
  }
  maintenanceVehicles.clear();
  maintConnections.clear();
  connectionIndex_.clear();
  // With the count at zero, ConnectionAt indexes the list again from its first entry.
  connectionsIndexed_ = 0;
  cPathFinder* finder = Table() ? Table()->pathFinder : nullptr;
  for (PathRequest* request : routeRequests) {
    // Pending requests are handed back to the finder; without a finder they are only dropped from
    // the list.
    if (finder) finder->CancelRequest(request);
  }
  routeRequests.clear();
  trafficCount = 0;
  refusedCount = 0;
}

CoreStatus cEntity_AmbientManager::Exit() {
  Clear();
  ambientData.clear();
  activeRecordCount = 0;
  // The table's pointer is cleared only while it still names this manager.
  if (cKV9_GlobalWrapper* table = Table(); table && table->ambientManager == this) table->ambientManager = nullptr;
  return cEntity_Base::Exit();
}

int32_t cEntity_AmbientManager::OnTime(uint32_t, uint32_t, uint32_t eventFlag, float gameDelta) {
  // Only tick events do work; other events return at once.
  if (eventFlag != kTimeEvent_Tick) return 0;
  // Registered before any airplane or vehicle, it settles what was taken
  // from under them before they tick on it.
  SettleRemovedNodes();
  // A zero, negative or NaN delta (a paused game) skips the rest, but removed nodes are still
  // settled first.
  if (!(gameDelta > 0.0f)) return 0;
  // Only the first request whose status is set is taken; it is erased before VehicleFromRoute, and
  // the tick ends there, so compaction waits for a tick without a finished request.
  for (auto it = routeRequests.begin(); it != routeRequests.end(); ++it) {
    if (!(*it)->status) continue;
    PathRequest* request = *it;
    routeRequests.erase(it);
    VehicleFromRoute(request);
    return 0;
  }
  // Only the first null vehicle entry goes each tick; the traffic index is told its position so
  // the entries after it can shift down by one.
  if (auto it = std::find(vehicles.begin(), vehicles.end(), nullptr); it != vehicles.end()) {
    trafficIndex_.Compacted(static_cast<size_t>(it - vehicles.begin()));
    vehicles.erase(it);
  }
  DropNulls(airplanes);
  DropNulls(cargoAirplanes);
  for (size_t i = 0; i < maintenanceVehicles.size(); ++i) {
    if (!maintenanceVehicles[i]) maintenanceVehicles.erase(maintenanceVehicles.begin() + static_cast<ptrdiff_t>(i));
  }
  return 0;
}

// Only the passenger list is saved, as a count then one id per entry: two airplanes with the
// second null give 12 bytes, 2, its id, 0xFFFFFFFF.
bool cEntity_AmbientManager::Save(SerialBlock* bytes, uint32_t* size) {
  SaveRecordWriter out;
  out.PutU32(static_cast<uint32_t>(airplanes.size()));
  for (cEntity_Airplane* airplane : airplanes)
    out.PutU32(airplane && airplane->flight ? airplane->flight->flightId : kNoFlight);
  return out.Release(bytes, size);
}

bool cEntity_AmbientManager::CheckRecord(const uint8_t* bytes, uint32_t size, std::string* why) {
  ByteReader r(bytes, size);
  const uint32_t n = r.U32();
  // The bytes after the count must be exactly four per flight: size 12 gives n 2 and 8 bytes,
  // accepted; size 13 leaves 9 bytes, refused.
  if (!bytes || !r.Ok() || r.Remaining() / 4 != n || r.Remaining() % 4 != 0) {
    if (why) *why = "it does not hold its " + std::to_string(n) + " flights";
    return false;
  }
  return true;
}

// Only the ids are kept; the airplanes are made when RegisterAndRestore runs.
bool cEntity_AmbientManager::LoadFromBlob(const uint8_t* bytes, uint32_t size) {
  if (!bytes) return false;
  std::string why;
  if (!CheckRecord(bytes, size, &why)) {
    platform::DebugPrintf("[cEntity_AmbientManager] save blob of %u bytes refused: %s\n", size, why.c_str());
    return false;
  }
  ByteReader r(bytes, size);
  const uint32_t n = r.U32();
  // n is bounded by the checked size, so the reads below stay inside the blob.
  std::vector<uint32_t> ids(n);
  for (uint32_t& id : ids) id = r.U32();
  flightsToRestore = std::move(ids);
  return true;
}

cEntity_Airplane* cEntity_AmbientManager::MakeAirplane(cFlightContract* flight, BOInstance* runway) {
  cKV9_GlobalWrapper* table = Table();
  cGameManager* game = GameManagerOf(table);
  // Null without a flight, with the NoAmbients switch on or without a game manager.
  if (!flight || noAmbients || !game) return nullptr;
  cEntity_Base* made = nullptr;
  if (status::Failed(game->SpawnEntity(cEntity_Airplane::kSpawnName, &made))) return nullptr;
  // A spawn that yields another entity type gives null here.
  auto* airplane = dynamic_cast<cEntity_Airplane*>(made);
  if (!airplane) return nullptr;
  airplane->SetFlight(flight);
  // The model is set only with a graphics service and a non-empty model name.
  if (table->graphics && flight->airplane && !flight->airplane->model.empty())
    airplane->SetModelName(table->graphics, flight->airplane->model);
  std::list<std::string> services{"AmbientRenderService"};
  game->AttachToServices(services, airplane);
  if (cSimulation_Clock* clock = GameClockOf(table)) clock->RegisterTimeObject(airplane);
  // The caller sets gate, stand and building, then calls Appear.
  airplane->SetScale(0.05f, 0.05f, 0.05f);
  airplane->runway = runway;
  return airplane;
}

void cEntity_AmbientManager::CreateCargoAirplane(cFlightContract* flight, BOInstance* runway, BOInstance* storage) {
  cEntity_Airplane* airplane = MakeAirplane(flight, runway);
  if (!airplane) return;
  cKV9_GlobalWrapper* table = Table();
  AirportSite* site = table->airportManager ? table->airportManager->GetSite() : nullptr;
  // A cargo airplane's gate is its storage's drop-off node; it stays null without a site or
  // storage.
  airplane->gate = site && storage ? site->DropoffNode(storage) : nullptr;
  airplane->standIndex = 0;
  airplane->storage = storage;
  airplane->cargoFlight = 1;
  airplane->Appear();
  if (flight->airplane) airplane->OnTargetEvent(kTargetEvent_PlaneSound);
  // Cargo airplanes are kept apart from the passenger list that Save writes.
  cargoAirplanes.push_back(airplane);
}

void cEntity_AmbientManager::CreatePassengerAirplane(cFlightContract* flight, BOInstance* runway,
                                                     BOInstance* terminal) {
  cEntity_Airplane* airplane = MakeAirplane(flight, runway);
  if (!airplane) return;
  cKV9_GlobalWrapper* table = Table();
  AirportSite* site = table->airportManager ? table->airportManager->GetSite() : nullptr;
  airplane->gate = site && terminal ? site->GateNode(terminal, flight->slotKeys[0]) : nullptr;
  // The stand is the gate: the terminal keeps one parked airplane per gate.
  airplane->standIndex = flight->slotKeys[0];
  airplane->terminal = terminal;
  airplane->Appear();
  if (flight->airplane) airplane->OnTargetEvent(kTargetEvent_PlaneSound);
  airplanes.push_back(airplane);
}

void cEntity_AmbientManager::RestoreAirplane(uint32_t flightId) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_ContractManager* contracts = table ? table->contractManager : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  AirportSite* site = table && table->airportManager ? table->airportManager->GetSite() : nullptr;
  if (!contracts || !buildings || !site) return;
  cFlightContract* flight = nullptr;
  // The loop does not stop at a match, so the last flight with the id is used.
  for (cFlightContract* f : contracts->allFlights) {
    if (f->flightId == flightId) flight = f;
  }
  // The terminal is found again from the flight's building type, not from a saved instance.
  BOInstance* terminal = flight ? buildings->FindTerminalOfType(flight->buildingWord) : nullptr;
  if (!terminal) return;
  // A restored airplane takes the site's first runway, or none.
  BOInstance* runway = site->Runways().empty() ? nullptr : site->Runways().front();
  cEntity_Airplane* airplane = MakeAirplane(flight, runway);
  if (!airplane) return;
  airplane->terminal = terminal;
  airplane->standIndex = flight->slotKeys[0];
  airplane->gate = site->GateNode(airplane->terminal, airplane->standIndex);
  airplane->Appear();
  airplane->arrivalDone = 1;
  // The gate node's lock is set and the airplane marked as its holder before it arrives at and
  // parks at the gate.
  if (airplane->gate) {
    airplane->gate->lock = 1;
    airplane->holdsGateLock = 1;
  }
  airplane->GateArrival(true);
  airplane->Park();
  airplanes.push_back(airplane);
}

// Both lists are tried because the caller does not say which one holds the airplane.
void cEntity_AmbientManager::ForgetAirplane(cEntity_Airplane* airplane) {
  ForgetIn(airplanes, airplane);
  ForgetIn(cargoAirplanes, airplane);
  // Vehicles still serving it must not reach back into a finished airplane.
  for (cEntity_Maintanance* vehicle : maintenanceVehicles) {
    if (vehicle && vehicle->airplane == airplane) vehicle->airplane = nullptr;
  }
}

void cEntity_AmbientManager::SpawnVehicle(uint16_t fromX, uint16_t fromY, uint16_t toX, uint16_t toY, uint32_t kind,
                                          BOInstance* building, uint8_t direction) {
  if (noAmbients) return;
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  cBuildableObject* type = building && buildings ? buildings->InstanceType(building) : nullptr;
  // Parking pays before AdmitOrdinary, so a vehicle refused by the limit still brings its income.
  if ((kind & kVehicleKind_Parking) && type && stats) {
    const uint8_t level = buildings->TypeLevel(type);
    double charge = 0.0;
    // Level 3 pays a 5-to-14 draw times 24 times 1.5, a draw of 5 giving 180; level 2 a draw of 2
    // gives 120; any other level a draw of 3 gives 12.
    if (level == 3) charge = Noise_RandomIntInRange(5, 14) * 24 * 1.5;
    else if (level == 2) charge = Noise_RandomIntInRange(2, 5) * 24 * 2.5;
    else charge = Noise_RandomIntInRange(1, 4) * 4.0;
    stats->AddParkingIncome(static_cast<float>(charge));
  }
  if (!AdmitOrdinary(kind)) return;
  cEntity_Vehicle* vehicle = MakeVehicle(kind);
  if (!vehicle) return;
  // The refused count at spawn time is kept on the vehicle.
  vehicle->refusedBefore = refusedCount;
  // Trips from the entrance end at the road cell before the building (the
  // first cell); trips between buildings run from the first to the second.
  const bool between = (kind & (kVehicleKind_Service | kVehicleKind_Snow)) && !(kind & kVehicleKind_RoundTrip);
  vehicle->destinationBuilding = building;
  // The vehicle is listed before StartArrival, so it is counted and found by traffic queries from
  // its first move.
  AddVehicle(vehicle);
  if (between) vehicle->StartArrival(toX, toY, fromX, fromY, kind, direction);
  else vehicle->StartArrival(fromX, fromY, toX, toY, kind, direction);
}

PathRequest* cEntity_AmbientManager::RequestRouteFromTaxiwayAccess(BOInstance* building, uint16_t x, uint16_t y) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!building || !finder || !buildings) return nullptr;
  std::vector<TaxiwayAccessCell> cells;
  buildings->InstanceTaxiwayAccessCells(building, cells);
  cPathNode* start = nullptr;
  for (const TaxiwayAccessCell& cell : cells) {
    // The first access cell with a node is the start; later cells are not tried even when it leads
    // nowhere.
    if ((start = finder->GetNodeAt(cell.x, cell.y))) break;
  }
  cPathNode* target = finder->GetNodeAt(x, y);
  if (!start || !target) return nullptr;
  // The caller owns the request: it must cancel it or keep it.
  return finder->RequestPath(start, target, 1, 0, 0);
}

bool cEntity_AmbientManager::CanRouteFromTaxiwayAccess(BOInstance* building, uint16_t x, uint16_t y) {
  PathRequest* request = RequestRouteFromTaxiwayAccess(building, x, y);
  if (!request) return false;
  // True as soon as a request exists; the route it holds is not looked at.
  Table()->pathFinder->CancelRequest(request);
  return true;
}

bool cEntity_AmbientManager::ConnectBuilding(BOInstance* building, uint16_t x, uint16_t y) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  cPathNode* node = building && finder ? finder->GetNodeAt(x, y) : nullptr;
  if (!node) return false;
  MaintConnectionData* connection = ConnectionAt(node);
  // A building already remembered for the node counts as connected without a new search.
  if (connection &&
      std::find(connection->buildings.begin(), connection->buildings.end(), building) != connection->buildings.end())
    return true;
  PathRequest* request = RequestRouteFromTaxiwayAccess(building, x, y);
  if (!request) return false;
  // Any non-empty route counts here, one cell included.
  const bool reached = !request->route.empty();
  finder->CancelRequest(request);
  if (!reached) return false;
  if (!connection) {
    // The new entry is appended; ConnectionAt indexes it on its next call.
    maintConnections.push_back({node, {}});
    connection = &maintConnections.back();
  }
  connection->buildings.push_back(building);
  return true;
}

MaintConnectionData* cEntity_AmbientManager::ConnectionAt(cPathNode* node) {
  // More entries indexed than listed means the list was cleared, so the index is rebuilt from
  // scratch.
  if (connectionsIndexed_ > maintConnections.size()) {
    connectionIndex_.clear();
    connectionsIndexed_ = 0;
  }
  // The first entry of a node is the one found, as a walk in list order
  // would find it.
  for (; connectionsIndexed_ < maintConnections.size(); ++connectionsIndexed_)
    connectionIndex_.try_emplace(maintConnections[connectionsIndexed_].node, connectionsIndexed_);
  auto it = connectionIndex_.find(node);
  if (it == connectionIndex_.end()) return nullptr;
  // The index entry is used only while that place still names the node; OnPathNodeRemoved nulls
  // entries and erases their index keys.
  if (it->second < maintConnections.size() && maintConnections[it->second].node == node)
    return &maintConnections[it->second];
  // The list was rewritten behind the index: walked instead.
  auto found = std::find_if(maintConnections.begin(), maintConnections.end(),
                            [node](const MaintConnectionData& c) { return c.node == node; });
  return found == maintConnections.end() ? nullptr : &*found;
}

bool cEntity_AmbientManager::RoutesFromTaxiwayAccess(BOInstance* building, uint16_t x, uint16_t y) {
  cKV9_GlobalWrapper* table = Table();
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  AirportBuildings* buildings = table ? table->airportBuildings : nullptr;
  if (!building || !finder || !buildings) return false;
  const auto searched = [&] {
    PathRequest* made = RequestRouteFromTaxiwayAccess(building, x, y);
    const bool routed = made && made->route.size() >= 2;
    if (made) finder->CancelRequest(made);
    return routed;
  };
  // A search cut short (a finder busy with another, or a step budget) ends
  // without a route for reasons other than the links: asked as before.
  if (finder->IsBusy() || finder->budget != 0xFFFFFFFFu) return searched();
  std::vector<TaxiwayAccessCell> accessCells;
  buildings->InstanceTaxiwayAccessCells(building, accessCells);
  cPathNode* start = nullptr;
  for (const TaxiwayAccessCell& cell : accessCells) {
    if ((start = finder->GetNodeAt(cell.x, cell.y))) break;
  }
  cPathNode* target = finder->GetNodeAt(x, y);
  if (!start || !target) return false;
  // Cells are numbered row by row: on a grid 100 wide, node (3, 2) is cell 203.
  const size_t cells = static_cast<size_t>(finder->width) * finder->height;
  const auto cellOf = [&](const cPathNode* node) { return static_cast<size_t>(node->y) * finder->width + node->x; };
  // A node outside the finder's grid falls back to a real search.
  if (cellOf(start) >= cells || cellOf(target) >= cells) return searched();
  // The cache holds for one finder and one graph version; any change of either empties it.
  if (knownRoutesFinder_ != finder || knownRoutesVersion_ != finder->GetGraphVersion()) {
    reachable_.clear();
    knownRoutesFinder_ = finder;
    knownRoutesVersion_ = finder->GetGraphVersion();
  }
  // The search from the start uses turn costs and no reservations: it finds
  // the target exactly when the links lead there. Every cell the links lead
  // to from the start is marked once, and each later question is a look-up.
  std::vector<bool>& reached = reachable_[start];
  // Each start node's reachable cells are found once and reused until the graph changes.
  if (reached.empty()) reached = finder->CellsLinkedFrom({start}, {});
  // A route of one cell (the start is the target) serves nothing.
  return start != target && reached[cellOf(target)];
}

BOInstance* cEntity_AmbientManager::FindServiceSource(uint16_t x, uint16_t y, uint32_t kind, PathRequest** request) {
  // The out request is null unless a building is returned with a route.
  if (request) *request = nullptr;
  cKV9_GlobalWrapper* table = Table();
  AirportSite* site = table && table->airportManager ? table->airportManager->GetSite() : nullptr;
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  if (!site || !finder) return nullptr;
  // No route ends at a cell without a path node, so no building can serve
  // it: answered before the walk over every building, which an airplane
  // waiting for a service would otherwise repeat each tick.
  cPathNode* node = finder->GetNodeAt(x, y);
  if (!node) return nullptr;
  const auto routed = [&](BOInstance* building) {
    // The building's service kinds must share a bit with the asked kind.
    if (!(site->ServiceKinds(building) & kind)) return false;
    // Without an out request only reachability is needed, answered from the cache.
    if (!request) return RoutesFromTaxiwayAccess(building, x, y);
    PathRequest* made = RequestRouteFromTaxiwayAccess(building, x, y);
    // A kept request of two cells or more passes to the caller; shorter ones are cancelled.
    if (made && made->route.size() >= 2) {
      *request = made;
      return true;
    }
    if (made) finder->CancelRequest(made);
    return false;
  };
  // The buildings known to reach the node first, then any that serves the
  // kind.
  if (MaintConnectionData* connection = ConnectionAt(node)) {
    for (BOInstance* building : connection->buildings) {
      if (routed(building)) return building;
    }
  }
  for (BOInstance* building : PlacedBuildings()) {
    if (!routed(building)) continue;
    // Remembered for the node, so the next airplane there is served
    // without a walk over every building.
    if (MaintConnectionData* connection = ConnectionAt(node)) connection->buildings.push_back(building);
    else maintConnections.push_back({node, {building}});
    return building;
  }
  return nullptr;
}

bool cEntity_AmbientManager::CanServeCell(uint16_t x, uint16_t y, uint32_t kind) {
  return FindServiceSource(x, y, kind, nullptr) != nullptr;
}

void cEntity_AmbientManager::SpawnMaintenanceVehicle(uint16_t x, uint16_t y, bool returns, uint32_t kind,
                                                     cEntity_Airplane* airplane) {
  cKV9_GlobalWrapper* table = Table();
  cGameManager* game = GameManagerOf(table);
  PathRequest* request = nullptr;
  BOInstance* source = FindServiceSource(x, y, kind, &request);
  cEntity_Base* made = nullptr;
  // A vehicle is spawned only when a source building was found.
  auto* vehicle = source && game && status::Ok == game->SpawnEntity(kMaintenanceSpawn, &made)
                      ? dynamic_cast<cEntity_Maintanance*>(made)
                      : nullptr;
  if (!vehicle) {
    // On failure the found request is cancelled and a spawned entity of the wrong type destroyed.
    if (request && table->pathFinder) table->pathFinder->CancelRequest(request);
    if (made && game) game->DestroyEntity(made);
    // A vehicle that cannot be made ends at once, as a vehicle without a
    // model for its kind does: the airplane stops waiting for it.
    if (!airplane) return;
    // Every service slot of the kind has its under-way flag cleared; the cargo kind uses the extra
    // slot at kServiceCount.
    for (uint32_t s = 0; s < kServiceCount; ++s) {
      if (cEntity_Airplane::kServiceKinds[s] == kind) airplane->servicesUnderWay[s] = 0;
    }
    if (kind == cEntity_Airplane::kCargoKind) airplane->servicesUnderWay[kServiceCount] = 0;
    return;
  }
  maintenanceVehicles.push_back(vehicle);
  // The vehicle starts at the route's first node, or at the served cell itself when there is no
  // route.
  const cPathNode* start = request && !request->route.empty() ? request->route.front() : nullptr;
  vehicle->Start(request, x, y, start ? start->x : x, start ? start->y : y, returns, kind, airplane);
}
