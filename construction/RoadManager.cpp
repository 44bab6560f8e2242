/*
 * Keeps the plot's road network as one-cell-thick sections, mapped cell by cell in cells_ and
 * listed in sections_ once installed. Laying road goes from PlanRoad into a RoadPlan, then
 * AddPending into pending_ (PlaceRoad also charges runs), and takes effect only in
 * FinishRoadPlacement. That pass splits crossed roads, merges runs, cuts them at junctions,
 * installs what remains, then rebuilds path nodes, the entrance flood and the mesh. Installing
 * writes the plot's cell words, the mini-map and, for junctions, a path node; uninstalling
 * reverses this. refusal_ holds the reason for the last refused plan.
 */
#include "construction/RoadManager.h"

#include <algorithm>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/QuadModels.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"

namespace {

// The road type whose build cost prices a run: class 4, level 1.
constexpr uint8_t kRoadClass = 4;
constexpr uint8_t kRoadLevel = 1;

// Plot content bits 1-3 cleared turns owned-empty land (0xFF) into road
// (0xF1); OR-ing 0xFF turns it back.
constexpr uint32_t kRoadClearMask = 14;
constexpr uint32_t kOwnedEmpty = 0xFF;
// Mini-map codes painted under an installed section and restored when it is removed.
constexpr uint8_t kMiniMapRoad = 4;
constexpr uint8_t kMiniMapOwned = 14;

// Removes every occurrence, so a pointer listed twice leaves no stale copy behind.
void EraseAll(std::vector<RoadSection*>& list, RoadSection* section) {
  list.erase(std::remove(list.begin(), list.end(), section), list.end());
}

// Keeps a list free of duplicates, so a section reached by several paths is retextured only once.
void PushOnce(std::vector<RoadSection*>& list, RoadSection* section) {
  if (std::find(list.begin(), list.end(), section) == list.end()) list.push_back(section);
}

}  // namespace

cEntity_RoadManager::cEntity_RoadManager(cEntity_Manager* manager, uint32_t typeWord)
    : cEntity_Base(manager, typeWord), worldMatrix_(JMatrix::Identity()) {}

// Frees only the pending sections the network never installed, then releases models and materials.
cEntity_RoadManager::~cEntity_RoadManager() {
  for (RoadSection* section : pending_) {
    // Installed sections stay listed until the pending list is emptied; the
    // cell field owns those.
    if (std::find(sections_.begin(), sections_.end(), section) == sections_.end()) delete section;
  }
  pending_.clear();
  ReleaseModels();
  Exit();
}

CoreStatus cEntity_RoadManager::Exit() {
  Core3D* graphics = Table() ? Table()->graphics : nullptr;
  // Each material is released through the graphics service when there is one, and every slot is
  // nulled either way, so a second call releases nothing.
  for (C3DBaseShader*& material : materials_) {
    if (material && graphics) graphics->ReleaseResource(material);
    material = nullptr;
  }
  return status::Ok;
}

// ---------------------------------------------------------------------------
// Neighbours

cKV9_GlobalWrapper* cEntity_RoadManager::Table() { return GameTableOf(this); }

// The plot, the path finder and the plot size all come through the global table and give null or
// zero when the table or member is missing, which makes InPlot false everywhere.
cEntity_GamePlot* cEntity_RoadManager::Plot() {
  cKV9_GlobalWrapper* table = Table();
  return table ? table->gamePlot : nullptr;
}

cPathFinder* cEntity_RoadManager::Finder() {
  cKV9_GlobalWrapper* table = Table();
  return table ? table->pathFinder : nullptr;
}

uint16_t cEntity_RoadManager::PlotWidth() {
  cEntity_GamePlot* plot = Plot();
  return plot ? plot->GetWidth() : 0;
}

uint16_t cEntity_RoadManager::PlotHeight() {
  cEntity_GamePlot* plot = Plot();
  return plot ? plot->GetHeight() : 0;
}

// A cell counts as inside only when it lies on the plot and the cell field has grown to cover it.
// PlanRoad grows the field, so before the first plan every cell reads as outside.
bool cEntity_RoadManager::InPlot(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < PlotWidth() && y < PlotHeight() &&
         CellIndex(x, y) < cells_.CellCount();
}

bool cEntity_RoadManager::CellHasRoad(int32_t x, int32_t y) { return InPlot(x, y) && cells_.Has(CellIndex(x, y)); }

// Returns the building manager's placement answer for the cell. Callers compare it with the four
// sides 0 to 3; the 4 returned without a building manager or off the plot matches none of them.
uint8_t cEntity_RoadManager::AccessFacing(int32_t x, int32_t y) {
  cKV9_GlobalWrapper* table = Table();
  if (!table || !table->buildingManager || !InPlot(x, y)) return 4;
  return table->buildingManager->CheckPlacementAt(x, y);
}

// Picks why a cell cannot take road, in this order: off the plot, a building on it, a zero word
// (not owned), otherwise pavement.
StripRefusal cEntity_RoadManager::CellRefusal(int32_t x, int32_t y) {
  if (!InPlot(x, y)) return StripRefusal::kOffPlot;
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  if (buildings && buildings->GetInstanceAt(static_cast<uint16_t>(x), static_cast<uint16_t>(y)))
    return StripRefusal::kBuilding;
  cEntity_GamePlot* plot = Plot();
  const uint32_t content = plot ? plot->GetCellWord(CellIndex(x, y)) : 0;
  return content == 0 ? StripRefusal::kNotOwned : StripRefusal::kPavement;
}

// ---------------------------------------------------------------------------
// Queries

RoadSection* cEntity_RoadManager::GetSectionAt(int32_t x, int32_t y) {
  return InPlot(x, y) ? cells_.Get(CellIndex(x, y)) : nullptr;
}

// Also counts the lead-in road as present: the cell just outside the plot edge, in line with an
// entrance on that edge. An entrance at (0, 7) makes (-1, 7) report road.
bool cEntity_RoadManager::HasRoadAt(int32_t x, int32_t y) {
  if (CellHasRoad(x, y)) return true;
  if (entranceX_ == kNoCell || entranceY_ == kNoCell) return false;
  const int32_t w = PlotWidth();
  // The lead-in road just outside the plot edge beside the entrance.
  if (y == entranceY_ && ((entranceX_ == 0 && x == -1) || (entranceX_ == w - 1 && x == w))) return true;
  if (x == entranceX_ && ((entranceY_ == 0 && y == -1) || (entranceY_ == PlotHeight() - 1 && y == PlotHeight())))
    return true;
  return false;
}

// Both outputs are always written; the result is true only when both coordinates are set.
bool cEntity_RoadManager::GetEntranceCell(uint16_t* x, uint16_t* y) const {
  *x = entranceX_;
  *y = entranceY_;
  return entranceX_ != kNoCell && entranceY_ != kNoCell;
}

void cEntity_RoadManager::SetEntranceCell(uint16_t x, uint16_t y) {
  entranceX_ = x;
  entranceY_ = y;
  // A cleared entrance drops its node, so FloodFromEntrance cannot start from a stale one.
  if (x == kNoCell || y == kNoCell) entranceNode_ = nullptr;
}

// Answers from the visited marks that FloodFromEntrance left, so the result reflects the last
// settle pass.
bool cEntity_RoadManager::IsConnectedRoadCell(int32_t x, int32_t y) {
  RoadSection* section = GetSectionAt(x, y);
  if (!section) return false;
  auto reached = [](const cPathNode* node) { return node && node->visited; };
  if (reached(section->startNode) || reached(section->endNode)) return true;
  // Junctions and lone cells carry their own nodes; only a run can be reached through the
  // junctions at its ends.
  if (section->kind != RoadAlongX && section->kind != RoadAlongY) return false;
  // A run between two junctions has no node of its own: it is reached when
  // a junction at one of its ends is.
  const int32_t dx = section->kind == RoadAlongX ? 1 : 0;
  const int32_t dy = 1 - dx;
  for (RoadSection* end : {GetSectionAt(section->x - dx, section->y - dy),
                           GetSectionAt(section->LastX() + dx, section->LastY() + dy)}) {
    if (end && end->kind == RoadJunction && reached(end->startNode)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Placement

// The quadrants of a cell are the three cells up-left, up-right, down-left
// and down-right of it. Side 0 tests the two left quadrants, 1 the upper, 2
// the right, 3 the lower: true when a tested quadrant is all road.
bool cEntity_RoadManager::WouldCloseSquare(int32_t x, int32_t y, int side) {
  static constexpr int kQuadrants[4][2][2] = {
      {{-1, -1}, {-1, 1}}, {{-1, -1}, {1, -1}}, {{1, -1}, {1, 1}}, {{-1, 1}, {1, 1}}};
  for (const auto& q : kQuadrants[side]) {
    const int qx = q[0];
    const int qy = q[1];
    // For side 2 at (5, 5), quadrant (1, -1) tests (6, 5), (5, 4) and (6, 4); road on all three
    // plus this cell would close a 2 x 2 square.
    if (CellHasRoad(x + qx, y) && CellHasRoad(x, y + qy) && CellHasRoad(x + qx, y + qy)) return true;
  }
  return false;
}

// Sets refusal_ when it refuses. A single cell is tested for squares on all four sides. A run is
// tested only at its two end cells, facing outward, and is then checked along its length for
// parallel road.
bool cEntity_RoadManager::CanPlaceRoadRun(int32_t x, int32_t y, int32_t width, int32_t length) {
  if (width == 1 && length == 1) {
    for (int side = 0; side < 4; ++side) {
      if (WouldCloseSquare(x, y, side)) {
        refusal_ = StripRefusal::kSquare;
        return false;
      }
    }
    return true;
  }
  const bool alongX = width > length;
  const int32_t n = alongX ? width : length;
  const int32_t lastX = alongX ? x + n - 1 : x;
  const int32_t lastY = alongX ? y : y + n - 1;
  if (WouldCloseSquare(x, y, alongX ? 0 : 1) || WouldCloseSquare(lastX, lastY, alongX ? 2 : 3)) {
    refusal_ = StripRefusal::kSquare;
    return false;
  }
  // Two consecutive cells with road on the same side would lay the run
  // alongside a parallel road.
  bool before[2] = {false, false};
  // A single side neighbour, as at a crossing or a T, is allowed; road beside two consecutive
  // cells on the same side is not. For a run along x at y 3, road at (4, 2) and (5, 2) refuses it,
  // while road at (4, 2) alone does not.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cx = alongX ? x + i : x;
    const int32_t cy = alongX ? y : y + i;
    const bool side[2] = {alongX ? CellHasRoad(cx, cy - 1) : CellHasRoad(cx - 1, cy),
                          alongX ? CellHasRoad(cx, cy + 1) : CellHasRoad(cx + 1, cy)};
    for (int s = 0; s < 2; ++s) {
      if (side[s] && before[s]) {
        refusal_ = StripRefusal::kAlongside;
        return false;
      }
      before[s] = side[s];
    }
  }
  return true;
}

// One counter shared by every manager; it starts at 1 and never hands out an id twice during a
// run.
uint32_t cEntity_RoadManager::NewSectionId() {
  static uint32_t next = 1;
  return next++;
}

// Returns a heap section that the caller owns until it is installed; SetQuad is run on the new
// rectangle.
RoadSection* cEntity_RoadManager::NewSection(uint16_t x, uint16_t y, uint16_t width, uint16_t length, uint8_t kind) {
  auto* section = new RoadSection;
  section->id = NewSectionId();
  section->x = x;
  section->y = y;
  section->width = width;
  section->length = length;
  section->kind = kind;
  SetQuad(section);
  return section;
}

// Clears the section from retexture_ and installedNow_ first, so those lists keep no dangling
// pointer. It does not touch sections_ or cells_, so an installed section must be uninstalled
// before this.
void cEntity_RoadManager::DeleteSection(RoadSection* section) {
  EraseAll(retexture_, section);
  EraseAll(installedNow_, section);
  delete section;
}

// Clears the plan and refusal_, then dispatches on the drag's shape. Longer in x plans a run along
// x of width cells, and longer in y a run along y. Equal sides, a square drag included, plan only
// the cell at (x, y).
bool cEntity_RoadManager::PlanRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, RoadPlan* plan) {
  plan->stretches.clear();
  plan->crossings.clear();
  refusal_ = StripRefusal::kNone;
  if (!Plot() || width == 0 || length == 0) {
    refusal_ = StripRefusal::kOffPlot;
    return false;
  }
  // The cell field is sized to the plot here, and InPlot depends on that.
  if (cells_.CellCount() != uint32_t{PlotWidth()} * PlotHeight()) cells_.Resize(uint32_t{PlotWidth()} * PlotHeight());
  if (width > length) return PlanRun(x, y, width, true, plan);
  if (length > width) return PlanRun(x, y, length, false, plan);
  return PlanSingleCell(x, y, plan);
}

// A run is paid for by its new cells, at most the cash; a single cell is laid
// for nothing.
bool cEntity_RoadManager::Affordable(const RoadPlan& plan, bool run, float* price) {
  *price = 0.0f;
  // A single cell, or any uncharged plan, costs nothing.
  if (!run) return true;
  float unit = 0.0f;
  if (!RoadCellPrice(&unit)) {
    refusal_ = StripRefusal::kNoType;
    return false;
  }
  // Only the new cells in the stretches count: at a unit price of 10, stretches of 3 and 4 cells
  // cost 70. Without a stat manager, the plan is refused for cash.
  for (const RoadPlan::Stretch& s : plan.stretches) *price += unit * float(s.width) * float(s.length);
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  if (stats && static_cast<double>(*price) <= stats->block.cash) return true;
  refusal_ = StripRefusal::kCash;
  return false;
}

// Dry run of PlaceRoad: the same plan and price check with nothing queued, reporting the reason
// and the price.
bool cEntity_RoadManager::CanPlaceRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, bool charged,
                                       StripRefusal* why, float* price) {
  RoadPlan plan;
  float cost = 0.0f;
  const bool laid = PlanRoad(x, y, width, length, &plan) && Affordable(plan, charged && width != length, &cost);
  if (why) *why = laid ? StripRefusal::kNone : refusal_;
  if (price) *price = cost;
  return laid;
}

bool cEntity_RoadManager::PlaceRoad(uint16_t x, uint16_t y, uint16_t width, uint16_t length, bool charged) {
  RoadPlan plan;
  float price = 0.0f;
  // Only non-square drags are charged, matching CanPlaceRoad.
  const bool paid = charged && width != length;
  if (!PlanRoad(x, y, width, length, &plan) || !Affordable(plan, paid, &price)) {
    // A refusal discards every pending section, including those queued by earlier calls before
    // settling.
    DiscardPendingRoads();
    return false;
  }
  AddPending(plan);
  // A charged plan passes Affordable only when the table and its stat manager are present, so both
  // exist here.
  if (paid) Table()->statManager->ChargeCost(price, 0.0f);
  return true;
}

// Each stretch becomes a new pending section; crossings are appended as x, y pairs for
// FinishRoadPlacement.
void cEntity_RoadManager::AddPending(const RoadPlan& plan) {
  for (const RoadPlan::Stretch& s : plan.stretches) pending_.push_back(NewSection(s.x, s.y, s.width, s.length, s.kind));
  crossings_.insert(crossings_.end(), plan.crossings.begin(), plan.crossings.end());
}

bool cEntity_RoadManager::PlanSingleCell(uint16_t x, uint16_t y, RoadPlan* plan) {
  // The cell must be on the plot with the low bit of its word set. On failure, road already there
  // (the lead-in outside the edge included) is reported ahead of the plot's reason.
  if (!InPlot(x, y) || !(Plot()->GetCellWord(CellIndex(x, y)) & 1)) {
    refusal_ = HasRoadAt(x, y) ? StripRefusal::kAlreadyLaid : CellRefusal(x, y);
    return false;
  }
  // Road cells still pass the bit test above, so this is where an already-laid cell is caught.
  if (HasRoadAt(x, y)) {
    refusal_ = StripRefusal::kAlreadyLaid;
    return false;
  }
  if (!CanPlaceRoadRun(x, y, 1, 1)) return false;
  plan->stretches.push_back(RoadPlan::Stretch{x, y, 1, 1, RoadLoneCell});
  return true;
}

// Walks the strip cell by cell; cells that already have road split it into
// stretches, and a crossed perpendicular road is remembered to become a
// junction when the placement is finished. A strip with no new cell lays
// nothing.
bool cEntity_RoadManager::PlanRun(uint16_t x0, uint16_t y0, uint16_t count, bool alongX, RoadPlan* plan) {
  // Any cell off the plot or with the low bit clear refuses the whole run.
  cEntity_GamePlot* plot = Plot();
  // Emits the cells [from, to) as one stretch after checking them with CanPlaceRoadRun; an empty
  // range passes.
  auto flush = [&](int32_t from, int32_t to) {  // cells [from, to) along the run
    if (to <= from) return true;
    const int32_t n = to - from;
    const uint16_t sx = alongX ? static_cast<uint16_t>(from) : x0;
    const uint16_t sy = alongX ? y0 : static_cast<uint16_t>(from);
    const uint16_t w = alongX ? static_cast<uint16_t>(n) : 1;
    const uint16_t l = alongX ? 1 : static_cast<uint16_t>(n);
    if (!CanPlaceRoadRun(sx, sy, w, l)) return false;
    plan->stretches.push_back(RoadPlan::Stretch{sx, sy, w, l, alongX ? RoadAlongX : RoadAlongY});
    return true;
  };
  const int32_t first = alongX ? x0 : y0;
  int32_t start = first;
  for (int32_t i = first; i < first + count; ++i) {
    const int32_t cx = alongX ? i : x0;
    const int32_t cy = alongX ? y0 : i;
    if (!InPlot(cx, cy) || !(plot->GetCellWord(CellIndex(cx, cy)) & 1)) {
      refusal_ = CellRefusal(cx, cy);
      return false;
    }
    RoadSection* existing = GetSectionAt(cx, cy);
    if (!existing) continue;
    // Only a perpendicular run is recorded as a crossing; a junction or lone cell in the way just
    // splits the strip.
    if (existing->kind == (alongX ? RoadAlongY : RoadAlongX)) {
      plan->crossings.push_back(static_cast<uint16_t>(cx));
      plan->crossings.push_back(static_cast<uint16_t>(cy));
    }
    // For example, a run along x from x 2 over 5 cells, with road already at x 4, plans the
    // stretches 2-3 and 5-6.
    if (!flush(start, i)) return false;
    start = i + 1;
  }
  if (!flush(start, first + count)) return false;
  if (plan->stretches.empty()) refusal_ = StripRefusal::kAlreadyLaid;
  return !plan->stretches.empty();
}

bool cEntity_RoadManager::RoadCellPrice(float* price) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  cBuildableObject* type = nullptr;
  if (buildings) type = buildings->GetBuildingType(kRoadClass, buildings->FindTypeIndexByName(kRoadClass, "Road"), kRoadLevel);
  if (!type) {
    static bool logged = false;
    if (!logged) platform::DebugPrintf("[cEntity_RoadManager] there is no \"Road\" building type: no road is laid\n");
    logged = true;
    return false;
  }
  *price = type->GetBuildCost();
  return true;
}

// Deletes the pending sections that were never installed and forgets queued crossings; installed
// ones stay with the network.
void cEntity_RoadManager::DiscardPendingRoads() {
  for (RoadSection* section : pending_) {
    if (std::find(sections_.begin(), sections_.end(), section) == sections_.end()) DeleteSection(section);
  }
  pending_.clear();
  crossings_.clear();
}

// ---------------------------------------------------------------------------
// Settling

void cEntity_RoadManager::FinishRoadPlacement() {
  // Crossings come first: each perpendicular run met by a new strip is cut into a junction at the
  // meeting cell, and its parts join pending_.
  for (size_t i = 0; i + 1 < crossings_.size(); i += 2) {
    const uint16_t x = crossings_[i];
    const uint16_t y = crossings_[i + 1];
    RoadSection* crossed = GetSectionAt(x, y);
    // An earlier split may already have made the cell a junction, which is then left as it is.
    if (crossed && crossed->kind != RoadJunction) SplitSectionAt(crossed, x, y);
  }
  crossings_.clear();
  installedNow_.clear();

  // Joins and splits append to the list while it is worked through.
  for (size_t i = 0; i < pending_.size(); ++i) {
    RoadSection* section = pending_[i];
    bool replaced = false;
    if (section->kind == RoadJunction) {
      // installed as it is
    } else if (section->IsSingleCell()) {
      // The kind is set to each axis in turn because JoinAlong only merges with a neighbour of the
      // same kind or a lone cell.
      section->kind = RoadAlongX;
      replaced = JoinAlong(section, true);
      if (!replaced) {
        section->kind = RoadAlongY;
        replaced = JoinAlong(section, false);
      }
      if (!replaced) {
        section->kind = RoadLoneCell;
        ClassifySingleCell(section);
        // A cell that joined nothing is classified by its neighbours. A junction installs as it
        // is; anything else may still meet a parallel road at its ends.
        if (section->kind != RoadJunction) replaced = ConnectSectionEnds(section);
      }
    } else {
      // The rules are tried in order, and the first to return true stops the rest. Each leaves its
      // replacement in pending_, which this loop reaches later.
      replaced = ConnectSectionEnds(section) || SplitAtSideJunction(section) ||
                 JoinAlong(section, section->kind == RoadAlongX);
    }
    // A replaced section's parts, or the neighbour that absorbed it, are already in pending_. So
    // the section itself is removed and freed, and the index steps back to land on the next entry.
    if (replaced) {
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      DeleteSection(section);
    } else {
      // A section no rule changed goes into the network and is queued for texture coordinates.
      InstallSection(section);
      PushOnce(retexture_, section);
    }
  }

  RefreshTextureCoords();
  const std::vector<RoadSection*> installed = installedNow_;
  // Nodes and links are built only around the sections installed in this pass and the neighbours
  // they touch.
  BuildSectionNodes(installed);
  pending_.clear();
  installedNow_.clear();
  // The flood comes first: the mesh shows which road it reached.
  FloodFromEntrance();
  RebuildRoadMesh();
  if (cPathFinder* finder = Finder()) {
    // nodesRemoved_ is set by DropNode anywhere since the last pass and is reset only here.
    if (nodesRemoved_) {
      finder->RequeueAllFinishedRequests();
      nodesRemoved_ = false;
    } else {
      finder->RequeueFinishedRequests();
    }
  }
}

// The section beside S's first (or last) cell along its own axis absorbs S
// when it is of S's kind or a lone cell.
bool cEntity_RoadManager::JoinAlong(RoadSection* section, bool alongX) {
  // Looks at the cell before the first and after the last cell along the axis.
  const int32_t dx = alongX ? 1 : 0;
  const int32_t dy = alongX ? 0 : 1;
  for (int end = 0; end < 2; ++end) {
    RoadSection* other = end == 0 ? GetSectionAt(section->x - dx, section->y - dy)
                                  : GetSectionAt(section->LastX() + dx, section->LastY() + dy);
    if (!other || other == section) continue;
    // A lone cell next door is absorbed too, and takes on the run's axis.
    if (other->kind != section->kind && other->kind != RoadLoneCell) continue;
    // Only a piece on S's own line can take it in.
    if (alongX ? (other->y != section->y || other->length != 1) : (other->x != section->x || other->width != 1))
      continue;
    // The neighbour leaves the network and is requeued extended, so it is reprocessed later in the
    // same pass; the caller then frees the section.
    UninstallSection(other);
    other->kind = alongX ? RoadAlongX : RoadAlongY;
    // A section at x 5-6 with a neighbour at x 7-9 moves the neighbour to x 5 with width 5; a
    // neighbour at x 3-4 keeps x 3 and becomes width 4.
    if (end == 1) {
      if (alongX) other->x = section->x;
      else other->y = section->y;
    }
    if (alongX) other->width = static_cast<uint16_t>(other->width + section->width);
    else other->length = static_cast<uint16_t>(other->length + section->length);
    SetQuad(other);
    pending_.push_back(other);
    PushOnce(retexture_, other);
    return true;
  }
  return false;
}

// Cuts the section at (x, y) into up to three new sections: the cells before, a one-cell junction
// at (x, y), and the cells after. A run along x from 2 to 7 cut at 4 gives 2-3, a junction at 4,
// and 5-7. The original is left untouched, and (x, y) is taken to lie on it.
void cEntity_RoadManager::SplitSection(RoadSection* section, uint16_t x, uint16_t y, std::vector<RoadSection*>* parts) {
  // A 1 x 1 section of any kind yields only the junction.
  const bool alongX = section->kind == RoadAlongX || (section->kind != RoadAlongY && section->width > 1);
  if (alongX) {
    if (x > section->x) parts->push_back(NewSection(section->x, y, static_cast<uint16_t>(x - section->x), 1, section->kind));
  } else if (y > section->y) {
    parts->push_back(NewSection(x, section->y, 1, static_cast<uint16_t>(y - section->y), section->kind));
  }
  parts->push_back(NewSection(x, y, 1, 1, RoadJunction));
  if (alongX) {
    if (x < section->LastX())
      parts->push_back(NewSection(static_cast<uint16_t>(x + 1), y, static_cast<uint16_t>(section->LastX() - x), 1,
                                  section->kind));
  } else if (y < section->LastY()) {
    parts->push_back(NewSection(x, static_cast<uint16_t>(y + 1), 1, static_cast<uint16_t>(section->LastY() - y),
                                section->kind));
  }
}

// Replaces an installed section with its parts: the original leaves the network and is freed, and
// the parts wait in pending_ for FinishRoadPlacement.
void cEntity_RoadManager::SplitSectionAt(RoadSection* section, uint16_t x, uint16_t y) {
  std::vector<RoadSection*> parts;
  SplitSection(section, x, y, &parts);
  UninstallSection(section);
  DeleteSection(section);
  for (RoadSection* part : parts) {
    pending_.push_back(part);
    PushOnce(retexture_, part);
  }
}

// Returns true only when the section itself was cut into pending parts and must be discarded;
// splitting only a neighbour returns false, and the section carries on.
bool cEntity_RoadManager::ConnectSectionEnds(RoadSection* section) {
  if (section->kind == RoadJunction) return false;
  const int32_t dx = section->kind == RoadAlongX ? 1 : 0;
  const int32_t dy = section->kind == RoadAlongY ? 1 : 0;
  if (dx == 0 && dy == 0) return false;  // a lone cell has no axis to look along
  const uint8_t across = section->kind == RoadAlongX ? RoadAlongY : RoadAlongX;

  // 1. A road running across S just beyond an end meets it in a T.
  const int32_t ends[2][2] = {{section->x - dx, section->y - dy}, {section->LastX() + dx, section->LastY() + dy}};
  // A junction there only needs its texture redone; a crossing run is cut so that this end meets a
  // junction.
  for (const auto& end : ends) {
    RoadSection* other = GetSectionAt(end[0], end[1]);
    if (!other) continue;
    if (other->kind == RoadJunction) {
      PushOnce(retexture_, other);
    } else if (other->kind == across) {
      SplitSectionAt(other, static_cast<uint16_t>(end[0]), static_cast<uint16_t>(end[1]));
    }
  }

  // 2. A parallel road touching an end cell from the side: both touching
  // cells become junctions.
  const int32_t px = dy;
  // The perpendicular offset: for a run along x, these are the cells above and below each end
  // cell.
  const int32_t py = dx;
  const int32_t cellsAt[2][2] = {{section->x, section->y}, {section->LastX(), section->LastY()}};
  for (const auto& cell : cellsAt) {
    for (int s = -1; s <= 1; s += 2) {
      const int32_t sx = cell[0] + s * px;
      const int32_t sy = cell[1] + s * py;
      RoadSection* other = GetSectionAt(sx, sy);
      if (!other) continue;
      if (other->kind == RoadJunction) {
        PushOnce(retexture_, other);
      } else if (other->kind == section->kind) {
        // Both the neighbour and this section are cut at the touching cells, which gives two
        // junctions side by side.
        SplitSectionAt(other, static_cast<uint16_t>(sx), static_cast<uint16_t>(sy));
        std::vector<RoadSection*> parts;
        SplitSection(section, static_cast<uint16_t>(cell[0]), static_cast<uint16_t>(cell[1]), &parts);
        for (RoadSection* part : parts) pending_.push_back(part);
        return true;
      }
    }
  }
  return false;
}

// Cuts a run at its first cell that must be a junction: one with road beside it, a building facing
// it, or the entrance. Only that first cell is cut here; the remaining part goes back to pending_
// and is checked on its own turn.
bool cEntity_RoadManager::SplitAtSideJunction(RoadSection* section) {
  const bool alongX = section->kind == RoadAlongX;
  const int32_t n = alongX ? section->width : section->length;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t cx = alongX ? section->x + i : section->x;
    const int32_t cy = alongX ? section->y : section->y + i;
    // Facing values match LinkJunctionBuildings: a building above must face 2, below 0, left 1 and
    // right 3.
    bool meets;
    if (alongX) {
      meets = CellHasRoad(cx, cy - 1) || CellHasRoad(cx, cy + 1) || AccessFacing(cx, cy - 1) == 2 ||
              AccessFacing(cx, cy + 1) == 0;
    } else {
      meets = CellHasRoad(cx - 1, cy) || CellHasRoad(cx + 1, cy) || AccessFacing(cx - 1, cy) == 1 ||
              AccessFacing(cx + 1, cy) == 3;
    }
    // A road laid straight at a building's road side and ending there meets
    // it too: the end cell becomes the junction the building links to, as
    // the cell before a building placed later would. Without it the road
    // would touch the door and never serve it.
    if (i == 0) meets = meets || (alongX ? AccessFacing(cx - 1, cy) == 1 : AccessFacing(cx, cy - 1) == 2);
    if (i == n - 1) meets = meets || (alongX ? AccessFacing(cx + 1, cy) == 3 : AccessFacing(cx, cy + 1) == 0);
    if (meets || IsEntranceCell(cx, cy)) {
      std::vector<RoadSection*> parts;
      SplitSection(section, static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), &parts);
      for (RoadSection* part : parts) pending_.push_back(part);
      return true;
    }
  }
  return false;
}

void cEntity_RoadManager::ClassifySingleCell(RoadSection* section) {
  const int32_t x = section->x;
  const int32_t y = section->y;
  // 0 left, 1 right, 2 top, 3 bottom: the side a junction does not split a
  // run on (the plot edge beside the entrance), -1 none.
  int edge = -1;
  if (IsEntranceCell(x, y)) {
    section->kind = RoadJunction;
    // The x test comes first, so an entrance on a corner counts as on a left or right edge. For an
    // entrance at x 0 the edge is 0, and its left neighbour, outside the plot, is skipped below.
    edge = x == 0 ? 0 : x == PlotWidth() - 1 ? 1 : y == 0 ? 2 : 3;
  } else {
    const bool sideways = HasRoadAt(x - 1, y) || HasRoadAt(x + 1, y);
    const bool upDown = HasRoadAt(x, y - 1) || HasRoadAt(x, y + 1);
    const bool faced = AccessFacing(x, y - 1) == 2 || AccessFacing(x, y + 1) == 0 || AccessFacing(x - 1, y) == 1 ||
                       AccessFacing(x + 1, y) == 3;
    // A building facing the cell makes it a junction even with no road beside it, so the building
    // gets linked through its node.
    if ((sideways && upDown) || faced) section->kind = RoadJunction;
    else if (sideways) section->kind = RoadAlongX;
    else if (upDown) section->kind = RoadAlongY;
    else section->kind = RoadLoneCell;
  }
  if (section->kind != RoadJunction) return;
  // A run that passes alongside the junction (a run along y on its left or
  // right, a run along x above or below it) is split at the cell next to
  // it, so that it meets the junction in a T: a junction links only to the
  // nodes it looks at along its own row and column, and a run passing by
  // has none there. Without the split, a road cell laid before a door
  // beside a straight road would touch that road and not be joined to it.
  struct Neighbour {
    int edge;
    int32_t x, y;
    uint8_t kind;
  };
  const Neighbour neighbours[4] = {
      {0, x - 1, y, RoadAlongY}, {1, x + 1, y, RoadAlongY}, {2, x, y - 1, RoadAlongX}, {3, x, y + 1, RoadAlongX}};
  for (const Neighbour& n : neighbours) {
    if (n.edge == edge) continue;
    RoadSection* other = GetSectionAt(n.x, n.y);
    if (other && other->kind == n.kind) SplitSectionAt(other, static_cast<uint16_t>(n.x), static_cast<uint16_t>(n.y));
  }
}

// Writes the section into the plot's cell words and the cell field, or clears both, walking the
// same rectangle for each.
void cEntity_RoadManager::MarkSectionCells(RoadSection* section, bool road) {
  cEntity_GamePlot* plot = Plot();
  if (!plot) return;
  const uint32_t start = CellIndex(section->x, section->y);
  if (road) plot->MarkCellRect(start, section->width, section->length, 0, kRoadClearMask, false, section, true);
  else plot->MarkCellRect(start, section->width, section->length, kOwnedEmpty, 0, false, nullptr, true);
  for (uint16_t cy = section->y; cy <= section->LastY(); ++cy) {
    for (uint16_t cx = section->x; cx <= section->LastX(); ++cx) {
      if (road) cells_.Set(CellIndex(cx, cy), section);
      else cells_.Remove(CellIndex(cx, cy));
    }
  }
}

// Puts a section into the network: plot cells, cell field, mini-map and lists. Only a junction
// gets its path node here, linked to the buildings facing it; runs and lone cells get theirs in
// BuildSectionNodes after the pass.
void cEntity_RoadManager::InstallSection(RoadSection* section) {
  MarkSectionCells(section, true);
  PaintMiniMapRect(Plot(), section->x, section->y, section->width, section->length, kMiniMapRoad);
  sections_.push_back(section);
  installedNow_.push_back(section);
  if (section->kind == RoadJunction) {
    if (cPathFinder* finder = Finder()) section->startNode = finder->AddNode(section->x, section->y, kPathNode_Road);
    if (section->startNode) {
      LinkJunctionBuildings(section->startNode);
      // The entrance node is where FloodFromEntrance starts.
      if (IsEntranceCell(section->x, section->y)) entranceNode_ = section->startNode;
    }
  }
}

// Undoes InstallSection and drops the section's nodes; any node dropped sets nodesRemoved_. The
// section itself is not freed.
void cEntity_RoadManager::UninstallSection(RoadSection* section) {
  MarkSectionCells(section, false);
  for (cPathNode* node : {section->startNode, section->endNode}) {
    if (node) DropNode(section, node);
  }
  PaintMiniMapRect(Plot(), section->x, section->y, section->width, section->length, kMiniMapOwned);
  EraseAll(retexture_, section);
  EraseAll(sections_, section);
  EraseAll(installedNow_, section);
}

// Fills node->buildings with the building on each side whose road side faces this junction, and
// null elsewhere.
void cEntity_RoadManager::LinkJunctionBuildings(cPathNode* node) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  if (!node || !buildings) return;
  // Above facing +y, right facing -x, below facing -y, left facing +x.
  static constexpr int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  static constexpr uint8_t kFacing[4] = {2, 3, 0, 1};
  for (int d = 0; d < 4; ++d) {
    const int32_t cx = node->x + kStep[d][0];
    const int32_t cy = node->y + kStep[d][1];
    node->buildings[d] = AccessFacing(cx, cy) == kFacing[d] ? buildings->FindInstanceByRoadCell(cx, cy) : nullptr;
  }
}

// ---------------------------------------------------------------------------
// Demolition

void cEntity_RoadManager::RemoveRoadAt(uint16_t x, uint16_t y) {
  // Removes the road from one cell. The section is cut there and everything but that cell is
  // queued again, single-cell neighbours are replanned from scratch, and one settle pass rebuilds
  // the lot.
  RoadSection* section = GetSectionAt(x, y);
  if (!section) return;
  std::vector<RoadSection*> parts;
  SplitSection(section, x, y, &parts);
  UninstallSection(section);
  DeleteSection(section);
  for (RoadSection* part : parts) {
    // The part covering the cell is the junction the cut made; it was never installed, so a plain
    // delete is enough.
    if (part->Covers(x, y)) delete part;
    else pending_.push_back(part);
  }
  // Junctions and single cells around the hole are classified afresh.
  static constexpr int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& step : kStep) {
    const int32_t nx = x + step[0];
    const int32_t ny = y + step[1];
    RoadSection* neighbour = GetSectionAt(nx, ny);
    if (!neighbour || !neighbour->IsSingleCell()) continue;
    UninstallSection(neighbour);
    DeleteSection(neighbour);
    RoadPlan plan;
    // A neighbour whose replanning is refused stays without road.
    if (PlanSingleCell(static_cast<uint16_t>(nx), static_cast<uint16_t>(ny), &plan)) AddPending(plan);
  }
  FinishRoadPlacement();
}

// Forces a junction at a road cell by cutting its section there and settling at once; a cell
// without road is ignored.
void cEntity_RoadManager::MakeJunctionAt(uint16_t x, uint16_t y) {
  RoadSection* section = GetSectionAt(x, y);
  if (!section) return;
  SplitSectionAt(section, x, y);
  FinishRoadPlacement();
}
