// Through the real program with the pointer and the keys: a demolish click
// takes exactly the building a right click there opens (its model or its
// footprint, finished or under construction, from a high or a low camera),
// and after the view moves under a still pointer (arrow keys, turning,
// pitching, zooming, the edge band) the cell highlight and the ghost in hand
// stand on the ground under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "construction/BOInstance.h"
#include "construction/BuildPlacement.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/services/C3DModel.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// The pointer to a window pixel (first to the top-left corner, so that the
// move is absolute).
std::string PointerTo(int x, int y) {
  return "0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A click of `button` (0 left, 1 right) at a window pixel; the press waits
// for the pointer's move to settle.
std::string ClickAt(int x, int y, int button) {
  const std::string b = std::to_string(button);
  return PointerTo(x, y) + "200 button down " + b + "\n240 button up " + b + "\n";
}

std::string KeyPress(const std::string& key) { return "0 key down " + key + "\n40 key up " + key + "\n"; }

// Inside the world's part of the window: off the edge band, above the bar.
bool InWorld(int x, int y) { return x > 20 && x < kWindowWidth - 20 && y > 20 && y < kWindowHeight - 120; }

class PointerPick : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    ASSERT_TRUE(program.PlayToEnd(PointerTo(400, 300)));
    ASSERT_TRUE(SettleCamera(program));
    table = program.GameTable();
    plot = table->gamePlot;
    buildings = table->buildingManager;
    camera = table->gameManager->GetGameCamera();
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(camera, nullptr);
  }

  // A control tower left under construction with its anchor at (x, y).
  BOInstance* PlaceTower(uint16_t x, uint16_t y) {
    const uint16_t id = buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower");
    BOInstance* object = buildings->SelectBuildingType(kClass_Organizational, id, 1);
    if (!object) return nullptr;
    if (!buildings->CanPlaceAt(object, x, y)) {
      buildings->SetPlacementObject(nullptr, true);
      return nullptr;
    }
    buildings->SetPlacementPosition(object, x, y);
    buildings->FinishPlacement(object, kClass_Organizational);
    return object;
  }

  // The camera turned to `pitch` and `heading` over the ground point, then
  // at rest.
  ::testing::AssertionResult LookAt(const float ground[3], float pitch, float heading, float zoom) {
    camera->SetOrbitAngles(pitch, heading);
    camera->SetZoom(zoom);
    camera->SetTarget(JVector(ground[0], ground[1], ground[2]));
    return SettleCamera(program);
  }

  // A world point of the tower's model box: `height` of the way up, over
  // the middle of the box.
  bool ModelPixel(BOInstance* building, float height, int* sx, int* sy) {
    C3DModel* model = building->GetType()->GetModelObject();
    if (!model) return false;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    model->GetBounds(lo, hi, nullptr);
    const float local[3] = {(lo[0] + hi[0]) / 2, lo[1] + (hi[1] - lo[1]) * height, (lo[2] + hi[2]) / 2};
    const JMatrix& m = building->world;
    float p[3];
    for (int c = 0; c < 3; ++c) p[c] = local[0] * m.m[0][c] + local[1] * m.m[1][c] + local[2] * m.m[2][c] + m.m[3][c];
    return program.WorldPoint(p[0], p[1], p[2], sx, sy);
  }

  bool GroundPixel(float cx, float cy, int* sx, int* sy) {
    float p[3];
    return PlotGroundPoint(plot, cx, cy, p) && program.WorldPoint(p[0], p[1], p[2], sx, sy);
  }

  bool Key(const std::string& key) { return program.PlayToEnd(KeyPress(key)); }
  bool Click(int x, int y, int button) { return program.PlayToEnd(ClickAt(x, y, button)); }

  ProgramRig program;
  cKV9_GlobalWrapper* table = nullptr;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
  cEntity_GameCamera* camera = nullptr;
};

// Where on or near the tower a click lands.
enum class Spot { kMast, kBase, kFootprintMiddle, kFootprintNearCorner, kGroundInFront };

struct AngleCase {
  const char* name;
  float pitch;
  float heading;
};

struct SpotCase {
  const char* name;
  Spot spot;
  bool tower;  // the right click opens the tower's panel
};

TEST_F(PointerPick, ADemolishClickTakesWhatARightClickThereOpens) {
  const AngleCase angles[] = {
      {"high", 60.0f, 45.0f},
      {"middle", 35.0f, 200.0f},
      {"low", 15.0f, 135.0f},
      {"low from the other side", 15.0f, 315.0f},
  };
  const SpotCase spots[] = {
      {"mast", Spot::kMast, true},
      {"base", Spot::kBase, true},
      {"footprint middle", Spot::kFootprintMiddle, true},
      {"footprint near corner", Spot::kFootprintNearCorner, true},
      {"ground in front", Spot::kGroundInFront, false},
  };
  const uint16_t tx = static_cast<uint16_t>(plot->GetWidth() / 2), ty = static_cast<uint16_t>(plot->GetHeight() / 2);
  for (const AngleCase& angle : angles) {
    for (const SpotCase& spot : spots) {
      SCOPED_TRACE(std::string(angle.name) + " camera, " + spot.name);
      if (buildings->GetInstanceAt(tx, ty) == nullptr) ASSERT_NE(PlaceTower(tx, ty), nullptr);
      BOInstance* tower = buildings->GetInstanceAt(tx, ty);
      ASSERT_NE(tower, nullptr);
      ASSERT_NE(tower->GetConstructionTimeLeft(), 0u);
      cBuildableObject* type = tower->GetType();
      const float w = type->GetWidthRotated(tower->rotation), l = type->GetLengthRotated(tower->rotation);
      float middle[3];
      ASSERT_TRUE(PlotGroundPoint(plot, tower->x + w / 2, tower->y + l / 2, middle));
      ASSERT_TRUE(LookAt(middle, angle.pitch, angle.heading, 30.0f));
      const CameraView* view = program.WorldView();
      ASSERT_NE(view, nullptr);

      // The footprint's corner nearest the eye, a quarter cell inside, and
      // the ground two cells out in front of it.
      float nearX = 0, nearY = 0, best = 1e30f;
      for (int corner = 0; corner < 4; ++corner) {
        const float fx = tower->x + ((corner & 1) ? w - 0.25f : 0.25f);
        const float fy = tower->y + ((corner & 2) ? l - 0.25f : 0.25f);
        float p[3];
        ASSERT_TRUE(PlotGroundPoint(plot, fx, fy, p));
        if (DistanceFromEye(*view, p) < best) {
          best = DistanceFromEye(*view, p);
          nearX = fx;
          nearY = fy;
        }
      }
      const float outX = nearX + (nearX < tower->x + w / 2 ? -2.0f : 2.0f);
      const float outY = nearY + (nearY < tower->y + l / 2 ? -2.0f : 2.0f);

      int x = 0, y = 0;
      switch (spot.spot) {
        case Spot::kMast: ASSERT_TRUE(ModelPixel(tower, 0.9f, &x, &y)); break;
        case Spot::kBase: ASSERT_TRUE(ModelPixel(tower, 0.1f, &x, &y)); break;
        case Spot::kFootprintMiddle: ASSERT_TRUE(GroundPixel(tower->x + w / 2, tower->y + l / 2, &x, &y)); break;
        case Spot::kFootprintNearCorner: ASSERT_TRUE(GroundPixel(nearX, nearY, &x, &y)); break;
        case Spot::kGroundInFront: ASSERT_TRUE(GroundPixel(outX, outY, &x, &y)); break;
      }
      ASSERT_TRUE(InWorld(x, y)) << x << " " << y;

      // The right click.
      plot->selectedBuilding = nullptr;
      ASSERT_TRUE(Click(x, y, 1));
      const bool opened = program.Shown("scnObjectProperties") && plot->selectedBuilding == tower;
      EXPECT_EQ(opened, spot.tower);
      if (program.Shown("scnObjectProperties")) ASSERT_TRUE(Key("ESCAPE"));
      ASSERT_FALSE(program.Shown("scnObjectProperties"));

      // The demolish click at the same pixel, camera unmoved.
      ASSERT_TRUE(Key("DELETE"));
      ASSERT_TRUE(buildings->demolishMode);
      ASSERT_TRUE(Click(x, y, 0));
      const bool demolished = buildings->GetInstanceAt(tx, ty) == nullptr;
      EXPECT_EQ(demolished, opened) << "the demolish click and the right click picked differently";
      EXPECT_FALSE(program.Shown("scnDemolishDlg"));
      ASSERT_TRUE(Key("ESCAPE"));
      ASSERT_FALSE(buildings->demolishMode);
    }
  }

  // A demolish drag begun on the mast from the low camera takes the tower.
  if (buildings->GetInstanceAt(tx, ty) == nullptr) ASSERT_NE(PlaceTower(tx, ty), nullptr);
  BOInstance* tower = buildings->GetInstanceAt(tx, ty);
  float middle[3];
  ASSERT_TRUE(PlotGroundPoint(plot, tx + 0.5f, ty + 0.5f, middle));
  ASSERT_TRUE(LookAt(middle, 15.0f, 135.0f, 30.0f));
  int x = 0, y = 0;
  ASSERT_TRUE(ModelPixel(tower, 0.9f, &x, &y));
  ASSERT_TRUE(InWorld(x, y) && InWorld(x + 40, y + 30)) << x << " " << y;
  ASSERT_TRUE(Key("DELETE"));
  ASSERT_TRUE(program.PlayToEnd(PointerTo(x, y) + "200 button down 0\n260 move 20 15\n320 move 20 15\n400 button up 0\n"));
  EXPECT_EQ(buildings->GetInstanceAt(tx, ty), nullptr);
  ASSERT_TRUE(Key("ESCAPE"));
}

struct ViewMoveCase {
  const char* name;
  std::string keys;  // what moves the view, the pointer still
  int pointerX, pointerY;
};

// Scan-code keys held for a while, then let go.
std::string Held(const std::string& key, int ms) {
  return "0 key down " + key + "\n" + std::to_string(ms) + " key up " + key + "\n";
}

TEST_F(PointerPick, TheHighlightAndTheGhostStayUnderTheStillPointerAsTheViewMoves) {
  const ViewMoveCase cases[] = {
      {"arrow up", Held("UP", 700), 400, 260},
      {"arrow left", Held("LEFT", 700), 400, 260},
      {"turn (Home)", Held("HOME", 900), 560, 200},
      {"pitch (Page Up)", Held("PRIOR", 900), 400, 200},
      {"zoom out (keypad minus)", Held("SUBTRACT", 600), 560, 380},
      {"zoom in (Ctrl and keypad plus)",
       "0 key down LCONTROL\n20 key down ADD\n60 key up ADD\n80 key up LCONTROL\n", 250, 380},
      // The pointer already rests in the band: the view scrolls under it
      // while nothing else happens (a key let go that nothing uses marks
      // the time).
      {"the edge band", "700 key up F11\n", 1, 300},
  };
  const uint16_t id = buildings->FindTypeIndexByName(kClass_Organizational, "Control Tower");
  for (const bool inHand : {false, true}) {
    for (const ViewMoveCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inHand ? ", a tower in hand" : ", nothing in hand"));
      // The view back over the plot's middle.
      float middle[3];
      ASSERT_TRUE(PlotGroundPoint(plot, plot->GetWidth() / 2.0f, plot->GetHeight() / 2.0f, middle));
      ASSERT_TRUE(LookAt(middle, 35.0f, 45.0f, 30.0f));
      if (inHand && !buildings->GetPlacementObject()) {
        BOInstance* object = buildings->SelectBuildingType(kClass_Organizational, id, 1);
        ASSERT_NE(object, nullptr);
        plot->Placement().SetPlacementObject(object, true);
      }
      ASSERT_EQ(buildings->GetPlacementObject() != nullptr, inHand);
      const int px = c.pointerX, py = c.pointerY;
      ASSERT_TRUE(program.PlayToEnd(PointerTo(px, py)));
      int beforeX = 0, beforeY = 0;
      ASSERT_TRUE(plot->PickCellAt(px, py, &beforeX, &beforeY));

      const bool edge = camera->GetCommand(cEntity_GameCamera::kEdge).active != 0;
      ASSERT_TRUE(program.PlayToEnd(c.keys));
      // In the edge band the view never comes to rest.
      if (!edge) ASSERT_TRUE(SettleCamera(program));
      ASSERT_EQ(plot->GetPointerX(), px);
      ASSERT_EQ(plot->GetPointerY(), py);
      int nowX = 0, nowY = 0;
      ASSERT_TRUE(plot->PickCellAt(px, py, &nowX, &nowY)) << "the pointer is off the plot";
      ASSERT_TRUE(nowX != beforeX || nowY != beforeY) << "the view did not move far enough to tell";
      if (inHand) {
        BOInstance* ghost = plot->GetPreviewObject();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->x, nowX);
        EXPECT_EQ(ghost->y, nowY);
      } else {
        EXPECT_EQ(plot->GetHighlightRect().x, nowX);
        EXPECT_EQ(plot->GetHighlightRect().y, nowY);
      }
      // The pointer out of the edge band before the next view is set.
      ASSERT_TRUE(program.PlayToEnd(PointerTo(400, 300)));
    }
  }
  plot->Placement().SetPlacementObject(nullptr, true);
}

}  // namespace
}  // namespace frontend
