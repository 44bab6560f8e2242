// The building hand through mouse packets on the road world: strips of
// road, taxiway and apron, the preview that follows the cursor, commits with
// their build sounds, Shift placement, cancel and turn, double clicks, and
// demolition with its dialog and removal drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/GamePlot.h"
#include "construction/tests/HandWorld.h"
#include "scene/KV9InputManager.h"

namespace handtest {
namespace {

TEST(BuildPlacementTest, RoadDragsLayTheLongerAxisFromTheAnchor) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    const char* drawn;  // rows 8..14 of columns 8..14
  };
  // Each drawn string is seven rows of seven cells split by '/', read from column 8; '-' marks a
  // strip along x, '|' one along y, 'o' a lone cell and '.' nothing laid.
  const Case cases[] = {
      {"wider than tall keeps the anchor row", 10, 10, 14, 12,
       "......./......./..-----/......./......./......./......."},
      {"taller than wide keeps the anchor column", 10, 10, 12, 14,
       "......./......./..|..../..|..../..|..../..|..../..|...."},
      {"a square drag runs along y", 10, 10, 13, 13,
       "......./......./..|..../..|..../..|..../..|..../......."},
      {"a drag back toward -x starts at the pointer", 14, 10, 10, 10,
       "......./......./..-----/......./......./......./......."},
      {"press and release on one cell lays it alone", 11, 11, 11, 11,
       "......./......./......./...o.../......./......./......."},
  };
  // Each case gets a new world, so no strip from an earlier case shows in the drawn rows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    // Id 0 of type group 4 is the road; the tests below pair ids 1 and 2 with taxiway and apron.
    ASSERT_NE(w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, 0, 1))), nullptr);
    // A press at the first cell and a release at the second: for the first case, 10,10 to 14,12 is
    // 5 wide and 3 tall, so row 10 gets columns 10 to 14.
    w.Drag(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(w.roads.Draw(8, 8, 14, 14), c.drawn);
    // The road stays in hand for the next strip.
    EXPECT_NE(w.buildings.GetPlacementObject(), nullptr);
    // The release ends the drag, though the road type stays selected.
    EXPECT_FALSE(w.hand().IsDragging());
  }
}

TEST(BuildPlacementTest, TaxiwayAndApronStripsMarkTheirCells) {
  struct Case {
    const char* name;
    uint16_t id;
    uint32_t content;
  };
  // Each kind marks its cells with its own content word: 0xF4 for taxiway, 0xF8 for apron.
  for (const Case& c : {Case{"taxiway", 1, 0xF4}, Case{"apron", 2, 0xF8}}) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    ASSERT_NE(w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, c.id, 1))), nullptr);
    // A drag down column 20 from row 5 to row 9 covers five cells.
    w.Drag(20, 5, 20, 9);
    auto& plot = w.roads.world.plot;
    // Plot cells are stored row by row, so cell (x, y) is at y times the plot width plus x.
    for (int y = 5; y <= 9; ++y) EXPECT_EQ(plot.GetCellWord(y * plot.width + 20), c.content) << y;
    // The row just past the drag's end and the column beside it stay at 0xFF, the word of an empty
    // cell.
    EXPECT_EQ(plot.GetCellWord(10 * plot.width + 20), 0xFFu);
    EXPECT_EQ(plot.GetCellWord(5 * plot.width + 21), 0xFFu);
  }
}

TEST(BuildPlacementTest, ARoadTheCashCannotPayIsDiscarded) {
  HandWorld w;
  ASSERT_NE(w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, 0, 1))), nullptr);
  w.SetCash(25.0);  // two cells at 10 each, not five
  // Five cells at 10 cost 50, more than the 25 held, so the whole strip is refused; no partial
  // strip of two cells is laid.
  w.Drag(10, 10, 14, 10);
  // One cell is read on each side of the strip to show nothing was laid past it either.
  EXPECT_EQ(w.roads.Draw(9, 10, 15, 10), ".......");
  EXPECT_DOUBLE_EQ(w.roads.Cash(), 25.0);
}

// A click lays one road cell, free: with no cash its preview is not
// refused, the cell is laid and the cash stays; a taxiway cell is paid.
TEST(BuildPlacementTest, AClickLaysOneRoadCellForNothing) {
  struct Case {
    const char* type;
    double cash;
    bool laid;
    double cashAfter;
  };
  // The taxiway click costs 5 (25 down to 20), and with no cash it is refused; a road click keeps
  // the cash as it is in both cases.
  const Case cases[] = {{"Road", 0.0, true, 0.0}, {"Road", 25.0, true, 25.0}, {"Taxiway", 25.0, true, 20.0},
                        {"Taxiway", 0.0, false, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " with cash " + std::to_string(c.cash));
    HandWorld w;
    auto& plot = w.roads.world.plot;
    const uint16_t id = w.buildings.FindTypeIndexByName(4, c.type);
    ASSERT_NE(w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, id, 1))), nullptr);
    w.SetCash(c.cash);
    // A move before the press puts the preview on the cell, so its refusal can be read before
    // anything is laid.
    w.Send(Move(), 10, 10);
    EXPECT_EQ(plot.IsAreaPreviewRefused(), !c.laid);
    w.Drag(10, 10, 10, 10);
    EXPECT_EQ(plot.GetCellWord(10 * plot.width + 10) != 0xFFu, c.laid);
    EXPECT_DOUBLE_EQ(w.roads.Cash(), c.cashAfter);
  }
}

TEST(BuildPlacementTest, TheStripPreviewFollowsTheDragAndShrinksBackOnRelease) {
  HandWorld w;
  BOInstance* road = w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, 0, 1)));
  ASSERT_NE(road, nullptr);
  auto& plot = w.roads.world.plot;
  // The drag from 3,4 to 9,5 is wider than tall, so it keeps the anchor row 4: the preview spans 9
  // - 3 + 1 = 7 cells by 1.
  w.Send(Press(), 3, 4);
  w.Send(Hold(), 9, 5);
  EXPECT_TRUE(w.hand().IsDragging());
  EXPECT_EQ(plot.GetAreaPreview().x, 3);
  EXPECT_EQ(plot.GetAreaPreview().y, 4);
  EXPECT_EQ(plot.GetAreaPreview().w, 7);
  EXPECT_EQ(plot.GetAreaPreview().h, 1);
  EXPECT_EQ(w.hand().GetPreviewWidth(), 7);
  EXPECT_EQ(w.hand().GetPreviewLength(), 1);
  EXPECT_NE(w.hand().GetPreviewMesh(), nullptr);
  // During the drag the road object stays at the anchor, not at the pointer.
  EXPECT_EQ(road->x, 3);
  EXPECT_EQ(road->y, 4);
  w.Send(Release(), 9, 5);
  // On release the preview goes back to a single cell, now at the pointer.
  EXPECT_EQ(plot.GetAreaPreview().x, 9);
  EXPECT_EQ(plot.GetAreaPreview().y, 5);
  EXPECT_EQ(plot.GetAreaPreview().w, 1);
  EXPECT_EQ(plot.GetAreaPreview().h, 1);
  // A plain move afterwards follows the pointer again.
  w.Send(Move(), 12, 13);
  EXPECT_EQ(road->x, 12);
  EXPECT_EQ(road->y, 13);
  EXPECT_EQ(plot.GetAreaPreview().x, 12);
  EXPECT_EQ(plot.GetAreaPreview().y, 13);
  EXPECT_EQ(plot.GetAreaPreview().w, 1);
}

// The strip preview shows whether the strip can be laid: over owned land
// that the cash pays for it is plain; a cell not owned, or a price above the
// cash, shows it refused, and the pointer over land not owned still moves it.
TEST(BuildPlacementTest, TheStripPreviewShowsARefusedStrip) {
  struct Case {
    const char* name;
    double cash;
    int unownedX;  // a cell of row 5 not owned, or -1
    int toX;       // the drag's last column (row 5, from column 3)
    bool refused;
  };
  const Case cases[] = {
      {"owned land, cash enough", 1e6, -1, 9, false},
      {"a cell not owned in the strip", 1e6, 6, 9, true},
      {"the pointer over land not owned", 1e6, 9, 9, true},
      {"a price above the cash", 25.0, -1, 9, true},  // 7 cells at 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    auto& plot = w.roads.world.plot;
    BOInstance* road = w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, 0, 1)));
    ASSERT_NE(road, nullptr);
    w.SetCash(c.cash);
    // A content word of 0 marks a cell as land not owned.
    if (c.unownedX >= 0) plot.cells[5 * plot.width + c.unownedX].content = 0;
    w.Send(Press(), 3, 5);
    w.Send(Hold(), c.toX, 5);
    EXPECT_EQ(plot.GetAreaPreview().x, 3);
    // A refused preview is still drawn over the whole drag: here 9 - 3 + 1 = 7 cells wide.
    EXPECT_EQ(plot.GetAreaPreview().w, c.toX - 3 + 1);
    EXPECT_EQ(plot.IsAreaPreviewRefused(), c.refused);
    // Let go: a refused strip lays nothing and costs nothing.
    w.Send(Release(), c.toX, 5);
    if (c.refused) {
      EXPECT_EQ(w.roads.Draw(3, 5, 9, 5), ".......");
      EXPECT_DOUBLE_EQ(w.roads.Cash(), c.cash);
    } else {
      EXPECT_EQ(w.roads.Draw(3, 5, 9, 5), "-------");
    }
    EXPECT_FALSE(w.hand().IsDragging());
  }
}

TEST(BuildPlacementTest, ABuildingPreviewFollowsTheCursorAndShowsTheTest) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 3);
  BOInstance* object = w.Select(shed);
  ASSERT_NE(object, nullptr);
  auto& plot = w.roads.world.plot;
  // While a building is in hand the placement grid is shown and the highlight is hidden.
  EXPECT_FALSE(plot.GetHighlightVisible());
  EXPECT_TRUE(plot.GetBuildingGridVisible());
  // Cells in the fake building manager's refused set fail its placement test.
  w.buildings.refused.insert({7, 7});
  struct Step {
    int x, y;
    bool valid;
  };
  // The object moves with the cursor over a refused cell too; only the preview's validity changes.
  for (const Step& s : {Step{5, 6, true}, Step{7, 7, false}, Step{8, 7, true}}) {
    w.Send(Move(), s.x, s.y);
    EXPECT_EQ(object->x, s.x);
    EXPECT_EQ(object->y, s.y);
    EXPECT_EQ(plot.GetPreviewObject(), object);
    EXPECT_EQ(plot.IsPreviewValid(), s.valid) << s.x << "," << s.y;
    // Raised above the ground so the plot's overlays do not hide it.
    EXPECT_FLOAT_EQ(object->world.m[3][1], plot.GetGroundHeight() + 0.02f);
  }
}

TEST(BuildPlacementTest, ACommitChargesNothingOnARefusedCellAndEndsPlacementOnAValidOne) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 2);
  ASSERT_NE(w.Select(shed), nullptr);
  w.buildings.refused.insert({4, 4});
  // A press on a refused cell commits nothing, charges nothing and plays no sound.
  w.Send(Press(), 4, 4);
  EXPECT_TRUE(w.buildings.commits.empty());
  EXPECT_TRUE(w.roads.world.audio.calls.empty());
  w.Send(Press(), 6, 6);
  ASSERT_EQ(w.buildings.commits, std::vector<std::string>{"Shed 1 at 6,6"});
  EXPECT_EQ(w.buildings.GetPlacementObject(), nullptr);
  // The 2 x 2 shed placed at 6,6 covers 7,7 too.
  EXPECT_EQ(w.buildings.GetInstanceAt(7, 7), shed->instances.back().get());
  // Lowered back onto the ground once placed.
  EXPECT_FLOAT_EQ(shed->instances.back()->world.m[3][1], w.roads.world.plot.GetGroundHeight());
  // After the commit the menu's info is refreshed and the highlight comes back.
  EXPECT_EQ(w.menu->calls.back(), "refresh info");
  EXPECT_TRUE(w.roads.world.plot.GetHighlightVisible());
}

TEST(BuildPlacementTest, TheBuildSoundFollowsTheFootprintArea) {
  struct Case {
    const char* name;
    uint16_t w, l;
    const char* sound;
  };
  // The cases bound the sizes: 36 cells or fewer is small, 37 to 144 medium, 145 or more large.
  const Case cases[] = {
      {"36 cells", 6, 6, "Sounds\\INT_buildsm.wav"},
      {"37 cells", 37, 1, "Sounds\\INT_buildmed.wav"},
      {"144 cells", 12, 12, "Sounds\\INT_buildmed.wav"},
      {"145 cells", 29, 5, "Sounds\\INT_buildlg.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    simkit::FakeType* type = w.buildings.Define(1, "Block", c.w, c.l);
    type->SetSound("Hum");
    ASSERT_NE(w.Select(type), nullptr);
    w.Send(Press(), 1, 1);
    const std::string root = w.table().entityManager->GetResourcePath();
    // The size sound plays once, then the type's own sound, set as "Hum".
    const std::vector<std::string> expected{"play " + root + c.sound + " once 0", "building Hum"};
    EXPECT_EQ(w.roads.world.audio.calls, expected);
  }
}

TEST(BuildPlacementTest, ShiftKeepsPlacingWhileTheCashExceedsTheCost) {
  struct Case {
    const char* name;
    bool shift;
    double cash;
    bool placing;
  };
  // The cash has to be more than the cost to keep placing: 1001 against 1000 keeps a new shed in
  // hand; exactly 1000 does not.
  const Case cases[] = {
      {"shift and more cash than the cost", true, 1001.0, true},
      {"shift and exactly the cost", true, 1000.0, false},
      {"no shift", false, 1e6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    cKV9_InputManager input;
    // The shift flag is read from the input manager in the table.
    input.shiftHeld = c.shift ? 1 : 0;
    w.table().inputManager = &input;
    simkit::FakeType* shed = w.buildings.Define(1, "Shed", 1, 1);
    shed->buildCost = 1000.0f;
    w.SetCash(c.cash);
    BOInstance* first = w.Select(shed);
    w.Send(Press(), 9, 9);
    BOInstance* next = w.buildings.GetPlacementObject();
    EXPECT_EQ(next != nullptr, c.placing);
    if (next) {
      EXPECT_NE(next, first);
      EXPECT_EQ(next->x, 9);
      EXPECT_EQ(next->y, 9);
    }
    // The placed one stays placed either way.
    EXPECT_EQ(w.buildings.GetInstanceAt(9, 9), first);
    // The table is reset because the input manager is a local of this loop pass and is gone after
    // it.
    w.table().inputManager = nullptr;
  }
}

TEST(BuildPlacementTest, RightPressCancelsAndMiddlePressTurns) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 3);
  BOInstance* object = w.Select(shed);
  ASSERT_NE(object, nullptr);
  w.Send(MiddlePress(), 5, 5);
  // Each new middle press steps the rotation down by one: 3 here, then 2.
  EXPECT_EQ(object->rotation, 3);
  // The same event again is a repeat and is dropped.
  w.Send(MiddlePress(), 5, 5);
  EXPECT_EQ(object->rotation, 3);
  // A press on another cell is a new event, so it turns the object again.
  w.Send(MiddlePress(), 6, 5);
  EXPECT_EQ(object->rotation, 2);
  // Demolish mode is turned on to show that the right press clears it as well.
  w.buildings.demolishMode = 1;
  const double cash = w.roads.Cash();
  w.Send(RightPress(), 6, 5);
  EXPECT_EQ(w.buildings.GetPlacementObject(), nullptr);
  EXPECT_EQ(w.buildings.demolishMode, 0);
  EXPECT_TRUE(w.buildings.commits.empty());
  EXPECT_DOUBLE_EQ(w.roads.Cash(), cash);
}

TEST(BuildPlacementTest, RoadsDoNotTurn) {
  HandWorld w;
  BOInstance* road = w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, 0, 1)));
  ASSERT_NE(road, nullptr);
  w.Send(MiddlePress(), 5, 5);
  EXPECT_EQ(road->rotation, 0);
}

TEST(BuildPlacementTest, ASecondClickWithinTheTimeIsADoubleClick) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 2);
  simkit::FakeInstance* a = w.buildings.Stand(shed, 10, 10);
  simkit::FakeInstance* b = w.buildings.Stand(shed, 20, 20);
  struct Step {
    const char* name;
    int x, y;
    uint32_t time;
    BOInstance* last;
    uint32_t lastTime;
  };
  const Step steps[] = {
      {"first click", 10, 10, 100, a, 100},
      {"second click 9999 later is a double click", 11, 11, 10099, a, 100},
      {"a click 10000 after the first is a new first click", 10, 11, 10100, a, 10100},
      {"another building", 20, 20, 10200, b, 10200},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Each press is followed by a release so the next press starts a new click.
    w.Send(Press(s.time), s.x, s.y);
    w.Send(Release(), s.x, s.y);
    EXPECT_EQ(w.hand().LastClicked(), s.last);
    EXPECT_EQ(w.hand().LastClickTime(), s.lastTime);
  }
}

TEST(BuildPlacementTest, DemolishingALargeBuildingWaitsForTheDialog) {
  HandWorld w;
  auto& scenes = w.roads.world.widgets.visibleScenes;
  simkit::FakeType* terminal = w.buildings.Define(5, "Terminal", 4, 4);
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 2);
  w.buildings.Stand(terminal, 30, 30);
  w.buildings.Stand(shed, 40, 40);
  w.buildings.demolishMode = 1;

  // The press lands on a cell inside the 4 x 4 terminal standing at 30,30, and the dialog opens
  // instead of a removal.
  w.Send(Press(), 31, 31);
  EXPECT_TRUE(scenes["scnDemolishDlg"]);
  EXPECT_TRUE(w.buildings.removals.empty());
  w.hand().CancelDemolish();
  EXPECT_FALSE(scenes["scnDemolishDlg"]);
  EXPECT_NE(w.buildings.GetInstanceAt(31, 31), nullptr);
  // Accepting with nothing held does nothing.
  w.hand().AcceptDemolish();
  EXPECT_TRUE(w.buildings.removals.empty());

  // The release ends the first click, so the next press picks the terminal again.
  w.Send(Release(), 31, 31);
  w.Send(Press(), 32, 32);
  EXPECT_TRUE(scenes["scnDemolishDlg"]);
  w.hand().AcceptDemolish();
  EXPECT_FALSE(scenes["scnDemolishDlg"]);
  EXPECT_EQ(w.buildings.removals, std::vector<std::string>{"Terminal"});
  EXPECT_EQ(w.buildings.GetInstanceAt(31, 31), nullptr);

  // A small building goes at once.
  w.Send(Press(), 40, 40);
  EXPECT_EQ(w.buildings.removals, (std::vector<std::string>{"Terminal", "Shed"}));
}

// The demolition crunch lies in the "Home" folder under the game's resource
// path, as the airplanes' sounds do.
TEST(BuildPlacementTest, ADemolishedBuildingsCrunchPlaysFromTheResourcePathsHomeFolder) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 2, 2);
  simkit::FakeInstance* standing = w.buildings.Stand(shed, 40, 40);
  const std::string root = w.table().entityManager->GetResourcePath();
  ASSERT_FALSE(root.empty());
  // Demolish is called on the standing shed itself, with no press in between.
  standing->Demolish(&w.table());
  EXPECT_EQ(w.roads.world.audio.calls,
            std::vector<std::string>{"play " + root + "Home\\Sounds\\INT_demolish.wav once 0"});
}

TEST(BuildPlacementTest, RemovalDragsTakeOutTheRectangleOfTheirKind) {
  struct Case {
    const char* name;
    uint16_t id;  // the pavement type laid first
    uint32_t content;
  };
  for (const Case& c : {Case{"road", 0, 0xF1}, Case{"taxiway", 1, 0xF4}, Case{"apron", 2, 0xF8}}) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    ASSERT_NE(w.Select(static_cast<simkit::FakeType*>(w.buildings.GetBuildingType(4, c.id, 1))), nullptr);
    w.Drag(10, 20, 20, 20);
    // The pavement type is dropped from the hand so the next press goes to demolish mode.
    w.hand().SetPlacementObject(nullptr, true);
    auto& plot = w.roads.world.plot;
    ASSERT_EQ(plot.GetCellWord(20 * plot.width + 12), c.content);
    ASSERT_TRUE(w.hand().EnterDemolishMode());
    w.Send(Press(), 12, 20);
    EXPECT_TRUE(w.hand().IsRemovalDragging());
    w.Send(Hold(), 15, 21);
    // The preview spans anchor to pointer: lower corner and distances.
    EXPECT_EQ(plot.GetHighlightRect().x, 12);
    EXPECT_EQ(plot.GetHighlightRect().y, 20);
    EXPECT_EQ(plot.GetHighlightRect().w, 3);
    EXPECT_EQ(plot.GetHighlightRect().h, 1);
    w.Send(Release(), 15, 21);
    EXPECT_FALSE(w.hand().IsRemovalDragging());
    // Only columns 12 to 15 of row 20 are cleared; the cells of the strip on either side keep
    // their content word.
    for (int x = 10; x <= 20; ++x) {
      const bool removed = x >= 12 && x <= 15;
      EXPECT_EQ(plot.GetCellWord(20 * plot.width + x), removed ? 0xFFu : c.content) << x;
    }
  }
}

TEST(BuildPlacementTest, EventsOnLandNotOwnedAreDropped) {
  HandWorld w;
  simkit::FakeType* shed = w.buildings.Define(1, "Shed", 1, 1);
  ASSERT_NE(w.Select(shed), nullptr);
  auto& plot = w.roads.world.plot;
  // The cell at 5,5 is marked as land not owned, and the next two presses fall outside the plot,
  // one left of column 0 and one on the row just past its last.
  plot.cells[5 * plot.width + 5].content = 0;
  w.Send(Press(), 5, 5);
  w.Send(Press(), -1, 3);
  w.Send(Press(), 3, plot.height);
  EXPECT_TRUE(w.buildings.commits.empty());
}

TEST(BuildPlacementTest, TheFixedLandViewDrawsNoPavement) {
  struct Case {
    const char* name;
    uint8_t fixedView;
    bool drawn;
  };
  for (const Case& c : {Case{"game view", 0, true}, Case{"land view", 1, false}}) {
    SCOPED_TRACE(c.name);
    HandWorld w;
    // A road and a taxiway, each 4 wide, are laid directly so that each manager has something to
    // draw.
    ASSERT_TRUE(w.roads.Place(5, 5, 4, 1));
    ASSERT_TRUE(w.roads.taxiways->AddTaxiway(5, 9, 4, 1));
    // A fixed view of 1 is the land view, in which neither the road manager nor the taxiway
    // manager sends any draw to the renderer.
    w.roads.world.camera->fixedView = c.fixedView;
    auto& draws = w.roads.world.renderer.draws;
    draws.clear();
    w.roads.roads->Draw(nullptr);
    EXPECT_EQ(!draws.empty(), c.drawn);
    draws.clear();
    w.roads.taxiways->Draw(nullptr);
    EXPECT_EQ(!draws.empty(), c.drawn);
  }
}

}  // namespace
}  // namespace handtest
