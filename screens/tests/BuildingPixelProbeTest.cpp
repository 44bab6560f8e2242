// Placed buildings drawn by the real program on the gl renderer (SDL's
// offscreen driver): a new game started through the menus, land bought and
// ACCEPTED (the game view), buildings placed through the building manager
// and built; the frames before and after kept as screenshots beside the
// test's build, and the pixels read back at each building's footprint
// centre and on the ground a few cells nearer the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "engine/entity/EntityManager.h"
#include "engine/frame/RenderService.h"
#include "engine/math/CameraView.h"
#include "engine/services/C3DModel.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/PictureColours.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/Airplane.h"
#include "simulation/Vehicle.h"
#include "simulation/StatManager.h"

namespace frontend {
namespace {

constexpr int kWidth = kProbeWidth;
// The in-game bar's top edge and a margin inside the window: a probe's
// points stay in between.
constexpr int kMargin = 24;
constexpr int kBarTop = 520;
// The lowest pitch of the playing view, in degrees, and how far from the
// eye the far probe's pavement lies, in world units: as far as the view's
// middle at the farthest zoom (farther, a cell of road is under a pixel).
constexpr float kLowestPitch = 15.0f;
constexpr float kFarDistance = 70.0f;

using Colour = platform::testing::ShotColour;


using Shot = ProbeShot;

struct Kind {
  uint8_t cls;
  const char* name;
  const char* file;     // the screenshots' name
  bool probed = true;   // its footprint's centre read back
};

// Where a building goes: its footprint's centre on the window and a point
// of the ground a few cells from the footprint, on the side nearer the
// camera (so the model cannot hide it).
struct Spot {
  uint16_t x = 0, y = 0;
  int centreX = 0, centreY = 0, awayX = 0, awayY = 0;
  int32_t awayCellX = 0, awayCellY = 0;
};

bool OnScreen(int x, int y) { return x >= kMargin && x < kWidth - kMargin && y >= kMargin && y < kBarTop; }

class BuildingPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    // The whole plot bought.
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    cKV9_GlobalWrapper* table = program.GameTable();
    plot = table->gamePlot;
    buildings = table->buildingManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_FALSE(program.Shown("scnPurchaseLand"));
    // The helper's welcome closed, as a player closes it: its note lies
    // over the bottom left of the view, where some buildings stand.
    if (program.Shown("scnHelp")) ASSERT_TRUE(program.Click("btnHelpClose"));
    // The pointer off the plot, so no hover marks a cell.
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n"));
  }

  // The game view as ACCEPT left it, zoomed in by the wheel's zoom: from
  // as close as a player may come (0) to as far (1).
  void Zoom(float out) {
    cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    Settle();
    camera->SetZoom(camera->GetZoomMin() + out * (camera->GetZoomMax() - camera->GetZoomMin()));
    camera->UpdateView();
    Settle();
  }

  void Settle() { ASSERT_TRUE(SettleCamera(program)); }

  const CameraView* View() const { return program.WorldView(); }

  // The window pixel of a point of the plot's ground given in cells
  // (fractions allowed).
  bool GroundPoint(float cx, float cy, int* sx, int* sy) const {
    float p[3];
    return PlotGroundPoint(plot, cx, cy, p) && program.WorldPoint(p[0], p[1], p[2], sx, sy);
  }

  // How far a point of the plot's ground given in cells lies from the eye.
  float EyeDistance(float cx, float cy) const {
    float p[3];
    return PlotGroundPoint(plot, cx, cy, p) ? DistanceFromEye(*View(), p) : 0.0f;
  }

  // The cell is on the plot, owned and holds nothing.
  bool EmptyGround(int32_t x, int32_t y) const {
    const int32_t cells = static_cast<int32_t>(plot->GetWidth());
    if (x < 0 || y < 0 || x >= cells || y >= cells) return false;
    const PlotCell* cell = plot->GetCellRecord(static_cast<uint32_t>(y * cells + x));
    return cell && cell->content == 0xFF && !cell->object;
  }

  BOInstance* Select(const Kind& kind) {
    const uint16_t id = buildings->FindTypeIndexByName(kind.cls, kind.name);
    return buildings->SelectBuildingType(kind.cls, id, 1);
  }

  // The first anchor cell, from the plot's middle outwards, where the
  // building fits, its footprint's centre shows well inside the window and
  // the ground a few cells nearer the camera shows too, clear of `taken`
  // (window points already used, with the radius around them).
  bool FindSpot(BOInstance* object, const std::vector<Spot>& taken, Spot* out, float minDistance = 0.0f) {
    FootprintRecord record;
    object->CallTypeFootprintCells(&record);
    if (record.count == 0) return false;
    int16_t left = 32767, top = 32767, right = -32768, bottom = -32768;
    for (uint8_t i = 0; i < record.count; ++i) {
      const FootprintRect& r = record.rects[i];
      left = std::min<int16_t>(left, r.x), top = std::min<int16_t>(top, r.y);
      right = std::max<int16_t>(right, static_cast<int16_t>(r.x + r.w));
      bottom = std::max<int16_t>(bottom, static_cast<int16_t>(r.y + r.l));
    }
    const int32_t cells = static_cast<int32_t>(plot->GetWidth());
    const int32_t middle = cells / 2;
    for (int32_t ring = 0; ring < middle; ring += 2)
      for (int32_t dy = -ring; dy <= ring; dy += 2)
        for (int32_t dx = -ring; dx <= ring; dx += 2) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int32_t ax = middle + dx, ay = middle + dy;
          if (ax + left < 0 || ay + top < 0 || ax + right > cells || ay + bottom > cells) continue;
          Spot spot;
          spot.x = static_cast<uint16_t>(ax), spot.y = static_cast<uint16_t>(ay);
          const float cx = float(ax) + (left + right) / 2.0f, cy = float(ay) + (top + bottom) / 2.0f;
          if (!GroundPoint(cx, cy, &spot.centreX, &spot.centreY) || !OnScreen(spot.centreX, spot.centreY) ||
              EyeDistance(cx, cy) < minDistance)
            continue;
          // The ground three cells past the footprint's edge, on whichever
          // side shows lowest on the window (nearest the camera).
          const float reachX = (right - left) / 2.0f + 3.0f, reachY = (bottom - top) / 2.0f + 3.0f;
          bool found = false;
          for (const auto& [ox, oy] : {std::pair{reachX, 0.0f}, std::pair{-reachX, 0.0f}, std::pair{0.0f, reachY},
                                       std::pair{0.0f, -reachY}}) {
            int x, y;
            const int32_t ux = static_cast<int32_t>(std::floor(cx + ox)), uy = static_cast<int32_t>(std::floor(cy + oy));
            if (!GroundPoint(float(ux) + 0.5f, float(uy) + 0.5f, &x, &y) || !OnScreen(x, y) || !EmptyGround(ux, uy))
              continue;
            if (!found || y > spot.awayY) spot.awayX = x, spot.awayY = y, spot.awayCellX = ux, spot.awayCellY = uy;
            found = true;
          }
          // A spot far off (a distance floor given) is not read beside.
          if (minDistance == 0.0f && (!found || spot.awayY <= spot.centreY + 8)) continue;
          bool clear = true;
          for (const Spot& t : taken)
            for (const auto& [px, py] : {std::pair{spot.centreX, spot.centreY}, std::pair{spot.awayX, spot.awayY}})
              clear = clear && std::hypot(px - t.centreX, py - t.centreY) > 90.0 &&
                      std::hypot(px - t.awayX, py - t.awayY) > 60.0;
          if (clear && buildings->CanPlaceAt(object, spot.x, spot.y)) {
            *out = spot;
            return true;
          }
        }
    return false;
  }

  // Placed at the spot through the building manager and built at once
  // (the next hour's construction step finishes it).
  void Place(BOInstance* object, uint8_t cls, const Spot& spot) {
    buildings->SetPlacementPosition(object, spot.x, spot.y);
    buildings->FinishPlacement(object, cls);
    object->constructionTimeLeft = 1;
    buildings->AdvanceConstruction();
  }

  Shot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  // At each spot the footprint's centre shows something other than the
  // ground it showed before, and the ground beside it shows as before.
  void ExpectCovered(const Shot& before, const Shot& after, const std::vector<Spot>& spots,
                     const std::vector<Kind>& kinds) {
    for (size_t i = 0; i < spots.size(); ++i) {
      const Spot& s = spots[i];
      SCOPED_TRACE(std::string(kinds[i].name) + " at cell " + std::to_string(s.x) + " " + std::to_string(s.y));
      const Colour ground = before.Mean(s.centreX, s.centreY, 3), model = after.Mean(s.centreX, s.centreY, 3);
      if (kinds[i].probed)
        EXPECT_GT(ColourChange(ground, model), 60.0f)
          << "the footprint's centre at " << s.centreX << "," << s.centreY << " still shows the ground " << ground.r
          << " " << ground.g << " " << ground.b << " (now " << model.r << " " << model.g << " " << model.b << ")";
      EXPECT_TRUE(EmptyGround(s.awayCellX, s.awayCellY)) << "a building stands on the ground beside";
      EXPECT_LT(ColourChange(before.Mean(s.awayX, s.awayY, 3), after.Mean(s.awayX, s.awayY, 3)), 15.0f)
          << "the ground beside at " << s.awayX << "," << s.awayY << " changed";
    }
  }

  // The first rectangle of `width` x `length` cells, from the plot's middle
  // outwards, whose cells are all empty owned ground and whose probe points
  // (each cell of the rectangle's middle row or column along its length, a
  // quarter cell off its middle line, where the pictures' guide lines do not
  // run) show well inside the window, clear of `taken` (window points
  // already used).
  bool FindStrip(int32_t width, int32_t length, const std::vector<std::pair<int, int>>& taken, int32_t* outX,
                 int32_t* outY, std::vector<std::pair<int, int>>* points, float minDistance = 0.0f) {
    const int32_t cells = static_cast<int32_t>(plot->GetWidth());
    const int32_t middle = cells / 2;
    for (int32_t ring = 0; ring < middle; ring += 2)
      for (int32_t dy = -ring; dy <= ring; dy += 2)
        for (int32_t dx = -ring; dx <= ring; dx += 2) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int32_t x = middle + dx, y = middle + dy;
          bool empty = true;
          for (int32_t cy = y - 1; empty && cy <= y + length; ++cy)
            for (int32_t cx = x - 1; empty && cx <= x + width; ++cx) empty = EmptyGround(cx, cy);
          if (!empty) continue;
          std::vector<std::pair<int, int>> found;
          const bool alongX = width > length;
          const int32_t runs = alongX ? width : length;
          bool shows = true;
          for (int32_t i = 1; shows && i + 1 < runs; ++i) {
            const float px = alongX ? float(x + i) + 0.5f : float(x) + float(width) / 2 + 0.25f;
            const float py = alongX ? float(y) + float(length) / 2 + 0.25f : float(y + i) + 0.5f;
            int sx, sy;
            shows = GroundPoint(px, py, &sx, &sy) && OnScreen(sx, sy) && EyeDistance(px, py) >= minDistance;
            for (const auto& [tx, ty] : taken) shows = shows && std::hypot(sx - tx, sy - ty) > 40.0;
            found.emplace_back(sx, sy);
          }
          if (!shows) continue;
          *outX = x, *outY = y;
          *points = std::move(found);
          return true;
        }
    return false;
  }

  // At three in four points or more (a model standing nearer the camera may
  // hide the rest) the frame shows the picture's hue, whatever the light,
  // where before it showed the ground's, plainly another.
  void ExpectPicture(const Shot& before, const Shot& after, const std::vector<std::pair<int, int>>& points,
                     const std::string& picture, const std::string& what) {
    const Colour paint = MeanOfImage(RunTreeDir() + "/data/" + picture);
    size_t shown = 0;
    std::string misses;
    for (const auto& [x, y] : points) {
      // The point's own pixel: far off a strip is about a pixel across, and
      // a mean over its neighbours would mix in what lies beside it.
      const Colour ground = before.Mean(x, y, 0), now = after.Mean(x, y, 0);
      EXPECT_GT(ShareDistance(ground, paint), 0.08f) << what << " at " << x << "," << y << ": the ground before, "
                                                     << ground.r << " " << ground.g << " " << ground.b
                                                     << ", has the picture's hue already";
      if (ShareDistance(now, paint) < 0.05f && ColourChange(ground, now) > 30.0f) {
        ++shown;
        continue;
      }
      misses += "\n  at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(int(now.r)) + " " +
                std::to_string(int(now.g)) + " " + std::to_string(int(now.b)) + ", before " +
                std::to_string(int(ground.r)) + " " + std::to_string(int(ground.g)) + " " + std::to_string(int(ground.b));
    }
    EXPECT_GE(shown * 4, points.size() * 3) << what << ": " << shown << " of " << points.size()
                                            << " points show the colour of " << picture << " (" << paint.r << " "
                                            << paint.g << " " << paint.b << ")" << misses;
  }

  void ExpectLaidPavementAndARunwayShown(float minDistance, const std::string& name);

  ProgramRig program;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
};

class OneBuildingPixelProbe : public BuildingPixelProbe, public ::testing::WithParamInterface<Kind> {};

// One building placed on the bought land in the game view: its model
// covers the ground at its footprint's centre, and the ground a few cells
// nearer the camera looks as it did.
TEST_P(OneBuildingPixelProbe, APlacedBuildingsModelCoversItsCell) {
  const Kind kind = GetParam();
  Zoom(0.3f);
  const Shot before = Screenshot(std::string("world-building-before-") + kind.file);
  BOInstance* object = Select(kind);
  ASSERT_NE(object, nullptr) << kind.name;
  Spot spot;
  if (!FindSpot(object, {}, &spot)) {
    delete object;
    FAIL() << "no place for the " << kind.name << " in view";
  }
  Place(object, kind.cls, spot);
  const Shot after = Screenshot(std::string("world-building-placed-") + kind.file);
  ExpectCovered(before, after, {spot}, {kind});
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneBuildingPixelProbe,
                         ::testing::Values(Kind{kClass_Terminal, "Commuter Terminal", "terminal"},
                                           Kind{kClass_Terminal, "Terminal", "large-terminal"}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.file;
                           std::erase(name, '-');
                           return name;
                         });

// A small airport: a runway where the location offers one, a terminal, a
// hangar, the tower and a road placed apart in one view; the terminal's
// model covers its footprint's centre while the ground beside every
// building stays; the picture kept as "world-buildings.bmp".
TEST_F(BuildingPixelProbe, AFewBuildingsPlacedEachCoverTheirCells) {
  // The tower and the road are placed for the picture; their footprints'
  // centres are not read back: the tower's shaft is narrower than the
  // window read, and the road lies flat. The hangar's middle shows its
  // roof, not the ground through it.
  const std::vector<Kind> kinds = {{kClass_Runway, "2000 Meter Runway", "runway"},
                                   {kClass_Terminal, "Commuter Terminal", "terminal"},
                                   {kClass_Service, "Plane Maintain", "hangar"},
                                   {kClass_Organizational, "Control Tower", "tower", false},
                                   {kClass_Road, "Road", "road", false}};
  Zoom(0.5f);
  const Shot before = Screenshot("world-buildings-before");
  std::vector<Spot> spots;
  std::vector<Kind> placed;
  for (const Kind& kind : kinds) {
    // The runway where this location's building list offers it.
    const bool optional = kind.cls == kClass_Runway;
    BOInstance* object = Select(kind);
    if (!object && optional) {
      std::printf("the %s is not offered here\n", kind.name);
      continue;
    }
    ASSERT_NE(object, nullptr) << kind.name;
    Spot spot;
    if (!FindSpot(object, spots, &spot)) {
      delete object;
      ASSERT_TRUE(optional) << "no place for the " << kind.name << " in view";
      std::printf("no place for the %s in view\n", kind.name);
      continue;
    }
    Place(object, kind.cls, spot);
    spots.push_back(spot);
    placed.push_back(kind);
  }
  EXPECT_GE(spots.size(), 4u);
  // The tower's word on the runways, when it has one, closed as a player
  // closes it.
  if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
  const Shot after = Screenshot("world-buildings");
  ExpectCovered(before, after, spots, placed);
}

// A road and a taxiway laid on the bought land, and a runway placed and
// built, each at least `minDistance` from the eye: at their cells the frame
// shows the grey of their pictures where it showed the grass before (the
// runway between its painted markings: a cell and a half in from either
// long edge, half-way along). The frames are kept as "<name>-before.bmp"
// and "<name>.bmp".
void BuildingPixelProbe::ExpectLaidPavementAndARunwayShown(float minDistance, const std::string& name) {
  cKV9_GlobalWrapper* table = program.GameTable();
  ASSERT_NE(table->roadManager, nullptr);
  ASSERT_NE(table->taxiwayManager, nullptr);
  const Shot before = Screenshot(name + "-before");

  int32_t x, y;
  std::vector<std::pair<int, int>> road, taxiway, runway;
  // Clear of the pointer in the window's middle.
  const std::vector<std::pair<int, int>> pointer = {{kWidth / 2, 300}};
  ASSERT_TRUE(FindStrip(10, 1, pointer, &x, &y, &road, minDistance)) << "no place for a road in view";
  std::printf("the road at cell %d %d, %.0f from the eye\n", x, y, EyeDistance(x + 5.0f, y + 0.5f));
  ASSERT_TRUE(table->roadManager->PlaceRoad(uint16_t(x), uint16_t(y), 10, 1));
  table->roadManager->FinishRoadPlacement();
  DrawEveryRoadAsJoined(table->pathFinder, table->roadManager);
  std::vector<std::pair<int, int>> taken = road;
  taken.insert(taken.end(), pointer.begin(), pointer.end());
  ASSERT_TRUE(FindStrip(3, 10, taken, &x, &y, &taxiway, minDistance)) << "no place for a taxiway in view";
  std::printf("the taxiway at cell %d %d, %.0f from the eye\n", x, y, EyeDistance(x + 1.5f, y + 5.0f));
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(uint16_t(x), uint16_t(y), 3, 10));
  taken.insert(taken.end(), taxiway.begin(), taxiway.end());

  // The runway is offered once a control tower stands.
  const Kind towerKind{kClass_Organizational, "Control Tower", "tower", false};
  BOInstance* tower = Select(towerKind);
  ASSERT_NE(tower, nullptr);
  Spot towerSpot;
  if (!FindSpot(tower, {}, &towerSpot)) {
    delete tower;
    FAIL() << "no place for the control tower in view";
  }
  Place(tower, towerKind.cls, towerSpot);
  const Kind kind{kClass_Runway, "2000 Meter Runway", "runway"};
  BOInstance* object = Select(kind);
  ASSERT_NE(object, nullptr) << kind.name;
  FootprintRecord record;
  object->CallTypeFootprintCells(&record);
  Spot spot;
  Spot pointerSpot;
  pointerSpot.centreX = pointerSpot.awayX = pointer[0].first;
  pointerSpot.centreY = pointerSpot.awayY = pointer[0].second;
  if (!FindSpot(object, {towerSpot, pointerSpot}, &spot, minDistance)) {
    delete object;
    FAIL() << "no place for the runway in view";
  }
  // The footprint's extent, as FindSpot reads it.
  int16_t left = 32767, top = 32767, right = -32768, bottom = -32768;
  for (uint8_t i = 0; i < record.count; ++i) {
    const FootprintRect& r = record.rects[i];
    left = std::min<int16_t>(left, r.x), top = std::min<int16_t>(top, r.y);
    right = std::max<int16_t>(right, static_cast<int16_t>(r.x + r.w));
    bottom = std::max<int16_t>(bottom, static_cast<int16_t>(r.y + r.l));
  }
  Place(object, kind.cls, spot);
  if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
  const bool longAlongX = right - left > bottom - top;
  const float midX = float(spot.x) + (left + right) / 2.0f, midY = float(spot.y) + (top + bottom) / 2.0f;
  std::printf("the runway's middle at cell %.0f %.0f, %.0f from the eye\n", midX, midY, EyeDistance(midX, midY));
  for (const float side : {-1.0f, 1.0f}) {
    const float inset = (longAlongX ? (bottom - top) : (right - left)) / 2.0f - 1.5f;
    const float px = longAlongX ? midX : midX + side * inset, py = longAlongX ? midY + side * inset : midY;
    int sx, sy;
    if (GroundPoint(px, py, &sx, &sy) && OnScreen(sx, sy)) runway.emplace_back(sx, sy);
  }
  ASSERT_FALSE(runway.empty()) << "the runway's middle is out of view";

  const Shot after = Screenshot(name);
  ExpectPicture(before, after, road, "Textures/road.tga", "the road");
  ExpectPicture(before, after, taxiway, "Textures/taxiway.tga", "the taxiway");
  ExpectPicture(before, after, runway, "Models/Buildings/runway.tga", "the runway");
}

// Pavement and a runway near the camera.
TEST_F(BuildingPixelProbe, LaidPavementAndARunwayShowTheirSurfacesNotTheGrass) {
  Zoom(0.3f);
  ExpectLaidPavementAndARunwayShown(0.0f, "world-pavement");
}

// The camera as far out and as low as a player may take it: pavement and a
// runway laid as far off as the view's middle still show their surfaces,
// not the grass under them.
TEST_F(BuildingPixelProbe, FarPavementAndARunwayShowTheirSurfacesNotTheGrass) {
  // The pointer in the window's middle, where it scrolls nothing (in the
  // corner it scrolls the view to the plot's edge).
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n"));
  Zoom(1.0f);
  cEntity_GameCamera* camera = program.GameTable()->gameManager->GetGameCamera();
  // Looking at the plot's middle, so that its far half lies ahead.
  const uint16_t middle = static_cast<uint16_t>(plot->GetWidth() / 2);
  float mx, mz;
  ASSERT_TRUE(plot->GetCellCentre(middle, middle, &mx, &mz));
  camera->SetTarget(JVector(mx, plot->GetGroundHeight(), mz));
  camera->SetOrbitAngles(kLowestPitch, camera->GetHeading());
  camera->UpdateView();
  Settle();
  ExpectLaidPavementAndARunwayShown(kFarDistance, "world-pavement-far");
}

// An airplane and a bus made as the ambient manager makes them (spawned,
// given their model, joined to the ambient render service, scaled to a
// twentieth) and set on the ground in the game view: the frame with each
// shown differs from the frame with it hidden at the window point of its
// model's middle where it stands.
TEST_F(BuildingPixelProbe, AnAirplaneAndAVehicleAreDrawnWhereTheyStand) {
  struct Model {
    const char* spawn;
    const char* model;
    const char* file;
  } models[] = {{cEntity_Airplane::kSpawnName, "Airplanes\\Narrowbody\\Narrowbody.ssm", "airplane"},
                {cEntity_Vehicle::kSpawnName, "Models\\Vehicles\\bus.ssm", "vehicle"}};
  cKV9_GlobalWrapper* table = program.GameTable();
  cKV9_GameManager* game = table->gameManager;
  // The pointer in the window's middle, where it scrolls nothing.
  ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move 400 300\n"));
  Zoom(0.0f);
  int32_t x, y;
  std::vector<std::pair<int, int>> points;
  ASSERT_TRUE(FindStrip(1, 5, {}, &x, &y, &points)) << "no ground in view";
  float wx, wz;
  ASSERT_TRUE(plot->GetCellCentre(uint16_t(x), uint16_t(y + 2), &wx, &wz));
  for (const Model& m : models) {
    SCOPED_TRACE(m.file);
    cEntity_Base* made = nullptr;
    ASSERT_FALSE(status::Failed(game->SpawnEntity(m.spawn, &made)));
    auto* model = dynamic_cast<cEntity_Ambient*>(made);
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(status::Failed(model->SetModelName(table->graphics, m.model)));
    std::list<std::string> services{"AmbientRenderService"};
    game->AttachToServices(services, model);
    model->SetScale(0.05f, 0.05f, 0.05f);
    model->SetRotation(0.0f, 0.6f, 0.0f);
    model->SetPosition(wx, plot->GetGroundHeight(), wz);
    // The middle of the model's box where it stands.
    float p[3];
    ASSERT_TRUE(ModelMiddle(model, p));
    int sx, sy;
    ASSERT_TRUE(program.WorldPoint(p[0], p[1], p[2], &sx, &sy) && OnScreen(sx, sy)) << sx << "," << sy;
    const Shot shown = Screenshot(std::string("world-ambient-") + m.file);
    model->SetVisible(false);
    const Shot hidden = Screenshot(std::string("world-ambient-") + m.file + "-hidden");
    const Colour with = shown.Mean(sx, sy, 1), without = hidden.Mean(sx, sy, 1);
    EXPECT_GT(ColourChange(with, without), 40.0f) << "at " << sx << "," << sy << " it shows " << with.r << " " << with.g
                                            << " " << with.b << ", as without it: " << without.r << " "
                                            << without.g << " " << without.b;
    game->DestroyEntity(model);
    ASSERT_TRUE(program.RunFrames(2));
  }
}

}  // namespace
}  // namespace frontend
