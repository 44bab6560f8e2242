/*
 * Keeps the taxiway and apron pavement through kinds_, where both kinds share one code path and
 * each has its own sections, models, shader, cell bit, cell content and path-node kind. Laying
 * runs Plan (which cells of a rectangle take the pavement), then Affordable (unit price times
 * cells against cash), then BuildSections. BuildSections splits the marked cells into rectangles,
 * rebuilds the mesh, marks plot cells and adds and links path nodes. Removing a section, clearing
 * one cell and cutting under a building footprint all drop sections and lay the leftover cells
 * again. Save writes each kind's rectangles, LoadFromBlob checks their counts, and BuildWorld lays
 * them back.
 */
#include "construction/TaxiwayManager.h"

#include <algorithm>
#include <string>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "simulation/PathFinder.h"
#include "construction/QuadModels.h"
#include "engine/entity/EntityManager.h"
#include "engine/files/SerializeRecord.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/SimulationServices.h"
#include "simulation/StatManager.h"

namespace {

// The building-type class and level under which CellPrice looks up each kind's type by name to get
// its cost per cell.
constexpr uint8_t kPavementClass = 4;
constexpr uint8_t kPavementLevel = 1;
constexpr uint8_t kMiniMapPaved = 4;
// Offsets to the four edge neighbours. Each node added by BuildSections is linked to whatever
// GetNodeAt returns at each of them.
constexpr int32_t kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

}  // namespace

// For each kind, cellBit is the bit a plot cell's content must carry for Plan to pave it, and
// content is the word MarkCellRect writes once it is laid. CheckLay treats a cell holding exactly
// that word and an object as already laid.
cEntity_TaxiwayManager::cEntity_TaxiwayManager(cEntity_Manager* manager, uint32_t typeWord)
    : cEntity_Base(manager, typeWord) {
  kinds_[kTaxiway].typeName = "Taxiway";
  kinds_[kTaxiway].modelName = "polymesh_Taxiways";
  kinds_[kTaxiway].shaderFile = "taxiway.jsm";
  kinds_[kTaxiway].cellBit = 0x4;
  kinds_[kTaxiway].content = 0xF4;
  kinds_[kTaxiway].nodeKind = kPathNode_Taxiway;
  kinds_[kApron].typeName = "Apron";
  kinds_[kApron].modelName = "polymesh_Aprons";
  kinds_[kApron].shaderFile = "Apron.jsm";
  kinds_[kApron].cellBit = 0x8;
  kinds_[kApron].content = 0xF8;
  kinds_[kApron].nodeKind = kPathNode_Apron;
  for (Pavement& kind : kinds_) kind.world = JMatrix::Identity();
}

cEntity_TaxiwayManager::~cEntity_TaxiwayManager() { ReleaseResources(); }

cKV9_GlobalWrapper* cEntity_TaxiwayManager::Table() { return GameTableOf(this); }

cEntity_GamePlot* cEntity_TaxiwayManager::Plot() {
  cKV9_GlobalWrapper* table = Table();
  return table ? table->gamePlot : nullptr;
}

cPathFinder* cEntity_TaxiwayManager::Finder() {
  cKV9_GlobalWrapper* table = Table();
  return table ? table->pathFinder : nullptr;
}

uint16_t cEntity_TaxiwayManager::PlotWidth() {
  cEntity_GamePlot* plot = Plot();
  return plot ? plot->GetWidth() : 0;
}

// ---------------------------------------------------------------------------
// World

void cEntity_TaxiwayManager::ReleaseResources() {
  // Without graphics the model and shader pointers are only forgotten. drawn is cleared so Draw
  // skips a kind until BuildWorld recreates its resources.
  Core3D* graphics = Table() ? Table()->graphics : nullptr;
  for (Pavement& kind : kinds_) {
    for (C3DModel* model : kind.models) {
      if (graphics) graphics->ReleaseResource(model);
    }
    kind.models.clear();
    if (kind.shader && graphics) graphics->ReleaseResource(kind.shader);
    kind.shader = nullptr;
    kind.drawn = false;
  }
}

void cEntity_TaxiwayManager::Clear() {
  // Only sections and graphics are dropped; plot cells and path nodes are left as they are.
  for (Pavement& kind : kinds_) kind.sections.clear();
  ReleaseResources();
}

void cEntity_TaxiwayManager::BuildWorld() {
  // Models and shaders are recreated before sections are restored. Without graphics there are no
  // models, and RebuildMesh then returns early.
  ReleaseResources();
  if (Core3D* graphics = Table() ? Table()->graphics : nullptr) {
    const std::string folder = GetManager() ? GetManager()->GetResourcePath() + "Shaders\\" : std::string("Shaders\\");
    for (Pavement& kind : kinds_) {
      if (C3DModel* model = graphics->CreateModel(40, kind.modelName)) kind.models.push_back(model);
      kind.shader = graphics->CreateShader(8, folder + kind.shaderFile);
      kind.drawn = true;
    }
  }
  cEntity_GamePlot* plot = Plot();
  // Without a blob or a plot nothing is restored, and the blob is still freed.
  if (!GetBlob() || !plot) {
    FreeBlob();
    return;
  }
  SaveRecordReader in(GetBlob(), GetBlobSize());
  // The record holds, per kind (taxiway then apron), a 32-bit count followed by that many x, y,
  // width, length rectangles of 16 bits each.
  std::vector<CellRect> rects[2];
  for (auto& list : rects) {
    uint32_t count = 0;
    in.GetU32(&count);
    list.resize(count);
    for (CellRect& r : list) {
      in.GetU16(&r.x);
      in.GetU16(&r.y);
      in.GetU16(&r.width);
      in.GetU16(&r.length);
    }
  }
  // A rectangle off the plot refuses the whole record: nothing half-laid.
  const uint32_t w = plot->GetWidth();
  const uint32_t h = plot->GetHeight();
  for (const auto& list : rects) {
    for (const CellRect& r : list) {
      // One zero-sized or off-plot rectangle refuses the whole record. Sums are taken in 32 bits
      // so they cannot wrap.
      if (r.width == 0 || r.length == 0 || uint32_t{r.x} + r.width > w || uint32_t{r.y} + r.length > h) {
        platform::DebugPrintf("[cEntity_TaxiwayManager] saved pavement leaves the plot: none restored\n");
        FreeBlob();
        return;
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (rects[k].empty()) continue;
    // Takes each kind's bounding box over its rectangles. For example, (2,3) 4x1 and (2,5) 1x2
    // give x0 2, y0 3, x1 5, y1 6, so bw 4 and bl 4.
    uint32_t x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (const CellRect& r : rects[k]) {
      x0 = std::min<uint32_t>(x0, r.x);
      y0 = std::min<uint32_t>(y0, r.y);
      x1 = std::max<uint32_t>(x1, r.x + r.width - 1u);
      y1 = std::max<uint32_t>(y1, r.y + r.length - 1u);
    }
    const uint32_t bw = x1 - x0 + 1;
    const uint32_t bl = y1 - y0 + 1;
    std::vector<uint8_t> map(size_t{bw} * bl, 0);
    uint32_t count = 0;
    for (const CellRect& r : rects[k]) {
      for (uint32_t cy = r.y; cy < uint32_t{r.y} + r.length; ++cy) {
        for (uint32_t cx = r.x; cx < uint32_t{r.x} + r.width; ++cx) {
          uint8_t& cell = map[(cy - y0) * bw + (cx - x0)];
          // Each cell is counted once even where saved rectangles overlap, so the count matches
          // the marked cells BuildSections consumes.
          count += cell ? 0 : 1;
          cell = 1;
        }
      }
    }
    // Cells are split again by BuildSections, so a saved set may come back as different rectangles
    // over the same cells. Restoring charges nothing and skips TouchBuildingsAround and
    // AfterNetworkChange.
    BuildSections(static_cast<Kind>(k), static_cast<uint16_t>(x0), static_cast<uint16_t>(y0),
                  static_cast<uint16_t>(bw), static_cast<uint16_t>(bl), count, map);
  }
  FreeBlob();
}

// ---------------------------------------------------------------------------
// Laying

bool cEntity_TaxiwayManager::AddTaxiway(uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  return Lay(kTaxiway, x, y, width, length, true);
}

bool cEntity_TaxiwayManager::AddApron(uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  return Lay(kApron, x, y, width, length, true);
}

// Looks up the building type named after the kind and returns its build cost as the price of one
// cell. When the type is missing it logs once per kind, since the static flags are shared by every
// manager, and leaves *price unchanged.
bool cEntity_TaxiwayManager::CellPrice(Kind kind, float* price) {
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  cBuildableObject* type = nullptr;
  if (buildings) {
    const uint16_t id = buildings->FindTypeIndexByName(kPavementClass, kinds_[kind].typeName);
    type = buildings->GetBuildingType(kPavementClass, id, kPavementLevel);
  }
  if (!type) {
    static bool logged[2] = {false, false};
    if (!logged[kind]) {
      platform::DebugPrintf("[cEntity_TaxiwayManager] there is no \"%s\" building type: nothing is laid\n",
                            kinds_[kind].typeName);
    }
    logged[kind] = true;
    return false;
  }
  *price = type->GetBuildCost();
  return true;
}

bool cEntity_TaxiwayManager::CanAddTaxiway(uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  return CanLay(kTaxiway, x, y, width, length);
}

bool cEntity_TaxiwayManager::CanAddApron(uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  return CanLay(kApron, x, y, width, length);
}

// Applies the same two tests Lay applies before charging, without changing anything.
bool cEntity_TaxiwayManager::CanLay(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  std::vector<uint8_t> map;
  uint32_t count = 0;
  float price = 0.0f;
  return Plan(kind, x, y, width, length, &map, &count) && Affordable(kind, count, &price);
}

bool cEntity_TaxiwayManager::CheckLay(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length,
                                      StripRefusal* why, float* price, std::vector<uint8_t>* refused) {
  std::vector<uint8_t> map;
  uint32_t count = 0;
  float cost = 0.0f;
  const bool planned = Plan(kind, x, y, width, length, &map, &count);
  const bool laid = planned && Affordable(kind, count, &cost);
  if (price) *price = cost;
  cEntity_GamePlot* plot = Plot();
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  const uint32_t w = plot ? plot->GetWidth() : 0;
  if (refused) refused->assign(size_t{width} * length, 0);
  // What each cell holds, for the preview and for the reason.
  bool notOwned = false, building = false, other = false, allLaid = true;
  for (uint32_t cy = y; cy < uint32_t{y} + length; ++cy) {
    for (uint32_t cx = x; cx < uint32_t{x} + width; ++cx) {
      const PlotCell* cell = plot && cx < w ? plot->GetCellRecord(cy * w + cx) : nullptr;
      // free is an owned cell (non-zero content) that carries this kind's bit and holds no object,
      // the same test Plan uses.
      const bool free = cell && cell->content != 0 && (cell->content & kinds_[kind].cellBit) && !cell->object;
      const bool already = cell && cell->content == kinds_[kind].content && cell->object;
      if (!already) allLaid = false;
      if (free || already) continue;
      if (refused) (*refused)[(cy - y) * width + (cx - x)] = 1;
      // Each blocked cell is classified in order: a building instance there first, then off-plot
      // or unowned land, then anything else as other pavement.
      if (cell && buildings && buildings->GetInstanceAt(static_cast<uint16_t>(cx), static_cast<uint16_t>(cy))) {
        building = true;
      } else if (!cell || cell->content == 0) {
        notOwned = true;
      } else {
        other = true;
      }
    }
  }
  if (why) {
    // Reasons go in order: kNone when laid, then kCash or kNoType when planned but unaffordable,
    // then not owned, already laid, building, pavement. A strip lying wholly on this kind's
    // pavement makes Plan count 0 and reads as kAlreadyLaid.
    if (laid) {
      *why = StripRefusal::kNone;
    } else if (planned) {
      float unit = 0.0f;
      *why = CellPrice(kind, &unit) ? StripRefusal::kCash : StripRefusal::kNoType;
    } else if (!plot || notOwned) {
      *why = StripRefusal::kNotOwned;
    } else if (allLaid) {
      *why = StripRefusal::kAlreadyLaid;
    } else if (building) {
      *why = StripRefusal::kBuilding;
    } else {
      *why = other ? StripRefusal::kPavement : StripRefusal::kNotOwned;
    }
  }
  return laid;
}

// Marks the cells of the rectangle that take the pavement; false when a cell
// is not owned land or none takes it.
bool cEntity_TaxiwayManager::Plan(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length,
                                  std::vector<uint8_t>* map, uint32_t* count) {
  cEntity_GamePlot* plot = Plot();
  *count = 0;
  // Cells are visited column by column. Any off-plot or unowned cell aborts the whole plan, while
  // paved, built-on or wrong-bit cells are only left unmarked.
  if (!plot || width == 0 || length == 0) return false;
  const uint32_t w = plot->GetWidth();
  map->assign(size_t{width} * length, 0);
  for (uint32_t cx = x; cx < uint32_t{x} + width; ++cx) {
    for (uint32_t cy = y; cy < uint32_t{y} + length; ++cy) {
      // A column past the plot's right edge would wrap onto the next row.
      PlotCell* cell = cx < w ? plot->GetCellRecord(cy * w + cx) : nullptr;
      if (!cell || cell->content == 0) return false;
      if ((cell->content & kinds_[kind].cellBit) && !cell->object) {
        (*map)[(cy - y) * width + (cx - x)] = 1;
        ++*count;
      }
    }
  }
  return *count > 0;
}

bool cEntity_TaxiwayManager::Affordable(Kind kind, uint32_t count, float* price) {
  float unit = 0.0f;
  // The price is the unit cost times the cells: 12 cells at 50 cost 600. It fails without a stat
  // manager, which is what lets Lay dereference statManager once this succeeds.
  if (!CellPrice(kind, &unit)) return false;
  *price = unit * static_cast<float>(count);
  cKV9_GlobalWrapper* table = Table();
  cEntity_StatManager* stats = table ? table->statManager : nullptr;
  return stats && static_cast<double>(*price) <= stats->block.cash;
}

// With charged false, ClearCell lays again cells that were already paid for. Charging comes before
// any change, so a refusal leaves everything untouched.
bool cEntity_TaxiwayManager::Lay(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length, bool charged) {
  std::vector<uint8_t> map;
  uint32_t count = 0;
  if (!Plan(kind, x, y, width, length, &map, &count)) return false;
  if (charged) {
    float price = 0.0f;
    if (!Affordable(kind, count, &price)) return false;
    Table()->statManager->ChargeCost(price, 0.0f);
  }
  cEntity_GamePlot* plot = Plot();
  BuildSections(kind, x, y, width, length, count, map);
  TouchBuildingsAround(x, y, width, length, true);
  PaintMiniMapRect(plot, x, y, width, length, kMiniMapPaved);
  AfterNetworkChange();
  return true;
}

void cEntity_TaxiwayManager::BuildSections(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length,
                                           uint32_t count, std::vector<uint8_t>& map) {
  const size_t before = kinds_[kind].sections.size();
  // A fully marked rectangle becomes a single section.
  if (count == uint32_t{width} * length) {
    AddSection(kind, x, y, width, length);
  } else {
    // Rows along x when the region is at least as wide as long, else
    // columns along y; a, b are the scan and the cross axis.
    const bool alongX = width >= length;
    const uint32_t na = alongX ? width : length;
    const uint32_t nb = alongX ? length : width;
    auto at = [&](uint32_t a, uint32_t b) -> uint8_t& { return alongX ? map[b * width + a] : map[a * width + b]; };
    // Greedy split: take the first marked cell in scan order and extend its run along a. Stack
    // further rows while each is marked over the whole run and not marked just past its end, then
    // clear them and emit the block. For rows "111","110", this gives 3x1 at (0,0) and then 2x1 at
    // (0,1).
    while (count > 0) {
      bool found = false;
      uint32_t a0 = 0, b0 = 0;
      for (uint32_t b = 0; b < nb && !found; ++b) {
        for (uint32_t a = 0; a < na; ++a) {
          if (at(a, b)) {
            a0 = a;
            b0 = b;
            found = true;
            break;
          }
        }
      }
      // Marked cells the count promised are not there: stop rather than
      // scan for ever.
      if (!found) break;
      uint32_t run = 0;
      while (a0 + run < na && at(a0 + run, b0)) ++run;
      uint32_t rows = 1;
      for (uint32_t b = b0 + 1; b < nb; ++b) {
        bool same = true;
        for (uint32_t a = a0; a < a0 + run && same; ++a) same = at(a, b) != 0;
        if (same && a0 + run < na && at(a0 + run, b)) same = false;
        if (!same) break;
        ++rows;
      }
      for (uint32_t b = b0; b < b0 + rows; ++b) {
        for (uint32_t a = a0; a < a0 + run; ++a) at(a, b) = 0;
      }
      // std::min keeps count from wrapping below zero if a block covers more cells than remain
      // counted.
      count -= std::min(count, run * rows);
      if (alongX) {
        AddSection(kind, static_cast<uint16_t>(x + a0), static_cast<uint16_t>(y + b0), static_cast<uint16_t>(run),
                   static_cast<uint16_t>(rows));
      } else {
        // When scanning columns, a is y and b is x, so the block's run becomes its length and its
        // rows its width.
        AddSection(kind, static_cast<uint16_t>(x + b0), static_cast<uint16_t>(y + a0), static_cast<uint16_t>(rows),
                   static_cast<uint16_t>(run));
      }
    }
  }
  RebuildMesh(kind);

  cEntity_GamePlot* plot = Plot();
  cPathFinder* finder = Finder();
  const uint32_t w = PlotWidth();
  std::vector<cPathNode*> added;
  // Only sections appended by this call are marked on the plot and given path nodes. The cell
  // rectangle starts at index y*w+x.
  for (size_t i = before; i < kinds_[kind].sections.size(); ++i) {
    PavementSection* s = kinds_[kind].sections[i].get();
    if (plot) plot->MarkCellRect(uint32_t{s->y} * w + s->x, s->width, s->length, kinds_[kind].content, 0, true, s, true);
    if (!finder) continue;
    for (uint16_t cy = s->y; cy < s->y + s->length; ++cy) {
      for (uint16_t cx = s->x; cx < s->x + s->width; ++cx) {
        if (cPathNode* node = finder->AddNode(cx, cy, kinds_[kind].nodeKind)) added.push_back(node);
      }
    }
  }
  // Links are made only after every new node exists, so neighbouring new sections are joined to
  // each other as well as to old nodes.
  for (cPathNode* node : added) {
    for (const auto& step : kStep) finder->LinkNodes(node, finder->GetNodeAt(node->x + step[0], node->y + step[1]));
  }
}

void cEntity_TaxiwayManager::AddSection(Kind kind, uint16_t x, uint16_t y, uint16_t width, uint16_t length) {
  auto section = std::make_unique<PavementSection>();
  section->x = x;
  section->y = y;
  section->width = width;
  section->length = length;
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0, unused = 0;
  float ground = 0;
  if (cEntity_GamePlot* plot = Plot()) {
    // The quad spans from the first cell's near corner to the last cell's far corner, raised
    // kPavementLift above the plot origin.
    plot->GetGridCellWorldRect(x, y, &x0, &z0, &unused, &unused);
    plot->GetGridCellWorldRect(uint32_t{x} + width - 1, uint32_t{y} + length - 1, &unused, &unused, &x1, &z1);
    ground = plot->GetOriginY() + cEntity_GamePlot::kPavementLift;
  }
  const float w = width;
  const float l = length;
  // The corners go (x0,z0), (x1,z0), (x1,z1), (x0,z1). Texture coordinates run 0..width and
  // 0..length, one unit per cell, with v = length at z0.
  const float corners[4][4] = {{x0, z0, 0, l}, {x1, z0, w, l}, {x1, z1, w, 0}, {x0, z1, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    RenderVertex& v = section->quad[i];
    v.x = corners[i][0];
    v.y = ground;
    v.z = corners[i][1];
    v.diffuse = 0xFFFFFFFFu;
    v.u = corners[i][2];
    v.v = corners[i][3];
    v.u2 = v.v2 = 0.0f;
  }
  kinds_[kind].sections.push_back(std::move(section));
}

void cEntity_TaxiwayManager::RebuildMesh(Kind kind) {
  Pavement& p = kinds_[kind];
  // Without models (no graphics) nothing is uploaded. Otherwise all of this kind's sections become
  // one quad each, and the kind is drawn only while sections remain.
  if (p.models.empty()) return;
  std::vector<QuadEntry> quads;
  quads.reserve(p.sections.size());
  for (const auto& section : p.sections) quads.push_back(QuadEntry{section->quad, 0});
  UploadQuadModels(Table() ? Table()->graphics : nullptr, 40, p.modelName, p.models, quads, 1, &p.shader);
  p.drawn = !p.sections.empty();
}

// ---------------------------------------------------------------------------
// Taking pavement up

void cEntity_TaxiwayManager::RemoveTaxiwaySection(TaxiwaySection* section) { RemoveSection(kTaxiway, section); }
void cEntity_TaxiwayManager::RemoveApronSection(ApronSection* section) { RemoveSection(kApron, section); }

void cEntity_TaxiwayManager::RemoveSection(Kind kind, PavementSection* section) {
  auto& list = kinds_[kind].sections;
  // A pointer not in this kind's list is ignored.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == section; });
  if (it == list.end()) return;
  // The section is kept alive in gone until the end, so its rectangle can still be read and its
  // pointer compared against cell objects after the erase.
  std::unique_ptr<PavementSection> gone = std::move(*it);
  list.erase(it);
  RebuildMesh(kind);

  cEntity_GamePlot* plot = Plot();
  cPathFinder* finder = Finder();
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  const uint32_t w = PlotWidth();
  for (uint16_t cy = gone->y; cy < gone->y + gone->length; ++cy) {
    for (uint16_t cx = gone->x; cx < gone->x + gone->width; ++cx) {
      const uint32_t index = uint32_t{cy} * w + cx;
      // The cell word is read before any reset. A cell lacking this kind's bit, such as one a
      // building now covers, takes one taxiway connection off the building there.
      const uint32_t content = plot ? plot->GetCellWord(index) : 0;
      // Cells still carrying the section become owned and empty: they must
      // not point at a section that is gone, and may be paved again.
      if (PlotCell* cell = plot ? plot->GetCellRecord(index) : nullptr; cell && cell->object == gone.get()) {
        plot->SetCell(index, 0xFF, 0, true, nullptr, true);
      }
      if (!(content & kinds_[kind].cellBit) && buildings) {
        if (BOInstance* building = buildings->GetInstanceAt(cx, cy)) building->RemoveTaxiwayConnection();
      }
      // The pavement's node goes with it, also under a building now standing
      // there: no route may lead through the building.
      cPathNode* node = finder ? finder->GetNodeAt(cx, cy) : nullptr;
      if (node && node->kind == kinds_[kind].nodeKind) finder->RemoveNode(node);
    }
  }
  // Each building along the removed rectangle's outer edges loses a connection.
  TouchBuildingsAround(gone->x, gone->y, gone->width, gone->length, false);
}

void cEntity_TaxiwayManager::ClearTaxiwayCell(TaxiwaySection* section, uint16_t x, uint16_t y) {
  ClearCell(kTaxiway, section, x, y);
}
void cEntity_TaxiwayManager::ClearApronCell(ApronSection* section, uint16_t x, uint16_t y) {
  ClearCell(kApron, section, x, y);
}

void cEntity_TaxiwayManager::ClearCell(Kind kind, PavementSection* section, uint16_t x, uint16_t y) {
  // Removes the whole section, then lays its rectangle again without the one cell. A 3x1 section
  // cleared in the middle comes back as two 1x1 sections.
  cEntity_GamePlot* plot = Plot();
  if (!section || !plot) return;
  const CellRect rest{section->x, section->y, section->width, section->length};
  const uint32_t index = uint32_t{y} * plot->GetWidth() + x;
  RemoveSection(kind, section);
  // The cell is blocked while the rest is laid again (free: it was paid for).
  plot->SetCell(index, 1, 0, true, nullptr, true);
  Lay(kind, rest.x, rest.y, rest.width, rest.length, false);
  plot->SetCell(index, 0xFF, 0, true, nullptr, true);
}

void cEntity_TaxiwayManager::CutTaxiwayUnderFootprint(const std::vector<CellRect>& footprint) {
  CutUnderFootprint(kTaxiway, footprint);
}
void cEntity_TaxiwayManager::CutApronUnderFootprint(const std::vector<CellRect>& footprint) {
  CutUnderFootprint(kApron, footprint);
}

void cEntity_TaxiwayManager::CutUnderFootprint(Kind kind, const std::vector<CellRect>& footprint) {
  cEntity_GamePlot* plot = Plot();
  if (!plot) return;
  // The sections the footprint overlaps, found by their rectangles: the
  // building's own marks may already have replaced the cells' objects.
  std::vector<PavementSection*> cut;
  for (const auto& s : kinds_[kind].sections) {
    for (const CellRect& r : footprint) {
      // Half-open overlap test: a section touching the footprint only at an edge is not cut.
      if (r.x < s->x + s->width && s->x < r.x + r.width && r.y < s->y + s->length && s->y < r.y + r.length) {
        cut.push_back(s.get());
        break;
      }
    }
  }
  if (cut.empty()) return;
  // The bounding box of all cut sections. Their cells are marked, then the footprint is cleared
  // from it.
  uint32_t x0 = 0xFFFF, y0 = 0xFFFF, x1 = 0, y1 = 0;
  for (const PavementSection* s : cut) {
    x0 = std::min<uint32_t>(x0, s->x);
    y0 = std::min<uint32_t>(y0, s->y);
    x1 = std::max<uint32_t>(x1, s->x + s->width - 1u);
    y1 = std::max<uint32_t>(y1, s->y + s->length - 1u);
  }
  const uint32_t bw = x1 - x0 + 1;
  const uint32_t bl = y1 - y0 + 1;
  std::vector<uint8_t> map(size_t{bw} * bl, 0);
  for (const PavementSection* s : cut) {
    for (uint32_t cy = s->y; cy < uint32_t{s->y} + s->length; ++cy) {
      for (uint32_t cx = s->x; cx < uint32_t{s->x} + s->width; ++cx) map[(cy - y0) * bw + (cx - x0)] = 1;
    }
  }
  for (const CellRect& r : footprint) {
    for (uint32_t cy = r.y; cy < uint32_t{r.y} + r.length; ++cy) {
      for (uint32_t cx = r.x; cx < uint32_t{r.x} + r.width; ++cx) {
        // Footprint cells outside the box are skipped so the index stays in the map.
        if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) map[(cy - y0) * bw + (cx - x0)] = 0;
      }
    }
  }
  const auto count = static_cast<uint32_t>(std::count(map.begin(), map.end(), uint8_t{1}));
  // Removal comes first so BuildSections marks the cells and adds the nodes of the leftover
  // pavement afresh.
  for (PavementSection* s : cut) RemoveSection(kind, s);
  if (count > 0) {
    BuildSections(kind, static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(bw),
                  static_cast<uint16_t>(bl), count, map);
  }
  TouchBuildingsAround(static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(bw),
                       static_cast<uint16_t>(bl), true);
  PaintMiniMapRect(plot, x0, y0, bw, bl, kMiniMapPaved);
  AfterNetworkChange();
}

// ---------------------------------------------------------------------------
// Neighbours

void cEntity_TaxiwayManager::TouchBuildingsAround(uint16_t x, uint16_t y, uint16_t width, uint16_t length,
                                                  bool add) {
  // Visits the ring of cells just outside the rectangle's four edges, corners excluded, and skips
  // negative coordinates. For a 2x1 rectangle at (5,5), that is (5,4), (6,4), (5,6), (6,6), (4,5)
  // and (7,5). A building on several of these cells is touched once per cell.
  cKV9_GlobalWrapper* table = Table();
  cEntity_BuildingManager* buildings = table ? table->buildingManager : nullptr;
  if (!buildings) return;
  auto touch = [&](int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0) return;
    BOInstance* building = buildings->GetInstanceAt(cx, cy);
    if (!building) return;
    if (add) building->AddTaxiwayConnection();
    else building->RemoveTaxiwayConnection();
  };
  for (int32_t cx = x; cx < x + width; ++cx) {
    touch(cx, y - 1);
    touch(cx, y + length);
  }
  for (int32_t cy = y; cy < y + length; ++cy) {
    touch(x - 1, cy);
    touch(x + width, cy);
  }
}

void cEntity_TaxiwayManager::AfterNetworkChange() {
  cKV9_GlobalWrapper* table = Table();
  // Buildings recount their connections, then the pathfinder requeues requests it had finished,
  // since routes may have changed.
  if (table && table->buildingManager) table->buildingManager->RecountConnections();
  if (cPathFinder* finder = Finder()) finder->RequeueFinishedRequests();
}

CoreStatus cEntity_TaxiwayManager::Render(C3DPass* pass, Core3D*) {
  Draw(pass);
  return status::Ok;
}

void cEntity_TaxiwayManager::Draw(C3DPass* pass) {
  Core3D* graphics = Table() ? Table()->graphics : nullptr;
  // Nothing is drawn without graphics or while PavementHidden reports the pavement hidden.
  if (!graphics || PavementHidden(Table())) return;
  for (Pavement& kind : kinds_) {
    if (!kind.drawn) continue;
    for (C3DModel* model : kind.models) graphics->DrawModel(pass, model, &kind.world);
  }
}

// ---------------------------------------------------------------------------
// Save

bool cEntity_TaxiwayManager::Save(SerialBlock* bytes, uint32_t* n) {
  *n = 0;
  // With nothing laid, the result is false with *n 0. Otherwise the layout is the one BuildWorld
  // reads.
  if (kinds_[kTaxiway].sections.empty() && kinds_[kApron].sections.empty()) return false;
  SaveRecordWriter out;
  for (const Pavement& kind : kinds_) {
    out.PutU32(static_cast<uint32_t>(kind.sections.size()));
    for (const auto& s : kind.sections) {
      out.PutU16(s->x);
      out.PutU16(s->y);
      out.PutU16(s->width);
      out.PutU16(s->length);
    }
  }
  return out.Release(bytes, n);
}

bool cEntity_TaxiwayManager::CheckRecord(const uint8_t* bytes, uint32_t n, std::string* why) {
  SaveRecordReader in(bytes, n);
  uint32_t taxiways = 0, aprons = 0;
  in.GetU32(&taxiways);
  // The bytes must hold the taxiway count, its 8-byte rectangles, the apron count, and then
  // exactly the apron rectangles. For example, 2 taxiways and 1 apron need 4+16+4+8 = 32 bytes.
  // Products are taken in 64 bits so a huge count cannot wrap.
  const bool fits = in.Ok() && uint64_t{taxiways} * 8 + 4 <= in.Remaining() && in.Skip(size_t{taxiways} * 8) &&
                    in.GetU32(&aprons) && uint64_t{aprons} * 8 == in.Remaining();
  if (!fits && why) *why = "its counts do not match";
  return fits;
}

bool cEntity_TaxiwayManager::LoadFromBlob(const uint8_t* bytes, uint32_t n) {
  // An empty record is accepted as nothing to load. A refused one is logged and never stored.
  if (n == 0) return true;
  if (!CheckRecord(bytes, n, nullptr)) {
    platform::DebugPrintf("[cEntity_TaxiwayManager] pavement record of %u bytes refused: its counts do not match\n", n);
    return false;
  }
  return cSerialized_Object::LoadFromBlob(bytes, n);
}
