// Buildings and pavement taken away under the airport's traffic: whatever
// an airplane or a service vehicle was bound for, standing on or driving
// over leaves with it, and the game runs on with nothing left pointing at
// what was freed (the sanitizers watch the run that follows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construction/GamePlot.h"
#include "construction/TaxiwayManager.h"
#include "construction/tests/AirportRun.h"
#include "simulation/BuildingHooks.h"
#include "simulation/PathFinder.h"

namespace sitetest {
namespace {

struct RemovalCase {
  const char* name;
  float speed;
  // Set up before the airplane comes.
  void (*prepare)(AirportSiteWorld&);
  // The moment to take the thing away.
  bool (*ready)(const cEntity_Airplane&, const cEntity_AmbientManager&);
  // Takes it away (the building manager's removal or the demolish drag's
  // pavement removal).
  void (*remove)(AirportSiteWorld&, cEntity_Airplane&);
  // The airplane itself is not touched and is served on until it leaves.
  bool airplaneStays;
  // The service vehicles out at the time leave with it.
  bool vehiclesLeave;
};

bool AnyServiceVehicle(const cEntity_AmbientManager& ambient) {
  return std::any_of(ambient.maintenanceVehicles.begin(), ambient.maintenanceVehicles.end(),
                     [](const cEntity_Maintanance* v) { return v && v->state != cEntity_Maintanance::kEnded; });
}

// Each removal forgets the world's pointer to the building it deleted.
void RemoveTerminal(AirportSiteWorld& w, cEntity_Airplane&) {
  w.m().RemoveInstance(w.terminal);
  w.terminal = nullptr;
}

// An apron cell cleared as the demolish drag clears it.
void ClearApron(AirportSiteWorld& w, uint16_t x, uint16_t y) {
  cEntity_GamePlot& plot = *w.Table().gamePlot;
  const PlotCell* cell = plot.GetCellRecord(static_cast<uint32_t>(y) * plot.GetWidth() + x);
  ASSERT_TRUE(cell && cell->object);
  w.buildings.roads.taxiways->ClearApronCell(static_cast<ApronSection*>(cell->object), x, y);
  ASSERT_EQ(w.Finder().GetNodeAt(x, y), nullptr);
}

// The cell of the route's first apron node still ahead.
void RemoveApronAhead(AirportSiteWorld& w, cEntity_Airplane& airplane) {
  auto ahead = std::find_if(airplane.route.begin() + 1, airplane.route.end(),
                            [](const cPathNode* n) { return n->kind == kPathNode_Apron; });
  ASSERT_NE(ahead, airplane.route.end()) << "the route in crosses no apron";
  ClearApron(w, (*ahead)->x, (*ahead)->y);
}

const RemovalCase kRemovalCases[] = {
    // The player's crash: parked by the shortcut above speed five, the
    // terminal demolished, the game run on at that speed.
    {"TerminalWithAnAirplaneParkedAboveSpeedFive", 10.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) { return a.phase == kPhase_AtGate; },
     RemoveTerminal, false, false},
    {"TerminalWithAnAirplaneBeingServed", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager& m) {
       return a.phase == kPhase_AtGate && AnyServiceVehicle(m);
     },
     RemoveTerminal, false, false},
    // Another airplane holds the runway, so this one circles.
    {"TerminalOfAnAirplaneHolding", 1.0f, [](AirportSiteWorld& w) { w.runway->landingLock = 1; },
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) { return a.phase == kPhase_Holding; },
     [](AirportSiteWorld& w, cEntity_Airplane& a) {
       RemoveTerminal(w, a);
       w.runway->landingLock = 0;
     },
     false, false},
    {"TerminalOfAnAirplaneTaxiingIn", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) { return a.phase == kPhase_TaxiIn && a.step == 1; },
     RemoveTerminal, false, false},
    {"ApronAheadOfAnAirplaneTaxiingIn", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) {
       return a.phase == kPhase_TaxiIn && a.step == 1 &&
              std::any_of(a.route.begin() + 1, a.route.end(),
                          [](const cPathNode* n) { return n->kind == kPathNode_Apron; });
     },
     RemoveApronAhead, false, false},
    // The apron is laid again without the cell, every node of it made anew;
    // an airplane whose way does not cross the cell taxis on.
    {"ApronCornerAwayFromAnAirplaneTaxiingIn", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) { return a.phase == kPhase_TaxiIn && a.step == 1; },
     [](AirportSiteWorld& w, cEntity_Airplane&) { ClearApron(w, 30, 20); }, true, false},
    {"RunwayUnderAnAirplaneRollingOut", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager&) { return a.phase == kPhase_Landing && a.step == 1; },
     [](AirportSiteWorld& w, cEntity_Airplane&) {
       w.m().RemoveInstance(w.runway);
       w.runway = nullptr;
     },
     false, false},
    // The depot whose vehicles are out at the airplane: they leave, and the
    // airplane's service goes on without them.
    {"DepotWhileItsVehiclesServe", 1.0f, nullptr,
     [](const cEntity_Airplane& a, const cEntity_AmbientManager& m) {
       return a.phase == kPhase_AtGate && AnyServiceVehicle(m);
     },
     [](AirportSiteWorld& w, cEntity_Airplane&) {
       w.m().RemoveInstance(w.depot);
       w.depot = nullptr;
     },
     true, true},
};

class DemolitionUnderTrafficTest : public AirportRun, public ::testing::WithParamInterface<RemovalCase> {
 protected:
  void SetUp() override {
    AirportRun::SetUp();
    // As the game's building manager has them: the ambient manager hears
    // of every building removed.
    ambient->InstallBuildingHooks(w.m().hooks);
  }
  void TearDown() override {
    w.m().hooks = BuildingHooks{};
    AirportRun::TearDown();
  }
  // Frames of a twentieth of a second while airplanes move at detail
  // speeds, of a second otherwise.
  void Frame() {
    bool moving = false;
    for (const cEntity_Airplane* a : AllAirplanes()) moving = moving || a->phase != kPhase_AtGate;
    w.buildings.roads.world.RunFrame(moving && Clock().GetSpeed() <= kDefaultDetailSpeedLimit ? 0.05f : 1.0f);
  }
};

TEST_P(DemolitionUnderTrafficTest, WhatWasBoundForItLeavesAndTheGameRunsOn) {
  const RemovalCase& c = GetParam();
  w.buildings.roads.world.events->autoslow.happening[static_cast<int>(Happening::PlaneLanding)] = 0;
  const size_t requests = w.Finder().RequestCount();
  if (c.prepare) c.prepare(w);
  cFlightContract* flight = SignedFlight();
  ASSERT_NO_FATAL_FAILURE(BookForTheNextBank(flight, c.speed));

  cEntity_Airplane* airplane = nullptr;
  for (int frame = 0; frame < 400000 && !airplane; ++frame) {
    Frame();
    for (cEntity_Airplane* a : AllAirplanes())
      if (c.ready(*a, *ambient)) airplane = a;
  }
  ASSERT_NE(airplane, nullptr) << "the airport never reached the case's moment; phases:" << Phases();
  ASSERT_NO_FATAL_FAILURE(c.remove(w, *airplane));
  uint8_t noRunway = 0;
  if (!w.runway) watch.lock = &noRunway;
  // Pavement is judged on the next tick, before anything moves on it.
  Frame();

  if (c.vehiclesLeave) EXPECT_FALSE(AnyServiceVehicle(*ambient)) << "a vehicle of the demolished building is still out";
  if (c.airplaneStays) {
    EXPECT_TRUE(RunUntilGone()) << "the airplane was not served and did not leave; phases:" << Phases();
    EXPECT_EQ(watch.phases.back(), kPhase_TakeOff) << "it did not leave by the runway";
  } else {
    // (Finished, it has been destroyed by the frame: not read again.)
    EXPECT_TRUE(AllAirplanes().empty()) << "the airplane stayed on after what it was bound for went";
  }
  // Three game hours on at the case's speed: whatever still ran would
  // reach what was freed.
  const uint32_t until = Clock().totalSeconds + 3 * 3600;
  for (int frame = 0; frame < 400000 && Clock().totalSeconds < until; ++frame) Frame();
  EXPECT_GE(Clock().totalSeconds, until);
  EXPECT_EQ(w.runway ? w.runway->landingLock : 0, 0);
  EXPECT_FALSE(AnyServiceVehicle(*ambient));
  // The demolition may cancel routes of its own (a runway's links to a
  // terminal); none is added and kept.
  EXPECT_LE(w.Finder().RequestCount(), requests) << "a path request was kept after its owner left";
}

INSTANTIATE_TEST_SUITE_P(Cases, DemolitionUnderTrafficTest, ::testing::ValuesIn(kRemovalCases),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

// A demolished runway leaves nothing that names it: its paths to the gates
// and to the storages' drop-off places are given back, and the terminal it
// served no longer lists it.
class RunwayRemovalTest : public AirportRun {};

TEST_F(RunwayRemovalTest, LeavesNoPathOrListEntryNamingIt) {
  // As the game's building hooks have it.
  w.m().hooks.unlinkStoragesFromRunway = [this](BOInstance* runway) { airport->UnlinkStoragesFromRunway(runway); };
  airport->AddStorageFacility(w.storage);
  ASSERT_EQ(w.terminal->runways.size(), 1u);
  ASSERT_GE(w.Finder().RequestCount(), 2u) << "the runway's paths to its gate and to the storage";
  w.m().RemoveInstance(w.runway);
  w.runway = nullptr;
  EXPECT_TRUE(w.terminal->runways.empty());
  EXPECT_EQ(w.Finder().RequestCount(), 0u);
  w.m().hooks = BuildingHooks{};
}

}  // namespace
}  // namespace sitetest
