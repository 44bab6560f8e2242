// What the other managers and the screens ask about placed buildings:
// iteration, road cells, random picks, counts by owner, the technology
// level, and a few small commands (contract release, mass placement, the
// per-kind list removals).
#include <algorithm>
#include <limits>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/entity/ActionFactory.h"
#include "engine/math/JMatrix.h"
#include "engine/math/Noise.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/Contract.h"
#include "simulation/SimulationServices.h"

namespace {

// Removes only the first element equal to the item, so any later duplicates stay. The item's
// pointer type may differ from the list's element type, as long as the two compare.
template <typename T, typename U>
void EraseFirst(std::vector<T>& list, U* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Picks one candidate uniformly, with the index drawn between 0 and the last index; with three
// candidates the range is 0 to 2. An empty list gives null and draws nothing.
BOInstance* PickAmong(const std::vector<BOInstance*>& candidates) {
  if (candidates.empty()) return nullptr;
  const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
  return candidates[static_cast<size_t>(Noise_RandomIntInRange(0, last))];
}

// Where the line from `from` along `along` enters the box, in units of
// `along` (0 when it starts inside); false when it misses or the box lies
// behind `from`.
bool LineEntersBox(const float from[3], const float along[3], const float lo[3], const float hi[3], float* entry) {
  // Starting the entry at 0 clips the part of the line behind `from`, so a box wholly behind ends
  // with farthest below 0 and fails the test below. Starting the exit at the float maximum leaves
  // the line unbounded forward, so boxes past `to` can still be met.
  float nearest = 0.0f;
  float farthest = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // When the line runs parallel to this axis it stays at one coordinate, so it meets the box
    // only if that coordinate lies between the two faces.
    if (along[axis] == 0.0f) {
      if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
      continue;
    }
    // These are the line parameters where it crosses the two faces. A negative direction reverses
    // them: with from x 0, along x -2, lo -4 and hi -2, a is 2 and b is 1, and they are swapped to
    // 1 and 2.
    float a = (lo[axis] - from[axis]) / along[axis];
    float b = (hi[axis] - from[axis]) / along[axis];
    if (a > b) std::swap(a, b);
    nearest = std::max(nearest, a);
    farthest = std::min(farthest, b);
    // The overlap of the per-axis intervals has become empty, so no point of the line is inside
    // all three slabs.
    if (nearest > farthest) return false;
  }
  *entry = nearest;
  return true;
}

// The box a placed building's model fills in the world: the model's own
// bounds carried through the building's world matrix.
bool ModelBoxOf(BOInstance* building, float lo[3], float hi[3]) {
  cBuildableObject* type = building->GetType();
  C3DModel* model = type ? type->GetModelObject() : nullptr;
  if (!model) return false;
  // Zeroed first, so that a model whose GetBounds leaves them unwritten gives a point box at its
  // origin.
  float local[2][3] = {{0, 0, 0}, {0, 0, 0}};
  model->GetBounds(local[0], local[1], nullptr);
  for (int c = 0; c < 3; ++c) {
    lo[c] = std::numeric_limits<float>::max();
    hi[c] = std::numeric_limits<float>::lowest();
  }
  const JMatrix& m = building->world;
  // Each corner takes lo or hi per axis from its bits: bit 0 for x, bit 1 for y, bit 2 for z.
  // Corner 5 (binary 101) is high x, low y, high z.
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {local[corner & 1][0], local[(corner >> 1) & 1][1], local[(corner >> 2) & 1][2]};
    for (int c = 0; c < 3; ++c) {
      // Row-vector transform: rows 0 to 2 carry the rotation and scale, and row 3 adds the
      // translation.
      const float v = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
      lo[c] = std::min(lo[c], v);
      hi[c] = std::max(hi[c], v);
    }
  }
  return lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2];
}

}  // namespace

// Tests every placed, non-road building's model box and keeps the one the line enters first.
// Entries are in units of `along`, so they compare across buildings. The height is the y at that
// entry: from y 100, along y -50 and entry 0.5 give 75.
BOInstance* cEntity_BuildingManager::GetInstanceOnRay(const JVector& from, const JVector& to, float* entryHeight) {
  const float start[3] = {from.x, from.y, from.z};
  const float along[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  BOInstance* nearest = nullptr;
  float nearestEntry = std::numeric_limits<float>::max();
  for (uint8_t c = 0; c < kBuildingClassCount; ++c) {
    if (c == kClass_Road) continue;
    for (uint16_t id = 0; id < GetTypeIdCount(c); ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = GetBuildingType(c, id, level);
        if (!type) continue;
        for (BOInstance* building : type->PlacedInstances()) {
          float lo[3], hi[3], entry = 0.0f;
          if (!ModelBoxOf(building, lo, hi) || !LineEntersBox(start, along, lo, hi, &entry)) continue;
          if (entry < nearestEntry) {
            nearestEntry = entry;
            nearest = building;
          }
        }
      }
    }
  }
  if (nearest && entryHeight) *entryHeight = start[1] + nearestEntry * along[1];
  return nearest;
}

// Only a building whose box is entered before the best model hit so far gets the costlier
// per-model test. `at` receives the model's hit value as FirstHitOnLine reported it.
BOInstance* cEntity_BuildingManager::GetInstanceSeenOnRay(const JVector& from, const JVector& to, float* at) {
  const float start[3] = {from.x, from.y, from.z};
  const float along[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  BOInstance* nearest = nullptr;
  float nearestHit = std::numeric_limits<float>::max();
  for (uint8_t c = 0; c < kBuildingClassCount; ++c) {
    if (c == kClass_Road) continue;
    for (uint16_t id = 0; id < GetTypeIdCount(c); ++id) {
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
        cBuildableObject* type = GetBuildingType(c, id, level);
        C3DModel* model = type ? type->GetModelObject() : nullptr;
        if (!model) continue;
        for (BOInstance* building : type->PlacedInstances()) {
          // The box first: a line that misses it meets none of the model.
          float lo[3], hi[3], entry = 0.0f, hit = 0.0f;
          if (!ModelBoxOf(building, lo, hi) || !LineEntersBox(start, along, lo, hi, &entry) || entry >= nearestHit)
            continue;
          if (model->FirstHitOnLine(building->world, start, along, &hit) && hit < nearestHit) {
            nearestHit = hit;
            nearest = building;
          }
        }
      }
    }
  }
  if (nearest && at) *at = nearestHit;
  return nearest;
}

// A resumable walk kept in the cursor fields; each true return hands out one operating instance
// and bumps cursorIndex. In mode 4, exhausting the last level resets the level and moves to the
// next id, and the class never advances. Mode 5 walks the levels of one id only. Any other mode
// stops once the first type is exhausted.
bool cEntity_BuildingManager::NextInstance(BOInstance** out) {
  for (;;) {
    // Ends the walk once the class or id runs past its range.
    if (cursorClass >= kBuildingClassCount || cursorId >= GetTypeIdCount(cursorClass)) return false;
    cBuildableObject* type = GetBuildingType(cursorClass, cursorId, cursorLevel);
    if (type && cursorIndex < type->GetOperatingInstanceCount()) {
      if (out) *out = type->GetOperatingInstance(cursorIndex);
      ++cursorIndex;
      return true;
    }
    // The index restarts for whichever type comes next.
    cursorIndex = 0;
    switch (cursorMode) {
      case 4:
        if (++cursorLevel >= kBuildingLevelCount) {
          cursorLevel = 0;
          ++cursorId;
        }
        break;
      case 5:
        if (++cursorLevel >= kBuildingLevelCount) return false;
        break;
      default:
        return false;
    }
  }
}

// Returns the building only when the cell is one of its own road-access cells, not merely any cell
// it covers.
BOInstance* cEntity_BuildingManager::FindInstanceByRoadCell(int32_t x, int32_t y) {
  BOInstance* building = GetInstanceAt(x, y);
  if (!building) return nullptr;
  std::vector<RoadAccessCell> cells;
  GetRoadAccessCells(building, cells);
  for (const RoadAccessCell& cell : cells) {
    if (cell.x == x && cell.y == y) return building;
  }
  return nullptr;
}

// Unlike FindInstanceByRoadCell, this matches the cell in front of each access cell, as computed
// by RoadAccessFrontCell. It scans all placed buildings whose type has road access.
BOInstance* cEntity_BuildingManager::FindBuildingByRoadCell(int32_t x, int32_t y) {
  std::vector<RoadAccessCell> cells;
  for (BOInstance* instance : placed) {
    if (!instance->GetType() || !instance->GetType()->HasRoadAccess()) continue;
    GetRoadAccessCells(instance, cells);
    for (const RoadAccessCell& cell : cells) {
      int32_t fx = 0, fy = 0;
      RoadAccessFrontCell(cell, &fx, &fy);
      if (fx == x && fy == y) return instance;
    }
  }
  return nullptr;
}

// `out` receives the building under the cell even when the answer is false. The direction must
// match exactly.
bool cEntity_BuildingManager::HasRoadAccessAt(int32_t x, int32_t y, uint8_t direction, BOInstance** out) {
  BOInstance* building = GetInstanceAt(x, y);
  if (out) *out = building;
  if (!building) return false;
  std::vector<RoadAccessCell> cells;
  GetRoadAccessCells(building, cells);
  for (const RoadAccessCell& cell : cells) {
    if (cell.x == x && cell.y == y && cell.direction == direction) return true;
  }
  return false;
}

// A building qualifies when its type's ambient-traffic flags share any bit with the mask. A mask
// of 0 matches none and gives null.
BOInstance* cEntity_BuildingManager::PickRandomInstanceWithFlags(int32_t mask) {
  std::vector<BOInstance*> candidates;
  for (BOInstance* instance : placed) {
    cBuildableObject* type = instance->GetType();
    const AmbientTrafficData* ambient = type ? type->GetAmbientTraffic() : nullptr;
    if (ambient && (ambient->flags & mask)) candidates.push_back(instance);
  }
  return PickAmong(candidates);
}

// Chosen by the type's dynamic class, not by any flag.
BOInstance* cEntity_BuildingManager::PickRandomRoadAccessInstance() {
  std::vector<BOInstance*> candidates;
  for (BOInstance* instance : placed) {
    if (dynamic_cast<cRoadAccessObject*>(instance->GetType())) candidates.push_back(instance);
  }
  return PickAmong(candidates);
}

// Counts operating instances owned by the contract at the word's level and every level above it. A
// level-1 word counts levels 1 through kBuildingLevelCount-1. A null contract counts the unowned
// ones.
uint32_t cEntity_BuildingManager::CountInstancesOfType(uint32_t word, cContract* contract) {
  const uint8_t classCode = OidClass(word);
  const uint16_t id = OidId(word);
  // An id past the class's types counts nothing rather than reading past it.
  if (classCode >= kBuildingClassCount || id >= GetTypeIdCount(classCode)) return 0;
  uint32_t count = 0;
  for (uint8_t level = OidLevel(word); level < kBuildingLevelCount; ++level) {
    cBuildableObject* type = GetBuildingType(classCode, id, level);
    if (!type) continue;
    for (BOInstance* instance : type->OperatingInstances())
      if (instance->owner == contract) ++count;
  }
  return count;
}

// Replaces the word's level with 1, so level-0 instances are never counted.
uint32_t cEntity_BuildingManager::CountInstancesFromLevel1(uint32_t word, cContract* contract) {
  if (OidId(word) >= GetTypeIdCount(OidClass(word))) return 0;
  return CountInstancesOfType(OidWithLevel(word, 1), contract);
}

// Same count as CountInstancesFromLevel1.
uint32_t cEntity_BuildingManager::CountInstancesFromLevel1B(uint32_t word, cContract* contract) {
  return CountInstancesFromLevel1(word, contract);
}

// Sums CountInstancesFromLevel1 over every id of the word's class.
uint32_t cEntity_BuildingManager::CountClassInstances(uint32_t word, cContract* contract) {
  uint32_t count = 0;
  const uint16_t ids = GetTypeIdCount(OidClass(word));
  for (uint16_t id = 0; id < ids; ++id) count += CountInstancesFromLevel1(OidWithId(word, id), contract);
  return count;
}

uint32_t cEntity_BuildingManager::CountClassInstancesB(uint32_t word, cContract* contract) {
  return CountClassInstances(word, contract);
}

// The level is the end of the unbroken run of set flags from index 1, and flag 0 is never read.
// With flags 1 and 2 set and 3 clear, the result is 2 even if 4 is set.
uint8_t cEntity_BuildingManager::GetTechLevel() {
  uint8_t level = 0;
  while (level + 1 < static_cast<int>(kTechnologyFlagCount) && technologyFlags[level + 1]) ++level;
  return level;
}

// Sets the flag and lists every type whose tech level is exactly this one. An out-of-range level
// does nothing.
void cEntity_BuildingManager::AnnounceTechLevel(uint8_t level) {
  if (level >= kTechnologyFlagCount) return;
  technologyFlags[level] = 1;
  std::string body = "You may now construct the following items:\n";
  for (uint8_t c = 0; c < kBuildingClassCount; ++c) {
    for (uint16_t id = 0; id < GetTypeIdCount(c); ++id) {
      for (uint8_t slot = 0; slot < kBuildingLevelCount; ++slot) {
        cBuildableObject* type = GetBuildingType(c, id, slot);
        if (type && type->GetTechLevel() == level) body += type->GetName() + "\n";
      }
    }
  }
  PostNotice(table_, FormatText("You have achieved tech level %d!", static_cast<int>(level)), body);
}

// An out-of-range level drops the word silently.
void cEntity_BuildingManager::AddTechRequirement(uint8_t level, OID word) {
  if (level < kTechnologyFlagCount) typeWordGroups[level].listA.push_back(word);
}

// Redraws the current category, so the menu reflects a change such as FinishPlacement marking an
// amenity's contract as placed.
void cEntity_BuildingManager::RefreshBuildMenu() {
  if (!table_ || !table_->actionFactory) return;
  if (auto* menu = dynamic_cast<ActionBuildMenu*>(table_->actionFactory->GetAction("BuildMenu")))
    menu->ShowCategory(menu->currentCategory, true);
}

// Both the placed list and the construction group are scanned. A building found in both is
// released only once, since its owner is already null on the second pass.
void cEntity_BuildingManager::ReleaseContractBuildings(cContract* contract) {
  if (!contract) return;
  for (std::vector<BOInstance*>* list : {&placed, &statusGroups[kIcon_Construction]}) {
    for (BOInstance* instance : *list) {
      if (instance->owner != contract) continue;
      instance->owner = nullptr;
      if (hooks.releaseFromAdmin) hooks.releaseFromAdmin(instance);
    }
  }
  if (contract->kind == 1) contract->buildingWord = 0;
}

// Each round selects every non-road type at every level and drops it at the first placeable cell
// from the running cursor. After each drop the cursor moves xStep cells, and a row wrap moves y by
// yStep+1. With width 64, x 62 and xStep 4, x reaches 66, so y grows and x returns to 0.
void cEntity_BuildingManager::MassDrop(uint32_t rounds, uint16_t xStep, uint16_t yStep) {
  cEntity_GamePlot* plot = table_ ? table_->gamePlot : nullptr;
  if (!plot) return;
  const uint32_t n = plot->GetWidth();
  uint32_t x = 0, y = 0;
  // A plot of width 0 stops before anything is selected.
  bool stopped = n == 0;
  // One step of the cursor along the rows; false once it passed the last row.
  auto advance = [&](uint32_t by) {
    x += by;
    if (x >= n) {
      y += static_cast<uint32_t>(yStep) + 1;
      x = 0;
    }
    return y < n;
  };
  for (uint32_t round = 0; round < rounds && !stopped; ++round) {
    for (uint8_t c = 0; c < kBuildingClassCount && !stopped; ++c) {
      if (c == kClass_Road) continue;
      for (uint16_t id = 0; id < GetTypeIdCount(c) && !stopped; ++id) {
        for (uint8_t level = 0; level < kBuildingLevelCount && !stopped; ++level) {
          BOInstance* object = SelectBuildingType(c, id, level);
          if (!object) continue;
          // Steps one cell at a time until the footprint test passes or the last row is passed.
          while (!CanPlaceAt(object, static_cast<uint16_t>(x), static_cast<uint16_t>(y))) {
            if (!advance(1)) {
              stopped = true;
              break;
            }
          }
          // The break leaves only the level loop; the outer loops end through their `!stopped`
          // conditions.
          if (stopped) {
            // Not placed: the selected object is no one's and goes.
            delete object;
            break;
          }
          SetPlacementPosition(object, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
          FinishPlacement(object, c);
          if (!advance(xStep)) stopped = true;
        }
      }
    }
  }
  // The minimap is redrawn once, after all drops.
  plot->UpdateMiniMap();
}

// These removals erase only the first match. RemoveInstance calls them for whatever kinds the
// instance's dynamic type matches.
void cEntity_BuildingManager::RemoveFromTerminals(BOInstance* instance) { EraseFirst(terminals, instance); }
void cEntity_BuildingManager::RemoveFromRunways(RunwayInstance* instance) { EraseFirst(runways, instance); }
void cEntity_BuildingManager::RemoveFromAdmin(AdminInstance* instance) { EraseFirst(adminBuildings, instance); }
void cEntity_BuildingManager::RemoveFromMaintenance(ServiceInstance* instance) {
  EraseFirst(maintenanceServices, instance);
}
void cEntity_BuildingManager::RemoveFromControlTowers(OrgInstance* instance) { EraseFirst(controlTowers, instance); }
