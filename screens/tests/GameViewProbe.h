#pragma once
// What the game-view pixel probes share: the window they read, a screenshot
// of it, how far two colours lie apart and how many pixels changed, where a
// model's middle stands, and a new game entered on bought land.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "construction/GamePlot.h"
#include "construction/RoadManager.h"
#include "engine/entity/EntityModel.h"
#include "engine/services/C3DModel.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/PathFinder.h"
#include "simulation/StatManager.h"

namespace frontend {

constexpr int kProbeWidth = 800;
constexpr int kProbeHeight = 600;

class ProbeShot : public platform::testing::Screenshot {
 public:
  ProbeShot() : Screenshot(kProbeWidth, kProbeHeight) {}
};

// The window's picture saved at `path` and read back; a failed save or read
// fails the probe and leaves the shot empty.
inline ProbeShot TakeProbeShot(ProgramRig& program, const std::string& path) {
  EXPECT_TRUE(program.SaveScreenshot(path)) << path;
  ProbeShot shot;
  EXPECT_TRUE(shot.Load(path)) << path;
  return shot;
}

// Road laid apart from the road entrance is drawn tinted as cut off; the
// probes that compare a road with its texture's own colour have every road
// drawn as joined.
inline void DrawEveryRoadAsJoined(cPathFinder* finder, cEntity_RoadManager* roads) {
  for (cPathNode* node = finder->GetNodeListHead(); node; node = node->next) node->visited = 1;
  roads->RebuildRoadMesh();
}

// The sum of the channels' differences.
inline float ColourChange(platform::testing::ShotColour a, platform::testing::ShotColour b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// How many pixels of the square of side 2 r + 1 around (x, y) differ
// between two shots by more than `threshold` (as ColourChange counts).
inline int ChangedPixels(const ProbeShot& a, const ProbeShot& b, int x, int y, int r, float threshold) {
  int changed = 0;
  for (int j = y - r; j <= y + r; ++j)
    for (int i = x - r; i <= x + r; ++i)
      if (i >= 0 && j >= 0 && i < kProbeWidth && j < kProbeHeight && ColourChange(a.Mean(i, j, 0), b.Mean(i, j, 0)) > threshold)
        ++changed;
  return changed;
}

// Frames until the camera has come to rest: the view the same three frames
// running.
inline ::testing::AssertionResult SettleCamera(ProgramRig& program) {
  const CameraView* view = program.WorldView();
  if (!view) return ::testing::AssertionFailure() << "no world view";
  JMatrix last = view->view;
  for (int i = 0, still = 0; still < 3; ++i) {
    if (i >= 1200) return ::testing::AssertionFailure() << "the camera does not come to rest";
    if (!program.RunFrames(1)) return ::testing::AssertionFailure() << "a frame did not run";
    view = program.WorldView();
    if (!view) return ::testing::AssertionFailure() << "no world view";
    bool same = true;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) same = same && std::fabs(view->view.m[r][c] - last.m[r][c]) < 1e-4f;
    still = same ? still + 1 : 0;
    last = view->view;
  }
  return ::testing::AssertionSuccess();
}

// The world point of the plot's ground at a point given in cells, fractions
// allowed (cell (x, y)'s centre is (x + 0.5, y + 0.5)). False without cells.
inline bool PlotGroundPoint(cEntity_GamePlot* plot, float cx, float cy, float out[3]) {
  float x0 = 0.0f, z0 = 0.0f;
  if (!plot || !plot->GetCellCentre(0, 0, &x0, &z0)) return false;
  const float s = plot->GetCellSize();
  out[0] = x0 + (cx - 0.5f) * s;
  out[1] = plot->GetGroundHeight();
  out[2] = z0 + (cy - 0.5f) * s;
  return true;
}

// How far a world point lies from the view's eye.
inline float DistanceFromEye(const CameraView& view, const float p[3]) {
  return std::hypot(p[0] - view.eye[0], p[1] - view.eye[1], p[2] - view.eye[2]);
}

// The world point of the middle of a model entity's current mesh's box,
// where the entity stands, turned and scaled as it is. False without a
// mesh.
inline bool ModelMiddle(cEntity_BaseModel* model, float out[3]) {
  C3DModel* mesh = model ? model->GetCurrentModel() : nullptr;
  if (!mesh) return false;
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  JMatrix unused;
  mesh->GetBounds(lo, hi, &unused);
  float world[16];
  model->GetWorldMatrix(world);
  const float c[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  for (int j = 0; j < 3; ++j) out[j] = c[0] * world[j] + c[1] * world[4 + j] + c[2] * world[8 + j] + world[12 + j];
  return true;
}

// How much of the plot a probe's game buys: all of it, the half with the
// low block columns, or the corner the playthrough buys (block columns 0-2,
// rows 0-3, which puts the road entrance on the west edge at cell 0 24).
enum class BoughtLand { kWholePlot, kLowHalf, kPlaythroughCorner };

// From the main menu: NEW GAME on the first North American location with
// cash to spare for the land and what is built on it; the land selected on
// the plot, BUY and ACCEPT: the game view.
inline ::testing::AssertionResult StartGameOnBoughtLand(ProgramRig& program, BoughtLand land) {
  if (!program.StartNewGame("btnNAmerica")) return ::testing::AssertionFailure() << program.Failure();
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GamePlot* plot = table ? table->gamePlot : nullptr;
  if (!plot || !table->statManager) return ::testing::AssertionFailure() << "no plot or statistics in the new game";
  table->statManager->block.cash += 1.0e8;
  const int32_t blocks = plot->GetBlockCountX();
  const int32_t lastColumn = land == BoughtLand::kWholePlot ? blocks - 1
                             : land == BoughtLand::kLowHalf ? blocks / 2 - 1
                                                            : 2;
  const int32_t lastRow = land == BoughtLand::kPlaythroughCorner ? 3 : blocks - 1;
  plot->BeginPurchaseSelection(0, 0);
  plot->ExtendPurchaseSelection(static_cast<uint16_t>(lastColumn), static_cast<uint16_t>(lastRow));
  if (!program.Click("btnPLPurchase") || !program.Click("btnPLAccept")) {
    return ::testing::AssertionFailure() << "BUY or ACCEPT not clicked: " << program.Failure();
  }
  if (!program.Shown("scnInGame")) return ::testing::AssertionFailure() << "not in the game view";
  return ::testing::AssertionSuccess();
}

// The same in a program started for it.
inline ::testing::AssertionResult EnterGameOnBoughtLand(ProgramRig& program, BoughtLand land) {
  if (!program.StartAtMainMenu()) return ::testing::AssertionFailure() << program.Failure();
  return StartGameOnBoughtLand(program, land);
}

}  // namespace frontend
