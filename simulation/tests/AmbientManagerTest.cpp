/*
 * Tests the ambient manager in an airport test world. It covers settings read from the
 * configuration, passenger and cargo airplane creation, the saved blob of flight ids and how it
 * loads back, the tick's cleanup, parking income, the traffic limit, maintenance vehicles and
 * service reach. SetUp spawns a fresh manager through the action factory and installs it as the
 * world table's ambient manager. TearDown clears it and puts the world's own ambient instance
 * back. Airplanes are made from flights already placed at the airport, so PlacedFlight runs before
 * CreatePassengerAirplane.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "simulation/Airplane.h"
#include "simulation/AmbientManager.h"
#include "simulation/StatManager.h"
#include "simulation/tests/AirportTestWorld.h"

namespace {

using airporttest::AirportWorld;

// Copies the manager's saved blob into a vector of exactly size bytes. A failed Save yields an
// empty vector, so the size checks in the tests also catch a failing save.
std::vector<uint8_t> SaveBytes(cEntity_AmbientManager& m) {
  SerialBlock block;
  uint32_t size = 0;
  if (!m.Save(&block, &size)) return {};
  return std::vector<uint8_t>(block.get(), block.get() + size);
}

class AmbientManagerTest : public ::testing::Test {
 protected:
  // Both spawns are registered before SpawnEntity, since the manager is made by its spawn name. A
  // failed spawn, or a result that is not a cEntity_AmbientManager, stops the test at the
  // assertions.
  void SetUp() override {
    ASSERT_TRUE(a.w.world.ready);
    a.w.world.random.UseLower();
    a.w.world.table.actionFactory->RegisterSpawn(&spawnManager);
    a.w.world.table.actionFactory->RegisterSpawn(&spawnAirplane);
    cEntity_Base* made = nullptr;
    ASSERT_EQ(a.w.world.manager->SpawnEntity(cEntity_AmbientManager::kSpawnName, &made), 0);
    m = dynamic_cast<cEntity_AmbientManager*>(made);
    ASSERT_NE(m, nullptr);
    // Other code reaches the manager through the world table, so the spawned one replaces the
    // default there until TearDown restores a.ambient.
    a.w.world.table.ambientManager = m;
    m->LoadSettings();
    m->RegisterAndRestore();
    a.w.manager.running = 1;
    a.BasicAirport(2, 2);
    airline = a.ActiveAirline("Ambient Air");
  }
  void TearDown() override {
    // Clear finishes every airplane the manager still holds, so none outlives the test once the
    // table's default manager is restored.
    if (m) m->Clear();
    a.w.world.table.ambientManager = &a.ambient;
  }
  // Signs a flight with the test airline and places it at the airport. A failed placement is
  // recorded by the EXPECT, but the flight is still returned.
  cFlightContract* PlacedFlight() {
    cFlightContract* flight = a.SignedFlight(airline);
    EXPECT_TRUE(a.airport->PlacePassengerFlight(flight));
    return flight;
  }

  AirportWorld a;
  SpawnAmbientManager spawnManager;
  SpawnAirplane spawnAirplane;
  cEntity_AmbientManager* m = nullptr;
  cAirlineContract* airline = nullptr;
};

TEST_F(AmbientManagerTest, SettingsComeFromTheConfiguration) {
  // Before any change the limit is 15 and hourly parking is 33. After new App values and a second
  // LoadSettings, the new values are read, so LoadSettings can be called again on a live manager.
  EXPECT_EQ(m->ambientLimit, 15);
  EXPECT_EQ(m->hourlyParking, 33.0f);
  a.w.world.config.SetValue("App", "AmbientLimit", "40");
  a.w.world.config.SetValue("App", "LongTermParking", "12.5");
  m->LoadSettings();
  EXPECT_EQ(m->ambientLimit, 40);
  EXPECT_EQ(m->longTermParking, 12.5f);
}

TEST_F(AmbientManagerTest, AirplanesAreMadeForTheirGateAndListed) {
  cFlightContract* flight = PlacedFlight();
  // The gate is the gate node for the flight's first slot key at the terminal, and the stand index
  // is the second slot key. The airplane starts holding and is registered with the clock.
  m->CreatePassengerAirplane(flight, a.runway, a.terminal);
  ASSERT_EQ(m->airplanes.size(), 1u);
  cEntity_Airplane* airplane = m->airplanes[0];
  EXPECT_EQ(airplane->flight, flight);
  EXPECT_EQ(airplane->gate, a.site.GateNode(a.terminal, flight->slotKeys[0]));
  EXPECT_EQ(airplane->standIndex, flight->slotKeys[1]);
  EXPECT_EQ(airplane->phase, uint32_t{kPhase_Holding});
  EXPECT_TRUE(a.w.world.Clock().IsRegistered(airplane));
  // With noAmbients set, a further call makes no airplane, so the list stays at one.
  m->noAmbients = 1;
  m->CreatePassengerAirplane(PlacedFlight(), a.runway, a.terminal);
  EXPECT_EQ(m->airplanes.size(), 1u);
}

TEST_F(AmbientManagerTest, BlobKeepsTheFlightIdsOfTheAirplaneList) {
  cFlightContract* first = PlacedFlight();
  cFlightContract* second = PlacedFlight();
  m->CreatePassengerAirplane(first, a.runway, a.terminal);
  m->CreatePassengerAirplane(PlacedFlight(), a.runway, a.terminal);
  m->CreatePassengerAirplane(second, a.runway, a.terminal);
  m->airplanes[1]->Finish();  // leaves a null entry
  const std::vector<uint8_t> bytes = SaveBytes(*m);
  // The blob is a little-endian count followed by one 32-bit word per list entry: 3 entries give 4
  // + 3 * 4 = 16 bytes.
  ASSERT_EQ(bytes.size(), 16u);
  auto word = [&](size_t i) {
    return uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
           uint32_t(bytes[4 * i + 3]) << 24;
  };
  EXPECT_EQ(word(0), 3u);
  EXPECT_EQ(word(1), first->flightId);
  // The finished airplane's slot is written as 0xFFFFFFFF, so each airplane's position in the list
  // is kept.
  EXPECT_EQ(word(2), 0xFFFFFFFFu);
  EXPECT_EQ(word(3), second->flightId);

  // A loaded game gets the airplanes back at their gates, in the same order.
  m->Clear();
  // LoadFromBlob only takes the ids. After RegisterAndRestore the list holds two airplanes, so the
  // marker entry gives no airplane, and the restored ones stand at their gates with arrival done.
  ASSERT_TRUE(m->LoadFromBlob(bytes.data(), static_cast<uint32_t>(bytes.size())));
  m->RegisterAndRestore();
  ASSERT_EQ(m->airplanes.size(), 2u);
  EXPECT_EQ(m->airplanes[0]->flight, first);
  EXPECT_EQ(m->airplanes[0]->phase, uint32_t{kPhase_AtGate});
  EXPECT_EQ(m->airplanes[0]->arrivalDone, 1);
  EXPECT_EQ(m->airplanes[1]->flight, second);
  std::vector<uint8_t> again = SaveBytes(*m);
  // Saved again, the list has no gap: 4 + 2 * 4 = 12 bytes.
  EXPECT_EQ(again.size(), 12u);
}

TEST_F(AmbientManagerTest, CorruptBlobsAreRefusedWithNothingKept) {
  // flightsToRestore is seeded with 42, so each case can show that a refused blob leaves the
  // earlier list untouched.
  m->flightsToRestore = {42};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"count without ids", {2, 0, 0, 0, 1, 0, 0, 0}},
      {"a stray byte", {1, 0, 0, 0, 1, 0, 0, 0, 9}},
      {"a huge count", {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  // Each blob's length disagrees with its count. Count 2 needs 4 + 8 = 12 bytes but 8 are given.
  // Count 1 needs 8 bytes but 9 are given. A count of 0xFFFFFFFF comes with no ids at all, and the
  // empty blob has no count.
  for (const Case& c : cases) {
    EXPECT_FALSE(m->LoadFromBlob(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.name;
    EXPECT_EQ(m->flightsToRestore, std::vector<uint32_t>{42}) << c.name;
  }
}

TEST_F(AmbientManagerTest, ClearFinishesCargoAirplanesToo) {
  // A cargo airplane needs a storage building: a placed instance registered as storage with the
  // site, whose drop-off node becomes the airplane's gate.
  simkit::FakeInstance* storage = a.Place(7, "Cargo");
  a.site.AddStorage(storage, storage->GetType()->GetTypeWord(), 3, 0, 2);
  cAirlineContract* freight = a.ActiveAirline("Ambient Freight", true);
  cFlightContract* flight = a.SignedFlight(freight, 0, true);
  m->CreateCargoAirplane(flight, a.runway, storage);
  ASSERT_EQ(m->cargoAirplanes.size(), 1u);
  cEntity_Airplane* airplane = m->cargoAirplanes[0];
  EXPECT_EQ(airplane->cargoFlight, 1);
  EXPECT_EQ(airplane->gate, a.site.DropoffNode(storage));
  // Only the 4-byte count is written, because the passenger list is empty.
  EXPECT_EQ(SaveBytes(*m).size(), 4u);  // cargo airplanes are not saved
  m->Clear();
  EXPECT_TRUE(airplane->finished);
  EXPECT_TRUE(airplane->IsMarkedForRemoval());
  EXPECT_TRUE(m->cargoAirplanes.empty());
}

TEST_F(AmbientManagerTest, TheTickDropsEveryFinishedAirplane) {
  // Four airplanes are made and the first and third are finished. One tick must remove both and
  // keep the other two in their order.
  for (int i = 0; i < 4; ++i) m->CreatePassengerAirplane(PlacedFlight(), a.runway, a.terminal);
  ASSERT_EQ(m->airplanes.size(), 4u);
  cEntity_Airplane* second = m->airplanes[1];
  cEntity_Airplane* last = m->airplanes[3];
  m->airplanes[0]->Finish();
  m->airplanes[2]->Finish();
  m->OnTime(0, 0, kTimeEvent_Tick, 1.0f);
  EXPECT_EQ(m->airplanes, (std::vector<cEntity_Airplane*>{second, last}));
  // The saved list holds the live airplanes' flights only.
  const std::vector<uint8_t> bytes = SaveBytes(*m);
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(bytes[0], 2u);
  // No id word in the saved list is the all-ones marker, since the tick left no gaps.
  for (size_t i = 4; i < bytes.size(); i += 4) EXPECT_NE(bytes[i] & bytes[i + 1] & bytes[i + 2] & bytes[i + 3], 0xFF);

  simkit::FakeInstance* storage = a.Place(7, "Cargo");
  a.site.AddStorage(storage, storage->GetType()->GetTypeWord(), 3, 0, 2);
  cAirlineContract* freight = a.ActiveAirline("Ambient Freight", true);
  for (int i = 0; i < 2; ++i) m->CreateCargoAirplane(a.SignedFlight(freight, 0, true), a.runway, storage);
  ASSERT_EQ(m->cargoAirplanes.size(), 2u);
  m->cargoAirplanes[0]->Finish();
  m->cargoAirplanes[1]->Finish();
  // The same tick also drops finished cargo airplanes.
  m->OnTime(0, 0, kTimeEvent_Tick, 1.0f);
  EXPECT_TRUE(m->cargoAirplanes.empty());
}

TEST_F(AmbientManagerTest, ParkingPaysByTheLotsLevel) {
  struct Case {
    const char* name;
    uint8_t level;
    bool upper;
    double paid;
  } cases[] = {
      {"hourly, one hour", 1, false, 4.0},
      {"hourly, four hours", 1, true, 16.0},
      {"short-term, two days", 2, false, 2 * 24 * 2.5},
      {"short-term, five days", 2, true, 5 * 24 * 2.5},
      {"long-term, five days", 3, false, 5 * 24 * 1.5},
      {"long-term, fourteen days", 3, true, 14 * 24 * 1.5},
  };
  for (const Case& c : cases) {
    // The ternary only picks which end of the random range the next draw uses. The lower end gives
    // each level's shortest stay and the upper end its longest, e.g. short-term pays 2 * 24 * 2.5
    // = 120 or 5 * 24 * 2.5 = 300.
    c.upper ? a.w.world.random.UseUpper() : a.w.world.random.UseLower();
    simkit::FakeInstance* lot = a.Place(3, "Lot " + std::to_string(c.level), c.level);
    const double parking = a.w.world.stats->block.parkingIncome;
    const double cash = a.w.world.stats->block.cash;
    // Parking income is added both to parkingIncome and to cash, so both differences are checked.
    m->SpawnVehicle(1, 1, 2, 2, kVehicleKind_Parking, lot, 0);
    EXPECT_DOUBLE_EQ(a.w.world.stats->block.parkingIncome - parking, c.paid) << c.name;
    EXPECT_DOUBLE_EQ(a.w.world.stats->block.cash - cash, c.paid) << c.name;
    // A drop-off car pays nothing.
    m->SpawnVehicle(1, 1, 2, 2, kVehicleKind_DropOff, lot, 0);
    EXPECT_DOUBLE_EQ(a.w.world.stats->block.parkingIncome - parking, c.paid) << c.name;
  }
}

// trafficCount is the count before the new vehicle: at 15 one more is let in, and at 16 it is
// refused. A closed airport or stopped flights refuse ordinary traffic whatever the count. The
// case with kind 0x100 is let through at 100 with the airport closed and flights stopped.
TEST_F(AmbientManagerTest, OrdinaryTrafficIsRefusedOverTheLimitOrWhenClosed) {
  struct Case {
    const char* name;
    int32_t traffic;
    uint8_t closure, running;
    uint32_t kind;
    bool refused;
  } cases[] = {
      {"15 of 15: one more is let in", 15, 0, 1, kVehicleKind_DropOff, false},
      {"16 of 15: refused", 16, 0, 1, kVehicleKind_DropOff, true},
      {"closed airport", 0, 1, 1, kVehicleKind_DropOff, true},
      {"flights not running", 0, 0, 0, kVehicleKind_DropOff, true},
      {"service vehicles pass the limit", 100, 1, 0, 0x100, false},
  };
  for (const Case& c : cases) {
    m->trafficCount = c.traffic;
    m->refusedCount = 0;
    a.airport->closure = c.closure;
    a.w.manager.running = c.running;
    // refusedCount is reset before each call, so the check sees only this call's refusal.
    m->SpawnVehicle(1, 1, 2, 2, c.kind, nullptr, 0);
    EXPECT_EQ(m->refusedCount, c.refused ? 1 : 0) << c.name;
  }
}

TEST_F(AmbientManagerTest, AMaintenanceVehicleThatCannotBeMadeStopsTheWait) {
  cFlightContract* flight = PlacedFlight();
  m->CreatePassengerAirplane(flight, a.runway, a.terminal);
  cEntity_Airplane* airplane = m->airplanes[0];
  airplane->servicesUnderWay[kService_Maintenance] = 1;
  airplane->servicesUnderWay[kService_Catering] = 1;
  // Both services are marked under way. When the maintenance vehicle cannot be made, only the
  // maintenance flag is cleared, so the airplane stops waiting for it while catering stays
  // pending.
  m->SpawnMaintenanceVehicle(1, 1, true, 0x10, airplane);
  EXPECT_EQ(airplane->servicesUnderWay[kService_Maintenance], 0);
  EXPECT_EQ(airplane->servicesUnderWay[kService_Catering], 1);
}

// Whether a service vehicle can reach a cell follows the taxiway links as
// they are at the time of asking, and the same question on unchanged links
// is answered without searching again.
TEST_F(AmbientManagerTest, ServiceReachFollowsTheLinksAndIsNotSearchedAgain) {
  // The depot serves kind 0x10 and reaches the taxiway at cell (10, 5). A strip on row 5 runs from
  // x 10 to 14, and the cases rely on it.
  constexpr uint32_t kKind = 0x10;
  simkit::FakeInstance* depot = a.Place(3, "Depot");
  depot->taxiwayAccess = {{10, 5, 1, 1}};
  a.site.SetServiceKinds(depot, kKind);
  a.Strip(10, 14, 5);
  simkit::FakePathFinder& finder = a.w.world.pathFinder;
  // The request count is noted so that the end of the test can show CanServeCell leaves no path
  // request pending.
  const size_t requests = finder.RequestCount();

  struct Case {
    const char* name;
    std::function<void()> change;
    uint16_t x;
    uint32_t kind;
    bool served;
  } cases[] = {
      {"the end of the strip", [] {}, 14, kKind, true},
      {"a kind the depot does not serve", [] {}, 14, 0x20, false},
      {"the depot's own access cell", [] {}, 10, kKind, false},
      {"a cell without a node", [] {}, 15, kKind, false},
      {"the strip cut in the middle", [&] { finder.RemoveNode(finder.GetNodeAt(12, 5)); }, 14, kKind, false},
      {"the cut mended", [&] { a.site.Node(12, 5); }, 14, kKind, true},
      {"the strip made longer", [&] { a.site.Node(15, 5); }, 15, kKind, true},
  };
  // The cases run in order and their changes build up. The cut at (12, 5) stays until the next
  // case makes that node again, and the last case lengthens the mended strip to x 15.
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(m->CanServeCell(c.x, 5, c.kind), c.served) << c.name;
  }

  // After the cases the links stop changing, so twenty more identical questions must be answered
  // from the stored result with no new search.
  const size_t searched = finder.searches;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(m->CanServeCell(14, 5, kKind));
  EXPECT_EQ(finder.searches, searched);
  EXPECT_EQ(finder.RequestCount(), requests);  // no request is left behind
}

}  // namespace
