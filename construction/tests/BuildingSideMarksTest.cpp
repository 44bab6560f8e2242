// A player sees on a building where its road and its apron must reach: the
// model of every building type of the game's data that has a road access
// point carries a door (a group named "road_door...") on the cell the road
// must reach, facing it, and the model of every type with taxiway access
// rectangles carries a striped edge (a group named "apron_edge...") along
// each rectangle's outer face; a type without such a side carries none. The
// marks are followed through the building's own world matrix at every turn,
// so the door turns with the cell that the game links to the road; and a
// road laid to the cell before the door makes the building work.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/tests/BuildingWorld.h"
#include "construction/tests/DefinitionWorld.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "renderer/formats/SSMObject.h"
#include "renderer/formats/SSMRecords.h"
#include "simulation/BuildingRecords.h"
#include "simulation/TaxiwayAccessNodes.h"
#include "simulation/tests/kit/KitFakes.h"

namespace {

using buildtest::DefinitionWorld;

// The models are authored in world units from their footprint's corner; the
// game's plot has 16 cells to a block of 6.4 units.
constexpr float kModelUnitsPerCell = 0.4f;

constexpr int32_t kStepX[4] = {0, 1, 0, -1};
constexpr int32_t kStepY[4] = {-1, 0, 1, 0};

// A mark's centre on the ground, in cells from the model's corner.
struct Mark {
  std::string group;
  float x = 0.0f;
  float z = 0.0f;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The road doors and apron edges of a model file of the run tree.
::testing::AssertionResult ReadMarks(const std::string& modelName, std::vector<Mark>* doors, std::vector<Mark>* edges) {
  std::string resolved;
  if (!platform::ResolvePath(modelName, &resolved, GAME_DATA_DIR))
    return ::testing::AssertionFailure() << modelName << " is not in the run tree";
  SSMObject model;
  if (model.LoadFile(resolved) < 0) return ::testing::AssertionFailure() << modelName << " does not load";
  model.BuildAnchors();
  model.BuildDrawData();
  for (const auto& group : model.groups) {
    const bool door = StartsWith(group->name, "road_door");
    if (!door && !StartsWith(group->name, "apron_edge")) continue;
    if (group->frameBoxes.empty()) return ::testing::AssertionFailure() << modelName << ": " << group->name << " is empty";
    const SSMBox& box = group->frameBoxes.front();
    Mark mark{group->name, (box.minX + box.maxX) / 2.0f / kModelUnitsPerCell,
              (box.minZ + box.maxZ) / 2.0f / kModelUnitsPerCell};
    (door ? doors : edges)->push_back(mark);
  }
  return ::testing::AssertionSuccess();
}

// The cell that holds a point of the plot.
struct Cell {
  int32_t x, y;
  bool operator==(const Cell&) const = default;
};
Cell CellAt(float x, float z) { return {static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(z))}; }

class BuildingSideMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unit cells from the world's origin: a point of the world names its cell.
    world.table.gamePlot = &plot;
    ASSERT_EQ(world.manager.LoadDataTables(), 0);
  }
  void TearDown() override { world.table.gamePlot = nullptr; }

  std::vector<cBuildableObject*> AllTypes() {
    std::vector<cBuildableObject*> types;
    for (uint8_t c = 0; c < kBuildingClassCount; ++c)
      for (uint16_t id = 0; id < world.manager.GetTypeIdCount(c); ++id)
        for (uint8_t level = 0; level < kBuildingLevelCount; ++level)
          if (cBuildableObject* type = world.manager.GetBuildingType(c, id, level)) types.push_back(type);
    return types;
  }

  DefinitionWorld world{GAME_DATA_DIR};
  simkit::FakePlot plot{&world.entities, 0, 96};
};

TEST_F(BuildingSideMarksTest, EveryRoadAndApronSideShowsOnItsModelAtEveryTurn) {
  constexpr uint16_t kAtX = 40, kAtY = 40;
  size_t doorsSeen = 0, edgesSeen = 0;
  for (cBuildableObject* type : AllTypes()) {
    // Pavement and runways are all apron; they have no side to show.
    if (type->GetClass() == kClass_Road || type->GetClass() == kClass_Runway) continue;
    SCOPED_TRACE(type->GetName() + " level " + std::to_string(type->GetLevel()) + " (" + type->GetModel() + ")");
    std::vector<Mark> doors, edges;
    ASSERT_TRUE(ReadMarks(type->GetModel(), &doors, &edges));
    const std::vector<RAStruct>* roadPoints = type->GetRoadAccessPoints();
    const std::vector<TAStruct>* apronRects = type->GetTaxiwayAccessPoints();
    const size_t roadCount = roadPoints ? roadPoints->size() : 0;
    const size_t apronCount = apronRects ? apronRects->size() : 0;
    // A mark where no road or apron is needed would send the player wrong.
    EXPECT_EQ(doors.size(), roadCount) << "road doors on the model";
    EXPECT_EQ(edges.size(), apronCount) << "apron edges on the model";
    doorsSeen += roadCount;
    edgesSeen += apronCount;

    for (uint8_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE("turn " + std::to_string(rotation));
      std::unique_ptr<BOInstance> building(type->CreateInstance());
      ASSERT_NE(building, nullptr);
      building->rotation = rotation;
      world.manager.SetPlacementPosition(building.get(), kAtX, kAtY);
      const JMatrix& m = building->world;
      auto place = [&](const Mark& mark) {
        return std::pair<float, float>{mark.x * m.m[0][0] + mark.z * m.m[2][0] + m.m[3][0],
                                       mark.x * m.m[0][2] + mark.z * m.m[2][2] + m.m[3][2]};
      };
      FootprintRecord footprint;
      building->CallTypeFootprintCells(&footprint);
      auto onBuilding = [&](const Cell& c) {
        for (uint8_t i = 0; i < footprint.count && footprint.rects; ++i) {
          const FootprintRect& r = footprint.rects[i];
          if (c.x >= kAtX + r.x && c.x < kAtX + r.x + r.w && c.y >= kAtY + r.y && c.y < kAtY + r.y + r.l) return true;
        }
        return false;
      };

      // Each door stands on its access cell, at the face toward the cell the
      // road must take.
      std::vector<RoadAccessCell> accessCells;
      world.manager.GetRoadAccessCells(building.get(), accessCells);
      for (const RoadAccessCell& access : accessCells) {
        const uint8_t d = access.direction & 3;
        const Cell accessCell{access.x, access.y};
        const Cell front{access.x + kStepX[d], access.y + kStepY[d]};
        bool shown = false;
        for (const Mark& door : doors) {
          const auto [x, z] = place(door);
          shown = shown || (CellAt(x - 0.25f * kStepX[d], z - 0.25f * kStepY[d]) == accessCell &&
                            CellAt(x + 0.75f * kStepX[d], z + 0.75f * kStepY[d]) == front);
        }
        EXPECT_TRUE(shown) << "no door on the cell " << access.x << "," << access.y << " facing " << int{d};
        EXPECT_FALSE(onBuilding(front)) << "the road side's front cell lies under the building";
      }

      // Each apron edge lies along the outer face of an access rectangle.
      std::vector<TaxiwayAccessCell> apronCells;
      building->GetTaxiwayAccessCells(apronCells);
      auto inApronRect = [&](const Cell& c, const TaxiwayAccessCell& r) {
        return c.x >= r.x && c.x < r.x + r.width && c.y >= r.y && c.y < r.y + r.length;
      };
      for (const TaxiwayAccessCell& rect : apronCells) {
        bool shown = false;
        for (const Mark& edge : edges) {
          const auto [x, z] = place(edge);
          for (int d = 0; d < 4; ++d) {
            shown = shown || (inApronRect(CellAt(x - 0.25f * kStepX[d], z - 0.25f * kStepY[d]), rect) &&
                              !onBuilding(CellAt(x + 0.75f * kStepX[d], z + 0.75f * kStepY[d])));
          }
        }
        EXPECT_TRUE(shown) << "no apron edge along the access cells at " << rect.x << "," << rect.y << " ("
                           << rect.width << " x " << rect.length << ")";
      }
    }
  }
  // The data has road and apron sides to show: the Turnaround's, the Plane
  // Maintain's, the Fire Station's among them.
  EXPECT_GE(doorsSeen, 30u);
  EXPECT_GE(edgesSeen, 10u);
}

// The game's building table without its road-class types, which the building
// world defines for its own roads and pavement.
std::string BuildingTableWithoutRoads() {
  std::string text;
  platform::FileReadError why{};
  if (!platform::ReadFileText(std::string(GAME_DATA_DIR) + "BaseBuildings.kvb", 1u << 20, &text, &why)) return {};
  std::string kept, section;
  std::istringstream lines(text);
  auto flush = [&] {
    if (section.find("class = road") == std::string::npos) kept += section;
    section.clear();
  };
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '[') flush();
    section += line + "\n";
  }
  flush();
  return kept;
}

// The three buildings with a road side that every airport needs, built and
// finished at each turn: a road laid straight out from the cell that the
// door on the model faces, to a road entrance at the edge of the land, makes
// each of them work. (In the hand-built game that kept its Turnaround broken,
// no road reached that cell: nothing lay on any side of it.)
TEST(BuildingRoadDoor, ARoadToTheCellBeforeTheDoorMakesTheBuildingWork) {
  const std::string table = BuildingTableWithoutRoads();
  ASSERT_FALSE(table.empty());
  struct Case {
    uint8_t classCode;
    const char* name;
  };
  const Case cases[] = {{kClass_Service, "Turnaround"}, {kClass_Service, "Plane Maintain"},
                        {kClass_Emergency, "Fire Station"}};
  for (const Case& c : cases) {
    for (uint8_t rotation = 0; rotation < 4; ++rotation) {
      SCOPED_TRACE(std::string(c.name) + " turn " + std::to_string(rotation));
      buildtest::BuildingWorld w;
      ASSERT_TRUE(w.manager.LoadBaseBuildingsFromMemory(table));
      cBuildableObject* type = w.manager.GetBuildingType(c.classCode, w.manager.FindTypeIndexByName(c.classCode, c.name), 1);
      ASSERT_NE(type, nullptr);
      std::vector<Mark> doors, edges;
      ASSERT_TRUE(ReadMarks(type->GetModel(), &doors, &edges));
      ASSERT_EQ(doors.size(), 1u) << "one door on the model";

      BOInstance* building = w.BuildFinished(type, 24, 24, rotation);
      ASSERT_NE(building, nullptr);
      EXPECT_FALSE(building->functional) << "no road yet";
      // The door's centre on the plot's unit cells, and the side it stands on.
      const JMatrix& m = building->world;
      const float x = doors[0].x * m.m[0][0] + doors[0].z * m.m[2][0] + m.m[3][0];
      const float z = doors[0].x * m.m[0][2] + doors[0].z * m.m[2][2] + m.m[3][2];
      int side = -1;
      for (int d = 0; d < 4; ++d) {
        const Cell in = CellAt(x - 0.25f * kStepX[d], z - 0.25f * kStepY[d]);
        const Cell out = CellAt(x + 0.75f * kStepX[d], z + 0.75f * kStepY[d]);
        if (w.manager.GetInstanceAt(in.x, in.y) == building && w.manager.GetInstanceAt(out.x, out.y) == nullptr) side = d;
      }
      ASSERT_GE(side, 0) << "the door stands at no side of the building";
      const Cell front = CellAt(x + 0.75f * kStepX[side], z + 0.75f * kStepY[side]);
      // Straight out to the land's edge, where the road comes in.
      const uint16_t last = static_cast<uint16_t>(w.roads.world.plot.width - 1);
      const auto fx = static_cast<uint16_t>(front.x), fy = static_cast<uint16_t>(front.y);
      switch (side) {
        case 0: w.roads.roads->SetEntranceCell(fx, 0); ASSERT_TRUE(w.roads.Place(fx, 0, 1, fy + 1)); break;
        case 1: w.roads.roads->SetEntranceCell(last, fy); ASSERT_TRUE(w.roads.Place(fx, fy, last - fx + 1, 1)); break;
        case 2: w.roads.roads->SetEntranceCell(fx, last); ASSERT_TRUE(w.roads.Place(fx, fy, 1, last - fy + 1)); break;
        default: w.roads.roads->SetEntranceCell(0, fy); ASSERT_TRUE(w.roads.Place(0, fy, fx + 1, 1)); break;
      }
      EXPECT_GE(building->roadConnections, 1) << "the road before the door at " << front.x << "," << front.y;
      EXPECT_TRUE(building->functional);
    }
  }
}

}  // namespace
