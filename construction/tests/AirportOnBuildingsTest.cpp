// The airport simulation on real buildings: the real airport manager and
// ambient manager with the site over the real building manager, the real
// path finder, airplanes and maintenance vehicles spawned by name, the
// event queue and the statistics, driven by the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construction/tests/AirportRun.h"

namespace sitetest {
namespace {

class AirportOnBuildingsTest : public AirportRun {};

TEST_F(AirportOnBuildingsTest, ASignedFlightLandsTaxisToItsGateIsServedPaysAndLeaves) {
  cFlightContract* flight = SignedFlight();
  // The gate joined to the runway by a found path takes the flight; its
  // slot is the bank the timetable schedules.
  ASSERT_TRUE(airport->PlacePassengerFlight(flight));
  EXPECT_EQ(flight->buildingWord, w.terminal->word);
  EXPECT_EQ(flight->slotKeys[0], 0);
  const uint8_t bank = flight->slotKeys[1];
  ASSERT_LT(bank, cEntity_AirportManager::kBankCount);
  EXPECT_EQ(airport->passengerBanks[bank], std::vector<cFlightContract*>{flight});
  EXPECT_EQ(w.terminal->banks[0]->slots[bank], flight);

  // Just before the bank's hour: the timetable hands the flight to the
  // event queue, whose arrival event brings the airplane about an hour on.
  w.terminal->gateBytes[0] = 0;
  Clock().SetSpeed(1);
  Clock().hour = static_cast<uint8_t>(2 * bank + 4);
  Clock().minute = 59;
  Clock().second = 0;
  const size_t requests = w.Finder().RequestCount();
  const double cash = Stats().block.cash;
  const uint32_t flights = Stats().block.flights;

  simkit::SimWorld& sim = w.buildings.roads.world;
  bool appeared = false, gone = false;
  for (int frame = 0; frame < 6 * 3600 && !gone; ++frame) {
    sim.RunFrame(1.0f);
    const bool live = std::any_of(ambient->airplanes.begin(), ambient->airplanes.end(),
                                  [](const cEntity_Airplane* a) { return a != nullptr; });
    appeared = appeared || live;
    gone = appeared && !live;
  }
  ASSERT_TRUE(appeared) << "no airplane came for the flight";
  ASSERT_TRUE(gone) << "the airplane never left; phases seen: " << watch.phases.size();
  EXPECT_GT(watch.ticks, 1800u) << "the stay at the gate alone is half an hour of one-second ticks";

  // Holding, landing on the runway, taxiing in, at the gate, taxiing out,
  // taking off: every phase, in order.
  EXPECT_EQ(watch.phases, (std::vector<uint32_t>{kPhase_Holding, kPhase_Landing, kPhase_TaxiIn, kPhase_AtGate,
                                                 kPhase_TaxiOut, kPhase_TakeOff}));
  EXPECT_FALSE(watch.foreignLock);
  ASSERT_FALSE(watch.stands.empty());
  // On the apron cell in front of the gate, which lies on the terminal's
  // last row.
  for (auto [x, y] : watch.stands) {
    EXPECT_EQ(x, AirportSiteWorld::kGateX);
    EXPECT_EQ(y, AirportSiteWorld::kGateY + 1);
  }
  // The depot's vehicles came for baggage, maintenance and catering.
  for (uint32_t kind : {0x08u, 0x10u, 0x80u}) EXPECT_EQ(watch.serviceKinds.count(kind), 1u) << kind;

  // Landing fees on arrival and the stay on departure were paid; the flight
  // counts once.
  EXPECT_GT(Stats().block.cash, cash);
  EXPECT_EQ(Stats().block.flights, flights + 1);
  // Nothing is left held: locks free, the airplane's and the vehicles'
  // path requests given back, the flight still in its bank for tomorrow.
  EXPECT_EQ(w.runway->landingLock, 0);
  EXPECT_EQ(w.site.GateNode(w.terminal, 0)->lock, 0);
  EXPECT_EQ(w.Finder().RequestCount(), requests);
  EXPECT_EQ(airport->passengerBanks[bank], std::vector<cFlightContract*>{flight});
}

// The runways of the game's own data with airplane models of its airplane
// table: the landing rolls out to rest on the runway at detail speeds, the
// airplane taxis to its gate and parks in the terminal's list by gate, and
// leaves it again; above speed 5 the shortcut parks it at once.
struct DataCase {
  const char* name;
  const char* runway;  // a runway type of the building data
  const char* model;   // a passenger model of the airplane data
  float speed;
};

class AirportOnGameDataTest : public AirportRun, public ::testing::WithParamInterface<DataCase> {
 protected:
  AirportOnGameDataTest() : AirportRun(GetParam().runway) {}
};

// Where each airplane touched down and where its roll-out ended, how long
// it rolled, and whether the terminal listed it at its gate while it stood
// there.
struct RolloutWatch : cSimulation_TimeObject {
  RolloutWatch() : cSimulation_TimeObject(kTimeEvent_Tick) {}
  int32_t OnTime(uint32_t, uint32_t, uint32_t, float gameDelta) override {
    for (cEntity_Airplane* airplane : ambient->airplanes) {
      if (!airplane) continue;
      if (airplane->phase == kPhase_Landing && airplane->step >= 1) {
        if (!touchedDown)
          touchedDown = WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &downX, &downY);
        rollSeconds += gameDelta;
      }
      if (last == kPhase_Landing && airplane->phase != kPhase_Landing) {
        rolledOut = WorldToPlotCell(airplane->GetPositionX(), airplane->GetPositionZ(), &endX, &endY);
      }
      if (airplane->phase == kPhase_AtGate) {
        const auto& parked = terminal->airplanes;
        listedAtGate = listedAtGate || (parked.size() == 1 && parked[0] == airplane);
      }
      last = airplane->phase;
    }
    return 0;
  }
  cEntity_AmbientManager* ambient = nullptr;
  TerminalInstance* terminal = nullptr;
  uint32_t last = kPhase_None;
  bool touchedDown = false;
  uint16_t downX = 0, downY = 0;
  float rollSeconds = 0.0f;
  bool rolledOut = false;
  uint16_t endX = 0, endY = 0;
  bool listedAtGate = false;
};

TEST_P(AirportOnGameDataTest, LandsOnTheRunwayParksAtItsGateAndLeaves) {
  const DataCase& c = GetParam();
  ASSERT_NE(w.runwayType, nullptr) << c.runway;
  const AirplaneData* model = Model(c.model);
  ASSERT_NE(model, nullptr) << c.model;
  ASSERT_LE(model->requiredRunway, w.runwayType->runwayLength);
  // The game data slows the game to normal speed as an airplane comes in;
  // the shortcut above speed five is seen with that switch turned off.
  if (c.speed > kDefaultDetailSpeedLimit)
    w.buildings.roads.world.events->autoslow.happening[static_cast<int>(Happening::PlaneLanding)] = 0;
  cFlightContract* flight = SignedFlight(model);
  ASSERT_NO_FATAL_FAILURE(BookForTheNextBank(flight, c.speed));
  RolloutWatch rollout;
  rollout.ambient = ambient;
  rollout.terminal = w.terminal;
  Clock().RegisterTimeObject(&rollout);
  const bool gone = RunUntilGone();
  Clock().UnregisterTimeObject(&rollout);
  ASSERT_TRUE(gone) << "no airplane came, or it never left; phases:" << Phases();
  if (c.speed <= kDefaultDetailSpeedLimit) {
    EXPECT_EQ(watch.phases, (std::vector<uint32_t>{kPhase_Holding, kPhase_Landing, kPhase_TaxiIn, kPhase_AtGate,
                                                   kPhase_TaxiOut, kPhase_TakeOff}));
    // Down on the runway itself, not past its end, and rolling long enough
    // for the player to watch it: a landing shown in a frame or two is
    // never seen.
    ASSERT_TRUE(rollout.touchedDown);
    EXPECT_GE(rollout.downY, w.runway->y);
    EXPECT_LT(rollout.downY, w.runway->y + w.runwayType->GetLength()) << "touched down past the runway's end";
    EXPECT_GE(rollout.rollSeconds, 3.0f) << "the roll-out is over in " << rollout.rollSeconds << " game seconds";
    // At rest on the runway's centre line, within its length.
    ASSERT_TRUE(rollout.rolledOut);
    EXPECT_EQ(rollout.endX, w.runway->x + w.runwayType->GetCentreX());
    EXPECT_GE(rollout.endY, w.runway->y);
    EXPECT_LT(rollout.endY, w.runway->y + w.runwayType->GetLength());
  } else {
    EXPECT_EQ(watch.phases, (std::vector<uint32_t>{kPhase_Holding, kPhase_AtGate}));
  }
  EXPECT_TRUE(rollout.listedAtGate) << "the terminal did not list the airplane at its gate";
  EXPECT_EQ(w.terminal->airplanes, std::vector<cEntity_Airplane*>{nullptr});
  EXPECT_EQ(Stats().block.flights, 1u);
  EXPECT_EQ(w.runway->landingLock, 0);
  EXPECT_EQ(w.site.GateNode(w.terminal, 0)->lock, 0);
}

const DataCase kDataCases[] = {
    {"SmallPropAtSpeedOne", "2000 Meter Runway", "Puddle Jumper 12", 1.0f},
    // The fastest model that taxis on the narrow clearance of the hand-made
    // apron, at the top of the detail speeds.
    {"FastCommuterAtSpeedFive", "2000 Meter Runway", "Commuter Plus 30", 5.0f},
    {"ShortcutAboveSpeedFive", "2000 Meter Runway", "Turboprop 70", 10.0f},
};
INSTANTIATE_TEST_SUITE_P(Cases, AirportOnGameDataTest, ::testing::ValuesIn(kDataCases),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return info.param.name; });

// A cargo flight of the game's data on its runway: it lands at speed 1,
// unloads into a storage that has room (else its airline fines the player)
// and loads the airline's cargo whose pick-up time has come, then is served
// by the storage's cargo handlers and leaves.
struct CargoCase {
  const char* name;
  int32_t capacity;       // of the storage
  uint32_t othersCargo;   // another airline's cargo already stored
  bool fined;
};

class CargoOnGameDataTest : public AirportRun, public ::testing::WithParamInterface<CargoCase> {
 protected:
  CargoOnGameDataTest() : AirportRun("2000 Meter Runway") {}
};

TEST_P(CargoOnGameDataTest, UnloadsIntoAStorageLoadsWhatIsDueAndIsFinedWithoutRoom) {
  const CargoCase& c = GetParam();
  ASSERT_NE(w.runwayType, nullptr);
  const AirplaneData* model = Model("Mail Hopper");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->cargo);
  // A storage north of the apron with its drop-off place in the middle of
  // its south row, as wide an access area as the terminal's gate has, so
  // the airplane reaches it and the cells it is served from lie on the
  // apron; registered with the airport as the game's building hooks do. It
  // keeps cold cargo too, so the airplane's draw of cold cargo changes
  // nothing.
  auto* type = w.m().Define<cStorageFacility>(kClass_Storage, "Dock", 1, 3, 2);
  ASSERT_NE(type, nullptr);
  type->SetCapacity(c.capacity);
  type->providesStorage = 1;
  type->providesColdStorage = 1;
  type->AddAccessPoint(TAStruct{0, 0, 3, 2, 0});
  type->SetDropoffPlaces({DropoffPlace{1, 1, 1, 1}});
  type->ambient.flags = cEntity_Airplane::kCargoKind;
  BOInstance* dock = w.buildings.BuildFinished(type, 12, 6);
  ASSERT_NE(dock, nullptr);
  airport->storages.push_back(dock);
  airport->coldStorages.push_back(dock);
  airport->AddStorageFacility(dock);
  AmbientData handlers;
  handlers.modelName = "Models\\cargo_truck.ssm";
  handlers.kindFlags = cEntity_Airplane::kCargoKind;
  ambient->AddAmbientData(handlers);

  cFlightContract* flight = SignedFlight(model);
  flight->airline->signingPayment = 20000.0;
  const std::string name = flight->airline->GetName();
  // The airline's cargo that is due, and another airline's.
  ASSERT_EQ(w.site.StoreCargo(dock, name, 30, 0), 30u);
  if (c.othersCargo) {
    ASSERT_EQ(w.site.StoreCargo(dock, "Elsewhere Air", c.othersCargo, 0), c.othersCargo);
  }

  ASSERT_TRUE(airport->PlaceCargoFlight(flight));
  EXPECT_EQ(flight->buildingWord, dock->word);
  const uint8_t bank = flight->slotKeys[1];
  ASSERT_LT(bank, cEntity_AirportManager::kBankCount);
  EXPECT_EQ(airport->cargoBanks[bank], std::vector<cFlightContract*>{flight});
  Clock().SetSpeed(1);
  Clock().hour = static_cast<uint8_t>(2 * bank + 4);
  Clock().minute = 59;
  Clock().second = 0;
  ASSERT_TRUE(RunUntilGone()) << "no airplane came, or it never left; phases:" << Phases();
  EXPECT_EQ(watch.phases, (std::vector<uint32_t>{kPhase_Holding, kPhase_Landing, kPhase_TaxiIn, kPhase_AtGate,
                                                 kPhase_TaxiOut, kPhase_TakeOff}));
  EXPECT_EQ(watch.serviceKinds.count(cEntity_Airplane::kCargoKind), 1u) << "no cargo handlers came";

  // The due cargo went out on the airplane; what it brought waits for its
  // pick-up time (at least 0.7 days on), unless there was no room.
  EXPECT_EQ(w.site.StoredCargo(dock, Clock().totalSeconds, name), 0u);
  const uint32_t unloaded = w.site.StoredCargo(dock, UINT32_MAX, name);
  EXPECT_EQ(unloaded > 0, !c.fined) << unloaded;
  EXPECT_EQ(w.site.StoredCargo(dock, UINT32_MAX, "Elsewhere Air"), c.othersCargo);
  // The fine is 0.05 x the airline's signing payment.
  const auto& posted = w.buildings.roads.world.pda->posted;
  const auto fine = std::find_if(posted.begin(), posted.end(),
                                 [&](const auto& m) { return m.subject == name + " has fined you!"; });
  ASSERT_EQ(fine != posted.end(), c.fined);
  if (c.fined) {
    EXPECT_NE(fine->body.find("You have been fined $1000.00 by " + name + " for not having enough"), std::string::npos)
        << fine->body;
  }
  EXPECT_EQ(w.runway->landingLock, 0);
  EXPECT_EQ(w.site.DropoffNode(dock)->lock, 0);
}

const CargoCase kCargoCases[] = {
    {"RoomToUnload", 1000, 0, false},
    {"FullStorageFinesAndStillLoads", 100, 70, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, CargoOnGameDataTest, ::testing::ValuesIn(kCargoCases),
                         [](const ::testing::TestParamInfo<CargoCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sitetest
