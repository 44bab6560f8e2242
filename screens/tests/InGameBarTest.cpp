// The in-game bar on the in-game rig: speed, the pause nest with the
// player's hot-key pause, the slider both ways, demolish mode and its help,
// the mini-map click and its picture, the land price label over the land.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construction/BuildingManager.h"
#include "engine/services/C3DBaseShader.h"
#include "engine/services/tests/FakeCore3D.h"
#include "gui/core/GUISlider.h"
#include "screens/ActionInGame.h"
#include "screens/tests/InGameScreensFixture.h"
#include "simulation/SimulationWidgets.h"

namespace ingame {
namespace {

using screens::kNotHandled;

class InGameBar : public InGameScreens {
 protected:
  ActionInGame& Bar() { return *ActionInGame::GetInstance(); }
  CoreStatus Say(const std::string& text, cEntity_Base* target = nullptr) { return Bar().Execute(target, 1, text); }
};

TEST_F(InGameBar, SpeedAndPauseCommands) {
  struct Case {
    const char* name;
    float speed;          // before
    bool playerPaused;    // before: the player's pause on top of that speed
    std::vector<std::pair<const char*, CoreStatus>> steps;
    float speedAfter;
    uint32_t dialogHolds;
  };
  const Case cases[] = {
      {"two pauses stop once, two unpauses restart", 60, false,
       {{"Pause", 0}, {"Pause", 0}, {"UnPause", 0}, {"UnPause", 0}}, 60, 0},
      {"the inner unpause keeps the clock stopped", 60, false, {{"Pause", 0}, {"Pause", 0}, {"UnPause", 0}}, 0, 1},
      {"an unpause with none outstanding is nothing", 60, false,
       {{"Pause", 0}, {"UnPause", 0}, {"UnPause", 0}}, 60, 0},
      {"the player's pause holds", 60, true, {{"Pause", 0}, {"UnPause", 0}}, 0, 0},
      {"unpauses over the player's pause hold nothing", 60, true, {{"UnPause", 0}, {"UnPause", 0}}, 0, 0},
      {"the next pause counts from zero", 60, true, {{"UnPause", 0}, {"Pause", 0}}, 0, 1},
      {"50000 is taken", 60, false, {{"SetSpeed 50000", 0}}, 50000, 0},
      {"50001 is refused", 60, false, {{"SetSpeed 50001", kNotHandled}}, 60, 0},
      {"65535 pauses", 60, false, {{"SetSpeed 65535", 0}}, 0, 0},
      {"-1 pauses", 60, false, {{"SetSpeed -1", 0}}, 0, 0},
      {"any case, a bar for a blank", 60, false, {{"setspeed|120", 0}}, 120, 0},
      {"no number: refused, no change", 60, false, {{"SetSpeed", kNotHandled}}, 60, 0},
      {"an empty text", 60, false, {{"", kNotHandled}}, 60, 0},
      {"an unknown word", 60, false, {{"Fly 3", kNotHandled}}, 60, 0},
      {"tooltip words do nothing", 60, false, {{"SetTooltip some words", 0}, {"UpdateTooltip", 0}}, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bar().Initialize();
    Clock().ReleaseAllPauses();
    Clock().SetSpeed(static_cast<uint16_t>(c.speed));
    if (c.playerPaused) Clock().SetSpeed(0);
    for (const auto& [command, result] : c.steps) EXPECT_EQ(Say(command), result) << command;
    EXPECT_FLOAT_EQ(Clock().GetSpeed(), c.speedAfter);
    EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), c.dialogHolds);
  }
}

TEST_F(InGameBar, TheSliderSetsTheSpeedAndFollowsTheClock) {
  auto* slider = dynamic_cast<GUISlider*>(rig.Widget("sldGameSpeed"));
  ASSERT_NE(slider, nullptr);
  BuyLandThroughTheScreen();
  Clock().SetSpeed(0);
  slider->SetValue(300);
  Events().helpTopic = 0;
  EXPECT_EQ(Say("SlideGameSpeed", slider), 0);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 300.0f);
  EXPECT_EQ(Clock().PauseHolds(PauseReason::Player), 0u) << "moving the slider ends the player's pause";
  EXPECT_EQ(Events().helpTopic, ActionInGame::kTimeHelp);
  // Another receiver than the slider: nothing changes.
  EXPECT_EQ(Say("SlideGameSpeed", rig.Widget("btnIGSpeedFast")), kNotHandled);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 300.0f);
  // The clock moves the thumb: a speed button sets it.
  ASSERT_TRUE(rig.ClickWidget("btnIGSpeedFast"));
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f);
  EXPECT_EQ(slider->GetValue(), 60);
  ASSERT_TRUE(rig.ClickWidget("btnIGSpeedPause"));
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 0.0f);
  EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(InGameBar, DestroyEntersDemolishModeAndAsksForHelpEachTime) {
  BuyLandThroughTheScreen();
  cEntity_BuildingManager* buildings = rig.Table().buildingManager;
  for (int i = 0; i < 2; ++i) {
    Events().helpTopic = 0;
    EXPECT_EQ(Say("Destroy"), 0);
    EXPECT_TRUE(buildings->demolishMode);
    EXPECT_EQ(Events().helpTopic, ActionInGame::kDemolishHelp);
  }
  // The bar's button does the same; a mini-map click leaves the mode.
  EXPECT_EQ(Say("MapClick", rig.Widget("stcMAPBackground")), 0);
  EXPECT_FALSE(buildings->demolishMode);
  ASSERT_TRUE(rig.ClickWidget("btnIGDestroy"));
  EXPECT_TRUE(buildings->demolishMode);
}

TEST_F(InGameBar, AMiniMapClickMovesTheCameraThere) {
  BuyLandThroughTheScreen();
  cEntity_GamePlot* plot = rig.Table().gamePlot;
  GUIEntity* map = rig.Widget("stcMAPBackground");
  struct Case {
    const char* name;
    float hx, hy;
    float x, z;  // in plot sizes
  };
  const Case cases[] = {
      {"the centre", 0.5f, 0.5f, 0.0f, 0.0f},
      {"the top-left corner", 0.0f, 0.0f, -0.5f, 0.5f},
      {"a quarter in", 0.75f, 0.25f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map->GetHitPointPtr()[0] = c.hx;
    map->GetHitPointPtr()[1] = c.hy;
    EXPECT_EQ(Say("MapClick", map), 0);
    rig.Frames(240);
    const JVector target = Camera()->GetTarget();
    EXPECT_NEAR(target.x, c.x * plot->GetWorldSizeX(), 1.0f);
    EXPECT_NEAR(target.z, c.z * plot->GetWorldSizeZ(), 1.0f);
  }
}

// The land price label stands in the middle of the screen over the land;
// empty or priced, the pointer passes through it to the land, so a click
// there reaches the plot (a right-click its building).
TEST_F(InGameBar, ThePriceLabelLetsThePointerThroughToTheLand) {
  for (const char* text : {"", "$1200.00"}) {
    SCOPED_TRACE(text);
    ASSERT_NE(GetSimulationWidgets(), nullptr);
    GetSimulationWidgets()->SetLabelText("sttPLMToolTip", text, nullptr);
    ASSERT_TRUE(rig.Visible("sttPLMToolTip"));
    // The label's box: one unit square from (10, -7.5), 40 pixels a unit.
    for (int x : {405, 420, 435}) {
      for (int y : {305, 320, 335}) {
        GUIEntity* picked = rig.PickAt(x, y);
        EXPECT_TRUE(!picked || picked->GetName() != "sttPLMToolTip") << x << "," << y;
      }
    }
  }
}

// The pointer pushed to the screen's edge scrolls the view; moved from
// there onto the bar (a packet the GUI takes, so the camera never sees the
// pointer leave the edge) it stops.
TEST_F(InGameBar, TheViewStopsScrollingWhenThePointerLeavesTheEdgeForTheBar) {
  BuyLandThroughTheScreen();
  ASSERT_FALSE(Camera()->IsLocked()) << "the game view";
  const auto travel = [&](int frames) {
    const JVector before = Camera()->GetTarget();
    rig.Frames(frames);
    const JVector after = Camera()->GetTarget();
    return std::hypot(after.x - before.x, after.z - before.z);
  };
  rig.MoveTo(0, 300);
  EXPECT_GT(travel(20), 1.0f) << "the edge scrolls";
  ASSERT_TRUE(rig.HoverWidget("btnIGBuildMenu"));
  rig.Frames(cEntity_GameCamera::kHistory);  // the smoothed motion dies out
  EXPECT_LT(travel(20), 0.01f);
}

TEST_F(InGameBar, TheMiniMapIsRepaintedFromThePlot) {
  BuyLandThroughTheScreen();
  auto* shader = dynamic_cast<C3DMaterialShader*>(rig.Widget("stcMAPBackground")->GetShader());
  ASSERT_NE(shader, nullptr) << "the map picture wears a material";
  auto* image = dynamic_cast<fake3d::PixelImage*>(shader->GetLayerImage(0));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(Bar().RedrawMiniMap());
  cEntity_GamePlot* plot = rig.Table().gamePlot;
  EXPECT_EQ(image->GetWidth(), plot->GetWidth());
  EXPECT_EQ(image->GetHeight(), plot->GetHeight());
  ASSERT_EQ(image->pixels.size(), static_cast<size_t>(plot->GetWidth()) * plot->GetHeight());
  for (uint32_t pixel : image->pixels) EXPECT_EQ(pixel, 0u) << "nothing built yet";
}

TEST_F(InGameBar, InitializeDropsAnOpenNest) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(60);
  Say("Pause");
  Say("Pause");
  Bar().Reset();
  EXPECT_EQ(Clock().PauseHolds(PauseReason::Dialog), 0u);
  EXPECT_FLOAT_EQ(Clock().GetSpeed(), 60.0f);
}

}  // namespace
}  // namespace ingame
