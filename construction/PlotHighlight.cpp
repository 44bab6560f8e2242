// What follows the pointer over the plot: the highlight on the view cell
// under it, the selection over a land drag with its price and size tooltip,
// and the building grid around the cursor or the object in hand.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DMesh.h"
#include "engine/services/C3DModel.h"
#include "engine/services/GlobalWrapper.h"
#include "simulation/GameScreens.h"
#include "simulation/MoneyText.h"

namespace {

// Over the land overlays, so the cursor planes are never hidden by them.
constexpr float kCursorLift = 0.05f;

// Appends one flat quad at height y over x0..x1 by z0..z1 as two triangles. Its texture
// coordinates run from 0 to uMax and vMax, so a picture repeats that many times across it.
void AddQuad(std::vector<RenderVertex>& v, std::vector<uint16_t>& i, float x0, float z0, float x1, float z1, float y,
             float uMax, float vMax) {
  // Indices are 16 bits, so a quad that would take the vertex count past 0xFFFF is left out
  // instead of wrapping its indices.
  if (v.size() + 4 > 0xFFFF) return;
  const auto b = static_cast<uint16_t>(v.size());
  v.push_back(cEntity_GamePlot::PlotVertex(x0, y, z0, 0, 0));
  v.push_back(cEntity_GamePlot::PlotVertex(x1, y, z0, uMax, 0));
  v.push_back(cEntity_GamePlot::PlotVertex(x1, y, z1, uMax, vMax));
  v.push_back(cEntity_GamePlot::PlotVertex(x0, y, z1, 0, vMax));
  for (uint16_t k : {0, 1, 2, 0, 2, 3}) i.push_back(static_cast<uint16_t>(b + k));
}

}  // namespace

// Builds the cursor quads from the current cell sizes. The highlight and the selection share one
// view-cell quad; the area preview gets one plot cell. Each is then placed and stretched by its
// own matrix.
void cEntity_GamePlot::SizeCursorPlanes() {
  const float s = viewCellSize_;
  std::vector<RenderVertex> v;
  std::vector<uint16_t> i;
  AddQuad(v, i, 0, 0, s, s, 0, 1, 1);
  // The highlight gets a copy, so the same arrays can then be moved into the selection mesh.
  SetMesh(kMesh_Highlight, "polymesh_plane_Highlight", v, i, kMaterial_Highlight);
  SetMesh(kMesh_Selection, "polymesh_plane_Purchasing", std::move(v), std::move(i), kMaterial_Purchasing);
  // Refreshes the selection's matrix and material at once, since its scale depends on
  // viewCellSize_.
  PositionSelectionMesh();
  // The area preview is counted in plot cells, whatever the view grid.
  const float c = GetCellSize();
  std::vector<RenderVertex> av;
  std::vector<uint16_t> ai;
  AddQuad(av, ai, 0, 0, c, c, 0, 1, 1);
  SetMesh(kMesh_AreaPreview, "polymesh_plane_AreaPreview", std::move(av), std::move(ai),
          areaPreviewRefused_ ? kMaterial_Selling : kMaterial_Highlight);
}

// A negative cell, or one GetCellWorldRect rejects, leaves the previous matrix as it was.
void cEntity_GamePlot::PositionHighlight(int32_t x, int32_t y) {
  float x0, z0, x1, z1;
  if (x < 0 || y < 0 || !GetCellWorldRect(static_cast<uint16_t>(x), static_cast<uint16_t>(y), &x0, &z0, &x1, &z1, true))
    return;
  // The scale is reset to one cell here; MovePlacementPreview then stretches it over the preview's
  // width and height.
  highlightMatrix_ = JMatrix::Identity();
  highlightMatrix_.m[3][0] = x0;
  highlightMatrix_.m[3][1] = originY_ + kCursorLift;
  highlightMatrix_.m[3][2] = z0;
}

void cEntity_GamePlot::PositionSelectionMesh() {
  // The drag rectangle is in blocks; the quad is one view cell, stretched.
  int32_t bx0, by0, bx1, by1;
  SelectionRect(&bx0, &by0, &bx1, &by1);
  // Example: worldSizeX_ 256 and blocksX_ 16 give a block of 16. With viewCellSize_ 4 the scale is
  // 4, so a drag over blocks 2..4 stretches the quad 3*4 = 12 times, 48 units wide, starting at
  // originX_ + 32.
  const float block = blocksX_ ? worldSizeX_ / blocksX_ : 0.0f;
  const float scale = viewCellSize_ > 0.0f ? block / viewCellSize_ : 1.0f;
  selectionMatrix_ = JMatrix::Identity();
  selectionMatrix_.m[0][0] = static_cast<float>(bx1 - bx0 + 1) * scale;
  selectionMatrix_.m[2][2] = static_cast<float>(by1 - by0 + 1) * scale;
  selectionMatrix_.m[3][0] = originX_ + bx0 * block;
  selectionMatrix_.m[3][1] = originY_ + kCursorLift;
  // Z runs opposite to the pick's rz = wz + originZ_: a cell offset minus originZ_ gives the world
  // z.
  selectionMatrix_.m[3][2] = by0 * block - originZ_;
  C3DModel* model = models_[kMesh_Selection];
  // Purchasing and Selling have their own colours; any other land mode shows the greyed purchase
  // colour.
  const uint32_t material = landMode_ == LandMode::Purchasing ? kMaterial_Purchasing
                            : landMode_ == LandMode::Selling  ? kMaterial_Selling
                                                              : kMaterial_GreyedPurchasing;
  if (model && materials_[material]) model->SetShader(0, materials_[material]);
}

// Covers the square of cells within selectionSize_ of view cell (x, y), clipped to the view grid,
// as one quad textured once per cell. Example: n 1 at (0, 5) clips to columns 0..1 and rows 4..6,
// so the picture repeats 2 by 3 times.
void cEntity_GamePlot::BuildCursorGridMesh(int32_t x, int32_t y) {
  const int32_t n = selectionSize_;
  const int32_t cx0 = std::max(0, x - n), cz0 = std::max(0, y - n);
  const int32_t cx1 = std::min<int32_t>(viewWidth_ - 1, x + n), cz1 = std::min<int32_t>(viewHeight_ - 1, y + n);
  std::vector<RenderVertex> v;
  std::vector<uint16_t> i;
  float ax0, az0, ax1, az1, bx0, bz0, bx1, bz1;
  // If the clipped range is empty or either corner is rejected, the mesh is set with no vertices.
  if (cx0 <= cx1 && cz0 <= cz1 &&
      GetCellWorldRect(static_cast<uint16_t>(cx0), static_cast<uint16_t>(cz0), &ax0, &az0, &ax1, &az1, true) &&
      GetCellWorldRect(static_cast<uint16_t>(cx1), static_cast<uint16_t>(cz1), &bx0, &bz0, &bx1, &bz1, true)) {
    AddQuad(v, i, ax0, az0, bx1, bz1, originY_ + kCursorLift, static_cast<float>(cx1 - cx0 + 1),
            static_cast<float>(cz1 - cz0 + 1));
  }
  SetMesh(kMesh_BuildingGrid, "polymesh_planeUL_BuildingGrid", std::move(v), std::move(i), kMaterial_GridUnit);
}

// Adds a quad over w by l plot cells at (x, y), grown by selectionSize_ view cells on every side.
// Example: cell 2, view cell 1, selectionSize_ 2 and w 3 give 6 + 4 = 10 units, repeated 10 times.
void cEntity_GamePlot::AddGridQuad(std::vector<RenderVertex>& v, std::vector<uint16_t>& i, int32_t x, int32_t y,
                                   int32_t w, int32_t l) {
  const float cell = GetCellSize();
  const float grow = selectionSize_ * viewCellSize_;
  // Falls back to 1 so a zero view cell size cannot divide the repeat.
  const float repeat = viewCellSize_ > 0.0f ? viewCellSize_ : 1.0f;
  const float x0 = originX_ + static_cast<float>(x) * cell - grow;
  const float z0 = static_cast<float>(y) * cell - originZ_ - grow;
  const float x1 = x0 + static_cast<float>(w) * cell + 2 * grow, z1 = z0 + static_cast<float>(l) * cell + 2 * grow;
  AddQuad(v, i, x0, z0, x1, z1, originY_ + kCursorLift, (x1 - x0) / repeat, (z1 - z0) / repeat);
}

// All footprint rectangles of the object go into one mesh. A null object, or a footprint with no
// rectangles, gives an empty mesh.
void cEntity_GamePlot::BuildFootprintGridMesh(BOInstance* object) {
  std::vector<RenderVertex> v;
  std::vector<uint16_t> i;
  FootprintRecord footprint;
  if (object) object->CallTypeFootprintCells(&footprint);
  for (uint8_t r = 0; footprint.rects && r < footprint.count; ++r) {
    const FootprintRect& rect = footprint.rects[r];
    // A ghost off the plot sits on a negative cell, kept in 16 bits.
    AddGridQuad(v, i, static_cast<int16_t>(object->x) + rect.x, static_cast<int16_t>(object->y) + rect.y, rect.w,
                rect.l);
  }
  SetMesh(kMesh_BuildingGrid, "polymesh_planeUL_BuildingGrid", std::move(v), std::move(i), kMaterial_GridUnit);
}

void cEntity_GamePlot::BuildAreaGridMesh(int32_t x, int32_t y, int32_t w, int32_t l) {
  std::vector<RenderVertex> v;
  std::vector<uint16_t> i;
  AddGridQuad(v, i, x, y, w, l);
  SetMesh(kMesh_BuildingGrid, "polymesh_planeUL_BuildingGrid", std::move(v), std::move(i), kMaterial_GridUnit);
}

// Both shown and saved are set true, so a later RestoreHighlight also brings the highlight back.
void cEntity_GamePlot::ForgetPlacementPreview() {
  previewObject_ = nullptr;
  previewValid_ = false;
  areaPreview_ = PreviewRect{0, 0, 0, 0};
  areaPreviewRefused_ = false;
  areaRefusedCells_.clear();
  showBuildingGrid_ = false;
  showHighlight_ = true;
  savedHighlight_ = true;
}

void cEntity_GamePlot::ShowHighlightUnderPointer() {
  // While an object was in hand the highlight stood where the pointer last
  // was without one: it comes back on the cell under the pointer now.
  showHighlight_ = true;
  int32_t cx = 0, cz = 0;
  // The result is ignored: an off-plot pick leaves the clamped edge cell, or 0,0 when the ground
  // is missed.
  PickCell(&cx, &cz);
  MovePlacementPreview(cx, cz, 1, 1);
}

void cEntity_GamePlot::SuspendHighlight() {
  // Keeps what was showing, so RestoreHighlight puts back that state rather than forcing it on.
  savedHighlight_ = showHighlight_;
  showHighlight_ = false;
}

void cEntity_GamePlot::RestoreHighlight() {
  cEntity_BuildingManager* buildings = table_ ? table_->buildingManager : nullptr;
  // While an object is in hand, the highlight is left as it is and savedHighlight_ is kept for
  // later.
  if (buildings && buildings->GetPlacementObject()) return;
  showHighlight_ = savedHighlight_;
}

void cEntity_GamePlot::UpdatePriceTooltip() {
  GameScreens* screens = GetGameScreens();
  if (!screens) return;
  const bool buying = purchaseActive_ && landMode_ == LandMode::Purchasing;
  const bool selling = saleActive_ && landMode_ == LandMode::Selling;
  std::string text;
  if (buying || selling) {
    // The price is per block: LandPrice() times the blocks in the active list. Example: 1000 for
    // 12 blocks gives 12000.
    const double amount = static_cast<double>(LandPrice()) * (buying ? purchaseList_.size() : saleList_.size());
    const std::string plain = FormatDollars(amount);
    // A plain dollar string longer than six characters is replaced by FormatBudget's form, and
    // ".00" is appended either way.
    text = (plain.size() > 6 ? FormatBudget(amount) : plain) + ".00";
  }
  // Nothing to price shows as a single blank.
  const bool blank = text.empty() || text == "$0.00";
  // Selling uses the green font; buying, or nothing to price, uses the red one.
  screens->SetLabelText(GameLabel::LandPrice, blank ? std::string(1, ' ') : text, fonts_[selling ? kFont_Green : kFont_Red]);
}

// Shares the land price label to show the drag size in blocks without a font. Example: a rectangle
// from 3..5 by 1..1 reads "3 x 1".
void cEntity_GamePlot::UpdateSelectionTooltip() {
  GameScreens* screens = GetGameScreens();
  if (!screens) return;
  int32_t x0, y0, x1, y1;
  SelectionRect(&x0, &y0, &x1, &y1);
  char text[32];
  std::snprintf(text, sizeof text, "%d x %d", x1 - x0 + 1, y1 - y0 + 1);
  screens->SetLabelText(GameLabel::LandPrice, text, nullptr);
}
