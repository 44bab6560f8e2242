// Roads and taxiways laid by the pointer alone in the real program on the gl
// renderer (SDL's offscreen driver): a new game with half the plot bought
// and ACCEPTED, the road taken with its hot key and the taxiway from the
// build menu, each dragged over owned land by scripted pointer moves. The
// cells under a drag show pavement, the cells beside it look as before, and
// a click with a road in hand on land not owned changes neither the picture
// nor the cash. The frames are kept as screenshots beside the test's build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "engine/math/CameraView.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/StatManager.h"

namespace frontend {
namespace {

constexpr uint32_t kRoadCell = 0xF1;
constexpr uint32_t kTaxiwayCell = 0xF4;

using Colour = platform::testing::ShotColour;


using Shot = ProbeShot;

class RoadDragPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    // The half of the plot with the low block columns is bought.
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kLowHalf));
    plot = program.GameTable()->gamePlot;
    // As close as the wheel brings the view, nearly: a cell spans pixels
    // enough for the pointer to aim at it.
    cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    Rest();
    camera->SetZoom(camera->GetZoomMin() + 0.1f * (camera->GetZoomMax() - camera->GetZoomMin()));
    camera->UpdateView();
    Rest();
    CloseHelp();
  }

  // The helper's notes close by their CLOSE button (a note takes the keys
  // while it shows).
  void CloseHelp() {
    for (int i = 0; i < 8 && program.Shown("scnHelp"); ++i) ClickWidget("btnHelpClose");
    ASSERT_FALSE(program.Shown("scnHelp"));
  }

  // The pointer onto the in-game bar, where it neither marks a cell nor
  // scrolls the view (as it does at the window's edge), and frames until
  // the view has been the same three frames running.
  void Rest() {
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 560\n"));
    pointerX = 400, pointerY = 560;
    ASSERT_TRUE(SettleCamera(program));
  }

  double Cash() const { return program.GameTable()->statManager->block.cash; }
  uint32_t Content(int32_t x, int32_t y) const {
    return plot->GetCellWord(static_cast<uint32_t>(y) * plot->GetWidth() + static_cast<uint32_t>(x));
  }
  bool Owned(int32_t x, int32_t y) const { return (Content(x, y) & 0xFF) != 0; }

  // The window pixel of a cell's centre on the ground.
  bool CellPixel(float cx, float cy, int* sx, int* sy) const {
    const float s = plot->GetCellSize();
    return program.WorldPoint(plot->GetOriginX() + (cx + 0.5f) * s, plot->GetGroundHeight(),
                              (cy + 0.5f) * s - plot->GetOriginZ(), sx, sy);
  }
  // Clear of the build menu on the right and the bar below.
  static bool Inside(int x, int y) { return x >= 30 && x < 600 && y >= 30 && y < 500; }

  // A row of `n` owned, empty cells from (x, y) along x, with a row free
  // beside it, all well inside the window; cells are tried from the window's
  // middle outwards.
  bool FindRow(int n, int32_t avoidY, int32_t* outX, int32_t* outY) {
    int32_t cx = 0, cz = 0;
    for (int py = 380; py > 120; py -= 10)
      for (int px = 200; px < 600; px += 10) {
        if (!plot->PickCellAt(px, py, &cx, &cz)) continue;
        if (std::abs(cz - avoidY) < 4) continue;
        int ax, ay, bx, by;
        if (!CellPixel(float(cx), float(cz), &ax, &ay) || !CellPixel(float(cx + 1), float(cz), &bx, &by) ||
            std::hypot(bx - ax, by - ay) < 10.0)
          continue;
        bool fits = true;
        for (int i = -1; i <= n && fits; ++i)
          for (int j = -1; j <= 1 && fits; ++j) {
            int sx, sy;
            fits = Owned(cx + i, cz + j) && (Content(cx + i, cz + j) & 0xFF) == 0xFF &&
                   CellPixel(float(cx + i), float(cz + j), &sx, &sy) && Inside(sx, sy);
          }
        if (fits) {
          *outX = cx, *outY = cz;
          return true;
        }
      }
    return false;
  }

  // The pointer to the cell's centre, pressed there, moved to the other
  // cell's centre and let go, then back onto the bar: only the pointer, as
  // a player drags.
  void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int ax, ay, bx, by;
    ASSERT_TRUE(CellPixel(float(x0), float(y0), &ax, &ay));
    ASSERT_TRUE(CellPixel(float(x1), float(y1), &bx, &by));
    const int mx = (bx - ax) / 2, my = (by - ay) / 2;
    char script[512];
    // The pointer goes by the window's corner and on within one frame: the
    // view does not scroll.
    std::snprintf(script, sizeof script,
                  "0 move -4000 -4000\n0 move %d %d\n60 button down 0\n140 move %d %d\n220 move %d %d\n"
                  "320 button up 0\n420 move -4000 -4000\n420 move %d %d\n",
                  ax, ay, mx, my, bx - ax - mx, by - ay - my, pointerX, pointerY);
    ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
  }

  // A click on the widget as the input scripts click it, then the pointer
  // back onto the bar.
  void ClickWidget(const std::string& name) {
    ASSERT_TRUE(program.Click(name, 20)) << name << ": " << program.Failure();
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 560\n"));
    ASSERT_TRUE(program.RunFrames(10));
  }

  // Esc drops what is in hand: nothing of the hand shows in the next
  // picture.
  void EmptyHand() { ASSERT_TRUE(program.PlayToEnd("0 key down ESCAPE\n20 key up ESCAPE\n")); }

  Shot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  // Each cell of the strip shows something other than the grass it showed,
  // and holds `content`; the cells beside the strip and past its ends look
  // as before and hold what they held.
  void ExpectStrip(const Shot& before, const Shot& after, int32_t x0, int32_t y, int n, uint32_t content) {
    for (int i = 0; i < n; ++i) {
      int sx, sy;
      ASSERT_TRUE(CellPixel(float(x0 + i), float(y), &sx, &sy));
      EXPECT_EQ(Content(x0 + i, y), content) << "cell " << x0 + i << " " << y;
      EXPECT_GT(ColourChange(before.Mean(sx, sy, 1), after.Mean(sx, sy, 1)), 40.0f)
          << "cell " << x0 + i << " " << y << " at " << sx << "," << sy << " still shows the ground";
    }
    for (int i = -1; i <= n; ++i)
      for (int j : {-1, 1, 0}) {
        if (j == 0 && i >= 0 && i < n) continue;
        int sx, sy;
        ASSERT_TRUE(CellPixel(float(x0 + i), float(y + j), &sx, &sy));
        EXPECT_EQ(Content(x0 + i, y + j), 0xFFu) << "cell " << x0 + i << " " << y + j;
        // A cell's middle, away from the pavement's edge.
        EXPECT_LT(ColourChange(before.Mean(sx, sy, 0), after.Mean(sx, sy, 0)), 25.0f)
            << "cell " << x0 + i << " " << y + j << " at " << sx << "," << sy << " changed";
      }
  }

  ProgramRig program;
  cEntity_GamePlot* plot = nullptr;
  int pointerX = 400, pointerY = 300;
};

TEST_F(RoadDragPixelProbe, RoadAndTaxiwayDragsLayTheirCellsOnlyAndAClickOffTheLandDoesNothing) {
  constexpr int kCells = 8;
  int32_t roadX = 0, roadY = 0, taxiX = 0, taxiY = 0;
  ASSERT_TRUE(FindRow(kCells, -100, &roadX, &roadY)) << "no free row in view";
  // The taxiway four rows off the road, on the side that shows.
  for (int32_t dy : {4, -4}) {
    bool fits = true;
    for (int i = -1; i <= kCells && fits; ++i)
      for (int j = -1; j <= 1 && fits; ++j) {
        int sx, sy;
        fits = (Content(roadX + i, roadY + dy + j) & 0xFF) == 0xFF &&
               CellPixel(float(roadX + i), float(roadY + dy + j), &sx, &sy) && Inside(sx, sy);
      }
    if (fits && taxiY == 0) taxiX = roadX, taxiY = roadY + dy;
  }
  ASSERT_NE(taxiY, 0) << "no second free row in view";
  const Shot before = Screenshot("road-drag-before");

  // The road: the build menu's transportation list, its second item, then a
  // drag along the row.
  ClickWidget("btnIGBuildMenu");
  ASSERT_TRUE(program.RunFrames(60));
  CloseHelp();
  ASSERT_TRUE(program.PlayToEnd("0 key down T\n20 key up T\n"));
  ClickWidget("btnBMObject1");
  CloseHelp();
  ASSERT_NE(program.GameTable()->buildingManager->GetPlacementObject(), nullptr) << "no road in hand";
  Drag(roadX, roadY, roadX + kCells - 1, roadY);
  // The taxiway: the build menu's airside list, its first item, a drag.
  EmptyHand();
  ASSERT_TRUE(program.PlayToEnd("0 key down N\n20 key up N\n"));
  ClickWidget("btnBMObject0");
  CloseHelp();
  ASSERT_NE(program.GameTable()->buildingManager->GetPlacementObject(), nullptr) << "no taxiway in hand";
  Drag(taxiX, taxiY, taxiX + kCells - 1, taxiY);
  EmptyHand();
  const Shot laid = Screenshot("road-drag-laid");
  {
    SCOPED_TRACE("the road");
    ExpectStrip(before, laid, roadX, roadY, kCells, kRoadCell);
  }
  {
    SCOPED_TRACE("the taxiway");
    ExpectStrip(before, laid, taxiX, taxiY, kCells, kTaxiwayCell);
  }

  // A click with the road in hand on the land not owned, in view; the
  // picture is compared left of the build menu, whose list changed.
  int32_t offX = -1, offY = -1;
  for (int32_t x = plot->GetWidth() / 2; x < plot->GetWidth() && offX < 0; ++x) {
    int sx, sy;
    if (!Owned(x, roadY) && CellPixel(float(x), float(roadY), &sx, &sy) && Inside(sx, sy)) offX = x, offY = roadY;
  }
  ASSERT_GE(offX, 0) << "no land not owned in view";
  const double cash = Cash();
  ASSERT_TRUE(program.PlayToEnd("0 key down T\n20 key up T\n"));
  ClickWidget("btnBMObject1");
  CloseHelp();
  Drag(offX, offY, offX, offY);
  EmptyHand();
  const Shot clicked = Screenshot("road-drag-click-off-land");
  EXPECT_DOUBLE_EQ(Cash(), cash);
  EXPECT_EQ(Content(offX, offY), 0u);
  int sx, sy;
  ASSERT_TRUE(CellPixel(float(offX), float(offY), &sx, &sy));
  EXPECT_LT(ColourChange(laid.Mean(sx, sy, 2), clicked.Mean(sx, sy, 2)), 15.0f) << "the land not owned changed";
  float total = 0.0f;
  int n = 0;
  for (int y = 40; y < 500; y += 20)
    for (int x = 40; x < 600; x += 20, ++n) total += ColourChange(laid.Mean(x, y, 1), clicked.Mean(x, y, 1));
  EXPECT_LT(total / static_cast<float>(n), 3.0f) << "the picture changed";
}

}  // namespace
}  // namespace frontend
