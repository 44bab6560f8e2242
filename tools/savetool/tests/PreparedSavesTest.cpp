// Prepared saves: new games built by the game on the run tree and saved,
// then loaded back the way the load menu loads a save. The game opens some
// of its files by name, so each test runs in the run tree's data folder, as
// the program and the build's savetool step do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "construction/BuildableObject.h"
#include "construction/BuildingInstances.h"
#include "construction/BuildingManager.h"
#include "construction/GamePlot.h"
#include "construction/TerminalInstance.h"
#include "simulation/TerminalItem.h"
#include "engine/files/Serializer.h"
#include "engine/services/GlobalWrapper.h"
#include "game/GameKV9.h"
#include "game/world/KV9GameScenario.h"
#include "game/world/SaveGameFile.h"
#include "platform/tests/PreviewPixels.h"
#include "platform/tests/ScratchDir.h"
#include "simulation/AirlineContract.h"
#include "simulation/Airplane.h"
#include "simulation/AmbientManager.h"
#include "simulation/AirportManager.h"
#include "simulation/BusinessContract.h"
#include "simulation/ContractData.h"
#include "simulation/ContractManager.h"
#include "simulation/FlightContract.h"
#include "simulation/PathFinder.h"
#include "simulation/StatLedger.h"
#include "simulation/StatManager.h"
#include "tools/savetool/PreparedSaves.h"

namespace {

const std::string kRunTree = RUN_TREE_DIR;

class PreparedSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    std::filesystem::current_path(kRunTree + "/data", error);
    ASSERT_FALSE(error) << "no run tree at " << kRunTree;
    ASSERT_TRUE(saves.Start()) << saves.Failure();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

  // The record of the location of that name, or null.
  const _LocationRecord* Location(const std::string& name) {
    for (const auto& record : saves.Scenario()->GetLocations())
      if (record->name == name) return record.get();
    return nullptr;
  }

  // The loaded game stands on `location`: its name, its terrain seed and a
  // generated height field.
  void ExpectGameOn(const std::string& location) {
    cKV9_GameScenario* scenario = saves.Scenario();
    const _LocationRecord* record = Location(location);
    ASSERT_NE(record, nullptr) << location;
    EXPECT_EQ(scenario->GetLocationName(), location);
    EXPECT_EQ(scenario->GetTerrainParams().seed, record->seed) << location;
    EXPECT_NE(scenario->GetHeights(), nullptr) << location;
  }

  PreparedSaves saves{kRunTree};
  std::filesystem::path previous_;
};

// The saves the build put into the run tree load as the load menu loads
// them, each on the location it was made on.
TEST_F(PreparedSavesTest, TheBuiltSavesLoadOnTheirLocations) {
  struct Case {
    const char* save;
    const char* location;
  };
  const Case cases[] = {{"lindholm.kv9", "Lindholm"}, {"kasumbe.kv9", "Kasumbe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    ASSERT_TRUE(std::filesystem::exists(kRunTree + "/data/Save/Normal/" + c.save)) << "the build made no " << c.save;
    ASSERT_TRUE(saves.Load(c.save)) << saves.Failure();
    ExpectGameOn(c.location);
  }
}

// Every scenario a campaign folder lists (the lines of its ".kvc" before the
// first empty one) has the save the campaign screen's PLAY loads: the
// scenario's name in the scenario folder, read as a scenario file.
TEST_F(PreparedSavesTest, EveryCampaignScenarioHasASaveThatLoads) {
  const std::filesystem::path scenarios = kRunTree + "/data/Scenarios";
  int listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scenarios)) {
    if (!entry.is_directory()) continue;
    const std::string campaign = entry.path().filename().string();
    std::ifstream file(entry.path() / (campaign + ".kvc"), std::ios::binary);
    ASSERT_TRUE(file) << campaign;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) break;
      SCOPED_TRACE(campaign + "/" + line);
      ++listed;
      ASSERT_TRUE(std::filesystem::is_regular_file(scenarios / line)) << "the build made no save for it";
      saves.Scenario()->isScenarioFile = true;
      EXPECT_EQ(saves.Table()->game->LoadGame(line, false), status::Ok);
      saves.Scenario()->isScenarioFile = false;
      EXPECT_NE(saves.Scenario()->GetHeights(), nullptr);
    }
  }
  EXPECT_GT(listed, 0) << "no campaign folder in " << scenarios;
}

// New games saved into a scratch save folder load back on their own
// location even after another world was built over them; every manager's
// record is in the file.
TEST_F(PreparedSavesTest, NewGamesSaveAndLoadBackOnTheirLocations) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.Root() / "Normal");
  saves.SetSaveDirectory(dir.Root().string() + "/");
  ASSERT_TRUE(saves.SaveNewGame("Sarivan", "first.kv9")) << saves.Failure();
  ASSERT_TRUE(saves.SaveNewGame("harrow BAY", "second.kv9")) << saves.Failure() << " (any letter case)";

  SaveFileImage image;
  ScenarioRecord record;
  std::string why;
  ASSERT_TRUE(saves.Scenario()->ReadSaveFile(dir.File("Normal/first.kv9"), &image, &record, &why)) << why;
  EXPECT_EQ(record.locationName, "Sarivan");
  for (int number : {4, 5, 6, 7, 9, 12, 13}) EXPECT_GT(image.RecordSize(number), 0u) << "record " << number;

  ASSERT_TRUE(saves.Load("first.kv9")) << saves.Failure();
  ExpectGameOn("Sarivan");
  ASSERT_TRUE(saves.Load("second.kv9")) << saves.Failure();
  ExpectGameOn("Harrow Bay");
}

// The terminal tour's save loads furnished: a terminal with the arcade and
// a dedicated check-in desk, an administration building with free places,
// the panel kinds' buildings, and airlines of both kinds signed and offered.
TEST_F(PreparedSavesTest, TheFurnishedSaveLoadsWithItsTerminalBuildingsAndAirlines) {
  ASSERT_TRUE(saves.Load("tour-terminal.kv9")) << saves.Failure();
  ExpectGameOn("Harrow Bay");
  cKV9_GlobalWrapper* table = saves.Table();
  cEntity_BuildingManager* buildings = table->buildingManager;
  cEntity_ContractManager* contracts = table->contractManager;
  ASSERT_EQ(buildings->terminals.size(), 1u);
  auto* terminal = dynamic_cast<TerminalInstance*>(buildings->terminals.front());
  ASSERT_NE(terminal, nullptr);
  bool arcade = false;
  bool dedicatedDesk = false;
  for (const TerminalItemNode& node : terminal->items) {
    arcade = arcade || (node.item && node.item->name == "Bramwick Arcade");
    dedicatedDesk = dedicatedDesk || (node.item && node.item->kind == 0 && node.contract);
  }
  EXPECT_TRUE(arcade);
  EXPECT_TRUE(dedicatedDesk);
  ASSERT_EQ(buildings->adminBuildings.size(), 1u);
  EXPECT_GT(buildings->adminBuildings.front()->freePlaces, 0);
  std::vector<std::string> names;
  for (BOInstance* building : buildings->placed) names.push_back(building->GetType()->GetName());
  for (const char* kind : {"Turnaround", "PostOffice", "Plane Maintain", "Cargo"})
    EXPECT_NE(std::find(names.begin(), names.end(), kind), names.end()) << kind;
  for (uint32_t list : {kList_Active, kList_Offered}) {
    bool cargo = false;
    bool passenger = false;
    for (const cAirlineContract* c : contracts->airlineLists[list]) (c->data->cargo ? cargo : passenger) = true;
    EXPECT_TRUE(cargo) << list;
    EXPECT_TRUE(passenger) << list;
  }
}

// The game benchmark's large airport, built at build time outside the save
// folder, loads as the benchmark loads it: the whole plot owned, every
// terminal working with its gates, the runways, the buildings, 150 airlines
// signed on terms that pay for their flights, about 2,000 flights a day each
// holding a slot of the day's timetable, and the cash ledger holding.
TEST_F(PreparedSavesTest, TheLargeAirportLoadsWithItsGatesAirlinesAndFlights) {
  const std::filesystem::path built = std::filesystem::path(kRunTree) / "bench" / "bench-large.kv9";
  ASSERT_TRUE(std::filesystem::is_regular_file(built)) << built;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(kRunTree) / "data" / "Save" / "Normal" / "bench-large.kv9"))
      << "the load menu would list it";
  ScratchDir dir;
  std::filesystem::create_directories(dir.Root() / "Normal");
  std::filesystem::copy_file(built, dir.Root() / "Normal" / "bench-large.kv9");
  saves.SetSaveDirectory(dir.Root().string() + "/");
  ASSERT_TRUE(saves.Load("bench-large.kv9")) << saves.Failure();
  ExpectGameOn("Port Wirra");
  cKV9_GlobalWrapper* table = saves.Table();
  cEntity_GamePlot* plot = table->gamePlot;
  uint32_t owned = 0;
  const uint32_t blocks = uint32_t{plot->GetBlockCountX()} * plot->GetBlockCountZ();
  for (uint32_t i = 0; i < blocks; ++i) owned += plot->IsOwned(i) || plot->IsUnavailable(i) ? 1 : 0;
  EXPECT_EQ(owned, blocks);
  cEntity_BuildingManager* buildings = table->buildingManager;
  size_t gates = 0;
  for (BOInstance* building : buildings->terminals) {
    auto* terminal = dynamic_cast<TerminalInstance*>(building);
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(terminal->IsFunctional()) << "terminal at " << terminal->x << "," << terminal->y;
    gates += terminal->gates.size();
  }
  EXPECT_GE(gates, 250u);
  EXPECT_GE(buildings->placed.size(), 600u);
  EXPECT_GE(buildings->runways.size(), 6u);
  cEntity_ContractManager* contracts = table->contractManager;
  EXPECT_TRUE(contracts->IsAirportFunctional());
  EXPECT_TRUE(contracts->airlineLists[kList_Pool].empty());
  const std::vector<cAirlineContract*>& airlines = contracts->airlineLists[kList_Active];
  EXPECT_GE(airlines.size(), 150u);
  // Terms agreed: an airline with no fees pays nothing when its airplanes
  // land, park and take their passengers.
  for (const cAirlineContract* airline : airlines) {
    SCOPED_TRACE(airline->GetName());
    EXPECT_GT(airline->signingPayment, 0.0);
    for (int fee : {0, 1, 2, 3, 11}) EXPECT_GT(airline->fees[fee], 0.0f) << "fee " << fee;
  }
  // Each signed flight flies once a day, in the bank of its gate slot (a
  // passenger flight) or of its storage place (a cargo flight).
  cEntity_AirportManager* airport = table->airportManager;
  size_t atGates = 0, atStorages = 0;
  for (uint32_t bank = 0; bank < cEntity_AirportManager::kBankCount; ++bank) {
    atGates += airport->passengerBanks[bank].size();
    atStorages += airport->cargoBanks[bank].size();
  }
  const size_t daily = contracts->allFlights.size();
  EXPECT_EQ(atGates + atStorages, daily);
  EXPECT_GE(daily, 1900u);
  // A gate's eight slots, one a bank.
  EXPECT_LE(atGates, cEntity_AirportManager::kBankCount * gates);
  size_t flying = 0;
  for (cFlightContract* flight : contracts->allFlights) flying += flight->CheckRequirements(table, nullptr) ? 1 : 0;
  EXPECT_EQ(flying, daily) << "flights whose airplane does not fly yet";
  EXPECT_TRUE(CheckStatLedger(table->statManager->block).holds);

  // A passenger airplane at any gate is served where it stands: a vehicle
  // of each service it sends for has a taxiway route from a building that
  // provides the service. An airplane left waiting holds its gate for hours,
  // and the flights of the later banks at that gate give up unpaid.
  cEntity_AmbientManager* ambient = table->ambientManager;
  ASSERT_NE(ambient, nullptr);
  size_t unserved = 0;
  for (BOInstance* building : buildings->terminals) {
    auto* terminal = dynamic_cast<TerminalInstance*>(building);
    for (const cPathNode* gate : terminal->gates)
      for (uint32_t s : {kService_Baggage, kService_Maintenance, kService_SecondMaintenance, kService_Catering}) {
        const auto x = static_cast<uint16_t>(gate->x + cEntity_Airplane::kArrivalCell[s][0]);
        const auto y = static_cast<uint16_t>(gate->y + cEntity_Airplane::kArrivalCell[s][1]);
        if (ambient->CanServeCell(x, y, cEntity_Airplane::kServiceKinds[s])) continue;
        if (++unserved <= 5)
          ADD_FAILURE() << cEntity_Airplane::kServiceNames[s] << " cannot reach the gate at " << gate->x << ","
                        << gate->y;
      }
  }
  EXPECT_EQ(unserved, 0u);
}

// The contract screens' tour save loads working, with every list the tour
// reads: airline offers of both fleets that stay listed (one met, one not
// yet), signed airlines past four rows with signed flights, business
// offers past four rows, hotel and gas-station contracts on both lists with
// a renewal among the offers, and three awards won.
TEST_F(PreparedSavesTest, TheContractsSaveLoadsWithEveryListOfTheContractScreen) {
  ASSERT_TRUE(saves.Load("tour-contracts.kv9")) << saves.Failure();
  ExpectGameOn("Port Wirra");
  cKV9_GlobalWrapper* table = saves.Table();
  cEntity_ContractManager* m = table->contractManager;
  EXPECT_TRUE(m->IsAirportFunctional());

  const auto& offers = m->airlineLists[kList_Offered];
  ASSERT_EQ(offers.size(), 2u);
  int met = 0;
  bool cargo = false;
  for (cAirlineContract* offer : offers) {
    SCOPED_TRACE(offer->data->name);
    offer->CheckRequirements(table, nullptr);
    EXPECT_EQ(offer->possible, 1) << "the screen would withdraw it";
    met += offer->met;
    cargo = cargo || offer->data->cargo;
  }
  EXPECT_EQ(met, 1);
  EXPECT_TRUE(cargo);

  const auto& signedAirlines = m->airlineLists[kList_Active];
  EXPECT_GT(signedAirlines.size(), 4u);
  bool signedCargo = false;
  bool signedPassenger = false;
  for (const cAirlineContract* c : signedAirlines) (c->data->cargo ? signedCargo : signedPassenger) = true;
  EXPECT_TRUE(signedCargo);
  EXPECT_TRUE(signedPassenger);
  EXPECT_FALSE(m->allFlights.empty());

  struct Lists {
    uint32_t group;
    size_t offered, signedCount;
  } lists[] = {{kGroup_Business, 5, 2}, {kGroup_Hotel, 1, 1}, {kGroup_GasStation, 1, 1}};
  for (const Lists& l : lists) {
    SCOPED_TRACE(l.group);
    EXPECT_EQ(m->BusinessList(l.group, kList_Offered).size(), l.offered);
    EXPECT_EQ(m->BusinessList(l.group, kList_Active).size(), l.signedCount);
    for (cBusinessContract* offer : m->BusinessList(l.group, kList_Offered))
      EXPECT_TRUE(offer->CheckRequirements(table, nullptr)) << offer->data->name << ": the screen would withdraw it";
  }
  EXPECT_EQ(m->BusinessList(kGroup_GasStation, kList_Offered).front()->renewal, 1);

  std::vector<std::string> won;
  table->airportManager->ListWonAwards(won);
  EXPECT_EQ(won.size(), 3u);
}

// The terminal tour's save opens on its buildings: the terminal, the
// administration, the turnaround and the cargo store each under some point
// of the screen above the in-game bar (the lowest 56 of 600 rows), where a
// right-click reaches them.
TEST_F(PreparedSavesTest, TheFurnishedSaveOpensOnItsBuildings) {
  ASSERT_TRUE(saves.Load("tour-terminal.kv9")) << saves.Failure();
  cKV9_GlobalWrapper* table = saves.Table();
  cEntity_GamePlot* plot = table->gamePlot;
  cEntity_BuildingManager* buildings = table->buildingManager;
  const platform::RECT& client = table->clientRect;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  ASSERT_GT(width, 0);
  const auto under = [&](int x, int y) -> BOInstance* {
    int32_t cx = 0;
    int32_t cz = 0;
    return plot->PickCellAt(x, y, &cx, &cz) ? buildings->GetInstanceAt(cx, cz) : nullptr;
  };
  std::vector<std::string> seen;
  const int barTop = height - height * 56 / 600;
  for (int y = 0; y < barTop; y += 8) {
    for (int x = 0; x < width; x += 8) {
      if (BOInstance* building = under(x, y)) seen.push_back(building->GetType()->GetName());
    }
  }
  for (const char* name : {"Commuter Terminal", "Admin", "Turnaround", "Cargo"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
}

// An unknown location or an unsafe save name writes nothing and says why; a
// missing save does not load and leaves the game as it was.
TEST_F(PreparedSavesTest, BadRequestsWriteNothingAndSayWhy) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.Root() / "Normal");
  saves.SetSaveDirectory(dir.Root().string() + "/");
  struct Case {
    const char* name;
    const char* location;
    const char* save;
    const char* why;
  };
  const Case cases[] = {
      {"unknown location", "Atlantis", "atlantis.kv9", "no location \"Atlantis\""},
      {"path in the save name", "Lindholm", "../escape.kv9", "could not be saved"},
      {"empty save name", "Lindholm", "", "could not be saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(saves.SaveNewGame(c.location, c.save));
    EXPECT_NE(saves.Failure().find(c.why), std::string::npos) << saves.Failure();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Root() / "Normal"));
  EXPECT_FALSE(std::filesystem::exists(dir.Root() / "escape.kv9"));

  ASSERT_TRUE(saves.SaveNewGame("Takamori", "kept.kv9")) << saves.Failure();
  EXPECT_FALSE(saves.Load("missing.kv9"));
  ExpectGameOn("Takamori");
}

// The preview a save keeps after its header, decoded; false when the header
// fails or the preview is not a DXT1 picture.
bool StoredPreview(cKV9_GameScenario* scenario, const std::string& path, uint32_t* width, uint32_t* height,
                   std::vector<uint32_t>* pixels) {
  cSerializer file;
  if (!file.Initialize(path, false) || !scenario->CheckSaveHeader(&file)) return false;
  SerialBlock block;
  uint32_t size = 0;
  if (!file.ReadBlock(&block, &size) || size == 0) return false;
  return platform::testing::DecodeDxt1Dds(block.get(), size, width, height, pixels);
}

// The build's savetool draws its games: every prepared save's preview is a
// picture (many colours, not a black frame), and games on other locations
// or built otherwise have other pictures.
TEST_F(PreparedSavesTest, TheBuiltSavesCarryAPictureOfTheirGame) {
  const char* const cases[] = {
      "Save/Normal/lindholm.kv9",      "Save/Normal/kasumbe.kv9",        "Save/Normal/tour-pda.kv9",
      "Save/Normal/tour-terminal.kv9", "Save/Normal/tour-contracts.kv9",
  };
  std::vector<std::vector<uint32_t>> pictures;
  for (const char* save : cases) {
    SCOPED_TRACE(save);
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(StoredPreview(saves.Scenario(), kRunTree + "/data/" + save, &width, &height, &pixels));
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 192u);
    EXPECT_GE(platform::testing::DistinctColours(pixels), 64u);
    const uint32_t mean = platform::testing::MeanColour(pixels);
    EXPECT_GT(platform::testing::ChannelDiff(mean, 0), 24) << std::hex << mean;
    for (const auto& other : pictures) EXPECT_NE(pixels, other) << "the same picture as a save before it";
    pictures.push_back(std::move(pixels));
  }
}

}  // namespace
