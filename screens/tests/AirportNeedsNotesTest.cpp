// What the game tells a player whose airport does not work, on the in-game
// rig: the helper's notes name each sign that turns above a building and
// what the airport, a terminal and its gates, a runway, an administration
// building, a control tower and each building with a road side need to
// work; the refusal of land without a road entrance says where the
// entrance comes from; the refusal of a runway while the only control tower
// is still being built says why, and the runway is taken once the tower is
// finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/BuildPlacement.h"
#include "construction/GamePlot.h"
#include "construction/OID.h"
#include "screens/BuildMenuScreen.h"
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

  // The note the build menu starts when it puts the type in hand: its
  // category shown, the list scrolled to put it on a button, that button's
  // SelectObject; every technology level reached so that every type is
  // offered.
  std::string NoteOfTypeTaken(const char* name) {
    cEntity_BuildingManager* buildings = rig.Table().buildingManager;
    for (auto& flag : buildings->technologyFlags) flag = 1;
    cBuildableObject* type = buildings->FindTypeByName(name, 1);
    auto* menu = dynamic_cast<BuildMenuScreen*>(rig.Table().actionFactory->GetAction("BuildMenu"));
    EXPECT_NE(type, nullptr) << name;
    EXPECT_NE(menu, nullptr);
    if (!type || !menu) return "";
    menu->ShowCategory(type->GetCategory(), true);
    const auto at = std::find(menu->items.begin(), menu->items.end(), type);
    EXPECT_NE(at, menu->items.end()) << name << " is not offered";
    const auto index = static_cast<int32_t>(at - menu->items.begin());
    const auto count = static_cast<int32_t>(menu->items.size());
    menu->scrollValue[type->GetCategory()] = std::max(0, count - 3 - index);
    const std::string button = "btnBMObject" + std::to_string(index - menu->ListOffset());
    // Any note still up is paged away first.
    for (int part = 0; part < 20 && rig.Visible("scnHelp"); ++part) rig.ClickWidget("btnHelpNext");
    rig.Table().gamePlot->Placement().SetPlacementObject(nullptr, true);
    EXPECT_EQ(menu->Execute(rig.Widget(button), 0, "SelectObject " + button), 0);
    rig.Table().actionFactory->ReleaseAction(menu);
    std::string text;
    for (int part = 0; part < 20 && rig.Visible("scnHelp"); ++part) {
      text += rig.Text("mlHelpText") + "\n";
      if (!rig.ClickWidget("btnHelpNext")) break;
    }
    rig.Table().gamePlot->Placement().SetPlacementObject(nullptr, true);
    return text;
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

// Every building whose vehicles serve airplanes says, in the note that comes
// when it is taken in hand, that they drive out from its apron side over
// apron and taxiway, never the road; what the PDA says of a flight they
// cannot reach; and that the line at the top of the view tells whether the
// apron side reaches a gate.
TEST_F(AirportNeedsNotes, EachBuildingThatServesAirplanesSaysWhereItsVehiclesDrive) {
  BuyLandThroughTheScreen();
  struct Case {
    const char* name;
    std::vector<const char*> says;
  };
  const Case cases[] = {
      {"Plane Maintain",
       {"are its apron side", "maintenance crews drive out from there", "over apron and taxiway",
        "the road does not take them", "A flight was canceled because Maintanance couldn't make it to the plane!",
        "line at the top of the view says whether its apron side meets pavement that reaches a gate"}},
      {"Turnaround",
       {"are its apron side", "baggage handlers and caterers drive out from there", "over apron and taxiway",
        "the road does not take them", "Baggage Handlers or Catering couldn't make it to the plane",
        "line at the top of the view says whether its apron side meets pavement that reaches a gate"}},
      {"Cargo",
       {"marks its apron side", "cargo airplane stands at the middle of that side", "over apron and taxiway",
        "never by road", "Cargo Handlers couldn't make it to the plane!",
        "line at the top of the view says whether its apron side meets pavement that reaches a gate"}},
      {"Cold Storage", {"marks its apron side", "Cargo Handlers couldn't make it to the plane!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = NoteOfTypeTaken(c.name);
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
