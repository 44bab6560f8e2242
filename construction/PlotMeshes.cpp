// What the land plot shows: the owned, unavailable and built-on overlays,
// the fence along the owned land, the entrance marker, the road leading in
// from outside, and the order they are drawn in.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "construction/GamePlot.h"
#include "construction/PlotWorld.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DMesh.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"
#include "engine/services/GlobalWrapper.h"

namespace {

// Every plot vertex gets this colour, so what shows is the material and its texture alone.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// These creation flags go to every mesh and model that SetMesh makes.
constexpr uint32_t kMeshFlags = 0x28;
// Fence panels rise this far above originY_.
constexpr float kFenceHeight = 1.2f;
// Half of this width goes to each side of the road's centre line.
constexpr float kLeadInWidth = 2.4f;
// 21 segments give 22 vertex pairs, which is 44 vertices and 126 indices.
constexpr int kLeadInSegments = 21;

// LoadMaterials indexes this array by material slot, so entry i is the script loaded for slot i.
const char* const kMaterialNames[cEntity_GamePlot::kMaterialCount] = {
    "Models\\Plot\\purchased.jsm",  "Models\\Plot\\unavailable.jsm", "Models\\Plot\\purchasing.jsm",
    "Models\\Plot\\greyedpurchasing.jsm", "Models\\Plot\\selling.jsm", "Models\\Plot\\highlight.jsm",
    "Models\\Plot\\gridunit.jsm",   "Models\\Plot\\fence.jsm",       "Shaders\\roadleadin.jsm",
    "Models\\Plot\\ground.jsm",  // wearing the location's plot texture
    "Shaders\\gridshader.jsm",
};

// The ground's material is lit as the terrain's is (dark at night); its
// layer wears the location's plot texture in place of the script's own.
void WearPlotTexture(Core3D* renderer, C3DBaseShader* material, const std::string& texture) {
  // Only a material shader has layers to change. With any other shader kind, or an empty texture
  // name, the script's own layer stays.
  auto* layers = dynamic_cast<C3DMaterialShader*>(material);
  if (!layers || texture.empty()) return;
  // If the image cannot be made, the material keeps its script's layer.
  C3DImage* image = renderer->CreateImage(RF_MIPCHAIN | RF_NOFALLBACK, texture);
  if (!image) return;
  layers->SetLayerImage(0, image);  // the layer keeps its own reference
  renderer->ReleaseResource(image);
}

}  // namespace

// Both texture coordinate sets get the same u and v.
RenderVertex cEntity_GamePlot::PlotVertex(float x, float y, float z, float u, float v) {
  return RenderVertex{x, y, z, kWhite, u, v, u, v};
}

// Every method here does nothing when there is no renderer, which is the case when table_ is null.
Core3D* cEntity_GamePlot::Renderer() const { return table_ ? table_->graphics : nullptr; }

// Only empty slots are loaded, so calling this again reloads nothing until ReleaseMeshes clears
// the slots. Fence, ground and grid lines are created with other flags than the rest. The ground
// takes the location's texture only if world_ is set when it loads.
void cEntity_GamePlot::LoadMaterials() {
  Core3D* renderer = Renderer();
  if (!renderer) return;
  for (uint32_t i = 0; i < kMaterialCount; ++i) {
    if (materials_[i]) continue;
    const bool ownFlags = i == kMaterial_Fence || i == kMaterial_Ground || i == kMaterial_GridLines;
    materials_[i] = renderer->CreateShader(ownFlags ? 0x108u : 8u, kMaterialNames[i]);
    if (i == kMaterial_Ground && world_) WearPlotTexture(renderer, materials_[i], world_->GetPlotTexture());
  }
}

// Each pointer is nulled even when there is no renderer, so every later build starts from empty
// slots.
void cEntity_GamePlot::ReleaseMeshes() {
  Core3D* renderer = Renderer();
  for (C3DMesh*& mesh : meshes_) {
    if (mesh && renderer) renderer->ReleaseResource(mesh);
    mesh = nullptr;
  }
  for (C3DModel*& model : models_) {
    if (model && renderer) renderer->ReleaseResource(model);
    model = nullptr;
  }
  for (C3DBaseShader*& material : materials_) {
    if (material && renderer) renderer->ReleaseResource(material);
    material = nullptr;
  }
}

// The vectors come in by value, and callers move theirs in. The slot's old mesh and model are
// always released first, so an empty vertex list clears the slot, and so does a list over 0xFFFF,
// which 16-bit indices cannot reach. A material index of kMaterialCount or more, as the clearing
// calls pass, gives no shader.
void cEntity_GamePlot::SetMesh(uint32_t slot, const std::string& name, std::vector<RenderVertex> vertices,
                               std::vector<uint16_t> indices, uint32_t material) {
  Core3D* renderer = Renderer();
  if (!renderer || slot >= kMeshCount) return;
  if (meshes_[slot]) renderer->ReleaseResource(meshes_[slot]);
  meshes_[slot] = nullptr;
  if (models_[slot]) renderer->ReleaseResource(models_[slot]);
  models_[slot] = nullptr;
  if (vertices.empty() || vertices.size() > 0xFFFF) return;
  C3DBaseShader* shader = material < kMaterialCount ? materials_[material] : nullptr;
  // The grid lines are the only slot built as a mesh; every other slot becomes a model.
  if (slot == kMesh_GridLines) {
    // The renderer makes dynamic meshes only for "dynamicmesh" names.
    C3DMesh* mesh = renderer->CreateMesh(kMeshFlags, name);
    if (!mesh) return;
    // The vertices and indices are copied into new heap arrays, because the vectors are gone once
    // this returns.
    auto* v = new RenderVertex[vertices.size()];
    std::memcpy(v, vertices.data(), vertices.size() * sizeof(RenderVertex));
    auto* i = new uint16_t[indices.size()];
    std::memcpy(i, indices.data(), indices.size() * sizeof(uint16_t));
    mesh->SetVertices(v, static_cast<uint32_t>(vertices.size()), true, true);
    mesh->SetIndices(i, static_cast<uint32_t>(indices.size()), true, true);
    if (shader) mesh->SetShader(dynamic_cast<C3DMaterialShader*>(shader));
    meshes_[slot] = mesh;
    return;
  }
  // Every other plot resource is a "polymesh" name: an editable model with
  // one part, all its indices in it.
  C3DModel* model = renderer->CreateModel(kMeshFlags, name);
  if (!model) return;
  // The model has a single part, so every index is tagged part 0.
  const std::vector<uint16_t> parts(indices.size(), 0);
  // The vertex count fits in 16 bits because of the size check above. The shader goes onto part 0
  // only after EndEdit.
  model->BeginEdit();
  model->SetPartCount(1);
  model->SetVertices(vertices.data(), static_cast<uint16_t>(vertices.size()));
  model->SetIndices(indices.data(), parts.data(), static_cast<uint32_t>(indices.size()));
  model->EndEdit();
  if (shader) model->SetShader(0, shader);
  models_[slot] = model;
}

// CoverRectangles covers the set cells of the bitmap with rectangles, and each rectangle becomes
// one flat quad. sizes packs each rectangle's width into the high 16 bits and its height into the
// low, so 0x00030002 is 3 wide and 2 high. The quad spans from the first cell's minimum corner to
// the last cell's maximum corner. Its UVs run 0..w and 0..h, so the texture repeats once per cell.
void cEntity_GamePlot::BuildPlotMeshes(const std::vector<uint16_t>& bitmap, uint32_t slot, const char* name,
                                       bool testRunway, uint32_t material) {
  std::vector<uint32_t> sizes;
  const std::vector<CornerBlock> rects = CoverRectangles(bitmap, testRunway, &sizes);
  std::vector<RenderVertex> vertices;
  std::vector<uint16_t> indices;
  // kGroundLift raises the overlays off the ground they lie on.
  const float y = originY_ + kGroundLift;
  // The loop stops before another quad would pass the 16-bit vertex limit.
  for (size_t r = 0; r < rects.size() && vertices.size() + 4 <= 0xFFFF; ++r) {
    const uint32_t w = sizes[r] >> 16, h = sizes[r] & 0xFFFF;
    float ax0, az0, ax1, az1, bx0, bz0, bx1, bz1;
    if (!GetCellWorldRect(rects[r].x, rects[r].y, &ax0, &az0, &ax1, &az1, true) ||
        !GetCellWorldRect(rects[r].x + w - 1, rects[r].y + h - 1, &bx0, &bz0, &bx1, &bz1, true))
      continue;
    const auto base = static_cast<uint16_t>(vertices.size());
    vertices.push_back(PlotVertex(ax0, y, az0, 0, 0));
    vertices.push_back(PlotVertex(bx1, y, az0, static_cast<float>(w), 0));
    vertices.push_back(PlotVertex(bx1, y, bz1, static_cast<float>(w), static_cast<float>(h)));
    vertices.push_back(PlotVertex(ax0, y, bz1, 0, static_cast<float>(h)));
    // Two triangles per quad, 0-1-2 and 0-2-3, counted from the quad's first vertex.
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
  }
  char meshName[96];
  // Names longer than the buffer are cut to 95 characters.
  std::snprintf(meshName, sizeof meshName, "polymesh_GamePlot_%s", name);
  SetMesh(slot, meshName, std::move(vertices), std::move(indices), material);
}

void cEntity_GamePlot::BuildPurchasedMesh() {
  BuildPlotMeshes(owned_, kMesh_Purchased, "PurchasedMesh", true, kMaterial_Purchased);
}

void cEntity_GamePlot::BuildUnavailableMesh() {
  BuildPlotMeshes(unavailable_, kMesh_Unavailable, "UnavailableMesh", false, kMaterial_Unavailable);
}

// Blocks are numbered row by row. With blocksX_ 5, i = 7 is column 2, row 1. Tags pile up in
// tagged_ until ClearTaggedMesh zeroes them, and the tagged blocks are drawn with the unavailable
// material.
void cEntity_GamePlot::BuildTaggedMesh() {
  for (uint32_t i = 0; i < static_cast<uint32_t>(blocksX_) * blocksZ_; ++i) {
    if (IsOwned(i) && BlockHasBuiltCells(i)) TagBlock(static_cast<uint16_t>(i % blocksX_), static_cast<uint16_t>(i / blocksX_));
  }
  BuildPlotMeshes(tagged_, kMesh_Tagged, "TaggedMesh", false, kMaterial_Unavailable);
}

// The empty vertex list makes SetMesh release the slot and leave it empty.
void cEntity_GamePlot::ClearTaggedMesh() {
  SetMesh(kMesh_Tagged, std::string(), {}, {}, kMaterialCount);
  std::fill(tagged_.begin(), tagged_.end(), 0);
}

void cEntity_GamePlot::BuildMarkers() {
  // Without an entrance the marker slot is emptied.
  if (!HasEntrance()) {
    SetMesh(kMesh_Markers, std::string(), {}, {}, kMaterialCount);
    return;
  }
  float x0, z0, x1, z1;
  // The view size is set to the full cell size just for this lookup, so the entrance cell maps at
  // cell resolution whatever the view holds. It is restored straight after.
  const uint16_t savedW = viewWidth_, savedH = viewHeight_;
  viewWidth_ = width_;
  viewHeight_ = height_;
  const bool inside = GetCellWorldRect(GetEntranceX(), GetEntranceY(), &x0, &z0, &x1, &z1, true);
  viewWidth_ = savedW;
  viewHeight_ = savedH;
  if (!inside) return;
  // A four-sided point standing on the entrance cell, as tall as a small
  // building's walls and no taller than it is wide at the foot: it wears the
  // see-through wash of the land overlays, unshaded, so a taller point seen
  // from above lay across the land like a long shadow.
  const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2, r = (x1 - x0) * 1.5f, top = originY_ + kEntranceMarkerHeight;
  // r is 1.5 cell widths, so the base is three cells wide and centred on the cell. For a cell from
  // x 0 to 2, cx is 1, r is 3, and the base runs from -2 to 4. Vertex 0 is the apex and 1 to 4 go
  // round the base.
  std::vector<RenderVertex> v = {PlotVertex(cx, top, cz, 0.5f, 0.5f), PlotVertex(cx - r, originY_, cz - r, 0, 0),
                                 PlotVertex(cx + r, originY_, cz - r, 1, 0), PlotVertex(cx + r, originY_, cz + r, 1, 1),
                                 PlotVertex(cx - r, originY_, cz + r, 0, 1)};
  // Four triangles fan out from the apex, one over each base edge; the base itself is left open.
  std::vector<uint16_t> i = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
  SetMesh(kMesh_Markers, "polymesh_Markers", std::move(v), std::move(i), kMaterial_Unavailable);
}

void cEntity_GamePlot::BuildRoadLeadInMesh() {
  // The marker stands where the road leading in meets the land: both follow
  // the entrance, and both are made as the game view opens.
  BuildMarkers();
  if (!HasEntrance()) {
    SetMesh(kMesh_RoadLeadIn, std::string(), {}, {}, kMaterialCount);
    return;
  }
  // From the entrance cell straight out of the plot, across the edge it is on.
  float ex = 0, ez = 0;
  GetCellCentre(GetEntranceX(), GetEntranceY(), &ex, &ez);
  float dx = 0, dz = 0;
  // The edge is found in this order: x = 0 heads -x, the last column +x, y = 0 heads -z, and
  // anything else +z. A corner cell therefore leads out along x.
  if (GetEntranceX() == 0) {
    dx = -1;
  } else if (GetEntranceX() == width_ - 1) {
    dx = 1;
  } else if (GetEntranceY() == 0) {
    dz = -1;
  } else {
    dz = 1;
  }
  // The strip runs 640 units in 21 equal steps of about 30.48.
  const float step = 640.0f / kLeadInSegments;
  std::vector<RenderVertex> v;
  std::vector<uint16_t> i;
  for (int s = 0; s <= kLeadInSegments; ++s) {
    const float px = ex + dx * step * s, pz = ez + dz * step * s;
    // Each vertex pair follows the terrain height at its centre point. Without a world the strip
    // lies flat at originY_.
    const float h = world_ ? world_->GetHeightAt(px, pz) : originY_;
    // The sideways offset is (-dz, dx) times half the width. Heading +x, the pair sits at pz + 1.2
    // and pz - 1.2. V is the step number, so the texture repeats once per step.
    v.push_back(PlotVertex(px - dz * kLeadInWidth / 2, h, pz + dx * kLeadInWidth / 2, 0, static_cast<float>(s)));
    v.push_back(PlotVertex(px + dz * kLeadInWidth / 2, h, pz - dx * kLeadInWidth / 2, 1, static_cast<float>(s)));
  }
  for (int s = 0; s < kLeadInSegments; ++s) {
    // Step s uses vertices 2s to 2s+3, as triangles (b, b+1, b+3) and (b, b+3, b+2).
    const auto b = static_cast<uint16_t>(s * 2);
    for (uint16_t k : {0, 1, 3, 0, 3, 2}) i.push_back(static_cast<uint16_t>(b + k));
  }
  SetMesh(kMesh_RoadLeadIn, "polymesh_RoadLeadIn", std::move(v), std::move(i), kMaterial_RoadLeadIn);
}

// Walks from a ring position beside the region in bitmap, starting from corner code 0 to 3. It
// moves straight while the region stays on the walk's side and nothing blocks ahead, and writes
// where the walk stops. It returns false for a code above 3, a spot with no set neighbours, or a
// step onto the entrance gap. On success, code becomes 4 + heading when the region still lies
// beside the end, or the next outer corner code otherwise.
bool cEntity_GamePlot::TraceFenceRun(int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint8_t* code,
                                     const std::vector<uint16_t>& bitmap) const {
  if (*code > 3) return false;
  bool nb[8];
  if (ReadBlockNeighbours(x, y, nb, bitmap) == 0) return false;
  enum { East, South, West, North };
  static constexpr int kAheadX[4] = {1, 0, -1, 0};
  static constexpr int kAheadY[4] = {0, 1, 0, -1};
  // The region side of each walk: east keeps it south, south west, west
  // north, north east.
  static constexpr int kSideX[4] = {0, -1, 0, 1};
  static constexpr int kSideY[4] = {1, 0, -1, 0};
  static constexpr int kBackX[4] = {1, -1, -1, 1};
  static constexpr int kBackY[4] = {1, 1, -1, -1};
  const uint8_t start = *code;
  int dir = 0;
  switch (start) {
    // For code 0 the walk heads east unless the block east is set, in which case it heads north;
    // the other codes turn the same way.
    case 0: dir = !TestBlockBit(x + 1, y, bitmap) ? East : North; break;
    case 1: dir = !TestBlockBit(x, y + 1, bitmap) ? South : East; break;
    case 2: dir = !TestBlockBit(x - 1, y, bitmap) ? West : South; break;
    default: dir = !TestBlockBit(x, y - 1, bitmap) ? North : West; break;
  }
  // These undo, for the start code, the diagonal step BuildFenceMesh takes outward from the post,
  // which leads back to the owned block, so atGap can match the entrance's row or column against
  // the block beside the walk.
  const int bdx = kBackX[start], bdy = kBackY[start];
  // Entrance cells are turned into blocks by division. With cellsPerBlock_ 4, cell 9 is block 2; a
  // zero cellsPerBlock_ gives block 0 rather than dividing.
  const int entranceBX = cellsPerBlock_ ? GetEntranceX() / cellsPerBlock_ : 0;
  const int entranceBY = cellsPerBlock_ ? GetEntranceY() / cellsPerBlock_ : 0;
  auto atGap = [&](int cx, int cy) {
    if (!HasEntrance()) return false;
    switch (dir) {
      case East: return entranceBY == 0 && entranceBY == cy + bdy && entranceBX == cx;
      case West: return entranceBY == cy + bdy && entranceBY == blocksZ_ - 1 && entranceBX == cx;
      case South: return entranceBX == cx + bdx && entranceBX == blocksX_ - 1 && entranceBY == cy;
      default: return entranceBX == cx + bdx && entranceBX == 0 && entranceBY == cy;
    }
  };
  // side looks at the block on the region side, ahead at the block in front, and aheadSide at the
  // block diagonally ahead on the region side.
  auto side = [&](int cx, int cy) { return TestBlockBit(cx + kSideX[dir], cy + kSideY[dir], bitmap); };
  auto ahead = [&](int cx, int cy) { return TestBlockBit(cx + kAheadX[dir], cy + kAheadY[dir], bitmap); };
  auto aheadSide = [&](int cx, int cy) {
    return TestBlockBit(cx + kAheadX[dir] + kSideX[dir], cy + kAheadY[dir] + kSideY[dir], bitmap);
  };
  int cx = x, cy = y;
  auto move = [&]() {
    cx += kAheadX[dir];
    cy += kAheadY[dir];
    return !atGap(cx, cy);
  };
  bool open = true;
  // The first step is taken when the region is beside or diagonally ahead and the block ahead is
  // clear.
  if ((side(cx, cy) || aheadSide(cx, cy)) && !ahead(cx, cy)) open = move();
  while (open && side(cx, cy) && !(ahead(cx, cy) && aheadSide(cx, cy))) open = move();
  *outX = cx;
  *outY = cy;
  // The end position is written even for a gap, so the caller can record the run up to the gap.
  if (!open) return false;
  // Finishing a walk heading east gives code 1, south gives 2, west gives 3 and north gives 0.
  static constexpr uint8_t kOuter[4] = {1, 2, 3, 0};
  *code = side(cx, cy) ? static_cast<uint8_t>(4 + dir) : kOuter[dir];
  return true;
}

void cEntity_GamePlot::BuildFenceMesh() {
  // Runs and posts are in blocks, so the view is put at block resolution before GetCellWorldRect
  // is used below.
  if (viewWidth_ != blocksX_) SetFineGrid(false);
  // This is a working copy of corners_. Each traced loop removes the posts it reaches, so no loop
  // is traced twice. Both the loop over posts and the steps of each loop stop after 4096.
  std::vector<CornerBlock> posts = corners_;
  std::vector<RenderVertex> v;
  std::vector<uint16_t> idx;
  fenceRuns_.clear();
  static constexpr int kDiagX[4] = {-1, 1, 1, -1};
  static constexpr int kDiagY[4] = {-1, -1, 1, 1};
  size_t guard = 0;
  while (!posts.empty() && guard++ < 4096) {
    const CornerBlock first = posts.front();
    posts.erase(posts.begin());
    const uint8_t startCode = first.code & 3;
    // The ring position starts one block diagonally outside the post, in the direction its corner
    // code gives.
    const int sx = first.x + kDiagX[startCode], sy = first.y + kDiagY[startCode];
    int x = sx, y = sy;
    uint8_t code = startCode;
    for (int steps = 0; steps < 4096; ++steps) {
      int nx = x, ny = y;
      uint8_t next = static_cast<uint8_t>(code & 3);
      const bool closed = TraceFenceRun(x, y, &nx, &ny, &next, owned_);
      // A trace that fails is kept as a gap run, which is left unbuilt below.
      FenceRun run{x, y, nx, ny, !closed};
      fenceRuns_.push_back(run);
      // A trace that does not move ends this loop.
      if (nx == x && ny == y) break;
      // The post of the turning point reached leaves the working copy.
      posts.erase(std::remove_if(posts.begin(), posts.end(),
                                 [&](const CornerBlock& p) {
                                   const uint8_t c = p.code & 3;
                                   return p.x + kDiagX[c] == nx && p.y + kDiagY[c] == ny;
                                 }),
                  posts.end());
      x = nx;
      y = ny;
      code = next;
      if (!closed) break;
      // The loop is closed once the walk is back at its start with the start code.
      if (x == sx && y == sy && (code & 3) == startCode) break;
    }
  }
  // A ring block may lie one block past the plot's edge: its centre is the
  // edge block's, moved out by whole blocks, so that the fence stands
  // outside the owned land there too.
  auto ringCentre = [&](int32_t bx, int32_t by, float* wx, float* wz) {
    // A ring block outside the plot is clamped to the edge block, then shifted by whole block
    // widths. bx = -1 uses block 0's centre minus one block width.
    const int32_t ix = std::clamp(bx, 0, blocksX_ - 1), iy = std::clamp(by, 0, blocksZ_ - 1);
    float x0, z0, x1, z1;
    if (!GetCellWorldRect(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), &x0, &z0, &x1, &z1, true)) return false;
    *wx = (x0 + x1) / 2 + static_cast<float>(bx - ix) * (x1 - x0);
    *wz = (z0 + z1) / 2 + static_cast<float>(by - iy) * (z1 - z0);
    return true;
  };
  for (const FenceRun& run : fenceRuns_) {
    // Gap runs leave the entrance open.
    if (run.gap) continue;
    float mx0, mz0, mx1, mz1;
    if (!ringCentre(run.x0, run.y0, &mx0, &mz0) || !ringCentre(run.x1, run.y1, &mx1, &mz1)) continue;
    if (v.size() + 4 > 0xFFFF) break;
    // The length in cells is blocks times cellsPerBlock_, so the texture repeats once per cell. A
    // run from (2,0) to (5,0) with 4 cells per block gives 12.
    const float length = static_cast<float>((std::abs(run.x1 - run.x0) + std::abs(run.y1 - run.y0)) * cellsPerBlock_);
    const auto b = static_cast<uint16_t>(v.size());
    // V is 1 at the foot and 0 at the top of each panel.
    v.push_back(PlotVertex(mx0, originY_, mz0, 0, 1));
    v.push_back(PlotVertex(mx1, originY_, mz1, length, 1));
    v.push_back(PlotVertex(mx1, originY_ + kFenceHeight, mz1, length, 0));
    v.push_back(PlotVertex(mx0, originY_ + kFenceHeight, mz0, 0, 0));
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(b + k));
  }
  SetMesh(kMesh_Fence, "polymesh_Fence", std::move(v), std::move(idx), kMaterial_Fence);
}

// Draws the opaque parts in this order: the ground and grid lines at the plot origin, then the
// hover highlight or the drag selection, then the purchased, unavailable, tagged and marker
// overlays. The overlays are drawn with the identity matrix because their vertices are already in
// world coordinates. Always returns 0.
CoreStatus cEntity_GamePlot::Render(C3DPass* pass, Core3D* renderer) {
  if (!renderer) return 0;
  const JMatrix identity = JMatrix::Identity();
  // The ground and its grid lines are in plot coordinates: drawn at the origin.
  JMatrix atOrigin = identity;
  atOrigin.m[3][0] = originX_;
  atOrigin.m[3][1] = originY_;
  // The origin's Z goes in negated.
  atOrigin.m[3][2] = -originZ_;
  if (models_[kMesh_Ground]) renderer->DrawModel(pass, models_[kMesh_Ground], &atOrigin);
  if (showGridLines_ && meshes_[kMesh_GridLines]) renderer->DrawResource(pass, meshes_[kMesh_GridLines], &atOrigin);
  // The highlight shows only when not dragging and the selection only while dragging, so at most
  // one of them is drawn.
  const bool dragging = purchaseActive_ || saleActive_;
  if (overPlot_ && !dragging && showHighlight_ && models_[kMesh_Highlight])
    renderer->DrawModel(pass, models_[kMesh_Highlight], &highlightMatrix_);
  if (dragging && showSelection_ && models_[kMesh_Selection])
    renderer->DrawModel(pass, models_[kMesh_Selection], &selectionMatrix_);
  // Only purchased and unavailable have show flags; tagged and markers are drawn whenever they
  // exist.
  for (uint32_t slot : {kMesh_Purchased, kMesh_Unavailable, kMesh_Tagged, kMesh_Markers}) {
    if (!models_[slot]) continue;
    if (slot == kMesh_Purchased && !showOwned) continue;
    if (slot == kMesh_Unavailable && !showUnavailable) continue;
    renderer->DrawModel(pass, models_[slot], &identity);
  }
  return 0;
}

void cEntity_GamePlot::DrawTranslucent(C3DPass* pass, Core3D* renderer) {
  if (!renderer) return;
  const JMatrix identity = JMatrix::Identity();
  // The overview hides the fence and the road lead-in.
  if (!overview_) {
    for (uint32_t slot : {kMesh_Fence, kMesh_RoadLeadIn})
      if (models_[slot]) renderer->DrawModel(pass, models_[slot], &identity);
  }
  if (showBuildingGrid_ && models_[kMesh_BuildingGrid])
    renderer->DrawModel(pass, models_[kMesh_BuildingGrid], &identity);
  // The strip a road-class object in hand would lay, over the pavement
  // piece in hand (drawn with the world's models): its colour says whether
  // the strip is laid.
  if (!showBuildingGrid_ || areaPreview_.w <= 0 || areaPreview_.h <= 0) return;
  // With no building grid or an empty preview area nothing more is drawn. A strip refused whole,
  // or one with no refused cells, draws as the single preview model at its own matrix; otherwise
  // the laid and refused parts are drawn separately at identity.
  if (areaPreviewRefused_ || areaRefusedCells_.empty()) {
    if (models_[kMesh_AreaPreview]) renderer->DrawModel(pass, models_[kMesh_AreaPreview], &areaPreviewMatrix_);
    return;
  }
  // A strip laid in part: its laid cells and its bare ones apart.
  for (uint32_t slot : {kMesh_AreaLaid, kMesh_AreaRefused})
    if (models_[slot]) renderer->DrawModel(pass, models_[slot], &identity);
}
