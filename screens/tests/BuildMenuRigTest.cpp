// The build menu and the demolish dialog in a new game on the in-game rig:
// B opens the menu, a category's item button takes the road into the hand
// and Escape puts it down; a terminal placed by a click on a cell, clicked
// in demolish mode, asks first: CANCEL keeps it and DEMOLISH removes it.
#include <gtest/gtest.h>

#include <string>

#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/BuildingInstances.h"
#include "construction/RoadManager.h"
#include "game/GameCamera.h"
#include "game/KV9GamePlot.h"
#include "engine/math/JVector.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/C3DModel.h"
#include "gui/core/GUIEntity.h"
#include "gui/core/GUIScrollBar.h"
#include "platform/Clock.h"
#include "platform/window/KeyCodes.h"
#include "screens/BuildMenuScreen.h"
#include "screens/tests/InGameRig.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationClock.h"
#include "simulation/StatManager.h"

namespace ingame {
namespace {

using platform::DIK_B;
using platform::DIK_DELETE;
using platform::DIK_ESCAPE;

constexpr const char* kLocation = "Harrow Bay";
constexpr float kPanelOpenX = 20.0f - 4.453125f;
// A cell on the bought land, in view of the camera: the terminal's corner.
constexpr int32_t kTerminalX = 10, kTerminalY = 8;
// A strip of road beside it.
constexpr int32_t kRoadX0 = 10, kRoadX1 = 14, kRoadY = 14;

class BuildMenuRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.StartNewGame(kLocation)) << rig.Failure();
    buildings = rig.Table().buildingManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(rig.Table().statManager, nullptr);
    // The land purchase screen is not there yet: blocks x 0-2, y 0-3 are
    // bought through the plot itself and, as that screen's end would, the
    // camera leaves the new game's fixed view and the plot picks single
    // cells again; the camera is then aimed at the bought land.
    cKV9_GamePlot* plot = rig.Plot();
    ASSERT_NE(plot, nullptr);
    plot->BeginPurchaseSelection(0, 0);
    plot->ExtendPurchaseSelection(2, 3);
    plot->PurchaseSelection();
    ASSERT_TRUE(plot->CommitTransactions());
    cEntity_GameCamera* camera = rig.World().manager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    camera->LeaveFixedView(true, true);
    plot->SetFineGrid(true);
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    ASSERT_TRUE(plot->GetCellWorldRect(12, 16, &x0, &z0, &x1, &z1, true));
    camera->SetTarget(JVector((x0 + x1) * 0.5f, plot->GetOriginY(), (z0 + z1) * 0.5f));
    camera->UpdateView();
    rig.Frames(10);
  }

  double Cash() { return rig.Table().statManager->block.cash; }
  float PanelX() { return rig.Widget("scnBuildMenu")->GetPositionX(); }
  std::string InHand() {
    BOInstance* object = buildings->GetPlacementObject();
    return object && object->GetType() ? object->GetType()->GetName() : "";
  }
  // Opens the category and takes the item of that name from its buttons.
  void TakeFromMenu(const char* category, const std::string& item) {
    ASSERT_TRUE(rig.ClickWidget(category));
    for (int i = 0; i < 4; ++i) {
      const std::string button = "btnBMObject" + std::to_string(i);
      if (!rig.Visible(button)) continue;
      ASSERT_TRUE(rig.HoverWidget(button));
      if (rig.Text("sttBMName") != item) continue;
      ASSERT_TRUE(rig.ClickWidget(button));
      ASSERT_EQ(InHand(), item);
      return;
    }
    FAIL() << "no item button shows " << item;
  }
  InGameRig rig;
  cEntity_BuildingManager* buildings = nullptr;
};

// With the menu open, each category key shows its category, as the
// category's button does.
TEST_F(BuildMenuRig, EachCategoryKeyShowsItsCategory) {
  auto* menu = dynamic_cast<BuildMenuScreen*>(rig.Table().actionFactory->GetAction("BuildMenu"));
  ASSERT_NE(menu, nullptr);
  rig.Key(DIK_B);
  rig.Frames(90);
  ASSERT_TRUE(menu->open);
  struct Case {
    const char* name;
    uint8_t key;
    uint32_t category;
  };
  const Case cases[] = {
      {"T transportation", platform::DIK_T, 5}, {"S scenery", platform::DIK_S, 0},
      {"P public services", platform::DIK_P, 1}, {"A airport support", platform::DIK_A, 2},
      {"N airside navigation", platform::DIK_N, 4}, {"E emergency services", platform::DIK_E, 6},
      {"F storage facilities", platform::DIK_F, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.Key(c.key);
    rig.Frames(2);
    EXPECT_EQ(menu->currentCategory, c.category);
  }
  rig.Table().actionFactory->ReleaseAction(menu);
}

TEST_F(BuildMenuRig, BOpensTheMenuAndAnItemButtonPutsTheRoadInHand) {
  EXPECT_TRUE(rig.Visible("scnInGame"));
  EXPECT_FALSE(rig.Visible("scnLoading"));
  EXPECT_FLOAT_EQ(PanelX(), 20.0f) << "closed, out of sight";

  rig.Key(DIK_B);
  rig.Frames(90);
  EXPECT_FLOAT_EQ(PanelX(), kPanelOpenX) << "slid in by its width";
  EXPECT_TRUE(rig.Visible("scnBuildMenu"));
  // The highlight's picture among a frame's draws.
  const auto highlightDrawn = [&](const std::vector<fake3d::DrawCall>& draws) {
    C3DModel* model = rig.Widget("stcBMHighlight")->GetModel();
    for (const fake3d::DrawCall& call : draws)
      if (model && call.resource == model) return true;
    return false;
  };
  EXPECT_FALSE(highlightDrawn(rig.NextFrameDraws())) << "nothing chosen yet";

  TakeFromMenu("btnBMCTransportation", "Road");
  EXPECT_EQ(rig.Text("sttBMCategory"), buildings->GetCategoryName(5));
  EXPECT_TRUE(rig.Visible("stcBMHighlight"));
  // The category's name and the highlight are drawn in the next frame.
  const std::vector<fake3d::DrawCall> draws = rig.NextFrameDraws();
  bool drawn = false;
  for (const fake3d::DrawCall& call : draws) drawn = drawn || call.text == rig.Text("sttBMCategory");
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(highlightDrawn(draws));

  // Escape puts the road down; B slides the panel out again.
  rig.Key(DIK_ESCAPE);
  EXPECT_EQ(InHand(), "");
  rig.Key(DIK_B);
  rig.Frames(90);
  EXPECT_FLOAT_EQ(PanelX(), 20.0f);
}

// The in-hand frame marks the button of the item in hand and lets its
// picture show through; another category has no button to mark, so the
// frame goes, and comes back on the road's button with the road's category.
TEST_F(BuildMenuRig, TheInHandFrameFollowsTheItemAcrossCategories) {
  rig.Key(DIK_B);
  rig.Frames(90);
  TakeFromMenu("btnBMCTransportation", "Road");
  GUIEntity* frame = rig.Widget("stcBMHighlight");
  C3DModel* model = frame->GetModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetShader(0), nullptr);
  EXPECT_NE(model->GetShader(0)->GetName().find("in_hand_frame.jsm"), std::string::npos) << "a frame, clear inside";
  int roadButton = -1;
  for (int i = 0; i < 4; ++i) {
    const std::string button = "btnBMObject" + std::to_string(i);
    if (rig.Visible(button) && rig.Widget(button)->GetPositionY() - 0.078125f == frame->GetPositionY()) roadButton = i;
  }
  ASSERT_GE(roadButton, 0) << "the frame lies on no item button";
  struct Case {
    const char* category;
    bool framed;
  };
  const Case cases[] = {{"btnBMCAirsideNavigation", false}, {"btnBMCTransportation", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    ASSERT_TRUE(rig.ClickWidget(c.category));
    EXPECT_EQ(InHand(), "Road");
    EXPECT_EQ(rig.Visible("stcBMHighlight"), c.framed);
    if (c.framed)
      EXPECT_FLOAT_EQ(frame->GetPositionY(),
                      rig.Widget("btnBMObject" + std::to_string(roadButton))->GetPositionY() - 0.078125f);
  }
}

// The name, footprint and price under the list tell of the item under the
// pointer while the hand is empty; taking an item empties them, so after
// the road is taken and the category changed, the taxiway taken there is
// not captioned as the road. With the hand empty again, hovering names the
// item hovered.
TEST_F(BuildMenuRig, TheCaptionNeverNamesAnItemOtherThanTheHoveredOne) {
  auto* menu = dynamic_cast<BuildMenuScreen*>(rig.Table().actionFactory->GetAction("BuildMenu"));
  ASSERT_NE(menu, nullptr);
  rig.Key(DIK_B);
  rig.Frames(90);
  const auto caption = [&] {
    return rig.Text("sttBMName") + " / " + rig.Text("sttBMDimensions") + " / " + rig.Text("sttBMBuildCost");
  };
  const std::string empty = " /  / ";
  TakeFromMenu("btnBMCTransportation", "Road");
  EXPECT_EQ(caption(), empty) << "the road in hand";

  ASSERT_TRUE(rig.ClickWidget("btnBMCAirsideNavigation"));
  ASSERT_EQ(menu->currentCategory, 4u);
  ASSERT_FALSE(menu->items.empty());
  const std::string taxiway = menu->items[static_cast<size_t>(menu->ListOffset())]->GetName();
  ASSERT_NE(taxiway, "Road");
  ASSERT_TRUE(rig.HoverWidget("btnBMObject0"));
  EXPECT_EQ(caption(), empty) << "hovered with the road in hand";
  ASSERT_TRUE(rig.ClickWidget("btnBMObject0"));
  ASSERT_EQ(InHand(), taxiway);
  EXPECT_TRUE(rig.Visible("stcBMHighlight"));
  EXPECT_EQ(caption(), empty) << "the " << taxiway << " in hand";

  // Put down, the hovered item is named again.
  rig.Key(DIK_ESCAPE);
  ASSERT_EQ(InHand(), "");
  ASSERT_TRUE(rig.HoverWidget("btnBMCAirsideNavigation"));
  ASSERT_TRUE(rig.HoverWidget("btnBMObject0"));
  EXPECT_EQ(rig.Text("sttBMName"), taxiway);
  EXPECT_NE(rig.Text("sttBMBuildCost"), "");
  rig.Table().actionFactory->ReleaseAction(menu);
}

// A road is laid by a drag over the cells with the road in hand and charged;
// in demolish mode a drag over it removes it again, without the dialog,
// which only buildings ask for.
TEST_F(BuildMenuRig, ARoadIsLaidAndRemovedByDraggingOverCells) {
  cEntity_RoadManager* roads = rig.Table().roadManager;
  ASSERT_NE(roads, nullptr);
  rig.Key(DIK_B);
  rig.Frames(90);
  TakeFromMenu("btnBMCTransportation", "Road");
  rig.Key(DIK_B);  // the panel slides out of the way, and the road goes with it
  rig.Frames(90);
  ASSERT_EQ(InHand(), "");
  // The road in hand again, as the road key puts it there without the menu.
  auto* menu = dynamic_cast<BuildMenuScreen*>(rig.Table().actionFactory->GetAction("BuildMenu"));
  ASSERT_NE(menu, nullptr);
  menu->StartRoadPlacement();
  rig.Table().actionFactory->ReleaseAction(menu);
  ASSERT_EQ(InHand(), "Road");
  const double cash = Cash();
  ASSERT_TRUE(rig.DragCells(kRoadX0, kRoadY, kRoadX1, kRoadY));
  for (int32_t x = kRoadX0; x <= kRoadX1; ++x) EXPECT_TRUE(roads->HasRoadAt(x, kRoadY)) << "cell " << x;
  EXPECT_FALSE(roads->HasRoadAt(kRoadX1 + 1, kRoadY));
  EXPECT_LT(Cash(), cash);
  EXPECT_EQ(InHand(), "Road") << "the road stays in hand for the next strip";

  rig.Key(DIK_ESCAPE);
  rig.Key(DIK_DELETE);
  ASSERT_TRUE(buildings->demolishMode);
  ASSERT_TRUE(rig.DragCells(kRoadX0, kRoadY, kRoadX1, kRoadY));
  EXPECT_FALSE(rig.Visible("scnDemolishDlg"));
  for (int32_t x = kRoadX0; x <= kRoadX1; ++x) EXPECT_FALSE(roads->HasRoadAt(x, kRoadY)) << "cell " << x;
}

// A terminal placed by a click on a cell and clicked in demolish mode asks
// first: CANCEL keeps it and DEMOLISH removes it. The game waits while the
// question is open and runs again at the player's speed whichever the
// answer. Every click goes through the input manager as the input plug-in
// hands it over.
TEST_F(BuildMenuRig, ATerminalIsDemolishedOnlyThroughTheDialog) {
  rig.Key(DIK_B);
  rig.Frames(90);
  TakeFromMenu("btnBMCAirsideNavigation", "Terminal");
  const double cash = Cash();
  ASSERT_TRUE(rig.ClickCell(kTerminalX, kTerminalY));
  BOInstance* terminal = buildings->GetInstanceAt(kTerminalX, kTerminalY);
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->GetType()->GetName(), "Terminal");
  EXPECT_LT(Cash(), cash);
  rig.Key(DIK_ESCAPE);
  // Escape on an empty hand opens the game menu, which would cover the
  // demolish dialog: it is closed again.
  if (rig.Visible("scnGameDialog")) rig.Widget("scnGameDialog")->OnMessage(0, 31, 0);
  rig.Key(DIK_B);  // the panel slides out of the way
  rig.Frames(90);
  rig.Key(DIK_DELETE);
  ASSERT_TRUE(buildings->demolishMode);

  cSimulation_Clock& clock = rig.Table().simulation->clock;
  ASSERT_TRUE(clock.SetSpeed(60));
  // The question opened on the terminal: nothing goes and the date stands
  // until the answer, which then lets the game run at 60 again.
  const auto ask = [&] {
    ASSERT_TRUE(rig.ClickCell(kTerminalX + 1, kTerminalY + 1));
    ASSERT_TRUE(rig.Visible("scnDemolishDlg"));
    EXPECT_EQ(buildings->GetInstanceAt(kTerminalX, kTerminalY), terminal) << "nothing goes before the answer";
    EXPECT_FLOAT_EQ(clock.GetSpeed(), 0.0f) << "the game waits for the answer";
    const uint32_t asked = clock.totalSeconds;
    rig.Frames(30);
    EXPECT_EQ(clock.totalSeconds, asked) << "the date moved while the question was open";
  };
  const auto answered = [&] {
    EXPECT_FALSE(rig.Visible("scnDemolishDlg"));
    EXPECT_FLOAT_EQ(clock.GetSpeed(), 60.0f);
    EXPECT_EQ(clock.PauseHolds(PauseReason::Dialog), 0u);
    const uint32_t before = clock.totalSeconds;
    rig.Frames(30);
    EXPECT_GT(clock.totalSeconds, before) << "the game runs again";
  };

  ask();
  ASSERT_TRUE(rig.ClickWidget("btnDDCancel"));
  answered();
  EXPECT_EQ(buildings->GetInstanceAt(kTerminalX, kTerminalY), terminal);
  EXPECT_TRUE(buildings->demolishMode) << "demolish mode stays on";

  ask();
  ASSERT_TRUE(rig.ClickWidget("btnDDAccept"));
  answered();
  EXPECT_EQ(buildings->GetInstanceAt(kTerminalX, kTerminalY), nullptr);
}

// Outside placement and demolition the camera keeps the buttons, and the
// plot still follows the pointer: its highlight moves to the cell under it;
// a right click on a building selects it (and opens its panel), a right
// drag does not.
TEST_F(BuildMenuRig, TheHighlightFollowsThePointerAndARightClickSelects) {
  rig.Key(DIK_B);
  rig.Frames(90);
  TakeFromMenu("btnBMCAirsideNavigation", "Terminal");
  ASSERT_TRUE(rig.ClickCell(kTerminalX, kTerminalY));
  rig.Key(DIK_ESCAPE);
  ASSERT_EQ(InHand(), "");
  // Escape on an empty hand opens the game menu, which would cover the
  // cells: it is closed again.
  if (rig.Visible("scnGameDialog")) rig.Widget("scnGameDialog")->OnMessage(0, 31, 0);
  int sx = 0, sy = 0;
  ASSERT_TRUE(rig.PointOfCell(kRoadX1, kRoadY, &sx, &sy));
  rig.MoveTo(sx, sy);
  EXPECT_EQ(rig.Plot()->GetHighlightRect().x, kRoadX1);
  EXPECT_EQ(rig.Plot()->GetHighlightRect().y, kRoadY);

  // A right drag turns the view and selects nothing; a right click selects.
  ASSERT_TRUE(rig.PointOfCell(kTerminalX + 1, kTerminalY + 1, &sx, &sy));
  rig.MoveTo(sx, sy);
  rig.Press(1);
  rig.MoveTo(sx + 40, sy);
  rig.Release(1);
  EXPECT_EQ(rig.Plot()->selectedBuilding, nullptr);
  ASSERT_TRUE(rig.PointOfCell(kTerminalX + 1, kTerminalY + 1, &sx, &sy));
  rig.MoveTo(sx, sy);
  rig.Press(1);
  rig.Release(1);
  EXPECT_EQ(rig.Plot()->selectedBuilding, buildings->GetInstanceAt(kTerminalX, kTerminalY));
}

// While the menu is open the bar's buttons are greyed: each is drawn in its
// disabled state's look; the item buttons wear their types' thumbnails.
// Closing the menu gives the bar back.
TEST_F(BuildMenuRig, TheBarIsGreyedWhileTheMenuIsOpen) {
  const char* const bar[] = {"btnIGDestroy", "btnIGInfo", "btnIGPurchaseLand", "btnIGGameDialog"};
  const auto look = [&](const char* name) {
    C3DModel* model = rig.Widget(name)->GetModel();
    C3DBaseShader* shader = model ? model->GetShader(0) : nullptr;
    return shader ? shader->GetName() : std::string();
  };
  const auto drawn = [](const std::vector<fake3d::DrawCall>& draws, GUIEntity* widget) {
    for (const fake3d::DrawCall& call : draws)
      if (call.resource && call.resource == widget->GetModel()) return true;
    return false;
  };
  for (const char* name : bar) EXPECT_EQ(look(name).find("btn_disabled"), std::string::npos) << name;
  rig.Key(DIK_B);
  rig.Frames(90);
  ASSERT_TRUE(rig.ClickWidget("btnBMCAirsideNavigation"));
  std::vector<fake3d::DrawCall> draws = rig.NextFrameDraws();
  for (const char* name : bar) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(rig.Enabled(name));
    EXPECT_NE(look(name).find("btn_disabled"), std::string::npos) << look(name);
    EXPECT_TRUE(drawn(draws, rig.Widget(name)));
  }
  EXPECT_NE(look("btnBMObject0").find("Thumbnails"), std::string::npos) << look("btnBMObject0");
  EXPECT_TRUE(drawn(draws, rig.Widget("btnBMObject0")));
  rig.Key(DIK_B);
  rig.Frames(90);
  for (const char* name : bar) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(rig.Enabled(name));
    EXPECT_EQ(look(name).find("btn_disabled"), std::string::npos) << look(name);
  }
}

// A category longer than the four item buttons scrolls by the bar's arrows:
// in a new game the airside category lists five items (taxiway, apron, the
// two terminals, the runway). The down arrow moves the buttons one item on,
// so that the fourth wears the runway's thumbnail and selects the runway;
// the up arrow moves them back.
TEST_F(BuildMenuRig, TheBarsArrowsScrollTheItemButtonsToTheRunway) {
  const auto look = [&](const char* name) {
    C3DModel* model = rig.Widget(name)->GetModel();
    C3DBaseShader* shader = model ? model->GetShader(0) : nullptr;
    return shader ? shader->GetName() : std::string();
  };
  // A left click on a point where the GUI picks the part itself.
  const auto clickOn = [&](GUIEntity* part) {
    for (int y = 0; part && y < 600; y += 2) {
      for (int x = 0; x < 800; x += 2) {
        if (rig.PickAt(x, y) != part) continue;
        rig.MoveTo(x, y);
        rig.Press();
        rig.Release();
        return true;
      }
    }
    return false;
  };
  rig.Key(DIK_B);
  rig.Frames(90);
  ASSERT_TRUE(rig.ClickWidget("btnBMCAirsideNavigation"));
  auto* bar = dynamic_cast<GUIScrollBar*>(rig.Widget("sbBMBuildings"));
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(look("btnBMObject0").find("pavement"), std::string::npos) << look("btnBMObject0");
  EXPECT_NE(look("btnBMObject3").find("terminal_small"), std::string::npos) << look("btnBMObject3");

  ASSERT_TRUE(clickOn(bar->GetDecreaseButton())) << "the down arrow is nowhere to be picked";
  EXPECT_NE(look("btnBMObject2").find("terminal_small"), std::string::npos) << look("btnBMObject2");
  EXPECT_NE(look("btnBMObject3").find("runway2000"), std::string::npos) << look("btnBMObject3");
  ASSERT_TRUE(rig.HoverWidget("btnBMObject3"));
  EXPECT_EQ(rig.Text("sttBMName"), "2000 Meter Runway");

  ASSERT_TRUE(clickOn(bar->GetIncreaseButton())) << "the up arrow is nowhere to be picked";
  EXPECT_NE(look("btnBMObject3").find("terminal_small"), std::string::npos) << look("btnBMObject3");
  ASSERT_TRUE(rig.HoverWidget("btnBMObject3"));
  EXPECT_EQ(rig.Text("sttBMName"), "Terminal");
}

}  // namespace
}  // namespace ingame
