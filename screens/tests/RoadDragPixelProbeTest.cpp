// Roads and taxiways laid by the pointer alone in the real program on the gl
// renderer (SDL's offscreen driver): a new game with half the plot bought
// and ACCEPTED, the road taken with its hot key and the taxiway from the
// build menu, each dragged over owned land by scripted pointer moves. The
// cells under a drag show pavement, the cells beside it look as before, and
// a click with a road in hand on land not owned changes neither the picture
// nor the cash. The road's ghost shows refused exactly where the click lays
// nothing; off the plot the object in hand stays under the pointer, refused;
// and a road dropped (by the land view, Esc or a right click) leaves nothing
// on the ground, the highlight back under the pointer. The frames are kept
// as screenshots beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "engine/math/CameraView.h"
#include "engine/math/JVector.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "gui/core/GUIStaticText.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/MoneyText.h"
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

  // The road in hand from the build menu's transportation list, its second
  // item.
  void TakeRoad() {
    ClickWidget("btnIGBuildMenu");
    ASSERT_TRUE(program.RunFrames(60));
    CloseHelp();
    ASSERT_TRUE(program.PlayToEnd("0 key down T\n20 key up T\n"));
    ClickWidget("btnBMObject1");
    CloseHelp();
    ASSERT_NE(program.GameTable()->buildingManager->GetPlacementObject(), nullptr) << "no road in hand";
  }

  // The pointer pressed on one cell and held on another (the same cell for a
  // click), as a player holds a drag before letting go.
  void PressAndHold(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int ax, ay, bx, by;
    ASSERT_TRUE(CellPixel(float(x0), float(y0), &ax, &ay));
    ASSERT_TRUE(CellPixel(float(x1), float(y1), &bx, &by));
    char script[256];
    std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n60 button down 0\n140 move %d %d\n", ax,
                  ay, bx - ax, by - ay);
    ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
  }
  // The button let go where it is held, then the pointer onto the bar.
  void LetGo() {
    char script[128];
    std::snprintf(script, sizeof script, "0 button up 0\n100 move -4000 -4000\n100 move %d %d\n", pointerX, pointerY);
    ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
  }

  // The strip's colour in cell (x, y) between its middle and the edge that
  // shows leftmost in the window, beside the pointer's arrow that hangs
  // below its tip: the refused strip is orange red, a strip that is laid
  // pale yellow.
  bool ShownRefusedAt(const Shot& shot, int32_t x, int32_t y) {
    int cx = 0, cy = 0;
    EXPECT_TRUE(CellPixel(float(x), float(y), &cx, &cy));
    int ux = cx, uy = cy;
    for (const auto& edge : {std::pair{0.0f, -0.5f}, std::pair{0.0f, 0.5f}, std::pair{-0.5f, 0.0f}, std::pair{0.5f, 0.0f}}) {
      int ex = 0, ey = 0;
      if (CellPixel(float(x) + edge.first, float(y) + edge.second, &ex, &ey) && ex < ux) ux = ex, uy = ey;
    }
    const Colour c = shot.Mean(cx + (ux - cx) * 6 / 10, cy + (uy - cy) * 6 / 10, 0);
    return c.r - c.g > 35.0f;
  }

  // Owned, empty cells where the building stands, well inside the window;
  // tried from the window's middle outwards.
  bool FindPlaceFor(BOInstance* object, int32_t avoidY, int32_t* outX, int32_t* outY) {
    cEntity_BuildingManager* buildings = program.GameTable()->buildingManager;
    int32_t cx = 0, cz = 0;
    for (int py = 380; py > 120; py -= 10)
      for (int px = 200; px < 600; px += 10) {
        if (!plot->PickCellAt(px, py, &cx, &cz) || std::abs(cz - avoidY) < 12) continue;
        int sx, sy;
        if (!CellPixel(float(cx), float(cz), &sx, &sy) || !Inside(sx, sy)) continue;
        if (buildings->CanPlaceAt(object, uint16_t(cx), uint16_t(cz))) {
          *outX = cx, *outY = cz;
          return true;
        }
      }
    return false;
  }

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
  TakeRoad();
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

namespace frontend {
namespace {

// The road's ghost and the click are one test: where the ghost shows the
// strip refused a click lays nothing, and where it shows it plain the strip
// is laid. A single cell on road, a run alongside a road and a cell of a
// building are refused; a run across a road and a free cell are laid.
TEST_F(RoadDragPixelProbe, TheRoadGhostShowsRefusedExactlyWhereTheClickLaysNothing) {
  cKV9_GlobalWrapper* table = program.GameTable();
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(8, -100, &rx, &ry)) << "no free row in view";
  // A road along the row, and a terminal away from it.
  ASSERT_TRUE(table->roadManager->PlaceRoad(uint16_t(rx), uint16_t(ry), 6, 1));
  table->roadManager->FinishRoadPlacement();
  cEntity_BuildingManager* buildings = table->buildingManager;
  BOInstance* terminal =
      buildings->SelectBuildingType(kClass_Terminal, buildings->FindTypeIndexByName(kClass_Terminal, "Commuter Terminal"), 1);
  ASSERT_NE(terminal, nullptr);
  int32_t tx = 0, ty = 0;
  if (!FindPlaceFor(terminal, ry, &tx, &ty)) {
    delete terminal;
    FAIL() << "no room for the terminal in view";
  }
  buildings->SetPlacementPosition(terminal, uint16_t(tx), uint16_t(ty));
  buildings->FinishPlacement(terminal, kClass_Terminal);
  uint8_t count = 0;
  FootprintRect* rects = nullptr;
  terminal->GetType()->GetRects(&count, &rects);
  ASSERT_TRUE(count > 0 && rects);
  // A cell of the terminal in the middle of its first rectangle: under its
  // roof, where a player sees the ground beneath the canopy.
  const int32_t bx = tx + rects[0].x + rects[0].w / 2, by = ty + rects[0].y + rects[0].l / 2;
  ASSERT_EQ(buildings->GetInstanceAt(bx, by), terminal);

  struct Case {
    const char* name;
    int32_t x0, y0, x1, y1;
    bool laid;
    bool pixel;  // the ghost shows (not hidden under a building)
  };
  const Case cases[] = {
      {"a cell of road", rx + 2, ry, rx + 2, ry, false, true},
      {"a run alongside the road", rx + 1, ry + 1, rx + 3, ry + 1, false, true},
      {"a run across the road", rx + 4, ry - 1, rx + 4, ry + 1, true, true},
      {"a free cell", rx + 7, ry, rx + 7, ry, true, true},
      {"a cell of the terminal", bx, by, bx, by, false, false},
  };
  TakeRoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double cash = Cash();
    const size_t sections = table->roadManager->GetSections().size();
    const uint32_t content = Content(c.x1, c.y1);
    PressAndHold(c.x0, c.y0, c.x1, c.y1);
    const Shot held = Screenshot(std::string("road-ghost-") + c.name);
    const bool refused = plot->IsAreaPreviewRefused();
    EXPECT_EQ(refused, !c.laid) << "the ghost says what the click does";
    // The strip's first cell carries the piece in hand and the strip's
    // colour over it.
    if (c.pixel) EXPECT_EQ(ShownRefusedAt(held, std::min(c.x0, c.x1), std::min(c.y0, c.y1)), refused);
    LetGo();
    const bool changed = Cash() != cash || table->roadManager->GetSections().size() != sections ||
                         Content(c.x1, c.y1) != content;
    EXPECT_EQ(changed, !refused) << "the click did not do what the ghost showed";
  }
  EXPECT_EQ(Content(rx + 4, ry - 1), kRoadCell);
  EXPECT_EQ(table->roadManager->GetSectionAt(rx + 4, ry)->kind, RoadJunction);
  EmptyHand();
}

// Off the plot the object in hand stays under the pointer, shown refused,
// and a click there builds nothing.
TEST_F(RoadDragPixelProbe, OffThePlotTheGhostStaysUnderThePointerRefusedAndAClickBuildsNothing) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  ASSERT_TRUE(plot->GetCellWorldRect(0, uint16_t(plot->GetHeight() / 2), &x0, &z0, &x1, &z1, true));
  camera->SetFocusXZ(x0, z0);
  camera->UpdateView();
  Rest();
  // A point of the window over the ground a few cells past the plot's low
  // x edge.
  int px = -1, py = -1;
  int32_t offX = -4, offZ = 0;
  for (int32_t cz = plot->GetHeight() / 2 - 20; cz < plot->GetHeight() / 2 + 20 && px < 0; ++cz) {
    int ex = 0, ey = 0, fx = 0, fy = 0;
    // Four cells off the edge, and a cell wide enough to aim at.
    if (CellPixel(float(offX), float(cz), &ex, &ey) && CellPixel(float(offX + 1), float(cz), &fx, &fy) &&
        Inside(ex, ey) && std::hypot(fx - ex, fy - ey) > 8.0)
      px = ex, py = ey, offZ = cz;
  }
  ASSERT_GE(px, 0) << "no ground off the plot in view";
  int32_t onX = 0, onZ = 0;
  ASSERT_FALSE(plot->PickCellAt(px, py, &onX, &onZ)) << "the point is on the plot";

  cEntity_BuildingManager* buildings = table->buildingManager;
  struct Case {
    const char* name;
    uint8_t classCode;
    const char* type;
  };
  for (const Case& c : {Case{"a building", kClass_Building, "Garden Pavilion"}, Case{"a road", kClass_Road, "Road"}}) {
    SCOPED_TRACE(c.name);
    BOInstance* object =
        buildings->SelectBuildingType(c.classCode, buildings->FindTypeIndexByName(c.classCode, c.type), 1);
    ASSERT_NE(object, nullptr);
    plot->Placement().SetPlacementObject(object, true);
    const double cash = Cash();
    char script[256];
    std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n60 move 1 0\n", px, py);
    ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
    const int32_t cx = offX, cz = offZ;
    // The object stands on the cell under the pointer, not at the edge.
    EXPECT_EQ(static_cast<int16_t>(object->x), cx);
    EXPECT_EQ(static_cast<int16_t>(object->y), cz);
    int gx = 0, gy = 0;
    ASSERT_TRUE(program.WorldPoint(object->world.m[3][0], object->world.m[3][1], object->world.m[3][2], &gx, &gy));
    int ax = 0, ay = 0, bx = 0, by = 0;
    ASSERT_TRUE(CellPixel(float(cx), float(cz), &ax, &ay));
    ASSERT_TRUE(CellPixel(float(cx + 1), float(cz), &bx, &by));
    EXPECT_LT(std::hypot(gx - px, gy - py), 2.5 * std::hypot(bx - ax, by - ay)) << "the ghost is not under the pointer";
    if (c.classCode == kClass_Road) {
      EXPECT_TRUE(plot->IsAreaPreviewRefused());
      EXPECT_EQ(plot->GetAreaPreview().x, cx);
    } else {
      EXPECT_FALSE(plot->IsPreviewValid());
    }
    // A click there builds nothing and keeps the object in hand.
    ASSERT_TRUE(program.PlayToEnd("0 button down 0\n60 button up 0\n")) << program.ScriptFailure();
    EXPECT_DOUBLE_EQ(Cash(), cash);
    EXPECT_EQ(buildings->GetPlacementObject(), object);
    EmptyHand();
  }
}

// The ways a road in hand is dropped: the land view opened, Esc, a right
// click where it is held.
enum class Drop { kLandView, kEscape, kRightClick };
struct DropWay {
  const char* name;
  Drop drop;
};
class RoadDropPixelProbe : public RoadDragPixelProbe, public ::testing::WithParamInterface<DropWay> {};

// A dropped road leaves nothing on the ground: neither its strip where it
// was held nor the highlight where the pointer last was before the road was
// taken. The picture right after the drop is the one the pointer's next
// move shows: the highlight is back under the pointer.
TEST_P(RoadDropPixelProbe, ADroppedRoadLeavesNothingOnTheGround) {
  // The view tilted down: the ground fills the window, the build menu's
  // place too.
  cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetOrbitAngles(60.0f, camera->GetHeading());
  camera->UpdateView();
  Rest();
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(2, -100, &rx, &ry)) << "no free row in view";
  int px = 0, py = 0;
  ASSERT_TRUE(CellPixel(float(rx), float(ry), &px, &py));
  int32_t vx = 0, vy = 0;
  ASSERT_TRUE(plot->PickCellAt(px, py, &vx, &vy));
  TakeRoad();
  // The highlight stays on the cell of the last pointer move with nothing
  // in hand (the one to the build menu's item): there, in view and away
  // from the road's cell, the ground is watched.
  const int32_t hx = plot->GetHighlightRect().x, hy = plot->GetHighlightRect().y;
  ASSERT_TRUE(std::abs(hx - vx) >= 2 || std::abs(hy - vy) >= 2) << "the highlight stands by the road's cell";
  const float perView = plot->GetViewCellSize() / plot->GetCellSize();
  int ox = 0, oy = 0;
  ASSERT_TRUE(CellPixel((float(hx) + 0.5f) * perView - 0.5f, (float(hy) + 0.5f) * perView - 0.5f, &ox, &oy));
  ASSERT_TRUE(ox >= 0 && oy >= 0 && ox < kProbeWidth && oy < 540) << "the highlight's cell is out of view";
  // The build menu closed with its key, which puts the road down; the road
  // taken again as the road key takes it (the default bindings give that key
  // to the camera first), held over a cell.
  ASSERT_TRUE(program.PlayToEnd("0 key down B\n20 key up B\n"));
  ASSERT_TRUE(program.RunFrames(60));
  ASSERT_EQ(program.GameTable()->buildingManager->GetPlacementObject(), nullptr) << "the road stayed in hand";
  ActionBuildMenu* menu = BuildMenuOf(program.GameTable());
  ASSERT_NE(menu, nullptr);
  menu->StartRoadPlacement();
  char script[128];
  std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n60 move 0 1\n", px, py);
  ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
  ASSERT_NE(program.GameTable()->buildingManager->GetPlacementObject(), nullptr) << "the road left the hand";
  ASSERT_EQ(plot->GetAreaPreview().x, rx);
  switch (GetParam().drop) {
    case Drop::kLandView:
      ClickWidget("btnIGPurchaseLand");
      ClickWidget("btnPLAccept");
      ASSERT_TRUE(program.Shown("scnInGame"));
      Rest();
      break;
    case Drop::kEscape:
      EmptyHand();
      break;
    case Drop::kRightClick:
      ASSERT_TRUE(program.PlayToEnd("0 button down 1\n20 button up 1\n")) << program.ScriptFailure();
      break;
  }
  ASSERT_TRUE(program.RunFrames(10));
  const Shot after = Screenshot(std::string("dropped-by-") + GetParam().name);
  EXPECT_EQ(program.GameTable()->buildingManager->GetPlacementObject(), nullptr);
  EXPECT_FALSE(plot->GetBuildingGridVisible());
  EXPECT_TRUE(plot->GetHighlightVisible());
  ASSERT_TRUE(program.PlayToEnd("0 move 0 1\n")) << program.ScriptFailure();
  ASSERT_TRUE(program.RunFrames(10));
  const Shot moved = Screenshot(std::string("dropped-by-") + GetParam().name + "-moved");
  // The view stands where it stood, unless the land view moved it.
  if (GetParam().drop != Drop::kLandView) {
    EXPECT_EQ(ChangedPixels(after, moved, ox, oy, 3, 25.0f), 0) << "the highlight stays where the pointer was";
    EXPECT_EQ(plot->GetHighlightRect().x, vx);
    EXPECT_EQ(plot->GetHighlightRect().y, vy);
    return;
  }
  // Back from the land view the pointer is on the bar: the road's cell is
  // found again and looks like the free cell beside it.
  int nx = 0, ny = 0;
  ASSERT_TRUE(CellPixel(float(rx), float(ry), &px, &py));
  ASSERT_TRUE(CellPixel(float(rx + 1), float(ry), &nx, &ny));
  EXPECT_LT(ColourChange(after.Mean(px, py, 1), after.Mean(nx, ny, 1)), 25.0f)
      << "the road's cell stays marked on the ground";
}

INSTANTIATE_TEST_SUITE_P(Drops, RoadDropPixelProbe,
                         ::testing::Values(DropWay{"TheLandView", Drop::kLandView}, DropWay{"Escape", Drop::kEscape},
                                           DropWay{"ARightClick", Drop::kRightClick}),
                         [](const ::testing::TestParamInfo<DropWay>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// The text a label of the in-game bar shows now.
std::string LabelText(ProgramRig& program, const char* name) {
  auto* text = dynamic_cast<GUIStaticText*>(program.Gui()->FindEntity(name));
  return text ? text->GetText() : std::string("(no ") + name + ")";
}

// A road strip onto a building lays nothing, and the ghost shows it refused,
// whether the strip runs through the building's ground or the pointer rests
// on the building's model standing over the ground behind it (where the
// player aims at the building). The status line of the in-game bar says
// why. A run that is laid is charged at once, paused or not, and the bar
// shows the new cash at once; a single cell is laid for nothing.
TEST_F(RoadDragPixelProbe, ARoadOntoABuildingIsRefusedAndSaysWhyAndALaidRunShowsItsPriceAtOnce) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_BuildingManager* buildings = table->buildingManager;
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(10, -100, &rx, &ry)) << "no free row in view";
  // A control tower on the row: tall, its model hides the ground behind it.
  BOInstance* tower = buildings->SelectBuildingType(
      kClass_Organizational, buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower"), 1);
  ASSERT_NE(tower, nullptr);
  const int32_t tx = rx + 6, ty = ry;
  if (!buildings->CanPlaceAt(tower, uint16_t(tx), uint16_t(ty))) {
    delete tower;
    FAIL() << "no room for the tower on the row";
  }
  buildings->SetPlacementPosition(tower, uint16_t(tx), uint16_t(ty));
  buildings->FinishPlacement(tower, kClass_Organizational);
  ASSERT_EQ(buildings->GetInstanceAt(tx, ty), tower);
  // A point of the window on the tower's model, high above its cells: the
  // highest that is well inside the window.
  const float s = plot->GetCellSize();
  const float mx = plot->GetOriginX() + (float(tx) + 1.0f) * s, mz = (float(ty) + 1.0f) * s - plot->GetOriginZ();
  int cabX = -1, cabY = -1;
  for (float h : {3.2f, 2.6f, 2.0f, 1.4f}) {
    int px = 0, py = 0;
    if (program.WorldPoint(mx, plot->GetGroundHeight() + h, mz, &px, &py) && Inside(px, py)) {
      cabX = px, cabY = py;
      break;
    }
  }
  ASSERT_GE(cabX, 0) << "the tower's model is out of view";
  int32_t behindX = 0, behindY = 0;
  ASSERT_TRUE(plot->PickCellAt(cabX, cabY, &behindX, &behindY));
  ASSERT_NE(buildings->GetInstanceAt(behindX, behindY), tower) << "the ground under the pointer is the tower's own";
  // Pressed on the free cell beside the tower across the way the view
  // looks: a strip to the ground behind the model would run past the tower,
  // far off and out of sight behind it.
  const bool deepAlongX = std::abs(behindX - tx) > std::abs(behindY - ty);
  const int32_t ax = deepAlongX ? tx : tx - 1, ay = deepAlongX ? ty - 1 : ty;
  TakeRoad();

  struct Case {
    const char* name;
    int32_t x0, y0;  // the cell pressed
    int32_t x1, y1;  // the cell held and let go on, unless onTower
    bool onTower;    // let go with the pointer on the tower's model
    bool laid;
  };
  const Case cases[] = {
      {"a run through the tower's cells", rx, ry, rx + 9, ry, false, false},
      {"a run onto the tower's model", ax, ay, 0, 0, true, false},
      {"a free run", rx, ry - 1, rx + 4, ry - 1, false, true},
      {"a single cell", rx + 1, ry + 1, rx + 1, ry + 1, false, true},
  };
  double price = 0.0;
  {
    cBuildableObject* road = buildings->GetBuildingType(kClass_Road, buildings->FindTypeIndexByName(kClass_Road, "Road"), 1);
    ASSERT_NE(road, nullptr);
    price = road->GetBuildCost();
  }
  for (bool paused : {false, true}) {
    if (paused) {
      ClickWidget("btnIGSpeedPause");
      ASSERT_TRUE(program.Shown("scnInGame"));
      // The laid cells are taken up again, so the same strips are tried.
      for (int32_t x = rx; x <= rx + 4; ++x) table->roadManager->RemoveRoadAt(uint16_t(x), uint16_t(ry - 1));
      table->roadManager->RemoveRoadAt(uint16_t(rx + 1), uint16_t(ry + 1));
      ASSERT_TRUE(program.RunFrames(5));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (paused ? ", paused" : ""));
      const double cash = Cash();
      const size_t sections = table->roadManager->GetSections().size();
      if (c.onTower) {
        int ax = 0, ay = 0;
        ASSERT_TRUE(CellPixel(float(c.x0), float(c.y0), &ax, &ay));
        char script[256];
        std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n60 button down 0\n140 move %d %d\n",
                      ax, ay, cabX - ax, cabY - ay);
        ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
      } else {
        PressAndHold(c.x0, c.y0, c.x1, c.y1);
      }
      const Shot held = Screenshot(std::string("road-onto-building-") + c.name + (paused ? "-paused" : ""));
      EXPECT_EQ(plot->IsAreaPreviewRefused(), !c.laid) << "the ghost says what the release does";
      EXPECT_EQ(ShownRefusedAt(held, c.x0, c.y0), !c.laid) << "the strip's colour at its first cell";
      LetGo();
      const int32_t cells = c.x0 == c.x1 && c.y0 == c.y1 ? 1 : std::abs(c.x1 - c.x0) + 1;
      // A run is paid for by its cells; a single cell is laid for nothing.
      const double charged = c.laid && cells > 1 ? price * cells : 0.0;
      EXPECT_DOUBLE_EQ(Cash(), cash - charged);
      EXPECT_EQ(LabelText(program, "sttIGBudget"), FormatBudget(Cash())) << "the bar shows the cash at once";
      EXPECT_EQ(table->roadManager->GetSections().size() != sections || Content(c.x1, c.y1) == 0xF1u, c.laid);
      const std::string status = LabelText(program, "tbPCStatus");
      if (c.laid) {
        EXPECT_EQ(status, "") << "a laid strip leaves the status line empty";
      } else {
        EXPECT_NE(status.find("building"), std::string::npos) << "the status line says why: \"" << status << "\"";
      }
    }
  }
  // Nothing was laid behind the tower, where the pointer rested.
  EXPECT_NE(Content(behindX, behindY), 0xF1u);
  EmptyHand();
  EXPECT_EQ(LabelText(program, "tbPCStatus"), "") << "the status line clears when the road leaves the hand";
}

// The pointer resting on a cell with the road in hand: the status line says
// why a click there would lay nothing, says nothing of road that lies there
// already, and takes its words back on a cell where the click would lay.
TEST_F(RoadDragPixelProbe, TheStatusLineSaysWhyTheRoadUnderThePointerWouldBeRefused) {
  cKV9_GlobalWrapper* table = program.GameTable();
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(8, -100, &rx, &ry)) << "no free row in view";
  // A road along the row with a stub off its first cell: a road on the cell
  // beside the stub would fill a square of four.
  ASSERT_TRUE(table->roadManager->PlaceRoad(uint16_t(rx), uint16_t(ry), 4, 1));
  ASSERT_TRUE(table->roadManager->PlaceRoad(uint16_t(rx), uint16_t(ry + 1), 1, 1));
  table->roadManager->FinishRoadPlacement();
  TakeRoad();
  struct Case {
    const char* name;
    int32_t x, y;
    const char* says;  // words the status line holds, or "" for none
  };
  const Case cases[] = {
      {"the cell that closes a square", rx + 1, ry + 1, "square of four"},
      {"a cell of road", rx + 2, ry, ""},
      {"the square's cell again", rx + 1, ry + 1, "square of four"},
      {"a free cell", rx + 6, ry, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int px = 0, py = 0;
    ASSERT_TRUE(CellPixel(float(c.x), float(c.y), &px, &py));
    char script[128];
    std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n", px, py);
    ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
    ASSERT_TRUE(program.RunFrames(5));
    const std::string status = LabelText(program, "tbPCStatus");
    if (*c.says) {
      EXPECT_NE(status.find(c.says), std::string::npos) << "the status line says: \"" << status << "\"";
    } else {
      EXPECT_EQ(status, "");
    }
  }
  EmptyHand();
}

// Open ground seen beside a building is ground: a road strip let go where
// the pointer shows the grass beside a control tower, though the line under
// the pointer passes through the box the tower's model takes in (beside its
// shaft, under its cab), lays on the free cell under the pointer, and says
// nothing on the status line.
TEST_F(RoadDragPixelProbe, ARoadLetGoOnGroundSeenBesideATowerLaysThere) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_BuildingManager* buildings = table->buildingManager;
  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(10, -100, &rx, &ry)) << "no free row in view";
  const Shot bare = Screenshot("road-beside-tower-bare");
  BOInstance* tower = buildings->SelectBuildingType(
      kClass_Organizational, buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower"), 1);
  ASSERT_NE(tower, nullptr);
  const int32_t tx = rx + 5, ty = ry;
  if (!buildings->CanPlaceAt(tower, uint16_t(tx), uint16_t(ty))) {
    delete tower;
    FAIL() << "no room for the tower on the row";
  }
  buildings->SetPlacementPosition(tower, uint16_t(tx), uint16_t(ty));
  buildings->FinishPlacement(tower, kClass_Organizational);
  ASSERT_TRUE(program.RunFrames(10));
  Rest();
  const Shot towered = Screenshot("road-beside-tower");

  // A pixel that shows the grass as it was, whose line enters the tower's
  // box well above the ground, over a free cell with two more free cells in
  // a line from it, the first of them shown as it was too.
  const float ground = plot->GetGroundHeight();
  const float w = float(table->clientRect.right - table->clientRect.left);
  const float h = float(table->clientRect.bottom - table->clientRect.top);
  const auto Unchanged = [&](int x, int y) { return ChangedPixels(bare, towered, x, y, 1, 10.0f) == 0; };
  const auto Free = [&](int32_t x, int32_t y) { return Content(x, y) == 0xFFu; };
  int tpx = 0, tpy = 0;
  ASSERT_TRUE(CellPixel(float(tx), float(ty), &tpx, &tpy));
  int px = -1, py = -1;
  int32_t cx = 0, cz = 0, ax = 0, az = 0;
  for (int y = tpy - 160; y <= tpy + 40 && px < 0; y += 2)
    for (int x = tpx - 80; x <= tpx + 80 && px < 0; x += 2) {
      if (!Inside(x, y) || !Unchanged(x, y)) continue;
      JVector from, to;
      float entry = 0.0f;
      if (camera->ScreenToRay(float(x), float(y), w, h, &from, &to) < 0) continue;
      if (buildings->GetInstanceOnRay(from, to, &entry) != tower || entry - ground < 0.5f) continue;
      int32_t qx = 0, qz = 0;
      if (!plot->PickCellAt(x, y, &qx, &qz) || !Free(qx, qz)) continue;
      for (const auto& step : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const int32_t bx = qx + 2 * step.first, bz = qz + 2 * step.second;
        int sx = 0, sy = 0, gx = 0, gz = 0;
        if (!Free(bx, bz) || !Free(qx + step.first, qz + step.second) || !CellPixel(float(bx), float(bz), &sx, &sy) ||
            !Inside(sx, sy) || !Unchanged(sx, sy) || !plot->PickCellAt(sx, sy, &gx, &gz) || gx != bx || gz != bz)
          continue;
        px = x, py = y, cx = qx, cz = qz, ax = bx, az = bz;
        break;
      }
    }
  ASSERT_GE(px, 0) << "no grass seen through the tower's box";

  TakeRoad();
  const double cash = Cash();
  int sx = 0, sy = 0;
  ASSERT_TRUE(CellPixel(float(ax), float(az), &sx, &sy));
  char script[256];
  std::snprintf(script, sizeof script, "0 move -4000 -4000\n0 move %d %d\n60 button down 0\n140 move %d %d\n", sx,
                sy, px - sx, py - sy);
  ASSERT_TRUE(program.PlayToEnd(script)) << program.ScriptFailure();
  Screenshot("road-beside-tower-held");
  EXPECT_FALSE(plot->IsAreaPreviewRefused()) << "the strip to cell " << cx << " " << cz << " shows refused";
  LetGo();
  EXPECT_EQ(Content(cx, cz), kRoadCell) << "the cell under the pointer, " << cx << " " << cz;
  EXPECT_EQ(Content(ax, az), kRoadCell) << "the cell pressed, " << ax << " " << az;
  EXPECT_LT(Cash(), cash) << "the strip is charged";
  EXPECT_EQ(LabelText(program, "tbPCStatus"), "");
  EmptyHand();
}

// A taxiway dragged across a flat car park paves the free cells and leaves
// the car park's cells bare: the ghost shows those cells refused and the rest
// laid, and only the paved cells are charged.
TEST_F(RoadDragPixelProbe, ATaxiwayAcrossACarParkShowsItsCellsRefusedAndPavesTheRest) {
  cKV9_GlobalWrapper* table = program.GameTable();
  cEntity_BuildingManager* buildings = table->buildingManager;
  int32_t rx = 0, ry = 0;
  ASSERT_TRUE(FindRow(12, -100, &rx, &ry)) << "no free row in view";
  BOInstance* lot = buildings->SelectBuildingType(kClass_Parking, buildings->FindTypeIndexByName(kClass_Parking, "Parking"), 1);
  ASSERT_NE(lot, nullptr);
  // The lot's first row is the strip's row, its columns the strip's middle.
  const int32_t lx = rx + 4, ly = ry;
  if (!buildings->CanPlaceAt(lot, uint16_t(lx), uint16_t(ly))) {
    delete lot;
    FAIL() << "no room for the car park on the row";
  }
  buildings->SetPlacementPosition(lot, uint16_t(lx), uint16_t(ly));
  buildings->FinishPlacement(lot, kClass_Parking);
  const uint32_t lotContent = Content(lx, ly);
  TakeRoad();
  EmptyHand();
  ASSERT_TRUE(program.PlayToEnd("0 key down N\n20 key up N\n"));
  ClickWidget("btnBMObject0");
  CloseHelp();
  ASSERT_NE(buildings->GetPlacementObject(), nullptr) << "no taxiway in hand";
  cBuildableObject* taxiway =
      buildings->GetBuildingType(kClass_Road, buildings->FindTypeIndexByName(kClass_Road, "Taxiway"), 1);
  ASSERT_NE(taxiway, nullptr);
  const double cash = Cash();
  constexpr int32_t kCells = 11;
  PressAndHold(rx, ry, rx + kCells - 1, ry);
  const Shot held = Screenshot("taxiway-across-car-park");
  EXPECT_FALSE(plot->IsAreaPreviewRefused()) << "the strip is laid";
  for (int32_t x = rx; x < rx + kCells; ++x) {
    const bool onLot = x >= lx && x < lx + 4;
    EXPECT_EQ(ShownRefusedAt(held, x, ry), onLot) << "cell " << x << (onLot ? " of the car park" : " of free land");
  }
  LetGo();
  for (int32_t x = rx; x < rx + kCells; ++x) {
    const bool onLot = x >= lx && x < lx + 4;
    EXPECT_EQ(Content(x, ry), onLot ? lotContent : 0xF4u) << "cell " << x;
  }
  EXPECT_DOUBLE_EQ(Cash(), cash - double(taxiway->GetBuildCost()) * (kCells - 4));
  EXPECT_EQ(LabelText(program, "tbPCStatus"), "");
  EmptyHand();
}

}  // namespace
}  // namespace frontend
