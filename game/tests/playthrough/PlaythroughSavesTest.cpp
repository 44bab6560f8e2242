// The saves of the scripted playthrough (game/tests/run_playthrough.sh):
// "playthrough.kv9", written by the first run after it built an airport
// from a new game through the screens, and "playthrough2.kv9", written by
// the second run right after loading the first from the main menu. They are
// read from the folder that PLAYTHROUGH_SAVES names, with the game's own
// readers: each file split into its records, both checked record by record
// as a load checks them, and the first loaded into a game on the real spawn
// table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "construction/BOInstance.h"
#include "construction/BuildableObject.h"
#include "construction/BuildingManager.h"
#include "construction/RoadManager.h"
#include "construction/RoadSection.h"
#include "construction/TaxiwayManager.h"
#include "game/KV9GamePlot.h"
#include "game/tests/GameTestWorld.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "game/world/ScenarioRecord.h"
#include "platform/DebugOutput.h"
#include "platform/FileRead.h"
#include "platform/tests/PreviewPixels.h"
#include "platform/tests/ScreenshotBmp.h"
#include "simulation/AirlineContract.h"
#include "simulation/ContractManager.h"
#include "simulation/PathFinder.h"
#include "simulation/StatManager.h"
#include "simulation/StatBlock.h"
#include "simulation/tests/kit/KitRandom.h"

namespace gametest {
namespace {

// The folder of the two saves, with a trailing separator; empty when unset.
std::string SaveFolder() {
  const char* folder = std::getenv("PLAYTHROUGH_SAVES");
  return folder && *folder ? std::string(folder) + "/" : std::string();
}

SaveFileImage ReadImage(const std::string& path) {
  SaveFileImage image;
  std::vector<uint8_t> bytes;
  platform::FileReadError error{};
  EXPECT_TRUE(platform::ReadFileBytes(path, kMaxSaveFileBytes, &bytes, &error)) << path;
  std::string why;
  EXPECT_TRUE(image.Parse(std::move(bytes), &why)) << path << ": " << why;
  return image;
}

// The scenario record's camera view (eleven words after the terrain
// parameters and the fixed-view flag): the live camera as it stood at the
// moment of saving. A load takes it as the home view but, with its stored
// mark clear (only a restore sets it), starts over the plot in the default
// view instead, so the second save holds that view.
constexpr uint32_t kCameraViewFirst = 45, kCameraViewEnd = 45 + 11 * 4;

// The airport the first run builds, as its click comments name it: the land
// it buys, each building by the cell it was placed on, the road and taxiway
// strips by the cells at their ends.
// Each building with whether it reaches the road and the taxiways, and the
// hours it still has to build: the control tower and every other building of
// the first placements stand after the first 21 game days, and the runway,
// placed then, after the 32 days that follow; so every building is finished.
struct PlacedCase {
  const char* type;
  int32_t x, y;
  bool road, taxiway;
  uint32_t hoursLeft;
};
constexpr PlacedCase kBuildings[] = {
    {"Control Tower", 20, 2, false, false, 0},    {"Turnaround", 18, 8, true, true, 0},
    {"Plane Maintain", 24, 8, true, true, 0},     {"Terminal", 10, 8, true, true, 0},
    {"Parking", 3, 8, true, false, 0},            {"Fire Station", 7, 8, true, false, 0},
    {"2000 Meter Runway", 20, 20, false, true, 0},
};
// The runway's strip: 4 cells across, 40 down from where it was placed.
constexpr int32_t kRunwayWidth = 4, kRunwayLength = 40;
// The road cell in front of the terminal's road access, and the taxiway cell
// the runway's north end joins (the runway starts on the row below).
constexpr int32_t kTerminalFrontX = 14, kTerminalFrontY = 7;
constexpr int32_t kRunwayJoinX = 20, kRunwayJoinY = 19;
// The taxiway cells below the terminal's two piers, where its gates open.
constexpr std::pair<int32_t, int32_t> kBeforeGates[] = {{11, 14}, {15, 14}};
struct StripCase {
  int32_t x0, y0, x1, y1;
};
constexpr StripCase kRoads[] = {{0, 24, 2, 24}, {2, 24, 2, 7}, {2, 7, 29, 7}};
constexpr StripCase kTaxiways[] = {{3, 14, 29, 14}, {4, 15, 29, 15}, {5, 16, 29, 16},
                                   {6, 17, 29, 17}, {7, 18, 29, 18}, {8, 19, 29, 19}};
// The first location of North America's list, where the run starts its game.
constexpr const char* kLocation = "Harrow Bay";
// The airline whose offer came first, once the airport worked.
constexpr const char* kAirline = "Maple Leaf Commuter";
// The land: purchase blocks x 0-2, y 0-3, the road entrance on the west edge.
constexpr uint32_t kBlocksX = 3, kBlocksY = 4;
constexpr int32_t kEntranceX = 0, kEntranceY = 24;

bool Covers(const PavementSection& s, int32_t x, int32_t y) {
  return x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.length;
}

// Each cell of a straight strip from (x0, y0) to (x1, y1), ends included.
template <typename Visit>
void ForEachCell(const StripCase& strip, Visit visit) {
  const int32_t dx = strip.x1 > strip.x0 ? 1 : strip.x1 < strip.x0 ? -1 : 0;
  const int32_t dy = strip.y1 > strip.y0 ? 1 : strip.y1 < strip.y0 ? -1 : 0;
  for (int32_t x = strip.x0, y = strip.y0;; x += dx, y += dy) {
    visit(x, y);
    if (x == strip.x1 && y == strip.y1) break;
  }
}

class PlaythroughSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = SaveFolder();
    ASSERT_FALSE(folder.empty()) << "PLAYTHROUGH_SAVES names no folder (run_playthrough.sh sets it)";
  }
  std::string folder;
  // The random service answers from a fixed seed while the save loads.
  simkit::KitRandom random;
};

// Loading a save and saving it again at once changes nothing the game keeps:
// every record but the preview (the second, a picture of the screen at the
// moment of saving) byte for byte the same, and the scenario record but for
// the camera's view.
TEST_F(PlaythroughSaves, EveryRecordButThePreviewIsTheSameAfterALoad) {
  const SaveFileImage first = ReadImage(folder + "playthrough.kv9");
  const SaveFileImage second = ReadImage(folder + "playthrough2.kv9");
  for (int number = 1; number <= kSaveRecordCount; ++number) {
    if (number == kSaveRecordBlob) continue;
    const uint32_t size = first.RecordSize(number);
    ASSERT_EQ(second.RecordSize(number), size) << "record " << number;
    const uint8_t* a = first.Record(number);
    const uint8_t* b = second.Record(number);
    for (uint32_t at = 0; at < size; ++at) {
      if (number == kSaveRecordScenario && at >= kCameraViewFirst && at < kCameraViewEnd) continue;
      if (a[at] != b[at]) {
        ADD_FAILURE() << "record " << number << " differs first at byte " << at;
        break;
      }
    }
  }
  // The scenario record is long enough to hold the view it skips.
  EXPECT_GT(first.RecordSize(kSaveRecordScenario), kCameraViewEnd);
}

// The first save holds the airport as the run built it through the screens,
// and its books balance.
TEST_F(PlaythroughSaves, TheFirstHoldsTheAirportItsClicksBuilt) {
  random.UseSeed(1);
  GameWorld w;
  ASSERT_EQ(w.LoadRealTable(), status::Ok) << w.manager->GetLoadingFailure();
  auto* scenario = dynamic_cast<cKV9_GameScenario*>(w.table.scenario);
  auto* plot = dynamic_cast<cKV9_GamePlot*>(w.table.gamePlot);
  cEntity_BuildingManager* buildings = w.table.buildingManager;
  ASSERT_TRUE(scenario && plot && buildings && w.table.roadManager && w.table.taxiwayManager);
  ASSERT_NE(w.table.statManager, nullptr);
  // Both saves pass the whole check a load makes before it touches the game,
  // and name the location the run chose.
  for (const char* name : {"playthrough.kv9", "playthrough2.kv9"}) {
    SaveFileImage image;
    ScenarioRecord record;
    std::string why;
    EXPECT_TRUE(scenario->ReadSaveFile(folder + name, &image, &record, &why)) << name << ": " << why;
    EXPECT_EQ(record.locationName, kLocation) << name;
  }
  scenario->SetLoadPath(folder + "playthrough.kv9");
  {
    // Every manager takes its record: a load that drops one says so.
    platform::ScopedDebugCapture log;
    ASSERT_TRUE(scenario->LoadGame());
    EXPECT_FALSE(log.Contains("was not taken")) << log.Text();
  }
  ASSERT_EQ(scenario->GenerateTerrain(cKV9_GameScenario::kTerrainSize), status::Ok);
  ASSERT_EQ(w.manager->BuildWorld(true), status::Ok);

  // The land: exactly the blocks the drag covered, and the entrance.
  for (uint32_t z = 0; z < plot->GetBlockCountZ(); ++z) {
    for (uint32_t x = 0; x < plot->GetBlockCountX(); ++x) {
      const bool bought = x < kBlocksX && z < kBlocksY;
      EXPECT_EQ(plot->IsOwned(z * plot->GetBlockCountX() + x), bought) << "block " << x << " " << z;
    }
  }
  EXPECT_EQ(plot->GetEntranceX(), kEntranceX);
  EXPECT_EQ(plot->GetEntranceY(), kEntranceY);

  // Every building on the land, each once (the ones still under
  // construction are not yet in the manager's list of placed buildings).
  std::set<BOInstance*> onLand;
  for (int32_t y = 0; y < int32_t{kBlocksY} * 16; ++y)
    for (int32_t x = 0; x < int32_t{kBlocksX} * 16; ++x)
      if (BOInstance* b = buildings->GetInstanceAt(x, y)) onLand.insert(b);
  EXPECT_EQ(onLand.size(), std::size(kBuildings));
  for (const PlacedCase& c : kBuildings) {
    BOInstance* placed = buildings->GetInstanceAt(c.x, c.y);
    ASSERT_NE(placed, nullptr) << c.type << " at " << c.x << " " << c.y;
    EXPECT_EQ(placed->GetType()->GetName(), c.type) << "at " << c.x << " " << c.y;
    EXPECT_EQ(placed->x, c.x) << c.type;
    EXPECT_EQ(placed->y, c.y) << c.type;
    EXPECT_EQ(placed->constructionTimeLeft, c.hoursLeft) << c.type;
    EXPECT_EQ(placed->roadConnections > 0, c.road) << c.type;
    EXPECT_EQ(placed->taxiwayConnections > 0, c.taxiway) << c.type;
  }

  // The runway covers its whole strip and no cell beyond it.
  BOInstance* runway = buildings->GetInstanceAt(kRunwayJoinX, kRunwayJoinY + 1);
  ASSERT_NE(runway, nullptr);
  for (int32_t y = kRunwayJoinY; y <= kRunwayJoinY + kRunwayLength + 1; ++y) {
    for (int32_t x = kRunwayJoinX - 1; x <= kRunwayJoinX + kRunwayWidth; ++x) {
      const bool inside = x >= kRunwayJoinX && x < kRunwayJoinX + kRunwayWidth && y > kRunwayJoinY &&
                          y <= kRunwayJoinY + kRunwayLength;
      if (inside) EXPECT_EQ(buildings->GetInstanceAt(x, y), runway) << "runway cell " << x << " " << y;
      else EXPECT_NE(buildings->GetInstanceAt(x, y), runway) << "beside the runway " << x << " " << y;
    }
  }

  size_t roadCells = 0;
  for (const StripCase& strip : kRoads) {
    ForEachCell(strip, [&](int32_t x, int32_t y) {
      EXPECT_NE(w.table.roadManager->GetSectionAt(x, y), nullptr) << "road " << x << " " << y;
    });
  }
  for (const RoadSection* r : w.table.roadManager->GetSections()) roadCells += size_t{r->width} * r->length;
  EXPECT_EQ(roadCells, 3u + 17u + 27u) << "road cells beyond the strips";

  size_t taxiwayCells = 0;
  const auto& taxiways = w.table.taxiwayManager->GetSections(cEntity_TaxiwayManager::kTaxiway);
  for (const auto& s : taxiways) taxiwayCells += size_t{s->width} * s->length;
  EXPECT_EQ(taxiwayCells, 27u + 26u + 25u + 24u + 23u + 22u) << "taxiway cells beyond the rows";
  for (const StripCase& strip : kTaxiways) {
    ForEachCell(strip, [&](int32_t x, int32_t y) {
      bool covered = false;
      for (const auto& s : taxiways) covered = covered || Covers(*s, x, y);
      EXPECT_TRUE(covered) << "taxiway " << x << " " << y;
    });
  }

  // A car finds its way from the entrance to the terminal's door, and an
  // airplane from where the runway is to join the taxiways to the cells in
  // front of the terminal's two gates (the piers' last row; the gates
  // themselves open when the terminal is built).
  cPathFinder* finder = w.table.pathFinder;
  ASSERT_NE(finder, nullptr);
  auto routeFound = [finder](cPathNode* from, cPathNode* to) {
    Route* route = finder->RequestPath(from, to, 1, 0, 0);
    const bool found = route && route->status && route->secondStatus && route->route.back() == to;
    finder->CancelRequest(route);
    return found;
  };
  cPathNode* entrance = finder->GetNodeAt(kEntranceX, kEntranceY);
  cPathNode* door = finder->GetNodeAt(kTerminalFrontX, kTerminalFrontY);
  ASSERT_TRUE(entrance && door);
  EXPECT_TRUE(routeFound(entrance, door));
  cPathNode* join = finder->GetNodeAt(kRunwayJoinX, kRunwayJoinY);
  ASSERT_NE(join, nullptr);
  for (const auto& [x, y] : kBeforeGates) {
    cPathNode* stand = finder->GetNodeAt(x, y);
    ASSERT_NE(stand, nullptr) << "before the gate at " << x << " " << y - 1;
    EXPECT_TRUE(routeFound(join, stand)) << "before the gate at " << x << " " << y - 1;
    EXPECT_FALSE(routeFound(entrance, stand)) << "the road and the taxiways are apart";
  }

  // Every dollar the run moved is booked: cash is the start plus all income
  // less all expenses.
  const StatBlock& b = w.table.statManager->block;
  EXPECT_NEAR(b.cash, StatBlock::kStartingCash + b.income + b.incomeEarlier - b.expenses, 1e-3);
  EXPECT_GT(b.construction + b.constructionEarlier, 0.0) << "the land and the buildings were paid for";

  // The airport works: the airline whose offer the run accepted on the
  // contract screen is the one signed, with flights of its own; this year's
  // flights have landed and their passengers paid for their tickets.
  cEntity_ContractManager* contracts = w.table.contractManager;
  ASSERT_NE(contracts, nullptr);
  EXPECT_TRUE(contracts->IsAirportFunctional());
  ASSERT_EQ(contracts->airlineLists[kList_Active].size(), 1u);
  const cAirlineContract* airline = contracts->airlineLists[kList_Active].front();
  EXPECT_EQ(airline->GetName(), kAirline);
  EXPECT_FALSE(airline->signedFlights.empty());
  EXPECT_TRUE(contracts->airlineLists[kList_Offered].empty()) << "the offer left the offered list when signed";
  EXPECT_GT(b.flights, 0u);
  EXPECT_GT(b.passengers, 0u);
  EXPECT_GT(b.ticketSales, 0.0);
}


// The picture F5 took of the loaded game's view ("reload.input"): the
// window's size, a picture of many colours, and the airport's pavement
// (grey asphalt) in it.
TEST_F(PlaythroughSaves, TheLoadedGamesScreenshotShowsTheAirport) {
  // The saves lie in Save/Normal/ under the data folder the picture is in.
  const std::string path = folder + "../../ScreenShot1.bmp";
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(platform::testing::ReadScreenshotBmp(path, 800, 600, &pixels)) << path;
  EXPECT_GE(platform::testing::DistinctColours(pixels), 64u);
  // Asphalt is grey by day and by night, when the light leaves it darker
  // than 40; the unlit ground around the plot is darker still.
  size_t grey = 0;
  for (uint32_t p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (std::abs(r - g) < 6 && std::abs(g - b) < 6 && r > 22 && r < 150) ++grey;
  }
  EXPECT_GT(grey, pixels.size() / 200) << "no pavement in the picture";
}

}  // namespace
}  // namespace gametest

