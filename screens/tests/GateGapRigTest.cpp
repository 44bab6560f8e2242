// The airport of a player's game on the in-game rig, laid out as the player
// laid it: a control tower, a 2000 m runway with a taxiway along it, a
// terminal turned toward the runway, and apron that stops one row of grass
// short of the terminal's gates. No route leads from the runway to a gate,
// so the runway does not work and wears the breakdown sign; apron laid into
// that row joins the gates, and within a few ticks of the game clock the
// runway's routes are searched again and found: it works and the sign goes.
#include <gtest/gtest.h>

#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/OID.h"
#include "construction/TaxiwayManager.h"
#include "construction/TerminalInstance.h"
#include "screens/tests/InGameScreensFixture.h"

namespace ingame {
namespace {

class GateGap : public InGameScreens {
 protected:
  void SetUp() override {
    InGameScreens::SetUp();
    BuyLandThroughTheScreen();
    buildings = rig.Table().buildingManager;
    ASSERT_NE(buildings, nullptr);
  }

  // A building of that class and name, turned, built at the cell.
  BOInstance* PlaceTurned(uint8_t cls, const char* name, uint8_t rotation, uint16_t x, uint16_t y) {
    const uint16_t id = buildings->FindTypeIndexByName(cls, name);
    BOInstance* object = buildings->SelectBuildingType(cls, id, 1);
    if (!object) return nullptr;
    object->rotation = rotation;
    if (!buildings->CanPlaceAt(object, x, y)) {
      delete object;
      return nullptr;
    }
    buildings->SetPlacementPosition(object, x, y);
    buildings->FinishPlacement(object, cls);
    object->constructionTimeLeft = 1;
    buildings->AdvanceConstruction();
    return object;
  }

  cEntity_TaxiwayManager* Taxiways() { return rig.Table().taxiwayManager; }

  cEntity_BuildingManager* buildings = nullptr;
};

TEST_F(GateGap, ApronIntoTheGapMakesTheRunwayWork) {
  ASSERT_NE(PlaceTurned(kClass_Organizational, "Control Tower", 0, 7, 37), nullptr);
  auto* terminal = dynamic_cast<TerminalInstance*>(PlaceTurned(kClass_Terminal, "Terminal", 1, 7, 30));
  ASSERT_NE(terminal, nullptr);
  auto* runway = dynamic_cast<RunwayInstance*>(PlaceTurned(kClass_Runway, "2000 Meter Runway", 0, 28, 8));
  ASSERT_NE(runway, nullptr);
  // Taxiway along the runway and across to the apron; the apron's column
  // lies one cell beyond the gates at the arms' ends (column 12).
  ASSERT_TRUE(Taxiways()->AddTaxiway(27, 9, 1, 39));
  ASSERT_TRUE(Taxiways()->AddTaxiway(15, 27, 12, 1));
  ASSERT_TRUE(Taxiways()->AddApron(14, 23, 1, 10));
  ASSERT_EQ(terminal->gates.size(), 2u);
  ASSERT_GT(Clock().GetSpeed(), 0.0f) << "the game runs";
  rig.Frames(60);
  EXPECT_FALSE(runway->IsFunctional()) << "no route reaches a gate across the grass";
  EXPECT_EQ(runway->functional, 0);

  ASSERT_TRUE(Taxiways()->AddApron(13, 23, 1, 8));
  rig.Frames(60);
  EXPECT_TRUE(runway->IsFunctional()) << "the routes to the gates are searched again and found";
  EXPECT_EQ(runway->functional, 1);
  runway->CheckDecay();  // the minute's check that shows or hides the sign
  EXPECT_EQ(runway->iconFlags[1], 0) << "no breakdown sign";
}

}  // namespace
}  // namespace ingame
