// The links of placed buildings with the road and taxiway networks and the
// control towers, and the restore steps that make them again after a load.
#include <algorithm>
#include <limits>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/Facilities.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/RoadManager.h"
#include "simulation/TaxiwayAccessNodes.h"
#include "construction/TerminalInstance.h"
#include "engine/math/Noise.h"
#include "engine/services/GlobalWrapper.h"

namespace {

// Clamps a count to the 255 an 8-bit connection counter can hold: 300 contacts store as 255, 12 as
// 12.
uint8_t Saturated(uint32_t count) { return static_cast<uint8_t>(std::min<uint32_t>(count, 0xFF)); }

}  // namespace

// The number of contacts of non-road path nodes with the ring of cells
// around each footprint rectangle (a tile touching two rectangles counts
// twice).
static uint32_t TaxiwayContacts(BOInstance* instance, cEntity_GamePlot* plot, cPathFinder* finder) {
  // A missing instance, plot or path finder gives zero contacts rather than an error.
  if (!instance || !plot || !finder) return 0;
  FootprintRecord footprint;
  instance->CallTypeFootprintCells(&footprint);
  const int32_t w = plot->GetWidth();
  const int32_t h = plot->GetHeight();
  uint32_t contacts = 0;
  // A cell counts only when it lies on the plot and holds a path node that is not road. Empty
  // cells and road nodes add nothing.
  auto look = [&](int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0 || cx >= w || cy >= h) return;
    const cPathNode* node = finder->GetNodeAt(cx, cy);
    if (node && node->kind != kPathNode_Road) ++contacts;
  };
  // The loop also stops when the footprint record has no rectangle array, whatever its count says.
  for (uint8_t i = 0; i < footprint.count && footprint.rects; ++i) {
    const FootprintRect& r = footprint.rects[i];
    const int32_t x = instance->x + r.x;
    const int32_t y = instance->y + r.y;
    // The rows above and below reach one cell past each end, so they take the corners. For a
    // rectangle at x = 10 with w = 3, cells 9 to 13 are looked at on rows y - 1 and y + l.
    for (int32_t cx = x - 1; cx <= x + r.w; ++cx) {
      look(cx, y - 1);
      look(cx, y + r.l);
    }
    // The side columns cover only the rectangle's own rows, since the rows took the corners. A 3
    // by 2 rectangle thus has a ring of 5*2 + 2*2 = 14 cells.
    for (int32_t cy = y; cy < y + r.l; ++cy) {
      look(x - 1, cy);
      look(x + r.w, cy);
    }
  }
  return contacts;
}

// Each access point looks at the road section on the cell in front of it. A section that is not a
// junction is only turned into one here, with no connection counted in this pass. An existing
// junction has its path node linked to its buildings, and counts a connection only when the last
// flood reached that node.
bool cEntity_BuildingManager::LinkRoadAccess(BOInstance* instance) {
  cEntity_RoadManager* roads = table_ ? table_->roadManager : nullptr;
  cPathFinder* finder = table_ ? table_->pathFinder : nullptr;
  // With no instance or no road manager nothing is linked, and the result is still true.
  if (!instance || !roads) return true;
  std::vector<RoadAccessCell> cells;
  GetRoadAccessCells(instance, cells);
  for (const RoadAccessCell& cell : cells) {
    int32_t fx = 0, fy = 0;
    RoadAccessFrontCell(cell, &fx, &fy);
    RoadSection* section = roads->GetSectionAt(fx, fy);
    if (!section) continue;
    if (section->kind != RoadJunction) {
      // Re-formed with a junction facing the building; the flood that
      // follows counts the connection.
      roads->MakeJunctionAt(static_cast<uint16_t>(fx), static_cast<uint16_t>(fy));
      continue;
    }
    // Without a path finder a junction is left unlinked and no connection is counted.
    cPathNode* node = finder ? finder->GetNodeAt(fx, fy) : nullptr;
    if (!node) continue;
    roads->LinkJunctionBuildings(node);
    if (node->visited) instance->AddRoadConnection();
  }
  return true;
}

// Every access cell that has a road section in front of it loses that section and gets a plain 1
// by 1 piece. The road mesh is rebuilt once, after all cells, and only if at least one cell was
// touched.
bool cEntity_BuildingManager::UnlinkRoadAccess(BOInstance* instance) {
  cEntity_RoadManager* roads = table_ ? table_->roadManager : nullptr;
  if (!instance || !roads) return true;
  std::vector<RoadAccessCell> cells;
  GetRoadAccessCells(instance, cells);
  bool changed = false;
  for (const RoadAccessCell& cell : cells) {
    int32_t fx = 0, fy = 0;
    RoadAccessFrontCell(cell, &fx, &fy);
    if (!roads->GetSectionAt(fx, fy)) continue;
    // The junction that served the building goes; the cell is laid again as
    // a plain piece (free: it was paid for) and classified afresh.
    roads->RemoveRoadAt(static_cast<uint16_t>(fx), static_cast<uint16_t>(fy));
    if (roads->PlaceRoad(static_cast<uint16_t>(fx), static_cast<uint16_t>(fy), 1, 1, false))
      roads->FinishRoadPlacement();
    // The cell counts as changed even when PlaceRoad refused, so the mesh is rebuilt for a removal
    // alone.
    changed = true;
  }
  if (changed) roads->RebuildRoadMesh();
  return true;
}

// Files the building in the slot of each road node in front of its access points. Unlike
// LinkRoadAccess, this makes no junction and leaves the road manager alone. Cells without a node,
// or with a node that is not road, are skipped.
void cEntity_BuildingManager::LinkRoadAccessNodes(BOInstance* instance) {
  cPathFinder* finder = table_ ? table_->pathFinder : nullptr;
  if (!instance || !finder) return;
  std::vector<RoadAccessCell> cells;
  GetRoadAccessCells(instance, cells);
  for (const RoadAccessCell& cell : cells) {
    int32_t fx = 0, fy = 0;
    RoadAccessFrontCell(cell, &fx, &fy);
    cPathNode* node = finder->GetNodeAt(fx, fy);
    if (!node || node->kind != kPathNode_Road) continue;
    // The access direction is masked to 0 to 3 and turned round. The node records the building on
    // its side that faces back toward the building, not the side the access point faces.
    node->buildings[OppositeDirection(cell.direction & 3)] = instance;
    if (node->visited) instance->AddRoadConnection();
  }
}

// Adds one connection per contact to whatever the counter already holds, so running it twice on
// one building counts every contact twice.
void cEntity_BuildingManager::CountTaxiwayContacts(BOInstance* instance) {
  const uint32_t contacts =
      TaxiwayContacts(instance, table_ ? table_->gamePlot : nullptr, table_ ? table_->pathFinder : nullptr);
  for (uint32_t i = 0; i < contacts; ++i) instance->AddTaxiwayConnection();
}

// The node is taken at the centre of an access cell's area, with integer halves: x = 20 and width
// 5 give x 22. Without a path finder every node is null, yet a terminal still gets its gates.
void cEntity_BuildingManager::LinkTaxiwayAccessNodes(BOInstance* instance) {
  cPathFinder* finder = table_ ? table_->pathFinder : nullptr;
  if (!instance) return;
  std::vector<TaxiwayAccessCell> cells;
  instance->GetTaxiwayAccessCells(cells);
  auto centreNode = [&](const TaxiwayAccessCell& cell) -> cPathNode* {
    return finder ? finder->GetNodeAt(cell.x + cell.width / 2, cell.y + cell.length / 2) : nullptr;
  };
  if (auto* runway = dynamic_cast<RunwayInstance*>(instance)) {
    // A runway uses only its first access cell. It gets a null node when it has none.
    runway->node = cells.empty() ? nullptr : centreNode(cells[0]);
  } else if (auto* terminal = dynamic_cast<TerminalInstance*>(instance)) {
    // A terminal that already has gates is left as it is, so gates are never added twice.
    if (!terminal->gates.empty()) return;
    for (const TaxiwayAccessCell& cell : cells)
      terminal->AddGate(centreNode(cell), static_cast<uint8_t>(Noise_RandomIntInRange(0, 23)));
    // One airplane slot per gate, each starting empty.
    terminal->airplanes.assign(terminal->gates.size(), nullptr);
  }
}

// The pool lists each tower once per unit of its type's capacity: a tower of capacity 2 appears
// twice. Each runway takes the pool entry with the lowest level that still meets its requirement.
// On equal levels the first entry wins, because the comparison is strict.
void cEntity_BuildingManager::AssignControlTowers(const std::vector<RunwayInstance*>& buildings) {
  std::vector<OrgInstance*> pool;
  for (OrgInstance* tower : controlTowers) {
    auto* type = dynamic_cast<cOrganizationalFacility*>(tower->GetType());
    const int32_t capacity = type ? type->GetCapacity() : 0;
    for (int32_t i = 0; i < capacity; ++i) pool.push_back(tower);
  }
  for (RunwayInstance* runway : buildings) {
    auto* type = dynamic_cast<cRunway*>(runway->GetType());
    const uint8_t required = type ? type->requiredTowerLevel : 0;
    auto chosen = pool.end();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      const uint8_t level = OidLevel((*it)->word);
      if (level < required) continue;
      if (chosen == pool.end() || level < OidLevel((*chosen)->word)) chosen = it;
    }
    // A runway that no tower can serve is skipped, and its tower field is left untouched.
    if (chosen == pool.end()) continue;
    OrgInstance* tower = *chosen;
    auto* towerType = dynamic_cast<cOrganizationalFacility*>(tower->GetType());
    const size_t capacity = towerType ? static_cast<size_t>(std::max(towerType->GetCapacity(), 0)) : 0;
    // The tower takes the runway only when it has room and does not hold it already. Its runways
    // held from before count against the capacity.
    if (tower->runways.size() < capacity &&
        std::find(tower->runways.begin(), tower->runways.end(), runway) == tower->runways.end()) {
      tower->runways.push_back(runway);
      runway->tower = tower;
    }
    // The entry is used up even when the runway was not added, so each runway spends one unit of
    // capacity.
    pool.erase(chosen);
  }
}

// Both counters are set here, not added to: road links from the last flood and taxiway contacts,
// each clamped to 255. Only after both are set is the functional state evaluated. Buildings under
// construction are counted along with the placed ones.
void cEntity_BuildingManager::RecountConnections() {
  cPathFinder* finder = table_ ? table_->pathFinder : nullptr;
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  std::vector<BOInstance*> all(placed.begin(), placed.end());
  all.insert(all.end(), statusGroups[kIcon_Construction].begin(), statusGroups[kIcon_Construction].end());
  // Road links as the flood counts them: one per building side of a node
  // the last flood reached.
  std::vector<std::pair<BOInstance*, uint32_t>> roadLinks;
  for (BOInstance* building : all) roadLinks.emplace_back(building, 0);
  // Sorted by pointer so that each side found beside a node can be looked up by binary search.
  std::sort(roadLinks.begin(), roadLinks.end());
  if (finder) {
    for (cPathNode* node = finder->GetNodeListHead(); node; node = node->next) {
      if (!node->visited) continue;
      for (RoadSideBuilding* near : node->buildings) {
        // Only placed buildings are filed beside road nodes.
        BOInstance* side = static_cast<BOInstance*>(near);
        if (!side) continue;
        auto it = std::lower_bound(roadLinks.begin(), roadLinks.end(), std::make_pair(side, uint32_t{0}));
        // A side that is not among these buildings is ignored.
        if (it != roadLinks.end() && it->first == side) ++it->second;
      }
    }
  }
  for (BOInstance* building : all) {
    // Every building in the list was entered above, so the lookup always finds its own entry.
    auto it = std::lower_bound(roadLinks.begin(), roadLinks.end(), std::make_pair(building, uint32_t{0}));
    building->roadConnections = Saturated(it->second);
    building->taxiwayConnections = Saturated(TaxiwayContacts(building, plot, finder));
    building->RefreshFunctional();
  }
}

// --- Restore steps -----------------------------------------------------------

void cEntity_BuildingManager::SetUpRestoredInstance(BOInstance* instance) {
  // Turned as the icons already shown are: a game loaded paused shows it so
  // until the clock runs.
  BuildIconMatrix(instance, timeAccumulator);
  // Runs after the icon matrix is built, and adds to the taxiway counter the restored instance
  // already holds.
  CountTaxiwayContacts(instance);
}

// Only the nodes' building slots are set. The road sections stay as they were saved, with no
// junction made.
void cEntity_BuildingManager::LinkRestoredInstance(BOInstance* instance) { LinkRoadAccessNodes(instance); }

void cEntity_BuildingManager::OnRestoredRunwayOrTerminal(BOInstance* instance) { LinkTaxiwayAccessNodes(instance); }

void cEntity_BuildingManager::OnRestoredAdmin(AdminInstance* admin) {
  // The administered list is rebuilt by the contracts' assignment after
  // the restore; the saved one would name buildings twice.
  if (admin) admin->administered.clear();
}

void cEntity_BuildingManager::SetUpRunways(const std::vector<RunwayInstance*>& list) { AssignControlTowers(list); }

void cEntity_BuildingManager::RefreshRunwayStates() { RecheckRunways(); }
