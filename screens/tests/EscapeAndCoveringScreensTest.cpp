// Escape and the pointer through the real program (SDL's offscreen driver,
// scripted keys and clicks): Escape on the front end's sub-menus, the
// campaign and the location choice is their CANCEL or BACK; in the game it closes the topmost of a building's panel, the
// demolition question and the terminal editor, never opening the game menu
// over them; a right click on the terminal editor does not reach the world
// it hides; a building under construction opens its panel from its model
// as from its footprint; the view does not edge-scroll under a dialog, the
// wheel over the build menu's list scrolls the list, not the view, and the
// build menu opened with the mouse closes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "engine/services/C3DModel.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "engine/services/Panelis.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIScrollBar.h"
#include "screens/ActionMainMenu.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionBuildMenu.h"

namespace frontend {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// A key pressed and let go.
std::string KeyPress(const std::string& key) { return "0 key down " + key + "\n40 key up " + key + "\n"; }

// The pointer to a window pixel (first to the top-left corner, so that the
// move is absolute), left there a moment.
std::string PointerTo(int x, int y) {
  return "0 move -4000 -4000\n0 move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A click of `button` (0 left, 1 right) at a window pixel; the press waits
// for the pointer's move to settle, so that it turns nothing.
std::string ClickAt(int x, int y, int button) {
  const std::string b = std::to_string(button);
  return PointerTo(x, y) + "200 button down " + b + "\n240 button up " + b + "\n";
}

bool InWindow(int x, int y) { return x > 20 && x < kWindowWidth - 20 && y > 20 && y < kWindowHeight - 120; }

// --- The front end -------------------------------------------------------------

struct SubMenuCase {
  const char* name;
  std::vector<const char*> opening;  // the buttons clicked from the top menu
  const char* page;                  // the sub-menu's scene, shown once open
  uint16_t stateAfterEscape;
  const char* shownAfterEscape;      // the page Escape goes back to
};

TEST(FrontEndEscape, EscapeOnEachSubMenuIsItsOwnCancel) {
  ProgramRig program;
  ASSERT_TRUE(program.StartAtMainMenu()) << program.Failure();
  ActionMainMenu* menu = ActionMainMenu::GetInstance();
  ASSERT_NE(menu, nullptr);
  const SubMenuCase cases[] = {
      {"options", {"btnMMButton1"}, "scnOptionsMenu", ActionMainMenu::kTopMenu, "btnPMNew"},
      {"events", {"btnMMButton1", "btnMMButton3"}, "scnAutopauseMenu", ActionMainMenu::kOptions, "scnOptionsMenu"},
      {"load", {"btnPMLoad"}, "scnLoadMenu", ActionMainMenu::kTopMenu, "btnPMNew"},
      {"credits", {"btnMMButton2"}, "scnCredits", ActionMainMenu::kTopMenu, "btnPMNew"},
      {"campaign", {"btnPMCampaign"}, "scnCampaignMenu", ActionMainMenu::kTopMenu, "btnPMNew"},
      {"location choice", {"btnPMNew"}, "scnChooseLocationMenu", ActionMainMenu::kTopMenu, "btnPMNew"},
      // A click inside the page first: the keys stay with it.
      {"campaign, its list clicked", {"btnPMCampaign", "lbCMList"}, "scnCampaignMenu", ActionMainMenu::kTopMenu,
       "btnPMNew"},
      {"location choice, a continent clicked", {"btnPMNew", "btnEurope"}, "scnChooseLocationMenu",
       ActionMainMenu::kTopMenu, "btnPMNew"},
  };
  for (const SubMenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* button : c.opening) ASSERT_TRUE(program.Click(button)) << program.Failure();
    ASSERT_TRUE(program.Shown(c.page));
    ASSERT_TRUE(program.PlayToEnd(KeyPress("ESCAPE")));
    EXPECT_FALSE(program.Shown(c.page));
    EXPECT_EQ(menu->menuState, c.stateAfterEscape);
    EXPECT_TRUE(program.Shown(c.shownAfterEscape));
    // Back to the top menu for the next case.
    for (int i = 0; i < 2 && menu->menuState != ActionMainMenu::kTopMenu; ++i)
      ASSERT_TRUE(program.PlayToEnd(KeyPress("ESCAPE")));
    ASSERT_EQ(menu->menuState, ActionMainMenu::kTopMenu);
  }
}

// --- The game ----------------------------------------------------------------------

class CoveringScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    ASSERT_TRUE(program.PlayToEnd(PointerTo(400, 300)));
    ASSERT_TRUE(SettleCamera(program));
    table = program.GameTable();
    plot = table->gamePlot;
    buildings = table->buildingManager;
    ASSERT_NE(buildings, nullptr);
  }

  // Placed through the building manager at the first free anchor cell
  // from (x, y) on along the row, left under construction.
  BOInstance* Place(uint8_t cls, const char* name, uint16_t x, uint16_t y) {
    const uint16_t id = buildings->FindTypeIndexByName(cls, name);
    BOInstance* object = buildings->SelectBuildingType(cls, id, 1);
    if (!object) return nullptr;
    for (uint16_t at = x; at < x + 20; ++at) {
      if (!buildings->CanPlaceAt(object, at, y)) continue;
      buildings->SetPlacementPosition(object, at, y);
      buildings->FinishPlacement(object, cls);
      return object;
    }
    buildings->SetPlacementObject(nullptr, true);
    return nullptr;
  }

  // The window pixel of the ground at the middle of a building's footprint.
  bool FootprintPixel(BOInstance* building, int* sx, int* sy) {
    cBuildableObject* type = building->GetType();
    float p[3];
    const float w = type->GetWidthRotated(building->rotation), l = type->GetLengthRotated(building->rotation);
    return PlotGroundPoint(plot, building->x + w / 2, building->y + l / 2, p) &&
           program.WorldPoint(p[0], p[1], p[2], sx, sy);
  }

  // The window pixel of a point near the top of a building's model, over
  // its middle: the world's model box, as drawn.
  bool ModelTopPixel(BOInstance* building, int* sx, int* sy) {
    C3DModel* model = building->GetType()->GetModelObject();
    if (!model) return false;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    model->GetBounds(lo, hi, nullptr);
    const float local[3] = {(lo[0] + hi[0]) / 2, lo[1] + (hi[1] - lo[1]) * 0.9f, (lo[2] + hi[2]) / 2};
    const JMatrix& m = building->world;
    float p[3];
    for (int c = 0; c < 3; ++c) p[c] = local[0] * m.m[0][c] + local[1] * m.m[1][c] + local[2] * m.m[2][c] + m.m[3][c];
    return program.WorldPoint(p[0], p[1], p[2], sx, sy);
  }

  bool Key(const std::string& key) { return program.PlayToEnd(KeyPress(key)); }
  bool Click(int x, int y, int button) { return program.PlayToEnd(ClickAt(x, y, button)); }

  ProgramRig program;
  cKV9_GlobalWrapper* table = nullptr;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
};

TEST_F(CoveringScreens, EscapeClosesTheTopmostAndAClickStaysWithTheScreenThatCoversTheWorld) {
  // The tower where the editor, once open, has nothing of its own (right of
  // its floor, below its read-outs), the terminal to the left.
  int cx = 0, cz = 0;
  plot->PickCellAt(250, 260, &cx, &cz);
  BOInstance* terminal = Place(kClass_Terminal, "Commuter Terminal", static_cast<uint16_t>(cx),
                               static_cast<uint16_t>(cz));
  ASSERT_NE(terminal, nullptr);
  plot->PickCellAt(600, 420, &cx, &cz);
  BOInstance* tower = Place(kClass_Organizational, "Control Tower", static_cast<uint16_t>(cx),
                            static_cast<uint16_t>(cz));
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(tower->GetConstructionTimeLeft(), 0u);
  ASSERT_TRUE(program.RunFrames(3));
  int towerX = 0, towerY = 0, terminalX = 0, terminalY = 0;
  ASSERT_TRUE(FootprintPixel(tower, &towerX, &towerY));
  ASSERT_TRUE(FootprintPixel(terminal, &terminalX, &terminalY));
  ASSERT_TRUE(InWindow(towerX, towerY)) << towerX << " " << towerY;
  ASSERT_TRUE(InWindow(terminalX, terminalY)) << terminalX << " " << terminalY;

  // The tower's panel, then the demolition question over it: each Escape
  // closes the topmost, and the game menu never opens.
  ASSERT_TRUE(Click(towerX, towerY, 1));
  ASSERT_TRUE(program.Shown("scnObjectProperties"));
  EXPECT_EQ(plot->selectedBuilding, tower);
  ASSERT_TRUE(Key("DELETE"));
  ASSERT_TRUE(buildings->demolishMode);
  ASSERT_TRUE(Click(terminalX, terminalY, 0));
  ASSERT_TRUE(program.Shown("scnDemolishDlg"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnDemolishDlg"));
  EXPECT_TRUE(program.Shown("scnObjectProperties"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnObjectProperties"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));
  // The terminal still stands: Escape was the question's CANCEL.
  EXPECT_EQ(buildings->GetInstanceAt(terminal->x, terminal->y), terminal);
  ASSERT_TRUE(Key("ESCAPE"));  // leaves demolish mode
  ASSERT_FALSE(buildings->demolishMode);
  ASSERT_FALSE(program.Shown("scnGameDialog"));

  // The terminal editor covers the world: a right click where the tower
  // stands behind it opens nothing there, and Escape leaves the editor.
  ASSERT_TRUE(Click(terminalX, terminalY, 1));
  ASSERT_TRUE(program.Shown("scnTerminal"));
  ASSERT_TRUE(program.PlayToEnd(PointerTo(towerX, towerY)));
  ASSERT_EQ(program.Gui()->GetHoverEntity(), nullptr) << "the editor has a widget of its own there";
  ASSERT_TRUE(Click(towerX, towerY, 1));
  EXPECT_FALSE(program.Shown("scnObjectProperties"));
  EXPECT_TRUE(program.Shown("scnTerminal"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnTerminal"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));

  // With nothing open, Escape is still the game menu's.
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_TRUE(program.Shown("scnGameDialog"));
}

TEST_F(CoveringScreens, ABuildingUnderConstructionOpensFromItsModel) {
  int cx = 0, cz = 0;
  plot->PickCellAt(400, 330, &cx, &cz);
  BOInstance* tower = Place(kClass_Organizational, "Control Tower", static_cast<uint16_t>(cx),
                            static_cast<uint16_t>(cz));
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(tower->GetConstructionTimeLeft(), 0u);
  ASSERT_TRUE(program.RunFrames(3));
  int x = 0, y = 0;
  ASSERT_TRUE(ModelTopPixel(tower, &x, &y));
  ASSERT_TRUE(InWindow(x, y)) << x << " " << y;
  // The ground behind the model's top is not the tower's.
  int gx = 0, gz = 0;
  const bool onPlot = plot->PickCellAt(x, y, &gx, &gz);
  ASSERT_TRUE(!onPlot || buildings->GetInstanceAt(gx, gz) != tower);
  ASSERT_TRUE(Click(x, y, 1));
  EXPECT_TRUE(program.Shown("scnObjectProperties"));
  EXPECT_EQ(plot->selectedBuilding, tower);
}

TEST_F(CoveringScreens, TheViewDoesNotEdgeScrollUnderADialog) {
  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  const auto target = [camera] { return camera->GetTarget(); };
  const auto moved = [](const JVector& a, const JVector& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.z - b.z) > 0.01f;
  };

  // The game menu open, the pointer at the window's right edge: the view
  // does not scroll.
  ASSERT_TRUE(Key("ESCAPE"));
  ASSERT_TRUE(program.Shown("scnGameDialog"));
  JVector before = target();
  ASSERT_TRUE(program.PlayToEnd(PointerTo(kWindowWidth - 1, 300)));
  ASSERT_TRUE(program.RunFrames(30));
  EXPECT_FALSE(moved(before, target()));
  // Closed, the same pointer scrolls it.
  ASSERT_TRUE(Key("ESCAPE"));
  ASSERT_FALSE(program.Shown("scnGameDialog"));
  before = target();
  ASSERT_TRUE(program.PlayToEnd(PointerTo(kWindowWidth - 1, 301)));
  ASSERT_TRUE(program.RunFrames(30));
  EXPECT_TRUE(moved(before, target()));
}

// The build menu on a category longer than its list: the wheel over an item
// moves the list's bar and leaves the zoom alone.
TEST_F(CoveringScreens, TheWheelOverTheBuildMenusListScrollsTheList) {
  cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(Key("B"));
  ASSERT_TRUE(program.Shown("scnBuildMenu"));
  auto* bar = dynamic_cast<GUIScrollBar*>(program.Gui()->FindEntity("sbBMBuildings"));
  ASSERT_NE(bar, nullptr);
  const char* categories[] = {"btnBMCScenery", "btnBMCPublicServices", "btnBMCAirportSupport",
                              "btnBMCStorageFacilities", "btnBMCAirsideNavigation", "btnBMCTransportation",
                              "btnBMCEmergencyServices"};
  bool scrollable = false;
  for (const char* category : categories) {
    ASSERT_TRUE(program.Click(category)) << program.Failure();
    if (bar->IsLive() && bar->GetMax() > bar->GetMin()) {
      scrollable = true;
      break;
    }
  }
  ASSERT_TRUE(scrollable) << "no category fills more than the list";
  int x = 0, y = 0;
  ASSERT_TRUE(program.PixelAt("btnBMObject1", 1.0f, 0.5f, &x, &y));
  ASSERT_TRUE(program.PlayToEnd(PointerTo(x, y)));
  const int32_t value = bar->GetValue();
  const float zoom = camera->GetZoom();
  ASSERT_TRUE(program.PlayToEnd(PointerTo(x, y) + "100 wheel " + (value > bar->GetMin() ? "-1" : "1") + "\n"));
  ASSERT_TRUE(program.RunFrames(10));
  EXPECT_NE(bar->GetValue(), value);
  EXPECT_FLOAT_EQ(camera->GetZoom(), zoom);
}

// BUILD on the bar opens the build menu and turns the bar's buttons off,
// itself among them: the menu's CLOSE slides it away and the bar works again.
TEST_F(CoveringScreens, TheBuildMenuOpenedWithTheMouseClosesWithIt) {
  ActionBuildMenu* menu = BuildMenuOf(table);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(program.Click("btnIGBuildMenu", 60)) << program.Failure();
  ASSERT_TRUE(menu->open);
  ASSERT_TRUE(program.Click("btnIGInfo")) << program.Failure();
  ASSERT_FALSE(program.Shown("scnAirportInfo")) << "the bar is off while the menu is open";
  // CLOSE clicked as a hand clicks it, anywhere along the button: the
  // pointer rests there before the press, so the press goes to whatever the
  // pointer is over. Each point but the last only hovers.
  int box[4];
  ASSERT_TRUE(program.WidgetPixelBox("btnBMClose", box));
  const int y = (box[1] + box[3]) / 2;
  for (int quarter = 1; quarter <= 3; ++quarter) {
    const std::string point = std::to_string(box[0] + (box[2] - box[0]) * quarter / 4) + " " + std::to_string(y);
    ASSERT_TRUE(program.PlayToEnd("0 move -4000 -4000\n0 move " + point + "\n"));
    ASSERT_TRUE(program.RunFrames(10));
    GUIEntity* hover = program.Gui()->GetHoverEntity();
    EXPECT_EQ(hover ? hover->GetName() : std::string("nothing"), "btnBMClose") << "at " << point;
  }
  ASSERT_TRUE(program.PlayToEnd("0 button down 0\n300 button up 0\n"));
  ASSERT_TRUE(program.RunFrames(60));
  EXPECT_FALSE(menu->open);
  ASSERT_TRUE(program.Click("btnIGInfo")) << program.Failure();
  EXPECT_TRUE(program.Shown("scnAirportInfo"));
}

}  // namespace
}  // namespace frontend
