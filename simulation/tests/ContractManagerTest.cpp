/*
 * Exercises the contract manager entity against a ContractWorld: spawning it by name, reading its
 * airline, airplane and business tables, filling pools on Start, drifting satisfaction on the
 * daily clock, and saving or parsing its binary blob. The fixture gives each test a fresh world,
 * and tests that spawn a manager publish it in the world table, then set that pointer back to
 * nullptr before ending. Snapshot and SaveBytes reduce a manager to names, counts and bytes, so
 * blob tests can compare state across a save, a parse or a refused parse. Table tests that need no
 * spawn use the world's own w.manager.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/frame/GameManager.h"
#include "engine/entity/ActionFactory.h"
#include "engine/files/DataFile.h"
#include "simulation/ContractRecords.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationSpawns.h"
#include "simulation/tests/ContractTestWorld.h"

namespace {

using namespace contracttest;

// Total airlines read, summed over every per-continent array and the international one; the spawn
// test expects at least 30 from the data/ tables.
size_t AirlineCount(const cEntity_ContractManager& m) {
  size_t n = 0;
  for (const auto& array : m.airlines) n += array.size();
  return n;
}

// The lists as names, to compare a manager before and after.
std::vector<std::string> Snapshot(const cEntity_ContractManager& m) {
  // Each list opens with a "|" marker, so moving an entry between neighbouring lists changes the
  // result. An airline appears as name:open/signed, so "Air:12/1" means 12 open flights and 1
  // signed.
  std::vector<std::string> out;
  for (const auto& list : m.airlineLists) {
    out.push_back("|");
    for (const cAirlineContract* c : list) {
      out.push_back(c->GetName() + ":" + std::to_string(c->openFlights.size()) + "/" +
                    std::to_string(c->signedFlights.size()));
    }
  }
  for (const auto& group : m.businessLists) {
    for (const auto& list : group) {
      out.push_back("|");
      for (const cBusinessContract* c : list) out.push_back(c->GetName());
    }
  }
  // The last entry runs the two flags together after the flight count and the next id: 40 flights,
  // next id 41 and both flags set give "40 41 11".
  out.push_back(std::to_string(m.allFlights.size()) + " " + std::to_string(m.nextFlightId) + " " +
                std::to_string(m.baseRequirementsMet) + std::to_string(m.running));
  return out;
}

// An empty vector is returned when Save refuses, so callers test emptiness for failure; otherwise
// exactly the size Save reported is copied out of the block.
std::vector<uint8_t> SaveBytes(cEntity_ContractManager& m) {
  SerialBlock block;
  uint32_t size = 0;
  if (!m.Save(&block, &size)) return {};
  return std::vector<uint8_t>(block.get(), block.get() + size);
}

class ContractManagerTest : public ::testing::Test {
 protected:
  // Stops the test at once when the world failed to come up, before BuildWorld touches it.
  void SetUp() override {
    ASSERT_TRUE(w.world.ready);
    w.world.BuildWorld();
  }
  // The amenity types and terminal objects our business table names.
  void AddBusinessBuildings() {
    // These are registered as level-1 amenity types and as type-4, level-1 terminal objects. The
    // spawn test calls this first and then expects every business in the tables to land in a pool
    // after Start.
    for (const char* name : {"Hotel", "Budget Inn", "Gas Station", "Truck Stop", "Car Rental", "Restaurant", "Bank"})
      w.world.buildings.AddNamedType(kBuildingClass_Amenity, name, 1);
    for (const char* name :
         {"Check-in Desk", "Newsstand", "Coffee Shop", "Gift Shop", "Duty Free Shop", "Bookstore", "Bramwick Arcade"}) {
      auto item = std::make_unique<TerminalItem>();
      item->name = name;
      item->type = 4;
      item->level = 1;
      w.world.buildings.terminalObjects.push_back(std::move(item));
    }
  }
  // The manager of the world's table spawned by name, tables read from data/.
  cEntity_ContractManager* Spawn() {
    // The spawn must be registered with the action factory before SpawnEntity can resolve
    // kSpawnName. A failed status, or an entity of another class, yields nullptr, and every caller
    // asserts against that.
    w.world.table.actionFactory->RegisterSpawn(&spawn_);
    cEntity_Base* made = nullptr;
    if (status::Failed(w.world.manager->SpawnEntity(cEntity_ContractManager::kSpawnName, &made))) return nullptr;
    auto* m = dynamic_cast<cEntity_ContractManager*>(made);
    if (!m) return nullptr;
    // The manager is published in the world table before Init runs; callers reset this pointer to
    // nullptr at the end of each test that spawns.
    w.world.table.contractManager = m;
    m->Init();
    return m;
  }
  ContractWorld w;
  SpawnContractManager spawn_;
};

TEST_F(ContractManagerTest, SpawnedByNameReadsOurTablesAndRunsOnTheClock) {
  AddBusinessBuildings();
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  // Counts come from the shipped data/ tables, so these are lower bounds rather than exact sizes.
  EXPECT_GE(AirlineCount(*m), 30u);
  // Every continent needs at least four airlines, among them a cargo one and a passenger one of
  // demand 0. Each must be filed under its own continent and none marked international.
  for (uint32_t c = 0; c < kContinentCount; ++c) {
    bool cargo = false, level0 = false;
    for (const AirlineData* a : m->airlines[c]) {
      cargo |= a->cargo != 0;
      level0 |= !a->cargo && a->demand == 0;
      EXPECT_EQ(a->continent, c);
      EXPECT_FALSE(a->international);
    }
    EXPECT_GE(m->airlines[c].size(), 4u) << c;
    EXPECT_TRUE(cargo && level0) << c;
  }
  // demandSeen is indexed by demand, so this relies on the reader refusing demand above 3, as
  // AirlineTableRecords checks. The international array must cover all four levels and hold a
  // cargo airline.
  bool demandSeen[4] = {}, intlCargo = false;
  for (const AirlineData* a : m->airlines[kInternationalArray]) {
    demandSeen[a->demand] = true;
    intlCargo |= a->cargo != 0;
  }
  EXPECT_TRUE(demandSeen[0] && demandSeen[1] && demandSeen[2] && demandSeen[3] && intlCargo);
  // The logo path keeps its backslash as read.
  EXPECT_EQ(m->airlines[kInternationalArray].front()->logo.find('\\') != std::string::npos, true);
  // For each size class there must be at least two passenger models and one cargo model, with one
  // of each available in 1970, the year the test world treats as current.
  for (uint32_t s = 0; s < kSizeClassCount; ++s) {
    EXPECT_GE(m->passengerPlanes[s].size(), 2u) << s;
    EXPECT_GE(m->cargoPlanes[s].size(), 1u) << s;
    bool fromStart = false, fromStartCargo = false;
    for (const AirplaneData* p : m->passengerPlanes[s]) fromStart |= p->yearAvailable == 1970;
    for (const AirplaneData* p : m->cargoPlanes[s]) fromStartCargo |= p->yearAvailable == 1970;
    EXPECT_TRUE(fromStart && fromStartCargo) << s;
  }
  ASSERT_GE(m->businesses.size(), 12u);
  for (const BusinessData* b : m->businesses) EXPECT_GT(b->requiredTraffic, 0) << b->name;

  // Start uses the scenario's continent to choose which domestic array joins the international
  // airlines in the pool; a return of 0 means success.
  w.world.scenario.continent = 2;
  ASSERT_EQ(m->Start(), 0);
  // Domestic airlines of continent 2 and every international one, each
  // with 10-15 flights; every business found a building or terminal object.
  EXPECT_EQ(m->airlineLists[kList_Pool].size(), m->airlines[2].size() + m->airlines[kInternationalArray].size());
  for (const cAirlineContract* c : m->airlineLists[kList_Pool]) {
    EXPECT_GE(c->openFlights.size(), 10u);
    EXPECT_LE(c->openFlights.size(), 15u);
  }
  size_t businesses = 0;
  for (auto& group : m->businessLists) businesses += group[kList_Pool].size();
  EXPECT_EQ(businesses, m->businesses.size());

  // Registered with the real clock: the daily drift reaches active airlines.
  cAirlineContract* airline = m->airlineLists[kList_Pool].front();
  m->airlineLists[kList_Pool].erase(m->airlineLists[kList_Pool].begin());
  m->airlineLists[kList_Active].push_back(airline);
  airline->satisfaction = 50.0f;
  m->running = 1;
  m->baseRequirementsMet = 1;
  w.world.RunDays(1, 50000);
  EXPECT_GT(airline->satisfaction, 50.0f);
  // Stop empties the active list again.
  m->Stop();
  EXPECT_TRUE(m->airlineLists[kList_Active].empty());
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractManagerTest, AirlineTableRecords) {
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  // A level-2, type-1 terminal object named Desk, so an item naming it is found while "Nothing" is
  // dropped.
  w.world.buildings.terminalObjects.push_back(std::make_unique<TerminalItem>());
  w.world.buildings.terminalObjects.back()->name = "Desk";
  w.world.buildings.terminalObjects.back()->type = 1;
  w.world.buildings.terminalObjects.back()->level = 2;
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> filed;  // "array:name:items"
  };
  // The cases show the fields read per record: name (quotes allow spaces), logo, cargo,
  // international, continent, demand, then terminal item names up to ";". Numbers are read from
  // their start, so "4junk" files under continent 4. Each case's expected list holds only its own
  // airlines, so every read replaces what the last one filed.
  const Case cases[] = {
      {"six tokens make no airline", "A logo 0 0 1 2", {}},
      {"one domestic with a found and a missing item", "\"Air One\" l 0 0 3 1 Desk Nothing ;", {"3:Air One:1"}},
      {"international to array 6", "Intl l 0 1 2 3 ;", {"6:Intl:0"}},
      {"last record without its ;", "A l 0 0 1 0 ; B l 1 0 1 2 Desk", {"1:A:0", "1:B:1"}},
      {"numbers read from their start", "N l 1x 0 4junk 2 ;", {"4:N:0"}},
      {"continent 7 refused", "Bad l 0 0 7 1 ; Good l 0 0 1 1 ;", {"1:Good:0"}},
      {"continent 255 refused", "Bad l 0 0 255 1 ;", {}},
      {"demand 4 refused", "Bad l 0 0 1 4 ;", {}},
      {"negative demand refused", "Bad l 0 0 1 -1 ;", {}},
  };
  for (const Case& c : cases) {
    m->ReadAirlineTable(c.text);
    std::vector<std::string> filed;
    // Arrays 0 to kInternationalArray are included; an international record with continent 2 still
    // lands in array 6.
    for (uint32_t a = 0; a <= kInternationalArray; ++a) {
      for (const AirlineData* d : m->airlines[a])
        filed.push_back(std::to_string(a) + ":" + d->name + ":" + std::to_string(d->terminalItems.size()));
    }
    EXPECT_EQ(filed, c.filed) << c.name;
  }
  // A found item copies the terminal object's type and level.
  m->ReadAirlineTable("X l 0 0 1 2 Desk ;");
  ASSERT_EQ(m->airlines[1].size(), 1u);
  ASSERT_EQ(m->airlines[1][0]->terminalItems.size(), 1u);
  EXPECT_EQ(m->airlines[1][0]->terminalItems[0].type, 1);
  EXPECT_EQ(m->airlines[1][0]->terminalItems[0].level, 2u);
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractManagerTest, AirplaneTableDefaultsAndRefusals) {
  // Size class comes from scale, so Named lands in cargo class 3 and the sections with scale 4 and
  // -1 are refused. Bare has no scale and goes to passenger class 0.
  ASSERT_TRUE(w.manager.ReadAirplaneTable(
      "[Bare]\nmodel_path = m.ssm\n"
      "[Named]\nname = Freighter\ncargo = true\nscale = 3\nmax_passengers = 70000\nyear_available = 1985\n"
      "taxi_cur_vel = 4.5\n"
      "[Huge]\nname = Too Big\nscale = 4\n"
      "[Negative]\nname = Below\nscale = -1\n"));
  ASSERT_EQ(w.manager.passengerPlanes[0].size(), 1u);
  const AirplaneData* bare = w.manager.passengerPlanes[0][0];
  EXPECT_EQ(bare->name, "");  // "name" always replaces the section name
  EXPECT_EQ(bare->model, "m.ssm");
  EXPECT_EQ(bare->yearAvailable, 0);
  EXPECT_EQ(bare->maxPassengers, 0);
  // Unset keys keep their defaults: 0 for numbers and kNoFloat for the taxi velocity.
  EXPECT_EQ(bare->taxiVel, CDataFile::kNoFloat);
  ASSERT_EQ(w.manager.cargoPlanes[3].size(), 1u);
  const AirplaneData* named = w.manager.cargoPlanes[3][0];
  EXPECT_EQ(named->name, "Freighter");
  // 70000 does not fit 16 bits, and only its low part remains: 70000 - 65536 = 4464.
  EXPECT_EQ(named->maxPassengers, static_cast<uint16_t>(70000));
  EXPECT_EQ(named->yearAvailable, 1985);
  EXPECT_FLOAT_EQ(named->taxiVel, 4.5f);
  size_t total = 0;
  for (uint32_t s = 0; s < kSizeClassCount; ++s) total += w.manager.passengerPlanes[s].size() + w.manager.cargoPlanes[s].size();
  // Only the two accepted sections were filed.
  EXPECT_EQ(total, 2u);
}

TEST_F(ContractManagerTest, BusinessTableFields) {
  // 260 - 256 = 4 and 65636 - 65536 = 100 give the expected type and traffic. Scale 2 becomes
  // demand 2, and the section name becomes the business name.
  ASSERT_TRUE(w.manager.ReadBusinessTable(
      "[Kiosk]\nlogo = k.dds\nbusiness_type = 260\nscale = 2\nrequired_traffic = 65636\n[Plain]\n"));
  ASSERT_EQ(w.manager.businesses.size(), 2u);
  EXPECT_EQ(w.manager.businesses[0]->name, "Kiosk");
  EXPECT_EQ(w.manager.businesses[0]->logo, "k.dds");
  EXPECT_EQ(w.manager.businesses[0]->businessType, 4);  // low 8 bits
  EXPECT_EQ(w.manager.businesses[0]->demand, 2);
  EXPECT_EQ(w.manager.businesses[0]->requiredTraffic, 100);  // low 16 bits
  EXPECT_EQ(w.manager.businesses[1]->requiredTraffic, 0);
  // An empty table still succeeds and leaves none of the businesses from the earlier read.
  EXPECT_TRUE(w.manager.ReadBusinessTable(""));
  EXPECT_TRUE(w.manager.businesses.empty());
}

TEST_F(ContractManagerTest, BaseRequirementsMakeTheAirportFunctional) {
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  m->Start();
  struct Piece {
    uint8_t classCode;
    const char* name;
  };
  // Each piece is built at level 1 with no owner; the cases then change one piece at a time.
  const Piece pieces[] = {{5, "Terminal"},  {8, "Runway"},          {3, "Parking Lot"},  {11, "Plane Maintain"},
                          {11, "Turnaround"}, {12, "Control Tower"}, {9, "fire station"}};
  // A throwaway airline contract that serves only as a non-null owner for the dedicated case.
  AirlineData other{"Other", "", 0, 0, 0, 0, {}};
  cAirlineContract owner(&other);
  std::vector<simkit::FakeInstance*> built;
  for (const Piece& p : pieces) built.push_back(w.Build(p.classCode, p.name, 1, nullptr));

  const size_t posted = w.world.pda->posted.size();
  struct Case {
    const char* name;
    int piece;             // the one changed
    bool functional;       // its functional state
    cContract* dedicated;  // its owner
    bool airportWorks;
  };
  const Case cases[] = {
      {"a building not yet working does not count", 6, false, nullptr, false},
      {"a building dedicated to a contract does not count", 6, true, &owner, false},
      {"the last base building makes the airport work", 6, true, nullptr, true},
      {"losing the runway stops it", 1, false, nullptr, false},
      {"the runway back", 1, true, nullptr, true},
  };
  size_t afterFirst = 0;
  // A piece counts toward the base only when functional and not dedicated to any contract;
  // CheckAirportFunctional is rerun after each change.
  for (const Case& c : cases) {
    built[c.piece]->functional = c.functional;
    built[c.piece]->owner = c.dedicated;
    m->CheckAirportFunctional();
    EXPECT_EQ(m->IsAirportFunctional(), c.airportWorks) << c.name;
    // afterFirst records the message count at the first case where the airport works; later
    // toggles must post nothing more.
    if (c.airportWorks && !afterFirst) afterFirst = w.world.pda->posted.size();
  }
  EXPECT_EQ(m->running, 1);
  // The standard message and the first airline offer went out the first
  // time only.
  ASSERT_GE(afterFirst, posted + 1);
  EXPECT_EQ(w.world.pda->posted.size(), afterFirst);
  // Every message beyond the standard one belongs to an offered airline, so the offered list must
  // match that difference.
  EXPECT_EQ(m->airlineLists[kList_Offered].size(), afterFirst - posted - 1);
  m->Stop();
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractManagerTest, NewGameFlightDrawsStayInsideTheSizeClasses) {
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  m->ClearTables();
  // These are continent-0 domestic airlines of demand 0 and 3, a domestic cargo airline, and an
  // international one that joins every pool but is left out of the comparison.
  m->ReadAirlineTable("Low l 0 0 0 0 ; High l 0 0 0 3 ; Freight l 1 0 0 1 ; Far l 0 1 6 2 ;");
  // Passenger models in classes 1 and 3 only; cargo in class 3 only.
  m->ReadAirplaneTable("[a]\nname = One\nscale = 1\n[b]\nname = Three\nscale = 3\n[c]\nname = Box\ncargo = 1\nscale = 3\n");
  struct Case {
    const char* name;
    double draw;  // every draw at this fraction of its range
    std::map<std::string, std::string> model;  // airline -> the model all its flights fly
  };
  const Case cases[] = {
      // Level 0 steps to 1 only above 0.8; below class 0 nothing, so the
      // next class up (1).
      {"low draws", 0.0, {{"Low", "One"}, {"High", "One"}, {"Freight", "Box"}}},
      {"high draws", 1.0, {{"Low", "One"}, {"High", "Three"}, {"Freight", "Box"}}},
  };
  for (const Case& c : cases) {
    w.world.random.UseSequence({c.draw});
    w.world.scenario.continent = 0;
    m->Start();
    std::map<std::string, std::string> seen;
    for (const cAirlineContract* a : m->airlineLists[kList_Pool]) {
      for (const cFlightContract* f : a->openFlights) {
        // An airline whose flights fly different models is recorded as "mixed", which no expected
        // map contains.
        if (seen.count(a->GetName()) && seen[a->GetName()] != f->airplane->name) seen[a->GetName()] = "mixed";
        else seen[a->GetName()] = f->airplane->name;
      }
    }
    // Far joins the pool in every case and is not compared.
    seen.erase("Far");
    EXPECT_EQ(seen, c.model) << c.name;
    m->Stop();
  }
  // No location: international airlines only.
  w.world.scenario.continent = 0xFF;
  m->Start();
  // Only Far is left, since no domestic array matches continent 0xFF.
  ASSERT_EQ(m->airlineLists[kList_Pool].size(), 1u);
  EXPECT_EQ(m->airlineLists[kList_Pool][0]->GetName(), "Far");
  m->Stop();
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractManagerTest, PoolsStopAt255) {
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  std::string airlines;
  // 300 international demand-0 records, more than a pool can hold.
  for (int i = 0; i < 300; ++i) airlines += "A" + std::to_string(i) + " l 0 1 6 0 ;";
  m->ReadAirlineTable(airlines);
  m->Start();
  // The pool stops at kMaxContractList, and the capped manager still saves.
  EXPECT_EQ(m->airlineLists[kList_Pool].size(), kMaxContractList);
  EXPECT_FALSE(SaveBytes(*m).empty());
  // A list grown past 255 by hand is refused rather than wrapped.
  AirlineData* data = m->airlines[kInternationalArray][0];
  // A fresh contract plus one taken from the pool make two active airlines. 300 null open flights
  // then push one flight count past what a one-byte count holds, so Save returns false.
  m->airlineLists[kList_Active].push_back(new cAirlineContract(data));
  m->airlineLists[kList_Active].push_back(m->airlineLists[kList_Pool].back());
  m->airlineLists[kList_Pool].pop_back();
  for (int i = 0; i < 300; ++i) m->airlineLists[kList_Active][0]->openFlights.push_back(nullptr);
  SerialBlock block;
  uint32_t size = 0;
  EXPECT_FALSE(m->Save(&block, &size));
  // The null entries are removed before Stop.
  m->airlineLists[kList_Active][0]->openFlights.clear();
  m->Stop();
  w.world.table.contractManager = nullptr;
}

class ContractBlobTest : public ContractManagerTest {
 protected:
  // Every list and every flight array holds something.
  cEntity_ContractManager* Filled() {
    // The manager starts on continent 1 with seed 7 so the pools come out the same on every run;
    // one pool airline then goes to each of lists 1 to 3.
    AddBusinessBuildings();
    cEntity_ContractManager* m = Spawn();
    if (!m) return nullptr;
    w.world.scenario.continent = 1;
    w.world.random.UseSeed(7);
    m->Start();
    auto& pool = m->airlineLists[kList_Pool];
    for (uint32_t l = 1; l < 4; ++l) {
      m->airlineLists[l].push_back(pool.back());
      pool.pop_back();
    }
    // The front airline of each list gets one other flight under a fresh id and signs its first
    // open flight. It also carries distinct satisfaction, time stamp and delay values, so every
    // flight array and those fields show up in the saved bytes.
    for (auto& list : m->airlineLists) {
      cAirlineContract* c = list.front();
      c->otherFlights.push_back(new cFlightContract(c->openFlights.back()->airplane, c, m->nextFlightId++));
      c->MarkFlightUnscheduled(c->openFlights.front());
      // The newly signed flight is the back of signedFlights, and it also goes into the manager's
      // allFlights.
      m->allFlights.push_back(c->signedFlights.back());
      c->satisfaction = 61.5f;
      c->timeStamp = 1234;
      c->signedFlights.back()->delayed = 9;
    }
    for (auto& group : m->businessLists) {
      auto& bpool = group[kList_Pool];
      // Up to three businesses per group move from the pool into lists 1 to 3; a group with fewer
      // leaves its later lists empty.
      for (uint32_t l = 1; l < 4 && !bpool.empty(); ++l) {
        group[l].push_back(bpool.back());
        bpool.pop_back();
      }
    }
    // Hotels and gas stations: two of each, so add to their other lists.
    for (uint32_t g = 1; g < 3; ++g) {
      for (uint32_t l = 0; l < 4; ++l) {
        if (m->businessLists[g][l].empty()) {
          // An empty list borrows data from list 1 when it is the pool, and from the pool
          // otherwise. The copy is named after that data so Snapshot shows it by name.
          auto* c = new cBusinessContract(m->businessLists[g][l == 0 ? 1 : 0].front()->data);
          c->SetName(c->data->name);
          m->businessLists[g][l].push_back(c);
        }
      }
    }
    // One business is marked placed and both flags are set, so those bytes are nonzero too.
    m->businessLists[0][kList_Active].front()->placed = 1;
    m->running = 1;
    m->baseRequirementsMet = 1;
    return m;
  }
};

// With every list empty the blob has its fixed size of 22 bytes, the floor that the corrupt-blob
// cases cut below.
TEST_F(ContractBlobTest, EmptyBlobIs22Bytes) {
  cEntity_ContractManager* m = Spawn();
  ASSERT_NE(m, nullptr);
  const std::vector<uint8_t> bytes = SaveBytes(*m);
  EXPECT_EQ(bytes.size(), 22u);
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractBlobTest, RoundTripIsByteExact) {
  cEntity_ContractManager* m = Filled();
  ASSERT_NE(m, nullptr);
  for (auto& list : m->airlineLists) {
    ASSERT_FALSE(list.empty());
    ASSERT_FALSE(list.front()->openFlights.empty());
    ASSERT_FALSE(list.front()->otherFlights.empty());
    ASSERT_FALSE(list.front()->signedFlights.empty());
  }
  for (auto& group : m->businessLists) {
    for (auto& list : group) ASSERT_FALSE(list.empty());
  }
  const std::vector<uint8_t> first = SaveBytes(*m);
  ASSERT_FALSE(first.empty());
  const std::vector<std::string> before = Snapshot(*m);
  m->Stop();
  // SetBlob gets uninitialized memory of the right size, which is then filled through GetBlob. The
  // next Start parses it and leaves the blob size at 0.
  m->SetBlob(SerialBlock(new uint8_t[first.size()]), static_cast<uint32_t>(first.size()));
  std::memcpy(const_cast<uint8_t*>(m->GetBlob()), first.data(), first.size());
  m->Start();
  EXPECT_EQ(m->GetBlobSize(), 0u);
  // Restored lists, flight counts, next id and flags must match, and saving again must give the
  // same bytes.
  EXPECT_EQ(Snapshot(*m), before);
  EXPECT_EQ(SaveBytes(*m), first);
  // The terminal shops are linked again.
  bool linked = false;
  // At least one terminal object must get a business pointer back after the reload.
  for (auto& item : w.world.buildings.terminalObjects) linked |= item->business != nullptr;
  EXPECT_TRUE(linked);
  m->Stop();
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractBlobTest, UnknownAirlinesAndBusinessesAreSkipped) {
  cEntity_ContractManager* m = Filled();
  ASSERT_NE(m, nullptr);
  std::vector<uint8_t> bytes = SaveBytes(*m);
  // Rename the first airline of the pool and the first business record.
  const std::string gone = m->airlineLists[kList_Pool].front()->GetName();
  const std::string goneBusiness = m->businessLists[0][0].front()->data->name;
  // Byte 0 is the pool's count, so the first pool airline's name starts at byte 1; a leading Z
  // makes a name the tables do not have.
  size_t at = 1;
  bytes[at] = 'Z';
  const size_t poolAirlines = m->airlineLists[kList_Pool].size();
  // Walk to the business lists: past every airline record and flight array.
  size_t pos = 0;
  // Each airline list is one count byte, then for each airline a record, three one-byte flight
  // counts and 100 bytes per flight. pos ends on the count of the first business list, whose first
  // record's name starts at pos + 1.
  for (auto& list : m->airlineLists) {
    ++pos;
    for (cAirlineContract* c : list)
      pos += kAirlineRecordSize + 3 + (c->openFlights.size() + c->otherFlights.size() + c->signedFlights.size()) * 100;
  }
  bytes[pos + 1] = 'Z';
  // The parse still succeeds, dropping only the two renamed entries; the other lists, such as
  // active with its one airline, come back whole.
  ASSERT_TRUE(m->ParseBlob(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(m->airlineLists[kList_Pool].size(), poolAirlines - 1);
  for (cAirlineContract* c : m->airlineLists[kList_Pool]) EXPECT_NE(c->GetName(), gone);
  for (cBusinessContract* c : m->businessLists[0][0]) EXPECT_NE(c->data->name, goneBusiness);
  EXPECT_EQ(m->airlineLists[kList_Active].size(), 1u);
  m->Stop();
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractBlobTest, CorruptBlobsChangeNothing) {
  cEntity_ContractManager* m = Filled();
  ASSERT_NE(m, nullptr);
  const std::vector<uint8_t> good = SaveBytes(*m);
  const std::vector<std::string> before = Snapshot(*m);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // cut keeps the first n bytes of the good blob, and with overwrites one byte of a copy.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  auto with = [&](size_t at, uint8_t v) {
    std::vector<uint8_t> b = good;
    b[at] = v;
    return b;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Short blobs, cuts inside an airline record or its flight array, counts that promise more bytes
  // than remain, and an extra trailing byte must all be refused.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0}},
      {"21 bytes", cut(21)},
      {"cut inside an airline record", cut(100)},
      {"cut inside a flight array", cut(1 + kAirlineRecordSize + 1 + 50)},
      {"cut before the flags", cut(good.size() - 1)},
      {"pool count past the bytes", with(0, 255)},
      {"open flight count past the bytes", with(1 + kAirlineRecordSize, 255)},
      {"a trailing byte", longer},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(m->ParseBlob(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.name;
    // A refused parse leaves the manager as it was, down to the bytes it saves.
    EXPECT_EQ(Snapshot(*m), before) << c.name;
  }
  // A null pointer with a nonzero size is refused as well.
  EXPECT_FALSE(m->ParseBlob(nullptr, 10));
  EXPECT_EQ(SaveBytes(*m), good);
  m->Stop();
  w.world.table.contractManager = nullptr;
}

TEST_F(ContractManagerTest, FindersAndUnplacedBusinesses) {
  // Two airlines named Same on continent 2, one domestic and one international, and an
  // international Wide on continent 3.
  w.manager.ReadAirlineTable("Same l 0 0 2 0 ; Same l 0 1 2 1 ; Wide l 0 1 3 0 ;");
  ASSERT_NE(w.manager.FindAirlineData(2, "Same"), nullptr);
  EXPECT_EQ(w.manager.FindAirlineData(2, "Same")->international, 0);
  // Continent 4 has no domestic Same, so the international record is returned; continent 0xFF
  // likewise finds the international Wide.
  EXPECT_EQ(w.manager.FindAirlineData(4, "Same")->international, 1);
  EXPECT_EQ(w.manager.FindAirlineData(2, "same"), nullptr);  // case counts
  EXPECT_NE(w.manager.FindAirlineData(0xFF, "Wide"), nullptr);

  // A hotel-type business: IsBusinessUnplaced is true while the contract sits in the hotel group's
  // active list with placed 0. It is false once placed, or when the contract is held in another
  // group's list.
  BusinessData hotel{"Inn", "", kBusinessType_Hotel, 0, 1};
  auto* contract = new cBusinessContract(&hotel);
  w.manager.businessLists[kGroup_Hotel][kList_Active].push_back(contract);
  EXPECT_TRUE(w.manager.IsBusinessUnplaced(contract));
  contract->placed = 1;
  EXPECT_FALSE(w.manager.IsBusinessUnplaced(contract));
  w.manager.businessLists[kGroup_Hotel][kList_Active].clear();
  w.manager.businessLists[kGroup_Business][kList_Active].push_back(contract);
  contract->placed = 0;
  EXPECT_FALSE(w.manager.IsBusinessUnplaced(contract));  // not in its type's list
}

TEST_F(ContractManagerTest, SatisfactionDrift) {
  // 62 is 60 plus a twentieth of the 40 left to 100. With the bonus the gap is taken from the
  // raised 65, so 60 + 35/20 = 61.75. Any delays leave the value unchanged, and every case resets
  // the delay counter.
  AirlineData data{"Drift", "", 0, 0, 0, 0, {}};
  struct Case {
    const char* name;
    float satisfaction;
    uint16_t delays;
    uint32_t bonus;
    float after;
  };
  const Case cases[] = {
      {"eases toward 100", 60.0f, 0, 0, 62.0f},
      {"delays hold it", 60.0f, 3, 0, 60.0f},
      {"the bonus counts", 60.0f, 0, 1, 61.75f},
  };
  for (const Case& c : cases) {
    // Each contract is deleted and the active list cleared so the next case drifts only its own.
    auto* contract = new cAirlineContract(&data);
    contract->satisfaction = c.satisfaction;
    contract->delayCounter = c.delays;
    contract->bonusSource = c.bonus;
    w.manager.airlineLists[kList_Active].push_back(contract);
    w.manager.DriftSatisfaction();
    EXPECT_FLOAT_EQ(contract->satisfaction, c.after) << c.name;
    EXPECT_EQ(contract->delayCounter, 0) << c.name;
    delete contract;
    w.manager.airlineLists[kList_Active].clear();
  }
}

}  // namespace

namespace {

TEST_F(ContractManagerTest, StatisticsReadTheRunningContracts) {
  w.world.stats->tuning.defaultBusinessSatisfaction = 40.0f;
  AirlineData data{"Avg", "", 0, 0, 0, 0, {}};
  BusinessData shop{"Shop", "", 0, 0, 100};
  auto* a = new cAirlineContract(&data);
  auto* b = new cAirlineContract(&data);
  auto* pooled = new cAirlineContract(&data);
  a->satisfaction = 40.0f;
  b->satisfaction = 60.0f;
  pooled->satisfaction = 0.0f;
  w.manager.airlineLists[kList_Active] = {a, b};
  w.manager.airlineLists[kList_Pool] = {pooled};
  auto* hotel = new cBusinessContract(&shop);
  auto* idle = new cBusinessContract(&shop);
  hotel->satisfaction = 70.0f;
  hotel->requiredTraffic = 100;
  idle->satisfaction = 5.0f;
  w.manager.businessLists[kGroup_Hotel][kList_Active] = {hotel};
  w.manager.businessLists[kGroup_Business][kList_Pool] = {idle};
  // Airline satisfaction averages the active contracts only, (40 + 60) / 2 = 50, with the pooled 0
  // left out. Business satisfaction is read from the active hotel's 70 before the update sets it
  // to a quarter of the default 40, with traffic 50 against the 100 required.
  w.world.airport.trafficToday = 50;
  w.world.stats->DailyUpdate();
  EXPECT_FLOAT_EQ(w.world.stats->block.airlineSatisfaction, 50.0f);
  EXPECT_FLOAT_EQ(w.world.stats->block.businessSatisfaction, 70.0f);  // before today's update
  EXPECT_FLOAT_EQ(hotel->satisfaction, 0.25f * 40.0f);
  EXPECT_FLOAT_EQ(idle->satisfaction, 5.0f);  // pooled: no partner yet
}

}  // namespace
