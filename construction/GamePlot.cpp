/*
 * Keeps the plot's grid of cells, its block bitmaps of owned, unavailable and tagged land, and its
 * mini-map pixels, and converts between cells and world positions. SetDimensions sets the sizes
 * that every index and coordinate calculation here depends on, and a cell is addressed as y times
 * width plus x. BuildWorld allocates the grid, centres the origin and builds the meshes; buildings
 * and roads then mark their cells through MarkFootprint and SetCell. Save writes the block count,
 * cells per block, both bitmaps, the corner posts and the mini-map. LoadFromBlob takes such a
 * record only after ParsePlotRecord has read all of it, and keeps any bytes after it as the
 * trailing blob.
 */
#include "construction/GamePlot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "base/ByteReader.h"
#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/PlotWorld.h"
#include "construction/RoadManager.h"
#include "engine/files/SerializeRecord.h"
#include "engine/services/GlobalWrapper.h"
#include "platform/DebugOutput.h"
#include "simulation/GameScreens.h"
#include "simulation/PathFinder.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationServices.h"

// Entries are picked by the class code, capped at 12, and by the named palette indices.
// FillMiniMapRect's mode 3 compares these packed values as plain numbers.
const uint32_t cEntity_GamePlot::kPalette[15] = {
    0x83FF0080, 0x8480F088, 0x85FF00FF, 0x86F0FFF0, 0x8F000000, 0x8E0000FF, 0x8700FFFF, 0x88FFFF00,
    0x8DFFFFFF, 0x8900FF80, 0x8AFF0000, 0x8B8800FF, 0x8CFFF0F0, 0x11000000, 0x33000000,
};

cEntity_GamePlot::cEntity_GamePlot(cEntity_Manager* owner, uint32_t typeWord)
    : cEntity_Base(owner, typeWord), cCore_Base_InputSocket("GamePlot") {
  SetName("GamePlot");
  // The game table is cached at construction; BuildWorld looks it up again if it is still null.
  table_ = GameTableOf(this);
}

cEntity_GamePlot::~cEntity_GamePlot() {
  ReleaseMiniMapImage();
  ReleaseFonts();
  ReleaseMeshes();
}

void cEntity_GamePlot::ShowScreen(GameScreen screen, bool visible) {
  if (GameScreens* screens = GetGameScreens()) screens->ShowScreen(screen, visible);
}

// --- Geometry -------------------------------------------------------------------

void cEntity_GamePlot::SetOrigin(float x, float, float z) {
  // The y argument is ignored; only x and z are kept.
  originX_ = x;
  originZ_ = z;
}

void cEntity_GamePlot::SetDimensions(uint16_t blocks, uint16_t cellsPerBlock) {
  // The plot is square, and the view starts coarse with one cell per block. For example 20 blocks
  // of 10 cells give a 200 by 200 grid, a scale of 0.4, a world side of 0.4 x 10 x 32 = 128 and a
  // view cell of 6.4.
  blocksX_ = blocksZ_ = viewWidth_ = viewHeight_ = blocks;
  plotScale_ = static_cast<float>(blocks) * 0.02f;
  cellsPerBlock_ = cellsPerBlock;
  width_ = height_ = static_cast<uint16_t>(blocks * cellsPerBlock);
  worldSizeX_ = worldSizeZ_ = plotScale_ * 10.0f * 32.0f;
  viewCellSize_ = blocks ? worldSizeX_ / blocks : 0.0f;
}

void cEntity_GamePlot::SetFineGrid(bool fine) {
  // In the fine view each grid cell is a view cell: with 20 blocks of 10 cells the view becomes
  // 200 cells wide and its cell 0.64.
  viewWidth_ = static_cast<uint16_t>(fine ? blocksX_ * cellsPerBlock_ : blocksX_);
  viewHeight_ = static_cast<uint16_t>(fine ? blocksZ_ * cellsPerBlock_ : blocksZ_);
  viewCellSize_ = viewWidth_ ? worldSizeX_ / viewWidth_ : 0.0f;
  // The cursor planes and the grid lines follow the view cell.
  if (models_[kMesh_Highlight]) {
    SizeCursorPlanes();
    BuildGridLines();
  }
}

// Zero becomes 1 and anything above 12 becomes 12.
void cEntity_GamePlot::SetSelectionSize(uint8_t n) { selectionSize_ = n == 0 ? 1 : std::min<uint8_t>(n, 12); }

void cEntity_GamePlot::AdjustSelectionSize(int16_t d) {
  const int32_t size = std::clamp<int32_t>(selectionSize_ + d, 1, 12);
  // A zero step leaves the size as it is, even if it is outside 1-12.
  if (d != 0) selectionSize_ = static_cast<uint8_t>(size);
}

bool cEntity_GamePlot::GetCellWorldRect(uint16_t cx, uint16_t cz, float* x0, float* z0, float* x1, float* z1,
                                        bool inWorld) {
  // Works in view cells, so the rectangle depends on whether the fine grid is on.
  if (cx >= viewWidth_ || cz >= viewHeight_) return false;
  const float sx = worldSizeX_ / viewWidth_;
  const float sz = worldSizeZ_ / viewHeight_;
  // In world space z grows with the cell row from the origin; otherwise z runs down from the far
  // edge, so z1 is below z0. With the origin BuildWorld sets on a 128-unit plot and 6.4-unit
  // cells, cell (0,0) spans x -64 to -57.6 and z -64 to -57.6 in the world, and z 128 to 121.6
  // locally.
  if (inWorld) {
    *x0 = originX_ + cx * sx;
    *x1 = *x0 + sx;
    *z0 = cz * sz - originZ_;
    *z1 = *z0 + sz;
  } else {
    *x0 = cx * sx;
    *x1 = *x0 + sx;
    *z0 = worldSizeZ_ - cz * sz;
    *z1 = *z0 - sz;
  }
  return true;
}

bool cEntity_GamePlot::GetGridCellWorldRect(uint32_t x, uint32_t y, float* x0, float* z0, float* x1, float* z1) {
  // Unlike GetCellWorldRect, this always uses the fine grid of width_ by height_ cells, whatever
  // the view.
  if (x >= width_ || y >= height_) return false;
  const float sx = worldSizeX_ / width_;
  const float sz = worldSizeZ_ / height_;
  *x0 = originX_ + x * sx;
  *x1 = *x0 + sx;
  *z0 = y * sz - originZ_;
  *z1 = *z0 + sz;
  return true;
}

bool cEntity_GamePlot::GetCellCentre(uint32_t x, uint32_t y, float* wx, float* wz) {
  if (x >= width_ || y >= height_) return false;
  const float s = GetCellSize();
  *wx = originX_ + (x + 0.5f) * s;
  *wz = (y + 0.5f) * s - originZ_;
  return true;
}

bool cEntity_GamePlot::WorldToCell(float x, float z, int32_t* cx, int32_t* cz) {
  // Positions are divided by the view cell size and truncated. The results are clamped into the
  // view, and a false return means clamping changed them.
  const int32_t rx = static_cast<int32_t>(std::trunc((x - originX_) / (worldSizeX_ / viewWidth_)));
  const int32_t rz = static_cast<int32_t>(std::trunc((z + originZ_) / (worldSizeZ_ / viewHeight_)));
  *cx = std::clamp<int32_t>(rx, 0, viewWidth_ - 1);
  *cz = std::clamp<int32_t>(rz, 0, viewHeight_ - 1);
  return *cx == rx && *cz == rz;
}

// --- Cells ----------------------------------------------------------------------

bool cEntity_GamePlot::AllocateCells() {
  const size_t count = static_cast<size_t>(width_) * height_;
  // The cells are zero-initialised. If allocation fails the pointer stays null, and each cell
  // accessor then treats the plot as empty.
  cells_.reset(new (std::nothrow) PlotCell[count]());
  return cells_ != nullptr;
}

void cEntity_GamePlot::ClearCells() {
  if (!cells_) return;
  // An empty cell is all zero bytes: one memset over the whole plot (up to a
  // million cells) instead of a loop of stores.
  static_assert(std::is_trivially_copyable_v<PlotCell>);
  std::memset(static_cast<void*>(cells_.get()), 0, sizeof(PlotCell) * width_ * height_);
}

void cEntity_GamePlot::FreeCells() { cells_.reset(); }

uint32_t cEntity_GamePlot::GetCellWord(uint32_t index) {
  // An index past the grid reads as 0, the same as an empty cell.
  if (!cells_ || index >= static_cast<uint32_t>(width_) * height_) return 0;
  return cells_[index].content;
}

PlotCell* cEntity_GamePlot::GetCellRecord(uint32_t index) {
  if (!cells_ || index >= static_cast<uint32_t>(width_) * height_) return nullptr;
  return &cells_[index];
}

void cEntity_GamePlot::SetCell(uint32_t index, uint32_t value, uint32_t clearMask, bool reset, void* object,
                               bool setObject) {
  PlotCell* cell = GetCellRecord(index);
  if (!cell) return;
  // With reset the cell is zeroed; otherwise only the bits in clearMask are cleared before the
  // value is considered.
  cell->content = reset ? 0 : (cell->content & ~clearMask);
  // Building cells (class x 16, below 208 in their upper bits) are never
  // OR'd onto.
  if (cell->content == 0 || (cell->content & ~0xFu) >= 208) cell->content |= value;
  if (setObject) cell->object = object;
}

void cEntity_GamePlot::MarkCellRect(uint32_t start, uint16_t w, uint16_t h, uint32_t value, uint32_t clearMask,
                                    bool reset, void* object, bool setObject) {
  // The rectangle starts at the given cell index and steps by width_ for each row. SetCell drops
  // any index past the end of the grid.
  for (uint32_t row = 0; row < h; ++row)
    for (uint32_t col = 0; col < w; ++col)
      SetCell(start + row * width_ + col, value, clearMask, reset, object, setObject);
}

void cEntity_GamePlot::MarkFootprint(const FootprintRecord& rects, uint32_t base, uint32_t value, uint32_t clearMask,
                                     bool reset, void* object, bool setObject) {
  // Through the size getters, so that a plot of another shape marks alike.
  const int32_t width = GetWidth(), height = GetHeight();
  if (!rects.rects || width == 0) return;
  // The base cell index is split back into column and row: base 810 on a 200-wide plot is x 10, y
  // 4. Each rectangle's offsets, negative ones included, are added to that.
  const int32_t bx = static_cast<int32_t>(base % width), by = static_cast<int32_t>(base / width);
  for (uint8_t i = 0; i < rects.count; ++i) {
    const FootprintRect& r = rects.rects[i];
    // Rows and columns off the grid are left out rather than wrapped.
    for (int32_t row = 0; row < r.l; ++row)
      for (int32_t col = 0; col < r.w; ++col) {
        const int32_t cx = bx + r.x + col, cy = by + r.y + row;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        SetCell(static_cast<uint32_t>(cy) * width + static_cast<uint32_t>(cx), value, clearMask, reset, object,
                setObject);
      }
  }
}

bool cEntity_GamePlot::IsBlockOwnedAtCell(uint16_t x, uint16_t y) {
  if (!cellsPerBlock_ || x >= width_ || y >= height_) return false;
  // Cells map to blocks by dividing by cells per block. With 10 cells per block and 20 blocks per
  // row, cell (35, 12) is block 1 x 20 + 3 = 23.
  return IsOwned(static_cast<uint32_t>(y / cellsPerBlock_) * blocksX_ + x / cellsPerBlock_);
}

void cEntity_GamePlot::TagBlock(uint16_t x, uint16_t y) {
  if (x < blocksX_ && y < blocksZ_) SetBit(tagged_, static_cast<uint32_t>(viewWidth_) * y + x, true);
}

void cEntity_GamePlot::UntagBlock(uint16_t x, uint16_t y) {
  if (x < blocksX_ && y < blocksZ_) SetBit(tagged_, static_cast<uint32_t>(viewWidth_) * y + x, false);
}

void cEntity_GamePlot::EnsureBitmaps() {
  // A bitmap is refilled with zeros only when its length differs from what the block count needs,
  // so a correctly sized bitmap keeps its bits.
  if (owned_.size() != BitmapWords()) owned_.assign(BitmapWords(), 0);
  if (unavailable_.size() != BitmapWords()) unavailable_.assign(BitmapWords(), 0);
  if (tagged_.size() != BitmapWords()) tagged_.assign(BitmapWords(), 0);
}

void cEntity_GamePlot::ResetPlot() {
  // Clears every bit but keeps the bitmaps' sizes, unlike ClearWorld, which empties them.
  std::fill(owned_.begin(), owned_.end(), 0);
  std::fill(unavailable_.begin(), unavailable_.end(), 0);
  std::fill(tagged_.begin(), tagged_.end(), 0);
}

// --- Road entrance -----------------------------------------------------------------

void cEntity_GamePlot::SetEntranceCell(uint16_t x, uint16_t y) {
  entranceX_ = x;
  entranceY_ = y;
  // The cell is kept here as well, so the getters still answer when there is no road manager.
  if (table_ && table_->roadManager) table_->roadManager->SetEntranceCell(x, y);
  // The land view shows at once where the road will come in.
  BuildMarkers();
}

uint16_t cEntity_GamePlot::GetEntranceX() const {
  uint16_t x = entranceX_, y = entranceY_;
  // The road manager's entrance cell, when there is one, takes precedence over the copy kept here.
  if (table_ && table_->roadManager) table_->roadManager->GetEntranceCell(&x, &y);
  return x;
}

uint16_t cEntity_GamePlot::GetEntranceY() const {
  uint16_t x = entranceX_, y = entranceY_;
  if (table_ && table_->roadManager) table_->roadManager->GetEntranceCell(&x, &y);
  return y;
}

// --- Clock pause -------------------------------------------------------------------

// The land view holds the clock under its own reason: the speed that ran
// comes back when it lets go, unless something else still holds it.
void cEntity_GamePlot::PauseClock() {
  // Both calls reset the plane material before touching the clock; with no clock only that reset
  // happens.
  ResetPlaneMaterial();
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->HoldPause(PauseReason::LandView);
}

void cEntity_GamePlot::ResumeClock() {
  ResetPlaneMaterial();
  if (cSimulation_Clock* clock = GameClockOf(table_)) clock->ReleasePause(PauseReason::LandView);
}

// --- Mini-map -------------------------------------------------------------------

void cEntity_GamePlot::FillMiniMapRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, uint8_t mode) {
  // Modes above 4, or a missing mini-map, paint nothing. The corners are clamped to the image, and
  // x1 and y1 are exclusive.
  if (miniMap_.empty() || mode > 4) return;
  const int32_t w = static_cast<int32_t>(GetMiniMapWidth()), h = static_cast<int32_t>(GetMiniMapHeight());
  x0 = std::clamp(x0, 0, w);
  y0 = std::clamp(y0, 0, h);
  x1 = std::clamp(x1, 0, w);
  y1 = std::clamp(y1, 0, h);
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      uint32_t& pixel = miniMap_[static_cast<size_t>(y) * w + x];
      // Mode 1 paints only pixels still showing the not-owned colour, and mode 3 only pixels whose
      // value is below the new colour. Other modes paint every pixel.
      if (mode == 1 && pixel != kPalette[kPaletteNotOwned]) continue;
      if (mode == 3 && pixel >= colour) continue;
      pixel = colour;
    }
  }
}

void cEntity_GamePlot::FillBlockPixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                                       uint8_t mode) {
  const int32_t c = cellsPerBlock_;
  const int32_t p = kMiniMapCellsPerPixel;
  // Block bounds are inclusive, so x1 + 1 gives the exclusive edge in cells before the division
  // into pixels. For example, blocks 2 to 3 with 10 cells each cover cells 20 to 40.
  FillMiniMapRect(x0 * c / p, y0 * c / p, (x1 + 1) * c / p, (y1 + 1) * c / p, colour, mode);
}

void cEntity_GamePlot::PaintInstanceOnMiniMap(BOInstance* instance, bool placedNow) {
  if (!instance || !instance->GetType()) return;
  const uint8_t classCode = instance->GetType()->GetClass();
  // A building being placed shows its class colour, with codes above 12 sharing entry 12. A
  // removed one turns its pixels back to owned empty land.
  const uint32_t colour = placedNow ? kPalette[std::min<uint8_t>(classCode, 12)] : kPalette[kPaletteOwnedEmpty];
  FootprintRecord footprint;
  instance->CallTypeFootprintCells(&footprint);
  for (uint8_t i = 0; footprint.rects && i < footprint.count; ++i) {
    const FootprintRect& r = footprint.rects[i];
    const int32_t px = (instance->x + r.x) / static_cast<int32_t>(kMiniMapCellsPerPixel);
    const int32_t py = (instance->y + r.y) / static_cast<int32_t>(kMiniMapCellsPerPixel);
    // Widths round up, so a rectangle smaller than a pixel still paints one: (w - 1) / p + 1.
    const int32_t pw = (r.w - 1) / static_cast<int32_t>(kMiniMapCellsPerPixel) + 1;
    const int32_t ph = (r.l - 1) / static_cast<int32_t>(kMiniMapCellsPerPixel) + 1;
    // Placing uses mode 3, so the colour only goes over pixels with lower values; removing uses
    // mode 2, which overwrites.
    FillMiniMapRect(px, py, px + pw, py + ph, colour, placedNow ? 3 : 2);
  }
  UpdateMiniMap();
}

// --- World ----------------------------------------------------------------------

bool cEntity_GamePlot::BuildPlot() {
  LoadMaterials();
  BuildGroundPlane();
  // A new game starts stopped on the land screen.
  costView_ = false;
  resumeOnView_ = true;
  overview_ = false;
  PauseClock();
  landMode_ = selectionMode_ = LandMode::Purchasing;
  SizeCursorPlanes();
  BuildCursorGridMesh(0, 0);
  // The bitmaps are sized before the loop below reads ownership for every block.
  EnsureBitmaps();
  // After a load the owned blocks' cells are owned and empty again; the
  // roads and buildings mark theirs as they are rebuilt.
  for (uint32_t i = 0; i < static_cast<uint32_t>(blocksX_) * blocksZ_; ++i)
    if (IsOwned(i)) MarkBlockCells(i, 0xFF, false);
  BuildPurchasedMesh();
  BuildUnavailableMesh();
  BuildGridLines();
  return true;
}

CoreStatus cEntity_GamePlot::BuildWorld() {
  if (!table_) table_ = GameTableOf(this);
  RegisterWithGame();
  ComputeRunwayBlocks();
  BuildMiniMap();
  AllocateCells();
  // The plot's meshes stand on its cells: the origin is set before they are
  // built, or a loaded game's owned land is drawn half a plot away from the
  // blocks it owns in a program that has built no plot before.
  SetOrigin(-worldSizeX_ / 2.0f, 0.0f, worldSizeZ_ / 2.0f);
  if (!BuildPlot()) return static_cast<CoreStatus>(0x80004005);
  LoadFonts();
  if (table_ && table_->pathFinder) {
    // The path finder takes the fine grid size, width_ by height_.
    table_->pathFinder->width = width_;
    table_->pathFinder->height = height_;
  }
  return 0;
}

void cEntity_GamePlot::ClearWorld() {
  // Everything the world holds is released, and its undo, corner and purchase state is emptied, so
  // a following BuildWorld or LoadFromBlob starts from empty lists.
  UnregisterFromGame();
  ForgetPlacementPreview();
  ReleaseMiniMapImage();
  ReleaseFonts();
  ReleaseMeshes();
  fenceRuns_.clear();
  owned_.clear();
  unavailable_.clear();
  tagged_.clear();
  FreeCells();
  miniMap_.clear();
  undoList_.clear();
  cornerUndo_.clear();
  corners_.clear();
  transactionCount_ = 0;
  purchaseList_.clear();
  saleList_.clear();
}

// --- Save -------------------------------------------------------------------------

bool cEntity_GamePlot::Save(SerialBlock* bytes, uint32_t* n) {
  // The bitmaps are sized to the block count and the mini-map is rebuilt before writing, so the
  // lengths written agree with what ParsePlotRecord expects for that block count.
  EnsureBitmaps();
  BuildMiniMap();
  SaveRecordWriter out;
  // Only one block count is written, because SetDimensions makes the plot square.
  out.PutU16(blocksX_);
  out.PutU16(cellsPerBlock_);
  for (uint16_t word : owned_) out.PutU16(word);
  for (uint16_t word : unavailable_) out.PutU16(word);
  // Each corner post takes 6 bytes: x and y as 16-bit values, then the code and a zero pad byte.
  out.PutU32(static_cast<uint32_t>(corners_.size()));
  for (const CornerBlock& corner : corners_) {
    out.PutU16(corner.x);
    out.PutU16(corner.y);
    out.PutU8(corner.code);
    out.PutU8(0);
  }
  out.PutU32s(miniMap_.data(), miniMap_.size());
  return out.Release(bytes, n);
}

namespace {

// A plot record read whole: the bitmaps, corner posts and mini-map, with
// the bytes after the mini-map left in the reader.
struct PlotRecord {
  uint16_t blocks = 0;
  uint16_t perBlock = 0;
  std::vector<uint16_t> owned;
  std::vector<uint16_t> unavailable;
  std::vector<CornerBlock> corners;
  std::vector<uint32_t> miniMap;
};

bool ParsePlotRecord(ByteReader& in, PlotRecord* r, const char** why) {
  // Each refusal sets the reason and returns false; the record may then be partly filled.
  auto refuse = [why](const char* reason) {
    *why = reason;
    return false;
  };
  r->blocks = in.U16();
  r->perBlock = in.U16();
  if (!in.Ok()) return refuse("too short");
  const uint16_t blocks = r->blocks;
  const uint32_t cellsPerSide = static_cast<uint32_t>(blocks) * r->perBlock;
  // The side is kept to 5-1023 cells, which fits the 10-bit x and y fields of the building
  // records.
  if (blocks == 0 || r->perBlock == 0 || cellsPerSide < 5 || cellsPerSide > 1023)
    return refuse("plot side outside 5-1023 cells");
  // One bit per block, rounded up to 16-bit words: 20 blocks a side give 400 bits, which is 25
  // words.
  const uint32_t words = (static_cast<uint32_t>(blocks) * blocks + 15) / 16;
  r->owned.resize(words);
  r->unavailable.resize(words);
  // These reads are not checked one by one. A short record leaves the reader failed, and the check
  // after the corner count catches that.
  for (uint16_t& word : r->owned) word = in.U16();
  for (uint16_t& word : r->unavailable) word = in.U16();
  const uint32_t count = in.U32();
  // The count is compared with the bytes left divided by 6, so a huge count cannot cause a huge
  // resize.
  if (!in.Ok() || count > in.Remaining() / 6) return refuse("corner posts beyond the end");
  r->corners.resize(count);
  for (CornerBlock& corner : r->corners) {
    corner.x = in.U16();
    corner.y = in.U16();
    corner.code = in.U8();
    in.U8();
    // Posts outside the blocks and codes above 7 are refused.
    if (corner.x >= blocks || corner.y >= blocks || corner.code > 7) return refuse("corner post out of range");
  }
  // Each pixel covers kMiniMapCellsPerPixel cells each way, so the mini-map has the side divided
  // by that, squared, pixels.
  const size_t pixels = static_cast<size_t>(cellsPerSide / kMiniMapCellsPerPixel) * (cellsPerSide / kMiniMapCellsPerPixel);
  if (!in.Ok() || pixels > in.Remaining() / 4) return refuse("mini-map beyond the end");
  r->miniMap.resize(pixels);
  if (!in.U32s(r->miniMap.data(), r->miniMap.size())) return refuse("mini-map beyond the end");
  return true;
}

}  // namespace

bool cEntity_GamePlot::CheckRecord(const uint8_t* bytes, uint32_t n, std::string* why) {
  ByteReader in(bytes, n);
  PlotRecord record;
  const char* reason = "";
  const bool ok = ParsePlotRecord(in, &record, &reason);
  // The reason is written only when the caller passes a string and the record is refused.
  if (!ok && why) *why = reason;
  return ok;
}

bool cEntity_GamePlot::LoadFromBlob(const uint8_t* bytes, uint32_t n) {
  ByteReader in(bytes, n);
  PlotRecord r;
  const char* why = "";
  // On refusal, nothing in the current plot changes.
  if (!ParsePlotRecord(in, &r, &why)) {
    platform::DebugPrintf("[cEntity_GamePlot] saved plot refused: %s\n", why);
    return false;
  }
  const uint32_t words = static_cast<uint32_t>(r.owned.size());
  // Everything checked out: take it whole.
  SetDimensions(r.blocks, r.perBlock);
  owned_ = std::move(r.owned);
  unavailable_ = std::move(r.unavailable);
  // The tagged bitmap is not saved; it comes back empty, sized like the others.
  tagged_.assign(words, 0);
  corners_ = std::move(r.corners);
  miniMap_ = std::move(r.miniMap);
  // Bytes past the mini-map are kept as the trailing block.
  SetBlob(nullptr, 0);
  if (in.Remaining()) {
    SerialBlock rest(new uint8_t[in.Remaining()]);
    std::memcpy(rest.get(), in.Current(), in.Remaining());
    SetBlob(std::move(rest), static_cast<uint32_t>(in.Remaining()));
  }
  return true;
}
