/*
 * Exercises placement on a fresh BuildingWorld per test, whose 64 by 64 cell plot is reached
 * through manager. Types come from Define, loose objects from SelectBuildingType, and committed
 * buildings from Place or the fixture's Build. The cases check which cells a footprint may cover
 * and where road access points land after a turn. They also check what CheckPlacementAt reports
 * for a cell, and how cost, construction hours and the hourly event move a building onto the
 * placed list. The demolish switch, rotation and the world matrix are covered too. Objects that
 * are selected but never placed are deleted by the test itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/tests/BuildingWorld.h"
#include "simulation/StatManager.h"

using namespace buildtest;

namespace {

// Gives a writable reference to the content word of cell (x, y), stored row by row; for (12, 11)
// on the 64-wide plot that is cells[11 * 64 + 12], which is cells[716]. Writing it changes what
// the next placement check reads.
uint32_t& CellWord(BuildingWorld& w, uint32_t x, uint32_t y) {
  return w.roads.world.plot.cells[y * w.roads.world.plot.width + x].content;
}

}  // namespace

TEST(BuildingPlacement, TheFootprintMustLieOnBuildableCellsOfThePlot) {
  struct Case {
    const char* name;
    int x;
    int y;
    uint32_t flagsAtCorner;  // flags of the footprint's far corner cell
    bool expected;
  };
  // Only the far corner's flags change, so the outcome rests on that one cell. Any of bits 2, 4 or
  // 8 lets it be built on, while bit 1 alone or no bit refuses it. A 3 by 2 footprint fits at x =
  // 61 (cells 61 to 63) or y = 62 (rows 62 and 63), but not one cell further.
  const Case cases[] = {
      {"inside, all flags", 10, 10, 0xFF, true},
      {"flag 2 alone", 10, 10, 2, true},
      {"flag 4 alone", 10, 10, 4, true},
      {"flag 8 alone", 10, 10, 8, true},
      {"flag 1 alone", 10, 10, 1, false},
      {"no flags", 10, 10, 0, false},
      {"last columns", 61, 10, 0xFF, true},
      {"one column past the edge", 62, 10, 0xFF, false},
      {"last rows", 10, 62, 0xFF, true},
      {"one row past the edge", 10, 63, 0xFF, false},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    auto* type = w.manager.Define(kClass_Building, "Hall", 1, 3, 2);
    BOInstance* object = w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1);
    ASSERT_NE(object, nullptr) << c.name;
    // The corner is x + 2, y + 1 for the 3 by 2 Hall, clamped to 63 so the past-the-edge cases
    // still write inside the cell array. At x = 62 the corner would be 64 and is written at 63
    // instead, while placement fails on the edge.
    const uint32_t cx = std::min(c.x + 2, 63), cy = std::min(c.y + 1, 63);
    CellWord(w, cx, cy) = c.flagsAtCorner;
    EXPECT_EQ(w.manager.CanPlaceAt(object, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y)), c.expected)
        << c.name;
    // The selected object was never placed, so the test owns it and frees it on each pass.
    delete object;
  }
}

// A 1 by 1 shop with one access point one cell toward -y, turned by each rotation. The offset
// turns a quarter per step, (0, -1) to (-1, 0) to (0, 1) to (1, 0), and the facing falls by the
// rotation modulo 4, so rotation 1 gives cell (9, 10) facing 3.
TEST(BuildingPlacement, RoadAccessPointsTurnWithTheBuildingAndNameTheirCells) {
  struct Case {
    const char* name;
    uint8_t rotation;
    uint16_t x;
    uint16_t y;
    uint8_t direction;
  };
  // Access point (0, -1) facing 0 on a building at (10, 10).
  const Case cases[] = {
      {"rotation 0", 0, 10, 9, 0},
      {"rotation 1", 1, 9, 10, 3},
      {"rotation 2", 2, 10, 11, 2},
      {"rotation 3", 3, 11, 10, 1},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    auto* type = w.manager.Define(kClass_Building, "Shop", 1, 1, 1);
    type->AddAccessPoint(RAStruct{0, -1, 0, 0});
    BOInstance* b = w.manager.Place(type, 10, 10, c.rotation);
    std::vector<RoadAccessCell> cells;
    w.manager.GetRoadAccessCells(b, cells);
    ASSERT_EQ(cells.size(), 1u) << c.name;
    EXPECT_EQ(cells[0].x, c.x) << c.name;
    EXPECT_EQ(cells[0].y, c.y) << c.name;
    EXPECT_EQ(cells[0].direction, c.direction) << c.name;
  }
}

// The codes 4 for an empty cell and 5 for a plain building cell sit above the facings 0 to 3, so
// an access-point cell, which reports its facing, cannot be mistaken for either.
TEST(BuildingPlacement, TheRoadAccessCodeTellsAccessPointsFromOtherBuildingCells) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Shop", 1, 2, 2);
  type->AddAccessPoint(RAStruct{1, 1, 2, 0});
  ASSERT_NE(w.Build(type, 20, 20), nullptr);
  EXPECT_EQ(w.manager.CheckPlacementAt(21, 21), 2);  // the access point, facing +y
  EXPECT_EQ(w.manager.CheckPlacementAt(20, 20), 5);  // the building, no access point
  EXPECT_EQ(w.manager.CheckPlacementAt(30, 30), 4);  // no building
  // A negative coordinate is reported the same as an empty cell.
  EXPECT_EQ(w.manager.CheckPlacementAt(-1, 20), 4);
}

// Committing a 2 by 3 hangar takes the 5000 cost at once, lists it under the construction icon and
// claims cells x 5..6, y 6..8. Two build days give 48 hours.
TEST(BuildingPlacement, ACommittedBuildingIsChargedMarkedAndBuiltInItsHours) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Hangar", 1, 2, 3);
  type->SetBuildCost(5000.0f);
  type->SetBuildTime(2);
  const double before = w.Cash();
  BOInstance* b = w.Build(type, 5, 6);
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(w.Cash(), before - 5000.0);
  EXPECT_EQ(b->constructionTimeLeft, 48);
  EXPECT_TRUE(w.Listed(cEntity_BuildingManager::kIcon_Construction, b));
  for (uint16_t y = 6; y < 9; ++y)
    for (uint16_t x = 5; x < 7; ++x) EXPECT_EQ(w.manager.GetInstanceAt(x, y), b) << x << "," << y;
  EXPECT_EQ(w.manager.GetInstanceAt(7, 6), nullptr);
  // 47 hourly events leave one hour and keep it off the placed list. The 48th finishes it, moving
  // it from the construction list to placed and making it functional.
  for (int hour = 0; hour < 47; ++hour) w.Event(kTimeEvent_Hour);
  EXPECT_EQ(b->constructionTimeLeft, 1);
  EXPECT_TRUE(w.manager.placed.empty());
  w.Event(kTimeEvent_Hour);
  EXPECT_FALSE(w.Listed(cEntity_BuildingManager::kIcon_Construction, b));
  ASSERT_EQ(w.manager.placed.size(), 1u);
  EXPECT_EQ(w.manager.placed[0], b);
  EXPECT_TRUE(b->functional);

  // Removal undoes all of it: the placed entry, the cells and the type's instance count. A new
  // object of the same type may then go back to (5, 6).
  w.manager.RemoveInstance(b);
  EXPECT_TRUE(w.manager.placed.empty());
  EXPECT_EQ(w.manager.GetInstanceAt(5, 6), nullptr);
  EXPECT_EQ(type->GetInstanceCount(), 0u);
  std::unique_ptr<BOInstance> again(w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1));
  EXPECT_TRUE(w.manager.CanPlaceAt(again.get(), 5, 6));
}

// With buildTimeMode 1 the hours are build days times 24, held at 65535. 2730 days give 65520, and
// 3000 days would give 72000 and stop at the top. With the switch at 0 a 3-day building takes one
// hour.
TEST(BuildingPlacement, ConstructionHoursFollowTheBuildDelaySwitchAndHoldAtTheCounterTop) {
  struct Case {
    const char* name;
    uint8_t delay;
    uint16_t days;
    uint16_t hours;
  };
  const Case cases[] = {
      {"delay on", 1, 3, 72},
      {"delay off", 0, 3, 1},
      {"largest that fits", 1, 2730, 65520},
      {"past 16 bits holds at the top", 1, 3000, 65535},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    w.manager.buildTimeMode = c.delay;
    auto* type = w.manager.Define(kClass_Building, "Depot", 1);
    type->SetBuildTime(c.days);
    BOInstance* b = w.Build(type, 3, 3);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->constructionTimeLeft, c.hours) << c.name;
  }
  // A single hourly event is enough to finish a building raised with the delay off.
  BuildingWorld w;
  w.manager.buildTimeMode = 0;
  BOInstance* quick = w.Build(w.manager.Define(kClass_Building, "Kiosk", 1), 3, 3);
  w.Event(kTimeEvent_Hour);
  EXPECT_EQ(quick->constructionTimeLeft, 0);
  EXPECT_EQ(w.manager.placed.size(), 1u);
}

TEST(BuildingPlacement, SelectionGivesNothingWithoutATypeOrAFreeSerial) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Booth", 1, 1, 1);
  EXPECT_EQ(w.manager.SelectBuildingType(kClass_Building, 99, 1), nullptr);
  // The id exists, but only with 1 in that position, so 2 finds no type.
  EXPECT_EQ(w.manager.SelectBuildingType(kClass_Building, type->GetId(), 2), nullptr);
  // kBuildingClassCount is one past the last class and is refused.
  EXPECT_EQ(w.manager.SelectBuildingType(kBuildingClassCount, 0, 1), nullptr);
  // 512 instances of the one type are placed along row 0, with x cycling through 0..63; Place does
  // not refuse the repeated cells here.
  for (int i = 0; i < 512; ++i) ASSERT_NE(w.manager.Place(type, static_cast<uint16_t>(i % 64), 0), nullptr);
  // The widget log is emptied so only the calls made by the next selection are compared.
  w.roads.world.widgets.calls.clear();
  // With 512 instances already placed, selection returns nothing and opens exactly one dialog.
  EXPECT_EQ(w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1), nullptr);
  EXPECT_EQ(w.roads.world.widgets.calls, std::vector<std::string>{"show scnZoningDialog"});
}

TEST(BuildingPlacement, DemolishModeSwitchesOnceEachWayAndDropsThePlacement) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Booth", 1, 1, 1);
  // The placement object is set first so that entering demolish mode can be seen to drop it.
  w.manager.SetPlacementObject(w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1), true);
  // Each switch returns true only when it changes demolishMode, so leaving while not in the mode
  // reports false.
  EXPECT_FALSE(w.manager.LeaveDemolishMode());
  EXPECT_TRUE(w.manager.EnterDemolishMode());
  EXPECT_EQ(w.manager.GetPlacementObject(), nullptr);
  EXPECT_FALSE(w.manager.EnterDemolishMode());
  EXPECT_EQ(w.manager.demolishMode, 1);
  EXPECT_TRUE(w.manager.LeaveDemolishMode());
  EXPECT_FALSE(w.manager.LeaveDemolishMode());
  EXPECT_EQ(w.manager.demolishMode, 0);
}

TEST(BuildingPlacement, RotationTurnsBackwardsAndRoadsDoNotTurn) {
  BuildingWorld w;
  auto* type = w.manager.Define(kClass_Building, "Booth", 1, 1, 1);
  BOInstance* object = w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1);
  // Each turn lowers the rotation by one and wraps from 0 to 3, so five turns from 0 give 3, 2, 1,
  // 0, 3.
  const uint8_t expected[] = {3, 2, 1, 0, 3};
  for (uint8_t r : expected) {
    w.manager.RotatePlacementObject(object);
    EXPECT_EQ(object->rotation, r);
  }
  delete object;
  BOInstance* road = w.manager.SelectBuildingType(kClass_Road, 0, 1);
  ASSERT_NE(road, nullptr);
  // A road keeps rotation 0, and a null object must be tolerated.
  w.manager.RotatePlacementObject(road);
  EXPECT_EQ(road->rotation, 0);
  w.manager.RotatePlacementObject(nullptr);
  delete road;
}

// A model is authored from its footprint's corner: (0, 0) to (width,
// length) cells. Through the instance's world matrix it must cover exactly
// the cells its turned footprint takes, at every turn.
TEST(BuildingPlacement, AModelCoversTheCellsOfItsTurnedFootprint) {
  struct Case {
    const char* name;
    uint8_t rotation;
  };
  const Case cases[] = {{"unturned", 0}, {"a quarter turn", 1}, {"a half turn", 2}, {"three quarters", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildingWorld w;
    auto* type = w.manager.Define(kClass_Building, "Hall", 1, 3, 2);
    BOInstance* object = w.manager.SelectBuildingType(kClass_Building, type->GetId(), 1);
    ASSERT_NE(object, nullptr);
    // Rotation is set directly before positioning, so the world matrix built by
    // SetPlacementPosition at (20, 30) reflects it.
    object->rotation = c.rotation;
    w.manager.SetPlacementPosition(object, 20, 30);
    auto& plot = w.roads.world.plot;
    const float s = plot.GetCellSize();
    // The model's corners through the world matrix (row vectors).
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Only the four corners are transformed, since the bounds of an affine image of a rectangle
    // are reached at its corners.
    for (float px : {0.0f, 3 * s})
      for (float pz : {0.0f, 2 * s}) {
        const JMatrix& m = object->world;
        // Row-vector convention: x' = px * m00 + pz * m20 + m30. The y row is left out because the
        // corners lie at height 0.
        const float x = px * m.m[0][0] + pz * m.m[2][0] + m.m[3][0];
        const float z = px * m.m[0][2] + pz * m.m[2][2] + m.m[3][2];
        minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
      }
    FootprintRecord footprint;
    object->CallTypeFootprintCells(&footprint);
    ASSERT_EQ(footprint.count, 1);
    const FootprintRect& r = footprint.rects[0];
    // Cells map to world x as originX plus cell * s, but to world z as cell * s minus originZ. The
    // expected bounds come from the footprint rect offset by the position (20, 30).
    const float cellX = plot.GetOriginX() + static_cast<float>(20 + r.x) * s;
    const float cellZ = static_cast<float>(30 + r.y) * s - plot.GetOriginZ();
    EXPECT_NEAR(minX, cellX, 1e-4f);
    EXPECT_NEAR(maxX, cellX + r.w * s, 1e-4f);
    EXPECT_NEAR(minZ, cellZ, 1e-4f);
    EXPECT_NEAR(maxZ, cellZ + r.l * s, 1e-4f);
    // The translation row's y places the model at the plot's ground height.
    EXPECT_FLOAT_EQ(object->world.m[3][1], plot.GetGroundHeight());
    delete object;
  }
}
