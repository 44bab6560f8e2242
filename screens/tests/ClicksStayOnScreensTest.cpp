// Clicks and keys that belong to a screen never reach the world behind it,
// through the real program (SDL's offscreen driver, scripted pointer and
// keys): the helper's note holds still under the pointer; a press that
// starts on a screen builds nothing when it is let go over the land, even
// after the screen went away in between; under the game menu no click, left
// or right, reaches the world; Escape closes the build menu before it opens
// the game menu, and the closed build menu leaves nothing in hand.
#include <gtest/gtest.h>

#include <string>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/GameNeighbours.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "construction/RoadManager.h"
#include "engine/services/Panelis.h"
#include "game/GameCamera.h"
#include "game/KV9GameManager.h"
#include "screens/tests/GameViewProbe.h"
#include "screens/tests/ProgramRig.h"
#include "simulation/ActionBuildMenu.h"
#include "simulation/EventManager.h"
#include "simulation/StatManager.h"

namespace frontend {
namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

struct Pixel {
  int x = 0;
  int y = 0;
};

std::string KeyPress(const std::string& key) { return "0 key down " + key + "\n40 key up " + key + "\n"; }

// The pointer to a window pixel: first to the top-left corner, so that the
// move is absolute.
std::string PointerTo(Pixel p) {
  return "0 move -4000 -4000\n0 move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// A button pressed at `from`, the pointer carried to `to` while it is held,
// and let go there.
std::string PressCarryRelease(Pixel from, Pixel to, int button = 0) {
  const std::string b = std::to_string(button);
  return PointerTo(from) + "200 button down " + b + "\n300 move " + std::to_string(to.x - from.x) + " " +
         std::to_string(to.y - from.y) + "\n400 button up " + b + "\n";
}

std::string ClickAt(Pixel p, int button) { return PressCarryRelease(p, p, button); }

bool InWindow(Pixel p) { return p.x > 20 && p.x < kWindowWidth - 20 && p.y > 20 && p.y < kWindowHeight - 120; }

bool Inside(Pixel p, const int box[4]) { return p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3]; }

class ClicksStayOnScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnterGameOnBoughtLand(program, BoughtLand::kWholePlot));
    ASSERT_TRUE(program.PlayToEnd(PointerTo({400, 300})));
    table = program.GameTable();
    // The view tilted down over the middle of the plot: the land fills the
    // window, under the helper's note too.
    cEntity_GameCamera* camera = table->gameManager->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    float middle[3];
    ASSERT_TRUE(PlotGroundPoint(table->gamePlot, table->gamePlot->GetWidth() / 2.0f,
                                table->gamePlot->GetHeight() / 2.0f, middle));
    camera->SetOrbitAngles(60.0f, camera->GetHeading());
    camera->SetTarget(JVector(middle[0], camera->GetTarget().y, middle[2]));
    camera->UpdateView();
    ASSERT_TRUE(SettleCamera(program));
    plot = table->gamePlot;
    buildings = table->buildingManager;
    roads = table->roadManager;
    events = table->eventManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(roads, nullptr);
    ASSERT_NE(events, nullptr);
    ASSERT_NE(table->statManager, nullptr);
  }

  // The window pixel of a widget's middle.
  Pixel Middle(const std::string& widget) {
    int box[4] = {0, 0, 0, 0};
    EXPECT_TRUE(program.WidgetPixelBox(widget, box)) << widget;
    return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  }

  // The land cell under a window pixel, which must be on the plot.
  bool CellAt(Pixel p, int32_t* cx, int32_t* cz) { return plot->PickCellAt(p.x, p.y, cx, cz); }

  bool Key(const std::string& key) { return program.PlayToEnd(KeyPress(key)); }
  bool Play(const std::string& script) { return program.PlayToEnd(script); }
  // Frames of `seconds` each: the helper's note counts real seconds.
  bool Wait(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
      program.AdvanceClock(static_cast<int64_t>(seconds * 1e6));
      if (!program.RunFrames(1)) return false;
    }
    return program.RunFrames(2);
  }
  double Cash() const { return table->statManager->block.cash; }
  size_t RoadCount() const { return roads->GetSections().size(); }

  // The road in hand, as the road key puts it there (the default key
  // bindings give that key to the camera as well, which takes it first).
  void TakeRoad() {
    ActionBuildMenu* menu = BuildMenuOf(table);
    ASSERT_NE(menu, nullptr);
    menu->StartRoadPlacement();
    ASSERT_TRUE(program.RunFrames(2));
    ASSERT_NE(buildings->GetPlacementObject(), nullptr);
  }

  // A road drag begun on the land at `land` and let go on a bar button: the
  // land saw the press and never the release, as when a player lets a road
  // drag go over the bar.
  void DragLetGoOnTheBar(Pixel land) {
    ASSERT_NE(buildings->GetPlacementObject(), nullptr);
    ASSERT_TRUE(Play(PressCarryRelease(land, Middle("btnIGSpeedNormal"))));
    ASSERT_NE(buildings->GetPlacementObject(), nullptr);
  }

  // Placed through the building manager at the first free anchor cell from
  // the one under `p` on along the row, left under construction.
  BOInstance* PlaceAt(uint8_t cls, const char* name, Pixel p) {
    int32_t cx = 0, cz = 0;
    if (!CellAt(p, &cx, &cz)) return nullptr;
    BOInstance* object = buildings->SelectBuildingType(cls, buildings->FindTypeIndexByName(cls, name), 1);
    if (!object) return nullptr;
    for (int32_t at = cx; at < cx + 20; ++at) {
      if (!buildings->CanPlaceAt(object, static_cast<uint16_t>(at), static_cast<uint16_t>(cz))) continue;
      buildings->SetPlacementPosition(object, static_cast<uint16_t>(at), static_cast<uint16_t>(cz));
      buildings->FinishPlacement(object, cls);
      return object;
    }
    buildings->SetPlacementObject(nullptr, true);
    return nullptr;
  }

  // The window pixel of the ground at the middle of a building's footprint.
  bool FootprintPixel(BOInstance* building, Pixel* p) {
    cBuildableObject* type = building->GetType();
    float w[3];
    const float cw = type->GetWidthRotated(building->rotation), cl = type->GetLengthRotated(building->rotation);
    return PlotGroundPoint(plot, building->x + cw / 2, building->y + cl / 2, w) &&
           program.WorldPoint(w[0], w[1], w[2], &p->x, &p->y);
  }

  ProgramRig program;
  cKV9_GlobalWrapper* table = nullptr;
  cEntity_GamePlot* plot = nullptr;
  cEntity_BuildingManager* buildings = nullptr;
  cEntity_RoadManager* roads = nullptr;
  cEntity_EventManager* events = nullptr;
};

// A note of several messages on screen, the pointer on its MORE: however
// long it rests there, the note neither turns its page nor closes. Moved
// off, the note goes on by itself; its CLOSE then closes it, and neither
// click builds with the road in hand.
TEST_F(ClicksStayOnScreens, TheHelpersNoteHoldsStillUnderThePointer) {
  events->StartHelpTopic(1);
  ASSERT_TRUE(program.RunFrames(2));
  ASSERT_TRUE(program.Shown("scnHelp"));
  TakeRoad();
  const uint32_t message = events->helpIndex;
  const size_t roadsBefore = RoadCount();
  const double cashBefore = Cash();

  struct Rest {
    const char* where;
    Pixel at;
  };
  int box[4];
  ASSERT_TRUE(program.WidgetPixelBox("stcHelpBackground", box));
  const Rest rests[] = {
      {"MORE", Middle("btnHelpNext")},
      {"CLOSE", Middle("btnHelpClose")},
      {"the note's text", Middle("mlHelpText")},
      {"the note's margin between its buttons", {(box[0] + box[2]) / 2, Middle("btnHelpNext").y}},
  };
  for (const Rest& rest : rests) {
    SCOPED_TRACE(rest.where);
    ASSERT_TRUE(Inside(rest.at, box));
    ASSERT_TRUE(Play(PointerTo(rest.at)));
    ASSERT_TRUE(Wait(2, 6.0));
    EXPECT_TRUE(program.Shown("scnHelp"));
    EXPECT_EQ(events->helpIndex, message);
  }

  // Off the note, on the land, it turns its page by itself.
  ASSERT_TRUE(Play(PointerTo({500, 200})));
  ASSERT_TRUE(Wait(2, 6.0));
  EXPECT_TRUE(program.Shown("scnHelp"));
  EXPECT_GT(events->helpIndex, message);

  ASSERT_TRUE(Play(ClickAt(Middle("btnHelpNext"), 0)));
  ASSERT_TRUE(Play(ClickAt(Middle("btnHelpClose"), 0)));
  EXPECT_FALSE(program.Shown("scnHelp"));
  EXPECT_EQ(RoadCount(), roadsBefore);
  EXPECT_EQ(Cash(), cashBefore);
  EXPECT_NE(buildings->GetPlacementObject(), nullptr);
}

// A press on a screen let go over the land builds nothing, though a road
// drag let go over the bar left the road's hand waiting for a release:
// carried off a bar button, and let go where the helper's note stood before
// Escape closed it under the held button.
TEST_F(ClicksStayOnScreens, APressOnAScreenLetGoOverTheLandBuildsNothing) {
  events->StartHelpTopic(1);
  ASSERT_TRUE(program.RunFrames(2));
  ASSERT_TRUE(program.Shown("scnHelp"));
  const Pixel land{500, 150};
  const Pixel noteText = Middle("mlHelpText");
  int32_t cx = 0, cz = 0;
  ASSERT_TRUE(CellAt(land, &cx, &cz));
  ASSERT_TRUE(CellAt(noteText, &cx, &cz)) << "the note stands over the land";
  TakeRoad();
  const size_t roadsBefore = RoadCount();
  const double cashBefore = Cash();

  // Off the speed button onto the land.
  DragLetGoOnTheBar(land);
  ASSERT_TRUE(Play(PressCarryRelease(Middle("btnIGSpeedNormal"), {land.x - 150, land.y})));
  EXPECT_EQ(RoadCount(), roadsBefore);
  EXPECT_EQ(Cash(), cashBefore);

  // On the note's text; Escape closes the note under the held button.
  DragLetGoOnTheBar(land);
  ASSERT_TRUE(Play(PointerTo(noteText) + "200 button down 0\n300 key down ESCAPE\n340 key up ESCAPE\n" +
                   "400 button up 0\n"));
  ASSERT_FALSE(program.Shown("scnHelp"));
  ASSERT_NE(buildings->GetPlacementObject(), nullptr);
  EXPECT_EQ(RoadCount(), roadsBefore);
  EXPECT_EQ(Cash(), cashBefore);

  // A drag begun on the land still lays road.
  ASSERT_TRUE(Play(PressCarryRelease(land, {land.x - 150, land.y})));
  EXPECT_GT(RoadCount(), roadsBefore);
}

// The game menu covers the world: a right click on a terminal beside it
// opens nothing there, and the next Escape closes the menu; with the road in
// hand, a drag on the land beside the menu lays nothing.
TEST_F(ClicksStayOnScreens, NoClickReachesTheWorldUnderTheGameMenu) {
  BOInstance* terminal = PlaceAt(kClass_Terminal, "Commuter Terminal", {110, 150});
  ASSERT_NE(terminal, nullptr);
  ASSERT_TRUE(program.RunFrames(3));
  Pixel onTerminal;
  ASSERT_TRUE(FootprintPixel(terminal, &onTerminal));
  ASSERT_TRUE(InWindow(onTerminal)) << onTerminal.x << " " << onTerminal.y;
  const Pixel land{500, 470};
  ASSERT_TRUE(InWindow(land));

  // Escape with an empty hand: the game menu.
  ASSERT_TRUE(Key("ESCAPE"));
  ASSERT_TRUE(program.Shown("scnGameDialog"));
  int menu[4];
  ASSERT_TRUE(program.WidgetPixelBox("stcGDMBackground", menu));
  ASSERT_FALSE(Inside(onTerminal, menu));
  ASSERT_FALSE(Inside(land, menu));
  ASSERT_FALSE(Inside({land.x - 150, land.y}, menu));
  ASSERT_TRUE(Play(ClickAt(onTerminal, 1)));
  EXPECT_FALSE(program.Shown("scnTerminal"));
  EXPECT_FALSE(program.Shown("scnObjectProperties"));
  EXPECT_TRUE(program.Shown("scnGameDialog"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));
  EXPECT_FALSE(program.Shown("scnTerminal"));

  // The road in hand, the menu opened with MENU on the bar.
  TakeRoad();
  ASSERT_TRUE(program.Click("btnIGGameDialog", 20)) << program.Failure();
  ASSERT_TRUE(program.Shown("scnGameDialog"));
  const size_t roadsBefore = RoadCount();
  const double cashBefore = Cash();
  ASSERT_TRUE(Play(PressCarryRelease(land, {land.x - 150, land.y})));
  EXPECT_EQ(RoadCount(), roadsBefore);
  EXPECT_EQ(Cash(), cashBefore);
  EXPECT_NE(buildings->GetPlacementObject(), nullptr);
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));
}

// Escape takes the topmost first: the object in hand, then the build menu,
// and only then opens the game menu. Closing the build menu, by its CLOSE
// or by the build key, puts down what is in hand.
TEST_F(ClicksStayOnScreens, EscapeClosesTheBuildMenuBeforeTheGameMenu) {
  ActionBuildMenu* menu = BuildMenuOf(table);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Key("B"));
  ASSERT_TRUE(program.RunFrames(60));
  ASSERT_TRUE(menu->open);
  TakeRoad();

  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_EQ(buildings->GetPlacementObject(), nullptr);
  EXPECT_TRUE(menu->open);
  ASSERT_TRUE(Key("ESCAPE"));
  ASSERT_TRUE(program.RunFrames(60));
  EXPECT_FALSE(menu->open);
  EXPECT_FALSE(program.Shown("scnGameDialog"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_TRUE(program.Shown("scnGameDialog"));
  ASSERT_TRUE(Key("ESCAPE"));
  EXPECT_FALSE(program.Shown("scnGameDialog"));
}

// Closing the build menu, by its CLOSE or by the build key, puts down what
// was taken from it.
TEST_F(ClicksStayOnScreens, TheClosedBuildMenuLeavesNothingInHand) {
  ActionBuildMenu* menu = BuildMenuOf(table);
  ASSERT_NE(menu, nullptr);
  struct Closing {
    const char* how;
    bool byKey;
  };
  for (const Closing& closing : {Closing{"CLOSE", false}, Closing{"the build key", true}}) {
    SCOPED_TRACE(closing.how);
    ASSERT_TRUE(Key("B"));
    ASSERT_TRUE(program.RunFrames(60));
    ASSERT_TRUE(menu->open);
    ASSERT_TRUE(program.Click("btnBMCTransportation")) << program.Failure();
    ASSERT_TRUE(program.Click("btnBMObject1")) << program.Failure();
    ASSERT_NE(buildings->GetPlacementObject(), nullptr);
    if (closing.byKey) {
      ASSERT_TRUE(Key("B"));
    } else {
      ASSERT_TRUE(program.Click("btnBMClose")) << program.Failure();
    }
    ASSERT_TRUE(program.RunFrames(60));
    ASSERT_FALSE(menu->open);
    EXPECT_EQ(buildings->GetPlacementObject(), nullptr);
    // Nothing in hand for the next case.
    if (buildings->GetPlacementObject()) ASSERT_TRUE(Key("ESCAPE"));
  }
}

}  // namespace
}  // namespace frontend
