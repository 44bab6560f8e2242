// A game saved and loaded again by the real program on the gl renderer
// (SDL's offscreen driver): land bought and ACCEPTED, a control tower and a
// parking lot placed and left under construction, the game saved, then
// loaded through the in-game load screen. The frames before the save and
// after the load are kept as screenshots beside the test's build; the
// camera looks where it did, the buildings under construction look as
// they did, and a laid road and taxiway show their pavement.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "construction/TaxiwayManager.h"
#include "engine/entity/ActionFactory.h"
#include "engine/math/CameraView.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "game/world/KV9GameScenario.h"
#include "platform/Paths.h"
#include "platform/tests/ScratchDir.h"
#include "platform/tests/ScreenshotBmp.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/StatManager.h"

namespace frontend {
namespace {

using Colour = platform::testing::ShotColour;

// The window part a probe reads: clear of the window's edges, of the bar at
// the bottom and of the helper's note at the bottom left.
bool InProbedPart(int x, int y) { return x >= 300 && x < kProbeWidth - 20 && y >= 20 && y < 390; }

// The pointer parked low on the window's left, off the probed part and off
// the edge bands, so it neither covers the buildings nor scrolls the view.
constexpr const char* kPointerAside = "0 move -4000 -4000\n0 move 150 450\n";
// The pointer in the window's middle, where it scrolls nothing.
constexpr const char* kPointerInMiddle = "0 move -4000 -4000\n0 move 400 300\n";

using Shot = ProbeShot;

class ReloadPixelProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    std::filesystem::create_directories(saves.Root() / "Normal");
    platform::ClearPathCache();
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    cKV9_GlobalWrapper* table = program.GameTable();
    table->gameManager->SetSaveDirectory(saves.Root().string() + "/");
    plot = table->gamePlot;
    buildings = table->buildingManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_TRUE(program.PlayToEnd(kPointerAside));
  }

  cEntity_GameCamera* Camera() { return program.GameTable()->gameManager->GetGameCamera(); }

  void Settle() { ASSERT_TRUE(SettleCamera(program)); }

  // Placed through the building manager at the anchor cell, left under
  // construction.
  BOInstance* Place(uint8_t cls, const char* name, uint16_t x, uint16_t y) {
    const uint16_t id = buildings->FindTypeIndexByName(cls, name);
    BOInstance* object = buildings->SelectBuildingType(cls, id, 1);
    if (!object) return nullptr;
    buildings->SetPlacementPosition(object, x, y);
    buildings->FinishPlacement(object, cls);
    return object;
  }

  Shot Screenshot(const std::string& name) {
    return TakeProbeShot(program, std::string(SCREENSHOT_DIR) + "/" + name + ".bmp");
  }

  // The in-game load screen loads the save by name; frames until the world
  // is built again.
  void LoadThroughTheScreen(const std::string& name, const char* pointer = kPointerAside) {
    LoadWith("IGLoadMenu", name, pointer);
  }

  // The load screen `action` loads the save by name; frames until the world
  // is built again, then the pointer put where `pointer` moves it.
  void LoadWith(const char* action, const std::string& name, const char* pointer) {
    cAction_Base* screen = program.GameTable()->actionFactory->GetAction(action);
    ASSERT_NE(screen, nullptr);
    screen->Execute(nullptr, 0, "SetGameFile|" + name);
    const CoreStatus loaded = screen->Execute(nullptr, 0, "LoadScenario");
    program.GameTable()->actionFactory->ReleaseAction(screen);
    ASSERT_EQ(loaded, 0) << "the save did not load";
    for (int i = 0; i < 3000 && !program.WorldBuilt(); ++i) ASSERT_TRUE(program.RunFrames(1));
    ASSERT_TRUE(program.WorldBuilt());
    ASSERT_TRUE(program.RunFrames(5));
    ASSERT_TRUE(program.PlayToEnd(pointer));
  }

  // The main menu's load screen loads the save by name after the game has
  // been ended to the main menu; frames until the world is built again.
  void LoadFromTheMainMenu(const std::string& name, const char* pointer) {
    cAction_Base* dialog = program.GameTable()->actionFactory->GetAction("InGameDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Execute(nullptr, 0, "EndScenario");
    program.GameTable()->actionFactory->ReleaseAction(dialog);
    ASSERT_TRUE(program.RunFrames(5));
    ASSERT_TRUE(program.Shown("scnMainMenu")) << "the game did not end to the main menu";
    ASSERT_FALSE(program.WorldBuilt());
    LoadWith("LoadMenu", name, pointer);
  }

  ScratchDir saves;
  ProgramRig program;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
};

// The window pixel of a world point at the ground, given in plot cells.
bool CellPoint(const ProgramRig& program, cEntity_GamePlot* plot, float cx, float cy, float up, int* sx, int* sy) {
  const float s = plot->GetCellSize();
  return program.WorldPoint(plot->GetOriginX() + cx * s, plot->GetGroundHeight() + up, cy * s - plot->GetOriginZ(),
                            sx, sy);
}

TEST_F(ReloadPixelProbe, ALoadedGameLooksAsItDidWhenSaved) {
  cEntity_GameCamera* camera = Camera();
  ASSERT_NE(camera, nullptr);
  Settle();
  // Two buildings under construction where the camera looks: the tower at
  // the cell under the window's middle, the parking beside it.
  int32_t cx = 0, cz = 0;
  bool found = false;
  for (int y = 400; y > 100 && !found; y -= 20) found = plot->PickCellAt(kProbeWidth / 2 - 60, y, &cx, &cz);
  ASSERT_TRUE(found) << "the plot is not in view";
  const auto towerX = static_cast<uint16_t>(cx), towerY = static_cast<uint16_t>(cz);
  BOInstance* tower = Place(kClass_Organizational, "Control Tower", towerX, towerY);
  BOInstance* parking = Place(kClass_Parking, "Parking", static_cast<uint16_t>(towerX + 6), towerY);
  ASSERT_NE(tower, nullptr) << "no place in view";
  ASSERT_NE(parking, nullptr);
  ASSERT_GT(tower->constructionTimeLeft, 0);
  if (program.Shown("scnControlTowerDialog")) ASSERT_TRUE(program.Click("btnControlTowerDialogOK"));
  Settle();
  const Shot before = Screenshot("reload-before");
  const float heading = camera->GetHeading(), pitch = camera->GetPitch(), zoom = camera->GetZoom();

  auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
  ASSERT_NE(scenario, nullptr);
  ASSERT_EQ(scenario->SaveGame("reload-probe.kv9"), 0);
  LoadThroughTheScreen("reload-probe");
  Settle();
  const Shot after = Screenshot("reload-after");

  // The pointer picks cells, not blocks, as before the save.
  EXPECT_EQ(plot->GetViewGridWidth(), plot->GetWidth());
  // The camera looks at the airport as it did.
  camera = Camera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->GetHeading(), heading, 0.5f);
  EXPECT_NEAR(camera->GetPitch(), pitch, 0.5f);
  EXPECT_NEAR(camera->GetZoom(), zoom, 0.5f);
  // The buildings stand under construction as before, and look as before:
  // the tower's cab and the parking's site show as they did. (The
  // construction signs turn while the clock runs, so how much of each shows
  // depends on the moment.)
  ASSERT_EQ(buildings->statusGroups[0].size(), 2u);
  struct Probe {
    const char* name;
    float cx, cy, up;
  };
  const Probe probes[] = {
      {"the tower's cab", towerX + 1.0f, towerY + 1.0f, 3.2f},
      {"the parking's site", towerX + 6.0f + 0.8f, towerY + 0.8f, 0.02f},
  };
  for (const Probe& p : probes) {
    int sx, sy;
    ASSERT_TRUE(CellPoint(program, plot, p.cx, p.cy, p.up, &sx, &sy)) << p.name;
    EXPECT_LT(ColourChange(before.Mean(sx, sy, 4), after.Mean(sx, sy, 4)), 30.0f) << p.name << " at " << sx << "," << sy;
  }
}

// A loaded game opens on the view it was saved with (heading, pitch, zoom and
// the point looked at), its fence and the road to its entrance standing,
// whichever screen loads it and wherever the camera was turned between the
// save and the load.
TEST_F(ReloadPixelProbe, ALoadedGameOpensOnTheViewItWasSavedWith) {
  struct Pose {
    float heading, pitch, zoom, x, z;
  };
  struct Case {
    const char* name;
    bool fromMainMenu;
    Pose saved;
  };
  const Case cases[] = {
      {"from the in-game load screen", false, {120.0f, 55.0f, 33.0f, 18.0f, -12.0f}},
      {"from the main menu", true, {250.0f, 40.0f, 45.0f, -22.0f, 9.0f}},
  };
  const Pose elsewhere{10.0f, 80.0f, 60.0f, 5.0f, 30.0f};
  auto aim = [this](const Pose& pose) {
    cEntity_GameCamera* camera = Camera();
    ASSERT_NE(camera, nullptr);
    camera->SetOrbitAngles(pose.pitch, pose.heading);
    camera->SetZoom(pose.zoom);
    camera->SetTarget(JVector(pose.x, plot->GetGroundHeight(), pose.z));
    camera->UpdateView();
  };
  ASSERT_TRUE(program.PlayToEnd(kPointerInMiddle));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aim(c.saved);
    Settle();
    cEntity_GameCamera* camera = Camera();
    const float heading = camera->GetHeading(), pitch = camera->GetPitch(), zoom = camera->GetZoom();
    const JVector target = camera->GetTarget();
    const std::string name = std::string("view-") + (c.fromMainMenu ? "menu" : "ingame");
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->SaveGame(name + ".kv9"), 0);
    aim(elsewhere);
    if (c.fromMainMenu) {
      LoadFromTheMainMenu(name, kPointerInMiddle);
    } else {
      LoadThroughTheScreen(name, kPointerInMiddle);
    }
    Settle();
    camera = Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->IsLocked()) << "the game opened in the land view";
    EXPECT_NEAR(camera->GetHeading(), heading, 0.5f);
    EXPECT_NEAR(camera->GetPitch(), pitch, 0.5f);
    EXPECT_NEAR(camera->GetZoom(), zoom, 0.5f);
    EXPECT_NEAR(camera->GetTarget().x, target.x, 0.5f);
    EXPECT_NEAR(camera->GetTarget().y, target.y, 0.5f);
    EXPECT_NEAR(camera->GetTarget().z, target.z, 0.5f);
    EXPECT_EQ(plot->GetViewGridWidth(), plot->GetWidth()) << "the pointer picks blocks, not cells";
    // The fence around the owned land and the road leading in to the
    // entrance stand as they did.
    EXPECT_FALSE(plot->GetFenceRuns().empty()) << "no fence";
    EXPECT_NE(plot->GetModel(cEntity_GamePlot::kMesh_RoadLeadIn), nullptr) << "no road to the entrance";
  }
}

// A road and a taxiway laid in view show their pavement, not the grass they
// were laid on, after the game is saved and loaded again, whichever screen
// loads it: the load builds them while the view still picks blocks, and
// their quads stand on the plot's cells all the same. The loaded game's
// light may differ from the light they were laid in, so each probed cell is
// held against the grass a few cells beside it in the same frame.
TEST_F(ReloadPixelProbe, LaidRoadsAndTaxiwaysShowTheirPavementAfterALoad) {
  struct Case {
    const char* name;
    bool fromMainMenu;
  };
  const Case cases[] = {{"from the in-game load screen", false}, {"from the main menu", true}};
  cKV9_GlobalWrapper* table = program.GameTable();
  ASSERT_NE(table->roadManager, nullptr);
  ASSERT_NE(table->taxiwayManager, nullptr);
  ASSERT_TRUE(program.PlayToEnd(kPointerInMiddle));
  Settle();
  // A road along x through the cell under the window's upper middle, and a
  // taxiway three cells deep two rows beside it; the grass held against
  // each lies two rows beyond it.
  // The strip keeps clear, in the picture, of the road entrance's grey
  // point, which stands tall over the land near the view.
  constexpr int32_t kCells = 8;
  int32_t cx = 0, cz = 0;
  bool clear = false;
  for (int dx : {80, 240, -160}) {
    ASSERT_TRUE(plot->PickCellAt(kProbeWidth / 2 + dx, 200, &cx, &cz)) << "the plot is not in view";
    int mx = 0, my = 0, left = 0, right = 0, y = 0;
    clear = !plot->HasEntrance() ||
            !CellPoint(program, plot, plot->GetEntranceX() + 0.5f, plot->GetEntranceY() + 0.5f, 0.0f, &mx, &my);
    if (!clear && CellPoint(program, plot, float(cx - kCells / 2), float(cz), 0.0f, &left, &y) &&
        CellPoint(program, plot, float(cx + kCells / 2), float(cz), 0.0f, &right, &y))
      clear = mx < std::min(left, right) - 60 || mx > std::max(left, right) + 60;
    if (clear) break;
  }
  ASSERT_TRUE(clear) << "no strip in view keeps clear of the road entrance";
  const int32_t roadX = cx - kCells / 2, roadY = cz, taxiX = roadX, taxiY = cz + 2;
  ASSERT_GE(roadX, 1);
  ASSERT_GE(roadY, 2);
  ASSERT_LT(taxiY + 5, static_cast<int32_t>(plot->GetWidth()));
  struct Probe {
    std::string what;
    int x, y;            // the pavement's cell
    int grassX, grassY;  // grass beside it
  };
  std::vector<Probe> probes;
  auto add = [&](const std::string& what, float x, float y, float grassY) {
    Probe p{what, 0, 0, 0, 0};
    ASSERT_TRUE(CellPoint(program, plot, x, y, 0.0f, &p.x, &p.y)) << what;
    ASSERT_TRUE(CellPoint(program, plot, x, grassY, 0.0f, &p.grassX, &p.grassY)) << what;
    ASSERT_TRUE(InProbedPart(p.x, p.y) && InProbedPart(p.grassX, p.grassY)) << what << " at " << p.x << "," << p.y;
    probes.push_back(p);
  };
  for (int32_t i = 1; i + 1 < kCells; ++i) {
    const float x = float(roadX + i) + 0.5f;
    add("road cell " + std::to_string(roadX + i), x, float(roadY) + 0.5f, float(roadY) - 1.5f);
    add("taxiway cell " + std::to_string(taxiX + i), x, float(taxiY) + 1.5f, float(taxiY) + 4.5f);
  }
  // Each probed cell against the grass beside it in one frame.
  auto contrast = [](const Shot& shot, const Probe& p) {
    return ColourChange(shot.Mean(p.x, p.y, 2), shot.Mean(p.grassX, p.grassY, 2));
  };
  const Shot grass = Screenshot("reload-pavement-grass");
  for (const Probe& p : probes) ASSERT_LT(contrast(grass, p), 30.0f) << p.what << ": the ground is not even grass";

  ASSERT_TRUE(table->roadManager->PlaceRoad(uint16_t(roadX), uint16_t(roadY), kCells, 1));
  table->roadManager->FinishRoadPlacement();
  ASSERT_TRUE(table->taxiwayManager->AddTaxiway(uint16_t(taxiX), uint16_t(taxiY), kCells, 3));
  Settle();
  const Shot laid = Screenshot("reload-pavement-laid");
  for (const Probe& p : probes) {
    ASSERT_GT(contrast(laid, p), 60.0f) << p.what << " at " << p.x << "," << p.y << ": the laid pavement does not show";
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("pavement-") + (c.fromMainMenu ? "menu" : "ingame");
    auto* scenario = dynamic_cast<cKV9_GameScenario*>(program.GameTable()->scenario);
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->SaveGame(name + ".kv9"), 0);
    if (c.fromMainMenu) {
      LoadFromTheMainMenu(name, kPointerInMiddle);
    } else {
      LoadThroughTheScreen(name, kPointerInMiddle);
    }
    Settle();
    const Shot loaded = Screenshot("reload-" + name);
    for (const Probe& p : probes) {
      EXPECT_GT(contrast(loaded, p), 0.6f * contrast(laid, p))
          << p.what << " at " << p.x << "," << p.y << " shows the grass around it, not its pavement";
    }
  }
}

}  // namespace
}  // namespace frontend
