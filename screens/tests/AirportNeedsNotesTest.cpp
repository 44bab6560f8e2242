// What the game tells a player whose airport does not work, on the in-game
// rig: the helper's notes name each sign that turns above a building and
// what the airport, a terminal and its gates, a runway, an administration
// building, a control tower and each building with a road side need to
// work; the refusal of land without a road entrance says where the
// entrance comes from; the refusal of a runway while the only control tower
// is still being built says why, and the runway is taken once the tower is
// finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/OID.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

class AirportNeedsNotes : public InGameScreens {
 public:
  // Every part of the help topic, paged through with the note's MORE button
  // until the note closes.
  std::string WholeTopic(uint32_t topic) {
    Events().StartHelpTopic(topic);
    std::string text;
    for (int part = 0; part < 20 && rig.Visible("scnHelp"); ++part) {
      text += rig.Text("mlHelpText") + "\n";
      if (!rig.ClickWidget("btnHelpNext")) break;
    }
    EXPECT_FALSE(rig.Visible("scnHelp")) << "the topic ends after its last part";
    return text;
  }

  // The first type of that class and name whose placement the manager hands
  // out, placed on the first free cell of the bought land; left under
  // construction.
  BOInstance* PlaceUnfinished(uint8_t cls, const char* name) {
    cEntity_BuildingManager* buildings = rig.Table().buildingManager;
    const uint16_t id = buildings->FindTypeIndexByName(cls, name);
    for (uint8_t level = 0; level < kBuildingLevelCount; ++level) {
      if (!buildings->GetBuildingType(cls, id, level)) continue;
      BOInstance* object = buildings->SelectBuildingType(cls, id, level);
      if (!object) return nullptr;
      for (uint16_t y = 2; y < 60; ++y)
        for (uint16_t x = 2; x < 44; ++x)
          if (buildings->CanPlaceAt(object, x, y)) {
            buildings->SetPlacementPosition(object, x, y);
            buildings->FinishPlacement(object, cls);
            return object;
          }
      delete object;
      return nullptr;
    }
    return nullptr;
  }

  cBuildableObject* FirstRunwayType() {
    cEntity_BuildingManager* buildings = rig.Table().buildingManager;
    for (uint16_t id = 0; id < buildings->GetTypeIdCount(kClass_Runway); ++id)
      for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
        if (cBuildableObject* runway = buildings->GetBuildingType(kClass_Runway, id, level)) return runway;
    return nullptr;
  }
};

// Each topic, started where the game starts it, says in its parts what a
// player needs to know to make the airport work: the signs by the names of
// the building displays, and the needs of each building in the build menu's
// names; a building with a road side, which cell of it the road must reach.
TEST_F(AirportNeedsNotes, TheHelpNamesEachSignAndWhatEachBuildingNeeds) {
  BuyLandThroughTheScreen();
  struct Case {
    const char* name;
    uint32_t topic;
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"the game begins: what airlines wait for",
       0,
       {"No airline offers a contract until your airport works", "Terminal", "Runway", "Parking", "Control Tower",
        "Fire Station", "Turnaround", "Plane Maintain", "road entrance"}},
      {"the build menu: the four signs",
       1,
       {"yellow board with a dark bar: construction", "blue board with a grey spanner: breakdown",
        "does not work", "road up to the door on its road side", "flame: fire", "frowning face: discontent"}},
      {"a terminal and its gates",
       2,
       {"road from the road entrance", "check-in desk", "baggage carousel", "security check",
        "gates are the ends of the arms", "taxiway or apron right up against the end of each arm", "taxiway",
        "three tiles wide or more"}},
      {"a runway",
       6,
       {"finished control tower has room", "tower still under construction takes no runway",
        "taxiway or apron leads from its side, with no gap, right up to a terminal's gate", "breakdown sign",
        "pavement three tiles wide or more", "no airplane can pass along it"}},
      {"an administration building",
       3,
       {"Admin and Customs", "airline from abroad", "one Customs building for up to four flights from abroad",
        "road from the road entrance"}},
      {"a control tower", 7, {"needs no road", "once it is finished", "construction sign", "only so many runways"}},
      // Each building with a road side says which cell the road must reach, by
      // the door its model and its ghost show there, and how to turn it.
      {"a fire station",
       9,
       {"road from the road entrance", "cell right in front of its red door", "middle of its road side",
        "other sides", "does not count", "ghost shows the red door", "Tab", "No airline comes"}},
      {"a turnaround building",
       11,
       {"road from the road entrance", "cell right in front of its small blue door", "across from the big hangar door",
        "does not count", "striped edge", "apron or taxiway", "ghost shows both doors", "Tab", "No airline comes"}},
      {"a plane maintenance building",
       12,
       {"road from the road entrance", "cell right in front of its small blue door", "across from the big hangar door",
        "does not count", "striped edge", "apron or taxiway", "ghost shows both doors", "Tab", "No airline comes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = WholeTopic(c.topic);
    for (const char* words : c.says) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  }
}

// Land bought away from every edge of the map has no road entrance: the
// refusal says where the entrance comes from.
TEST_F(AirportNeedsNotes, LandWithoutARoadEntranceSaysWhereTheEntranceIs) {
  cKV9_GamePlot* plot = rig.Plot();
  ASSERT_NE(plot, nullptr);
  plot->BeginPurchaseSelection(10, 10);
  plot->ExtendPurchaseSelection(12, 12);
  ASSERT_TRUE(rig.ClickWidget("btnPLPurchase"));
  ASSERT_TRUE(rig.ClickWidget("btnPLAccept"));
  ASSERT_TRUE(rig.Visible("scnInvalidLandDialog"));
  EXPECT_EQ(rig.Text("sttILDText"), "THE LAND NEEDS A ROAD ENTRANCE");
  ASSERT_TRUE(rig.Visible("mlILDNote"));
  const std::string note = rig.Text("mlILDNote");
  for (const char* words : {"edge of the map", "Buy land that touches an edge", "road entrance is then the middle",
                            "marker"})
    EXPECT_NE(note.find(words), std::string::npos) << words << "\n" << note;
  ASSERT_TRUE(rig.ClickWidget("btnInvalidLandDialogOK"));
  EXPECT_FALSE(rig.Visible("scnInvalidLandDialog"));
}

// A runway chosen while the only control tower is still under construction
// is refused with a note that says why; once the tower is finished the same
// choice is taken.
TEST_F(AirportNeedsNotes, ARunwayRefusedWhileTheTowerIsBuiltSaysWhy) {
  BuyLandThroughTheScreen();
  cEntity_BuildingManager* buildings = rig.Table().buildingManager;
  BOInstance* tower = PlaceUnfinished(kClass_Organizational, "Control Tower");
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(tower->constructionTimeLeft, 0) << "still under construction";
  cBuildableObject* runway = FirstRunwayType();
  ASSERT_NE(runway, nullptr);

  EXPECT_EQ(buildings->SelectBuildingType(kClass_Runway, runway->GetId(), runway->GetLevel()), nullptr);
  ASSERT_TRUE(rig.Visible("scnControlTowerDialog"));
  EXPECT_EQ(rig.Text("sttCTDText"), "NO CONTROL TOWER CAN TAKE THIS RUNWAY");
  ASSERT_TRUE(rig.Visible("mlCTDNote"));
  const std::string note = rig.Text("mlCTDNote");
  for (const char* words : {"takes runways only once it is finished", "construction sign", "only so many runways",
                            "longer runway needs a higher tower"})
    EXPECT_NE(note.find(words), std::string::npos) << words << "\n" << note;
  ASSERT_TRUE(rig.ClickWidget("btnControlTowerDialogOK"));
  EXPECT_FALSE(rig.Visible("scnControlTowerDialog"));

  // The tower's last hour of construction: it takes the runway.
  tower->constructionTimeLeft = 1;
  buildings->AdvanceConstruction();
  BOInstance* placement = buildings->SelectBuildingType(kClass_Runway, runway->GetId(), runway->GetLevel());
  EXPECT_NE(placement, nullptr);
  EXPECT_FALSE(rig.Visible("scnControlTowerDialog"));
  delete placement;
}

}  // namespace
}  // namespace ingame
