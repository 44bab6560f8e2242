/*
 * Drives the maintenance vehicle entity on a small taxiway area inside a traffic test world. The
 * fixture lays out an L of taxiway tiles, registers one vehicle model and owns a stand-alone
 * airplane whose services-under-way flags the vehicle is meant to clear. Each test spawns vehicles
 * through the entity manager, lists them in the ambient manager's maintenance list, starts them
 * with a path request and then calls OnTime by hand instead of running the clock. The cases cover
 * every way of ending, the arrive-stay-end course, the drive back, and the airplane being
 * forgotten while a vehicle still points at it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "simulation/Airplane.h"
#include "simulation/tests/kit/TrafficTestWorld.h"

namespace {

using traffictest::TrafficWorld;

// Maintenance vehicles on an airside area: rows y = 29..31 from x = 4 to
// 13, and columns x = 11..13 on to y = 35.
class MaintenanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.ready);
    w.road.world.random.UseLower();
    // Three cells wide, so every inner node has the room a way back with
    // clearance asks for.
    auto add = [&](int x, int y) {
      // The guard makes add a no-op on a cell that already holds a node, so the row and column
      // ranges could overlap without a failed AddNode.
      if (!w.Node(x, y)) {
        ASSERT_NE(w.road.finder.AddNode(static_cast<uint16_t>(x), static_cast<uint16_t>(y), kPathNode_Taxiway),
                  nullptr);
      }
    };
    // Ten columns by three rows give 30 tiles; the column block below adds 3 by 4, so 42 tiles in
    // all.
    for (int x = 4; x <= 13; ++x)
      for (int y = 29; y <= 31; ++y) add(x, y);
    for (int x = 11; x <= 13; ++x)
      for (int y = 32; y <= 35; ++y) add(x, y);
    // The scan covers the whole bounding box and skips empty cells; LinkNodes fills both ends of a
    // link, so linking each tile only to its right and lower neighbour reaches every adjacent pair
    // once.
    for (int x = 4; x <= 13; ++x) {
      for (int y = 29; y <= 35; ++y) {
        cPathNode* node = w.Node(x, y);
        if (!node) continue;
        if (cPathNode* right = w.Node(x + 1, y)) w.road.finder.LinkNodes(node, right);
        if (cPathNode* below = w.Node(x, y + 1)) w.road.finder.LinkNodes(node, below);
      }
    }
    AmbientData tug;
    tug.modelName = "Models\\tug.ssm";
    // 0x1F8 is the OR of every kind bit the tests use, 0x08 through 0x100, so this one model
    // serves them all.
    tug.kindFlags = 0x1F8;
    w.ambient->AddAmbientData(tug);
    airplane = std::make_unique<cEntity_Airplane>(nullptr);
  }
  // EXPECT rather than ASSERT because an ASSERT cannot return from a function that returns a
  // pointer.
  cEntity_Maintanance* Make() {
    cEntity_Base* made = nullptr;
    EXPECT_EQ(w.road.world.manager->SpawnEntity(cEntity_Maintanance::kSpawnName, &made), 0);
    auto* vehicle = dynamic_cast<cEntity_Maintanance*>(made);
    // Listing the vehicle here lets the first test check that ending takes it back out of this
    // list.
    w.ambient->maintenanceVehicles.push_back(vehicle);
    return vehicle;
  }
  PathRequest* Request(int x0, int y0, int x1, int y1) {
    return w.road.finder.RequestPath(w.Node(x0, y0), w.Node(x1, y1), 1, 0, 0);
  }
  // Ticks until the vehicle ends, at most `limit`; the game seconds spent.
  float Run(cEntity_Maintanance* v, float t, int limit) {
    float spent = 0.0f;
    for (int i = 0; i < limit && !v->finished; ++i) {
      v->OnTime(0, 0, kTimeEvent_Tick, t);
      spent += t;
    }
    return spent;
  }

  TrafficWorld w;
  std::unique_ptr<cEntity_Airplane> airplane;
};

// Each kind is a single bit and its flag index is the bit's position less three: 0x08 maps to 0,
// 0x10 to 1, up to 0x100 mapping to 5.
TEST_F(MaintenanceTest, EveryWayOfEndingClearsTheAirplanesFlagOfItsKind) {
  struct Case {
    const char* name;
    uint32_t kind;
    uint32_t flag;  // index of the under-way flag
    bool withModel;
    bool oneNode;
    uint16_t speed;
  } cases[] = {
      {"game speed 3: ends on its first tick", 0x10, 1, true, false, 3},
      {"no model for the kind: ends at the start", 0x80, 4, false, false, 1},
      {"a route of one node: ends at the start", 0x08, 0, true, true, 1},
      {"cargo handlers", 0x20, 2, true, false, 3},
      {"second maintenance", 0x40, 3, true, false, 3},
      {"the sixth kind", 0x100, 5, true, false, 3},
  };
  for (const Case& c : cases) {
    if (!c.withModel) w.ambient->ambientData.clear();
    w.Clock().SetSpeed(c.speed);
    // Every flag starts at 1, so the check below can see that only the case's own flag dropped to
    // 0.
    std::fill(std::begin(airplane->servicesUnderWay), std::end(airplane->servicesUnderWay), 1);
    cEntity_Maintanance* v = Make();
    PathRequest* request = c.oneNode ? Request(5, 30, 5, 30) : Request(5, 30, 12, 34);
    v->Start(request, 12, 34, 5, 30, true, c.kind, airplane.get());
    // At speeds 1 the vehicle has already ended inside Start; only the speed-3 cases need one
    // tick.
    if (c.speed > 2) v->OnTime(0, 0, kTimeEvent_Tick, 0.1f);
    EXPECT_TRUE(v->finished) << c.name;
    EXPECT_EQ(v->state, uint32_t{cEntity_Maintanance::kEnded}) << c.name;
    for (uint32_t i = 0; i <= kServiceCount; ++i)
      EXPECT_EQ(airplane->servicesUnderWay[i], i == c.flag ? 0 : 1) << c.name << " flag " << i;
    EXPECT_TRUE(v->IsMarkedForRemoval()) << c.name;
    EXPECT_EQ(std::count(w.ambient->maintenanceVehicles.begin(), w.ambient->maintenanceVehicles.end(), v), 0)
        << c.name;
    // A zero count shows the ended vehicle handed its path request back to the finder.
    EXPECT_EQ(w.road.finder.RequestCount(), 0u) << c.name;
  }
}

TEST_F(MaintenanceTest, ItArrivesAtTheLastNodeStaysAndEnds) {
  airplane->servicesUnderWay[kService_Baggage] = 1;
  cEntity_Maintanance* v = Make();
  // Not returning, kind 0x08, whose flag is the baggage slot here.
  v->Start(Request(5, 30, 12, 34), 12, 34, 5, 30, false, 0x08, airplane.get());
  ASSERT_FALSE(v->finished);
  EXPECT_TRUE(w.Clock().IsRegistered(v));
  EXPECT_FLOAT_EQ(v->timer, 300.0f);  // the lowest stay
  int ticks = 0;
  // The cap of 2000 ticks of 0.05 s allows 100 game seconds of driving.
  while (v->state == cEntity_Maintanance::kDrivingOut && ticks < 2000) {
    v->OnTime(0, 0, kTimeEvent_Tick, 0.05f);
    ++ticks;
  }
  ASSERT_EQ(v->state, uint32_t{cEntity_Maintanance::kStaying});
  // It stands on the last node's cell, the target, facing +y.
  EXPECT_NEAR(v->GetPositionX(), 12.5f, 0.5f);
  EXPECT_NEAR(v->GetPositionZ(), 34.5f, 0.5f);
  EXPECT_NEAR(v->yaw, 0.0f, 0.11f);
  // Arriving does not clear the flag; only ending does.
  EXPECT_EQ(airplane->servicesUnderWay[kService_Baggage], 1);
  // With one-second ticks a 300-second stay ends after about 301 ticks, which the tolerance of one
  // allows.
  const float stayed = Run(v, 1.0f, 1000);
  EXPECT_TRUE(v->finished);
  EXPECT_NEAR(stayed, 301.0f, 1.0f);
  EXPECT_EQ(airplane->servicesUnderWay[kService_Baggage], 0);
}

TEST_F(MaintenanceTest, AReturningVehicleDrivesBackToItsStart) {
  cEntity_Maintanance* v = Make();
  v->Start(Request(5, 30, 12, 34), 12, 34, 5, 30, true, 0x10, airplane.get());
  bool droveBack = false;
  // The loop breaks as soon as the drive back arrives, before the ending tick, so the position can
  // still be read; 20000 ticks of 0.05 s cap it at 1000 game seconds.
  for (int i = 0; i < 20000 && !v->finished; ++i) {
    v->OnTime(0, 0, kTimeEvent_Tick, 0.05f);
    droveBack |= v->state == cEntity_Maintanance::kDrivingBack;
    if (v->state == cEntity_Maintanance::kDrivingBack && v->driveState == cEntity_Maintanance::kArrived) break;
  }
  EXPECT_TRUE(droveBack);
  EXPECT_NEAR(v->GetPositionX(), 5.5f, 0.5f);
  EXPECT_NEAR(v->GetPositionZ(), 30.5f, 0.5f);
  v->OnTime(0, 0, kTimeEvent_Tick, 0.05f);
  EXPECT_TRUE(v->finished);
}

TEST_F(MaintenanceTest, TheAirplanesFinishLeavesNoDanglingServedAirplane) {
  cEntity_Maintanance* v = Make();
  v->Start(Request(5, 30, 12, 34), 12, 34, 5, 30, true, 0x10, airplane.get());
  ASSERT_EQ(v->airplane, airplane.get());
  // ForgetAirplane must null the vehicle's pointer, so End afterwards never reaches the airplane.
  w.ambient->ForgetAirplane(airplane.get());
  EXPECT_EQ(v->airplane, nullptr);
  v->End();
}

}  // namespace
