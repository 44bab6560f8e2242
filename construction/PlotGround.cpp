// The plot's ground: the plane wearing the location's plot texture and the
// lines between the view cells. Both are built in plot coordinates (0 .. the
// world size) and drawn at the plot origin, so moving the plot moves them
// without a rebuild.
#include <vector>

#include "construction/GamePlot.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DMesh.h"
#include "engine/services/C3DModel.h"
#include "engine/services/Core3D.h"

namespace {

// Just above the ground so the lines never fight it for depth.
constexpr float kGridLift = 0.02f;

}  // namespace

void cEntity_GamePlot::BuildGroundPlane() {
  const float y = kGroundLift;
  std::vector<RenderVertex> v = {PlotVertex(0, y, 0, 0, 0), PlotVertex(worldSizeX_, y, 0, 1, 0),
                                 PlotVertex(worldSizeX_, y, worldSizeZ_, 1, 1), PlotVertex(0, y, worldSizeZ_, 0, 1)};
  SetMesh(kMesh_Ground, "polymesh_plane_GamePlot", std::move(v), {0, 1, 2, 0, 2, 3}, kMaterial_Ground);
}

void cEntity_GamePlot::ResetPlaneMaterial() {
  C3DModel* plane = models_[kMesh_Ground];
  if (plane && materials_[kMaterial_Ground]) plane->SetShader(0, materials_[kMaterial_Ground]);
}

void cEntity_GamePlot::BuildGridLines() {
  if (!viewWidth_ || !viewHeight_) return;
  // One quad over the whole plot wearing the line picture, its texture
  // coordinates counting view cells so the picture repeats once a cell: the
  // borders are drawn from the picture's texels, so a far cell's lines blend
  // through its smaller levels instead of being rasterised a pixel wide each
  // (which made distant lines shimmer).
  const float u = static_cast<float>(viewWidth_), w = static_cast<float>(viewHeight_);
  std::vector<RenderVertex> v = {PlotVertex(0, kGridLift, 0, 0, 0), PlotVertex(worldSizeX_, kGridLift, 0, u, 0),
                                 PlotVertex(worldSizeX_, kGridLift, worldSizeZ_, u, w),
                                 PlotVertex(0, kGridLift, worldSizeZ_, 0, w)};
  SetMesh(kMesh_GridLines, "dynamicmesh_grid", std::move(v), {0, 1, 2, 0, 2, 3}, kMaterial_GridLines);
}
