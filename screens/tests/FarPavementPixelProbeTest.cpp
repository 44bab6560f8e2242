// Pavement at the far edge of the game view, drawn by the real program on
// the gl renderer (SDL's offscreen driver): the camera as far out and as low
// as a player may take it, standing at one edge of the bought plot and
// looking across it; a road, a taxiway and a runway laid along the view just
// inside the plot's far edge, some three hundred units from the eye, where
// they lie a few hundredths of a unit over the ground and cover only a few
// pixels each. The frames are kept as "far-pavement-before.bmp" and
// "far-pavement.bmp" beside the test's build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "engine/math/CameraView.h"
#include "engine/math/JVector.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/PictureColours.h"
#include "screens/tests/ProgramRig.h"

namespace frontend {
namespace {

using Colour = platform::testing::ShotColour;

// The in-game bar's top edge and a margin inside the window.
constexpr int kMargin = 8;
constexpr int kBarTop = 520;
// How far from the eye every corner of the pavement lies at least, in world
// units: the plot's far edge seen from a camera over its near edge, four
// times as far as the view's middle.
constexpr float kFarEdgeDistance = 280.0f;
// How many cells inside the plot's far edge the pavement ends.
constexpr int32_t kEdgeGap = 2;

// A rectangle of cells laid along the view, and the window pixels it may
// cover: the box around its corners' window points, a pixel wider all round.
struct Strip {
  const char* what;
  const char* picture;  // the run tree's picture its surface wears
  int32_t x, y, width, length;
  // How many pixels of its surface's colour the frame shows at least: at
  // the far edge a road is under a pixel across, a runway a few.
  int minPixels;
  // Its surface is dark under white painted markings, which do not count
  // for it.
  bool painted = false;
  int box[4] = {0, 0, 0, 0};  // left, top, right, bottom, inclusive
};

class FarPavementPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    cKV9_GlobalWrapper* table = program.GameTable();
    plot = table->gamePlot;
    buildings = table->buildingManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(table->roadManager, nullptr);
    ASSERT_NE(table->taxiwayManager, nullptr);
    if (program.Shown("scnHelp")) ASSERT_TRUE(program.Click("btnHelpClose"));
    // The pointer in the window's middle, where it scrolls nothing.
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n"));
  }

  float EyeDistance(const float p[3]) const { return DistanceFromEye(*program.WorldView(), p); }

  // The camera over the middle of the plot's first row of cells, as far out
  // and as low as a player may take it, looking along the plot's y axis at
  // its far edge.
  void LookAcrossThePlot() {
    cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(SettleCamera(program));
    const float middle = plot->GetWidth() / 2.0f;
    float from[3], to[3];
    ASSERT_TRUE(PlotGroundPoint(plot, middle, 0.5f, from));
    ASSERT_TRUE(PlotGroundPoint(plot, middle, plot->GetWidth() - 0.5f, to));
    constexpr float kDegrees = 57.29578f;
    camera->SetZoom(camera->GetZoomMax());
    // The pitch is held to the lowest the game view allows.
    camera->SetOrbitAngles(0.0f, std::atan2(to[0] - from[0], to[2] - from[2]) * kDegrees);
    camera->SetTarget(JVector(from[0], from[1], from[2]));
    camera->UpdateView();
    ASSERT_TRUE(SettleCamera(program));
    const CameraView* view = program.WorldView();
    std::printf("camera at zoom %.0f, pitch %.0f; planes %.1f to %.0f\n", camera->GetZoom(), camera->GetPitch(),
                view->nearPlane, view->farPlane);
  }

  // The strip's window box; every corner in view and at least
  // kFarEdgeDistance from the eye.
  ::testing::AssertionResult FindBox(Strip* st) const {
    st->box[0] = st->box[1] = 1 << 20;
    st->box[2] = st->box[3] = -(1 << 20);
    const std::pair<int32_t, int32_t> corners[] = {{st->x, st->y},
                                                   {st->x + st->width, st->y},
                                                   {st->x, st->y + st->length},
                                                   {st->x + st->width, st->y + st->length}};
    for (const auto& [cx, cy] : corners) {
      float p[3];
      int sx, sy;
      if (!PlotGroundPoint(plot, float(cx), float(cy), p) || !program.WorldPoint(p[0], p[1], p[2], &sx, &sy))
        return ::testing::AssertionFailure() << st->what << ": no window point for the corner " << cx << " " << cy;
      if (sx < kMargin || sx >= kProbeWidth - kMargin || sy < kMargin || sy >= kBarTop)
        return ::testing::AssertionFailure() << st->what << "'s corner at " << sx << "," << sy << " is out of view";
      if (EyeDistance(p) < kFarEdgeDistance)
        return ::testing::AssertionFailure() << st->what << "'s corner lies " << EyeDistance(p) << " from the eye";
      st->box[0] = std::min(st->box[0], sx - 1), st->box[1] = std::min(st->box[1], sy - 1);
      st->box[2] = std::max(st->box[2], sx + 1), st->box[3] = std::max(st->box[3], sy + 1);
    }
    return ::testing::AssertionSuccess();
  }

  BOInstance* Select(uint8_t cls, const char* name) {
    return buildings->SelectBuildingType(cls, buildings->FindTypeIndexByName(cls, name), 1);
  }

  // Placed through the building manager and built at once.
  ::testing::AssertionResult Place(uint8_t cls, const char* name, uint16_t x, uint16_t y) {
    BOInstance* object = Select(cls, name);
    if (!object) return ::testing::AssertionFailure() << "the " << name << " is not offered";
    if (!buildings->CanPlaceAt(object, x, y)) {
      delete object;
      return ::testing::AssertionFailure() << "the " << name << " does not fit at cell " << x << " " << y;
    }
    buildings->SetPlacementPosition(object, x, y);
    buildings->FinishPlacement(object, cls);
    object->constructionTimeLeft = 1;
    buildings->AdvanceConstruction();
    return ::testing::AssertionSuccess();
  }

  ProbeShot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  // Within the strip's box the frame shows at least `minPixels` pixels of
  // its surface's hue (for a painted surface, darker than half the paint)
  // where before it showed the ground's.
  void ExpectSurface(const ProbeShot& before, const ProbeShot& after, const Strip& st) {
    const Colour paint = MeanOfImage(RunTreeDir() + "/data/" + st.picture);
    const float white = MeanOfImage(RunTreeDir() + "/data/Models/Buildings/paint.tga").Sum();
    int shown = 0;
    std::string changed;
    for (int y = st.box[1]; y <= st.box[3]; ++y)
      for (int x = st.box[0]; x <= st.box[2]; ++x) {
        const Colour was = before.Mean(x, y, 0), now = after.Mean(x, y, 0);
        if (ColourChange(was, now) <= 30.0f) continue;
        changed += "\n  at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(int(now.r)) + " " +
                   std::to_string(int(now.g)) + " " + std::to_string(int(now.b)) + ", before " +
                   std::to_string(int(was.r)) + " " + std::to_string(int(was.g)) + " " + std::to_string(int(was.b));
        EXPECT_GT(ShareDistance(was, paint), 0.08f) << st.what << " at " << x << "," << y
                                                    << ": the ground before has the picture's hue already";
        if (ShareDistance(now, paint) < 0.05f && (!st.painted || now.Sum() < white * 0.5f)) ++shown;
      }
    EXPECT_GE(shown, st.minPixels) << st.what << " in the box " << st.box[0] << "," << st.box[1] << " - "
                                   << st.box[2] << "," << st.box[3] << ": " << shown << " pixels show the colour of "
                                   << st.picture << " (" << paint.r << " " << paint.g << " " << paint.b
                                   << "); the pixels that changed:" << changed;
  }

  ProgramRig program;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
};

// From the plot's near edge, as far out and as low as the view goes: a road,
// a taxiway and a runway laid along the view, ending two cells inside the
// plot's far edge, show their surfaces' colours there, not the ground's.
TEST_F(FarPavementPixelProbe, PavementAtTheViewsFarEdgeShowsItsSurfacesNotTheGround) {
  LookAcrossThePlot();
  const int32_t cells = plot->GetWidth(), middle = cells / 2;
  // A control tower first, near the camera and off to the side: the runway
  // is offered once one stands.
  ASSERT_TRUE(Place(kClass_Organizational, "Control Tower", uint16_t(middle + 60), 6));
  if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
  // The runway's footprint at its first rotation, long along y.
  BOInstance* runwayType = Select(kClass_Runway, "2000 Meter Runway");
  ASSERT_NE(runwayType, nullptr);
  FootprintRecord record;
  runwayType->CallTypeFootprintCells(&record);
  delete runwayType;
  ASSERT_GT(record.count, 0);
  int16_t left = 32767, top = 32767, right = -32768, bottom = -32768;
  for (uint8_t i = 0; i < record.count; ++i) {
    const FootprintRect& r = record.rects[i];
    left = std::min<int16_t>(left, r.x), top = std::min<int16_t>(top, r.y);
    right = std::max<int16_t>(right, static_cast<int16_t>(r.x + r.w));
    bottom = std::max<int16_t>(bottom, static_cast<int16_t>(r.y + r.l));
  }
  ASSERT_GT(bottom - top, right - left) << "the runway lies across the view";

  // Side by side across the view, ending kEdgeGap cells short of the far
  // edge: the runway in the middle, a broad taxiway left of it, the road
  // right of it.
  const int32_t runwayWidth = right - left, runwayLength = bottom - top;
  Strip runway{"the runway", "Models/Buildings/runway.tga", middle - runwayWidth / 2,
               cells - kEdgeGap - runwayLength, runwayWidth, runwayLength, 2, true};
  Strip taxiway{"the taxiway", "Textures/taxiway.tga", runway.x - 14, cells - kEdgeGap - 30, 8, 30, 4};
  Strip road{"the road", "Textures/road.tga", runway.x + runwayWidth + 6, cells - kEdgeGap - 30, 1, 30, 1};
  for (Strip* st : {&runway, &taxiway, &road}) ASSERT_TRUE(FindBox(st));
  float nearest[3], farthest[3];
  ASSERT_TRUE(PlotGroundPoint(plot, float(middle), float(cells - kEdgeGap - runwayLength), nearest));
  ASSERT_TRUE(PlotGroundPoint(plot, float(middle), float(cells - kEdgeGap), farthest));
  std::printf("the pavement from %.0f to %.0f from the eye\n", EyeDistance(nearest), EyeDistance(farthest));
  const ProbeShot before = Screenshot("far-pavement-before");

  ASSERT_TRUE(Place(kClass_Runway, "2000 Meter Runway", uint16_t(runway.x - left), uint16_t(runway.y - top)));
  if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
  cKV9_GlobalWrapper* table = program.GameTable();
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(uint16_t(taxiway.x), uint16_t(taxiway.y), uint16_t(taxiway.width),
                                                uint16_t(taxiway.length)));
  ASSERT_TRUE(
      table->roadManager->PlaceRoad(uint16_t(road.x), uint16_t(road.y), uint16_t(road.width), uint16_t(road.length)));
  table->roadManager->FinishRoadPlacement();
  DrawEveryRoadAsJoined(table->pathFinder, table->roadManager);
  const ProbeShot after = Screenshot("far-pavement");

  for (const Strip* st : {&runway, &taxiway, &road}) ExpectSurface(before, after, *st);
}

}  // namespace
}  // namespace frontend
