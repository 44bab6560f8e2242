// The helper's notes say what the game does, checked on the in-game rig
// against the game itself: which buildings ask before demolish mode pulls
// them down and what comes back for them, how demolish mode ends; that a
// right click opens a building's panel and M the mini-map; what the bar's
// "?" shows; what tells the player that a new tech level was reached; and
// that the first note, which comes at every return from the land view, does
// not greet an airport that is not new.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/OID.h"
#include "construction/GamePlot.h"
#include "game/KV9GamePlot.h"
#include "platform/window/KeyCodes.h"
#include "screens/PdaScreen.h"
#include "screens/tests/InGameScreensFixture.h"
#include "simulation/TimeObject.h"

namespace ingame {
namespace {

using platform::DIK_ESCAPE;
using platform::DIK_M;

class HelpNotes : public InGameScreens {
 public:
  // Every part of the help topic, paged through with the note's MORE button
  // until the note closes.
  std::string WholeTopic(uint32_t topic) {
    Events().StartHelpTopic(topic);
    return RestOfTopic();
  }
  // The parts from the one showing to the last.
  std::string RestOfTopic() {
    std::string text;
    for (int part = 0; part < 20 && rig.Visible("scnHelp"); ++part) {
      text += rig.Text("mlHelpText") + "\n";
      if (!rig.ClickWidget("btnHelpNext")) break;
    }
    EXPECT_FALSE(rig.Visible("scnHelp")) << "the topic ends after its last part";
    return text;
  }
  static bool Says(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

  cEntity_BuildingManager& Buildings() { return *rig.Table().buildingManager; }

  // The first type of that class and name, placed on the first free cell of
  // the bought land and left under construction.
  BOInstance* PlaceUnfinished(uint8_t cls, const char* name) {
    const uint16_t id = Buildings().FindTypeIndexByName(cls, name);
    for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
      if (!Buildings().GetBuildingType(cls, id, level)) continue;
      BOInstance* object = Buildings().SelectBuildingType(cls, id, level);
      if (!object) return nullptr;
      for (uint16_t y = 2; y < 60; ++y)
        for (uint16_t x = 2; x < 44; ++x)
          if (Buildings().CanPlaceAt(object, x, y)) {
            Buildings().SetPlacementPosition(object, x, y);
            Buildings().FinishPlacement(object, cls);
            return object;
          }
      delete object;
      return nullptr;
    }
    return nullptr;
  }
  void Finish(BOInstance* building) {
    building->constructionTimeLeft = 1;
    Buildings().AdvanceConstruction();
  }
  // A right click on the view cell, as the player gives it.
  bool RightClickCell(int32_t x, int32_t z) {
    int sx = 0, sy = 0;
    if (!rig.PointOfCell(x, z, &sx, &sy)) return false;
    rig.MoveTo(sx, sy);
    rig.Press(1);
    rig.Release(1);
    return true;
  }
};

// Demolish mode through the bar's DEMOLISH on each kind of building, left
// under construction and finished: the question comes for exactly the
// buildings the note names, every other building goes at the click, and a
// building still being built gives back the share of its cost not yet
// built, a finished one nothing. Escape ends demolish mode; the right button
// does not (it opens a building's panel), so the note does not offer it.
TEST_F(HelpNotes, TheDemolishNoteNamesWhatAsksAndWhatComesBack) {
  BuyLandThroughTheScreen();
  Clock().SetSpeed(0);  // no construction hour passes between the reading and the click
  BOInstance* tower = PlaceUnfinished(kClass_Organizational, "Control Tower");
  ASSERT_NE(tower, nullptr);
  Finish(tower);  // a runway is chosen only while a finished tower has room for it
  struct Case {
    uint8_t cls;
    const char* name;
    bool finished;
    bool asks;
  };
  const Case cases[] = {
      {kClass_Terminal, "Terminal", false, true},        {kClass_Runway, "2000 Meter Runway", false, true},
      {kClass_Storage, "Cargo", false, true},            {kClass_Storage, "Cold Storage", true, true},
      {kClass_Amenity, "Gas Station", false, true},      {kClass_Storage, "Hangar", false, false},
      {kClass_Service, "Turnaround", false, false},      {kClass_Service, "Turnaround", true, false},
      {kClass_Service, "Plane Maintain", false, false},  {kClass_Service, "Plane Maintain", true, false},
      {kClass_Emergency, "Fire Station", false, false},  {kClass_Admin, "Admin", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.finished ? ", finished" : ", under construction"));
    BOInstance* building = PlaceUnfinished(c.cls, c.name);
    ASSERT_NE(building, nullptr);
    if (c.finished) Finish(building);
    cBuildableObject* type = building->GetType();
    const uint16_t x = building->x, y = building->y;
    const double expected = static_cast<double>(type->GetBuildCost()) * building->constructionTimeLeft /
                            (type->GetBuildTime() * 24.0);
    const double cash = Cash();
    ASSERT_TRUE(rig.ClickWidget("btnIGDestroy"));
    ASSERT_TRUE(rig.ClickCell(x, y));
    EXPECT_EQ(rig.Visible("scnDemolishDlg"), c.asks);
    if (rig.Visible("scnDemolishDlg")) ASSERT_TRUE(rig.ClickWidget("btnDDAccept"));
    EXPECT_EQ(Buildings().GetInstanceAt(x, y), nullptr) << "pulled down";
    EXPECT_NEAR(Cash() - cash, expected, 0.01) << "given back";
    if (c.finished) EXPECT_EQ(Cash(), cash) << "a finished building gives nothing back";
    rig.Key(DIK_ESCAPE);
    ASSERT_EQ(Buildings().demolishMode, 0) << "Escape ends demolish mode";
  }
  // The right button in demolish mode keeps it on.
  ASSERT_TRUE(rig.ClickWidget("btnIGDestroy"));
  ASSERT_TRUE(RightClickCell(20, 20));
  EXPECT_EQ(Buildings().demolishMode, 1) << "the right button does not end demolish mode";
  rig.Key(DIK_ESCAPE);

  const std::string note = WholeTopic(13);
  for (const char* words :
       {"Terminals, runways, businesses, Cargo and Cold Storage ask before they go", "every other building goes at once",
        "Press Escape to stop demolishing", "still under construction gives back the part of its cost not yet built",
        "a finished one gives back nothing"})
    EXPECT_TRUE(Says(note, words)) << words << "\n" << note;
  EXPECT_FALSE(Says(note, "right mouse button")) << note;
}

// The first note names the right click that opens a building's panel, the
// M key that shows the mini-map and the "?" beside the speed buttons; each
// does what the note says. The "?" brings the notes on the game speed, and
// they say so.
TEST_F(HelpNotes, TheFirstNoteNamesThePanelTheMiniMapAndTheSpeedHelp) {
  BuyLandThroughTheScreen();
  ASSERT_TRUE(rig.Visible("scnHelp")) << "accepting the land starts the first note";
  const std::string first = RestOfTopic();
  for (const char* words : {"Right-click a building to open its panel", "press M to show or hide the mini-map",
                            "the ? beside them tells more about the game speed"})
    EXPECT_TRUE(Says(first, words)) << words << "\n" << first;

  BOInstance* building = PlaceUnfinished(kClass_Service, "Turnaround");
  ASSERT_NE(building, nullptr);
  ASSERT_FALSE(rig.Visible("scnObjectProperties"));
  ASSERT_TRUE(RightClickCell(building->x, building->y));
  EXPECT_TRUE(rig.Visible("scnObjectProperties")) << "a right click opens the building's panel";
  rig.Key(DIK_ESCAPE);
  ASSERT_FALSE(rig.Visible("scnObjectProperties"));

  ASSERT_FALSE(rig.Visible("scnMap"));
  rig.Key(DIK_M);
  EXPECT_TRUE(rig.Visible("scnMap")) << "M shows the mini-map";
  rig.Key(DIK_M);
  EXPECT_FALSE(rig.Visible("scnMap")) << "and hides it";

  ASSERT_TRUE(rig.ClickWidget("btnIGTimeHelp"));
  ASSERT_TRUE(rig.Visible("scnHelp"));
  const std::string speed = RestOfTopic();
  for (const char* words : {"The speed buttons", "The ? beside the speed slider brings back these notes on the game speed"})
    EXPECT_TRUE(Says(speed, words)) << words << "\n" << speed;
}

// The first note comes at every return from the land view, also when no
// land was bought: its words hold for an airport under way, not only for a
// new one.
TEST_F(HelpNotes, TheFirstNoteFitsEveryReturnFromTheLandView) {
  BuyLandThroughTheScreen();
  ASSERT_TRUE(rig.Visible("scnHelp"));
  EXPECT_FALSE(Says(rig.Text("mlHelpText"), "new airport")) << rig.Text("mlHelpText");
  ASSERT_TRUE(rig.ClickWidget("btnHelpClose"));
  ASSERT_TRUE(rig.ClickWidget("btnIGPurchaseLand"));
  ASSERT_TRUE(rig.Visible("scnPurchaseLand"));
  ASSERT_TRUE(rig.ClickWidget("btnPLAccept"));
  rig.Frames(2);
  ASSERT_TRUE(rig.Visible("scnInGame"));
  ASSERT_TRUE(rig.Visible("scnHelp")) << "the first note again";
  EXPECT_FALSE(Says(rig.Text("mlHelpText"), "new airport")) << rig.Text("mlHelpText");
  EXPECT_TRUE(Says(rig.Text("mlHelpText"), "the land you own is yours to build on")) << rig.Text("mlHelpText");
}

// What an airport needs before any airline comes, and where its roads must
// start, stay on the note until the player moves on with MORE: players who
// looked away for the few seconds a note lasts built three of the seven
// buildings, or roads that never met the entrance, and waited for offers.
TEST_F(HelpNotes, TheFirstNoteWaitsOnTheSevenBuildingsAndTheRoadEntrance) {
  BuyLandThroughTheScreen();
  ASSERT_TRUE(rig.Visible("scnHelp"));
  auto waitFor = [&](const char* words) {
    for (int second = 0; second < 60 && rig.Visible("scnHelp") && !Says(rig.Text("mlHelpText"), words); ++second)
      rig.Frames(60);
    return rig.Visible("scnHelp") && Says(rig.Text("mlHelpText"), words);
  };
  ASSERT_TRUE(waitFor("a Fire Station, a Turnaround and a Plane Maintain")) << rig.Text("mlHelpText");
  rig.Frames(60 * 30);
  EXPECT_TRUE(rig.Visible("scnHelp")) << "the seven buildings stay until MORE";
  EXPECT_TRUE(Says(rig.Text("mlHelpText"), "a Control Tower, a Fire Station")) << rig.Text("mlHelpText");

  ASSERT_TRUE(rig.ClickWidget("btnHelpNext"));
  const std::string entrance = rig.Text("mlHelpText");
  for (const char* words : {"joined to the road entrance", "grey point"})
    EXPECT_TRUE(Says(entrance, words)) << words << "\n" << entrance;
  rig.Frames(60 * 30);
  EXPECT_TRUE(rig.Visible("scnHelp")) << "the road entrance stays until MORE";
  EXPECT_EQ(rig.Text("mlHelpText"), entrance);
}

// The road entrance the notes send the player to stands on the land, drawn
// in the game view from the moment the land is bought.
TEST_F(HelpNotes, TheRoadEntranceTheNotesNameStandsOnTheLand) {
  BuyLandThroughTheScreen();
  cKV9_GamePlot* plot = rig.Plot();
  ASSERT_TRUE(plot->HasEntrance());
  C3DModel* marker = plot->GetModel(cEntity_GamePlot::kMesh_Markers);
  ASSERT_NE(marker, nullptr) << "the entrance's marker is made";
  const std::vector<fake3d::DrawCall> draws = rig.NextFrameDraws();
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(),
                          [&](const fake3d::DrawCall& d) { return d.resource == marker; }))
      << "and drawn";
}

// A new tech level is told in the PDA: its message names what may now be
// built (Admin first among the airport's support buildings), the MESSAGES
// button blinks, and the PDA's note says where to look.
TEST_F(HelpNotes, ANewTechLevelIsToldInThePda) {
  BuyLandThroughTheScreen();
  PdaScreen* pda = PdaScreen::GetInstance();
  ASSERT_NE(pda, nullptr);
  ASSERT_FALSE(Buildings().GetTechFlag(1));
  // Level 1's required buildings work; its last day of waiting passes.
  Buildings().typeWordGroups[1].listA.clear();
  Buildings().typeWordGroups[1].state = 1;
  Buildings().typeWordGroups[1].number = 1;
  Buildings().OnTime(Clock().totalSeconds, 0, kTimeEvent_Day, 0.0f);
  rig.Frames(2);
  ASSERT_TRUE(Buildings().GetTechFlag(1));
  ASSERT_FALSE(pda->Inbox().empty());
  std::string subject, body;
  ASSERT_TRUE(pda->GetMessage(pda->Inbox().front().id, &subject, &body));
  EXPECT_EQ(subject, "You have achieved tech level 1!");
  EXPECT_TRUE(Says(body, "You may now construct the following items:\n")) << body;
  EXPECT_TRUE(Says(body, "\nAdmin\n")) << body;
  EXPECT_TRUE(pda->Blinking()) << "MESSAGES blinks";
  const std::string note = WholeTopic(14);
  EXPECT_TRUE(Says(note, "new tech level, a message here lists the buildings you may now build")) << note;
}

}  // namespace
}  // namespace ingame
