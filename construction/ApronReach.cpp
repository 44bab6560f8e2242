/*
 * Judges whether service vehicles could get from a building's apron side to the gates its
 * airplanes use. It marks the cells the building will occupy, collects the airside nodes around
 * its first in-grid access rectangle, and floods the path graph from them with those cells
 * blocked. Every placed and under-construction building is then scanned for passenger gates and
 * cargo drop-off cells whose requested services cover the building's kinds, and each such gate is
 * checked for a linked service cell per service. The first covered and reachable gate settles the
 * answer; otherwise the result tells whether any covered gate existed.
 */
#include "construction/ApronReach.h"

#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/TerminalInstance.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/AirportManager.h"
#include "simulation/AirportSite.h"
#include "simulation/Airplane.h"
#include "simulation/PathFinder.h"
#include "simulation/TaxiwayAccessNodes.h"

namespace {

// Mask that keeps only the site's airplane service kinds, so other services the building gives do
// not decide the judgement.
constexpr uint32_t kAirplaneServiceKinds = cEntity_Airplane::kPassengerServiceKinds | cEntity_Airplane::kCargoServiceKinds;

// The grid cells the building takes: its footprint and its access tiles.
// Once it is built no other node stands there.
std::vector<bool> CellsTaken(BOInstance* building, const std::vector<TaxiwayAccessCell>& access, uint16_t width,
                             uint16_t height) {
  // Row-major grid of width x height cells, indexed y * width + x, matching the index used by
  // ApronSideNodes.
  std::vector<bool> taken(static_cast<size_t>(width) * height, false);
  const auto take = [&](int32_t x, int32_t y) {
    // Cells outside the grid are dropped rather than clamped, so a footprint running off the edge
    // marks only its in-grid part.
    if (x >= 0 && y >= 0 && x < width && y < height) taken[static_cast<size_t>(y) * width + x] = true;
  };
  FootprintRecord footprint;
  building->CallTypeFootprintCells(&footprint);
  // A record with a nonzero count but no rectangle array is treated as empty.
  for (uint8_t i = 0; i < footprint.count && footprint.rects; ++i) {
    const FootprintRect& r = footprint.rects[i];
    // Footprint rectangles are relative to the building's cell: l is the row count along y and w
    // the column count along x.
    for (int32_t j = 0; j < r.l; ++j)
      for (int32_t k = 0; k < r.w; ++k) take(building->x + r.x + k, building->y + r.y + j);
  }
  // Access rectangles are already in grid coordinates, turned and moved by GetTaxiwayAccessCells,
  // so no building offset is added.
  for (const TaxiwayAccessCell& rect : access)
    for (int32_t j = 0; j < rect.length; ++j)
      for (int32_t k = 0; k < rect.width; ++k) take(rect.x + k, rect.y + j);
  return taken;
}

// The nodes the access tiles of the rectangle will be linked with: the
// airside tiles on the cells along its four sides, outside the building.
// A vehicle starts from the first access tile, joined to the whole row.
std::vector<const cPathNode*> ApronSideNodes(cPathFinder& finder, const TaxiwayAccessCell& rect,
                                             const std::vector<bool>& taken) {
  std::vector<const cPathNode*> nodes;
  // A cell adds its node only if it is inside the grid, not taken by the building, has a node, and
  // that node is not road.
  const auto look = [&](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= finder.width || y >= finder.height) return;
    if (taken[static_cast<size_t>(y) * finder.width + x]) return;
    const cPathNode* node = finder.GetNodeAt(x, y);
    if (node && node->kind != kPathNode_Road) nodes.push_back(node);
  };
  // x1 and y1 are exclusive ends; the walk covers the four edge rows only, not the diagonal
  // corners. Example: rect (5,5) width 2 length 1 probes (5,4), (6,4), (5,6), (6,6), (4,5) and
  // (7,5).
  const int32_t x0 = rect.x, y0 = rect.y, x1 = x0 + rect.width, y1 = y0 + rect.length;
  for (int32_t x = x0; x < x1; ++x) {
    look(x, y0 - 1);
    look(x, y1);
  }
  for (int32_t y = y0; y < y1; ++y) {
    look(x0 - 1, y);
    look(x1, y);
  }
  return nodes;
}

// The cell a cargo airplane stands at beside the storage: its first
// drop-off place.
bool CargoGateCell(BOInstance* building, uint16_t* x, uint16_t* y) {
  auto* storage = dynamic_cast<StorageInstance*>(building);
  cBuildableObject* type = storage ? storage->GetType() : nullptr;
  if (!type || type->GetDropoffPlaces().empty()) return false;
  const StorageDropoff place = storage->DropoffOnPlot(type->GetDropoffPlaces().front());
  *x = place.x;
  *y = place.y;
  return true;
}

}  // namespace

ApronReach JudgeApronReach(cKV9_GlobalWrapper* table, BOInstance* building) {
  cEntity_BuildingManager* manager = table ? table->buildingManager : nullptr;
  cPathFinder* finder = table ? table->pathFinder : nullptr;
  AirportSite* site = table && table->airportManager ? table->airportManager->GetSite() : nullptr;
  // Any missing service or building gives kNoService, the same result as a building with nothing
  // to send.
  if (!building || !manager || !finder || !site) return ApronReach::kNoService;
  const uint32_t kinds = site->ServiceKinds(building) & kAirplaneServiceKinds;
  std::vector<TaxiwayAccessCell> access;
  manager->InstanceTaxiwayAccessCells(building, access);
  if (!kinds || access.empty()) return ApronReach::kNoService;

  const std::vector<bool> taken = CellsTaken(building, access, finder->width, finder->height);
  std::vector<const cPathNode*> starts;
  for (const TaxiwayAccessCell& rect : access) {
    // Only the first access rectangle whose origin lies inside the grid supplies start nodes; the
    // loop stops there even if that rectangle yields none.
    if (rect.x >= finder->width || rect.y >= finder->height) continue;
    starts = ApronSideNodes(*finder, rect, taken);
    break;
  }
  // No airside node around the apron side means nothing to flood from.
  if (starts.empty()) return ApronReach::kNoPavement;
  // The flood treats the building's cells as blocked, modelling the graph as the placement will
  // leave it.
  const std::vector<bool> linked = finder->CellsLinkedFrom(starts, taken);

  // A gate counts when the airplane there asks for every service the
  // building gives, and is reached when each of them would be sent.
  bool anyGate = false;
  // Example: a building giving only cargo kinds fails the subset test at every passenger gate, so
  // those gates neither count as gates nor as reached.
  const auto served = [&](int32_t gateX, int32_t gateY, uint8_t rotation, uint32_t asked) {
    if ((kinds & asked) != kinds) return false;
    // Set before the per-service check so a covered but unreachable gate turns the final answer
    // into kNoGateReached instead of kNoGate.
    anyGate = true;
    // Each service the building gives must have its own service cell linked; one unlinked service
    // rejects the gate.
    for (uint32_t service = 0; service < kServiceCount; ++service) {
      if (!(kinds & cEntity_Airplane::kServiceKinds[service])) continue;
      if (!cEntity_Airplane::ServiceCellLinked(gateX, gateY, rotation, service, linked, finder->width, finder->height))
        return false;
    }
    return true;
  };
  std::vector<BOInstance*> buildings(manager->placed.begin(), manager->placed.end());
  const auto& underConstruction = manager->statusGroups[cEntity_BuildingManager::kIcon_Construction];
  buildings.insert(buildings.end(), underConstruction.begin(), underConstruction.end());
  // The building's own drop-off place takes cargo airplanes too.
  buildings.push_back(building);
  for (BOInstance* other : buildings) {
    // Gate cells are judged with the rotation of the building that owns the gate, not the one
    // being placed.
    const uint8_t rotation = site->BuildingRotation(other);
    if (auto* terminal = dynamic_cast<TerminalInstance*>(other)) {
      for (const cPathNode* gate : terminal->gates) {
        if (gate && served(gate->x, gate->y, rotation, cEntity_Airplane::kPassengerServiceKinds))
          return ApronReach::kReachesGate;
      }
    }
    uint16_t x = 0, y = 0;
    if (CargoGateCell(other, &x, &y) && served(x, y, rotation, cEntity_Airplane::kCargoServiceKinds))
      return ApronReach::kReachesGate;
  }
  // No covered gate at all means the airport offers no gate for these airplanes.
  return anyGate ? ApronReach::kNoGateReached : ApronReach::kNoGate;
}

// Maps each result to its status sentence; the final return covers values outside the enumerators.
const char* ApronReachText(ApronReach reach) {
  switch (reach) {
    case ApronReach::kNoService:
      return "";
    case ApronReach::kReachesGate:
      return "The apron side meets pavement that reaches a gate.";
    case ApronReach::kNoPavement:
      return "No apron or taxiway meets the apron side here.";
    case ApronReach::kNoGate:
      return "The apron side has no gate to reach: build a terminal.";
    case ApronReach::kNoGateReached:
      return "The pavement at the apron side reaches no gate.";
  }
  return "";
}
