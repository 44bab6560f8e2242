/*
 * Tests the ambient manager's road traffic in a traffic test world. Its crossing network carries
 * three shop buildings, each with one road access cell, and a single car model is registered with
 * kind flags 0x1F0F. The tests cover the limit on ordinary vehicles, the NoAmbients command,
 * removal of buildings and road cells, clearing, snow vehicles, vehicles made from finished route
 * requests, finding the vehicle ahead, and a full game day of traffic. Finished vehicles can stay
 * in the manager's vehicles list, so Live counts only unfinished entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simulation/tests/kit/TrafficTestWorld.h"

namespace {

using traffictest::TrafficWorld;

// The ambient manager's road traffic on the crossing network, with three
// buildings: A beside (20, 10), B beside (10, 16), C beside (10, 4).
class AmbientTrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.ready);
    w.road.world.random.UseLower();
    simkit::FakeType* shop = w.road.world.buildings.AddType(1, 0, 1);
    a = w.road.world.buildings.Place(shop);
    a->roadAccess = {{20, 9, 2}};
    b = w.road.world.buildings.Place(shop);
    b->roadAccess = {{10, 17, 0}};
    c = w.road.world.buildings.Place(shop);
    c->roadAccess = {{10, 3, 2}};
    AmbientData car;
    car.modelName = "Models\\car.ssm";
    car.kindFlags = 0x1F0F;
    w.ambient->AddAmbientData(car);
  }
  // The default all-ones kind counts every unfinished vehicle. Kind 0 counts only vehicles with no
  // kind flags, and any other kind counts vehicles sharing a bit with it.
  int Live(uint32_t kind = 0xFFFFFFFFu) {
    return static_cast<int>(std::count_if(w.ambient->vehicles.begin(), w.ambient->vehicles.end(), [&](auto* v) {
      return v && !v->finished && (kind == 0xFFFFFFFFu || (v->kindFlags & kind) || (kind == 0 && v->kindFlags == 0));
    }));
  }

  TrafficWorld w;
  simkit::FakeInstance* a = nullptr;
  simkit::FakeInstance* b = nullptr;
  simkit::FakeInstance* c = nullptr;
};

TEST_F(AmbientTrafficTest, TheSixteenthOrdinaryVehicleIsLetInAndTheNextRefused) {
  ASSERT_EQ(w.ambient->ambientLimit, 15);
  // With a limit of 15, twenty drop-offs give 16 live vehicles and 4 refusals, since a vehicle is
  // still let in while the count stands at 15.
  for (int i = 0; i < 20; ++i) w.ambient->SpawnVehicle(20, 10, 21, 9, kVehicleKind_DropOff, a, 2);
  EXPECT_EQ(Live(kVehicleKind_DropOff), 16);
  EXPECT_EQ(w.ambient->trafficCount, 16);
  EXPECT_EQ(w.ambient->refusedCount, 4);
  // Service vehicles pass the limit; the next ordinary vehicle carries the
  // refusals counted before it.
  w.ambient->SpawnVehicle(20, 10, 10, 16, 0x800, b, 2);
  ASSERT_EQ(Live(0x800), 1);
  EXPECT_EQ(w.ambient->vehicles.back()->refusedBefore, 4);
  cEntity_Vehicle* first = w.ambient->vehicles.front();
  // Finishing a vehicle lowers trafficCount at once, from 16 to 15. That lets the next drop-off in
  // and resets refusedCount to 0.
  first->Finish();
  EXPECT_EQ(w.ambient->trafficCount, 15);
  w.ambient->SpawnVehicle(20, 10, 21, 9, kVehicleKind_DropOff, a, 2);
  EXPECT_EQ(w.ambient->trafficCount, 16);
  EXPECT_EQ(w.ambient->refusedCount, 0);
  // It took the finished vehicle's place in the list.
  EXPECT_NE(w.ambient->vehicles.front(), first);
  EXPECT_EQ(w.ambient->vehicles.front()->kindFlags, kVehicleKind_DropOff);
}

TEST_F(AmbientTrafficTest, TheNoAmbientsCommandSwitchesNewTrafficOff) {
  struct Case {
    const char* word;
    uint8_t switched;
  } cases[] = {{"true", 1}, {"TRUE", 1}, {" true ", 1}, {"false", 0}, {"yes", 0}, {"", 0}};
  // Only the word true, in any letter case and with surrounding spaces, switches the flag on.
  // Other words and the empty word switch it off, and SendMessage reports the command as handled
  // either way.
  for (const Case& c : cases) {
    std::string command = "NoAmbients";
    // The flag is first set to the opposite value, so each case shows the word really changed it.
    w.ambient->noAmbients = c.switched ? 0 : 1;
    EXPECT_TRUE(w.ambient->SendMessage(0, command, c.word)) << c.word;
    EXPECT_EQ(w.ambient->noAmbients, c.switched) << c.word;
  }
  w.ambient->SpawnVehicle(20, 10, 21, 9, 0, a, 2);
  std::string command = "noambients";
  // The lower-case command name also works. Afterwards no kind 0, kind 0x200 or snow vehicle is
  // made, leaving only the one spawned before.
  w.ambient->SendMessage(0, command, "true");
  w.ambient->SpawnVehicle(20, 10, 21, 9, 0, a, 2);
  w.ambient->SpawnVehicle(20, 10, 10, 16, 0x200, b, 2);
  EXPECT_FALSE(w.ambient->SpawnSnowVehicle());
  EXPECT_EQ(Live(), 1);
  // The live vehicle goes on.
  cEntity_Vehicle* v = w.ambient->vehicles.front();
  // Switching new traffic off leaves the vehicle already out driving: five steps of 0.05 s do not
  // finish it.
  w.Drive(v, 0.05f, 5);
  EXPECT_FALSE(v->finished);
}

TEST_F(AmbientTrafficTest, ARemovedBuildingTakesItsVehiclesAndConnections) {
  w.ambient->SpawnVehicle(20, 10, 21, 9, 0, a, 2);
  w.ambient->SpawnVehicle(10, 16, 10, 17, 0, b, 0);
  w.ambient->SendVehicleBetweenBuildings(c, a, 0x800);
  ASSERT_EQ(Live(), 3);
  w.ambient->maintConnections.push_back({w.Node(20, 10), {a, b}});
  // Removing A finishes the vehicle spawned at A and the one sent from C to A, and drops A from
  // the connection entry. Only B's vehicle is left, headed for B.
  w.ambient->OnBuildingRemoved(a);
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(w.ambient->maintConnections[0].buildings, std::vector<BOInstance*>{b});
  for (cEntity_Vehicle* v : w.ambient->vehicles) {
    if (v) {
      EXPECT_EQ(v->destinationBuilding, b);
    }
  }
}

// A road cell demolished under traffic: the vehicle whose way runs over it
// leaves (it would drive on over the gap), the one whose way does not drives
// on. The section's end nodes are removed and made again in their cells.
TEST_F(AmbientTrafficTest, ARoadCellRemovedTakesOffTheVehicleWhoseWayCrossesIt) {
  // The first vehicle drives from (20, 10) to B at (10, 16), a way that crosses (10, 13). The
  // second only goes to A's access beside its start.
  w.ambient->SpawnVehicle(20, 10, 10, 16, 0x200, b, 2);
  w.ambient->SpawnVehicle(20, 10, 21, 9, 0, a, 2);
  ASSERT_EQ(Live(), 2);
  cEntity_Vehicle* crossing = w.ambient->vehicles[0];
  cEntity_Vehicle* beside = w.ambient->vehicles[1];
  w.Drive(crossing, 0.05f, 20);
  ASSERT_FALSE(crossing->finished);
  w.ambient->maintConnections.push_back({w.Node(10, 16), {b}});
  w.road.roads->RemoveRoadAt(10, 13);
  ASSERT_NE(w.Node(10, 16), nullptr) << "the section's end node is made again";
  // After SettleRemovedNodes, the vehicle routed over the removed cell is finished and the
  // connection entry for the removed node is emptied.
  w.ambient->SettleRemovedNodes();
  ASSERT_EQ(w.Node(10, 13), nullptr);
  EXPECT_TRUE(crossing->finished);
  EXPECT_FALSE(beside->finished);
  EXPECT_EQ(Live(), 1);
  // The removed node's connection entry names no node and no building.
  EXPECT_EQ(w.ambient->maintConnections[0].node, nullptr);
  EXPECT_TRUE(w.ambient->maintConnections[0].buildings.empty());
  // The clock runs on over the vehicle still out.
  for (int i = 0; i < 200; ++i) w.road.world.RunFrame(0.05f);
}

TEST_F(AmbientTrafficTest, ClearRemovesEveryVehicle) {
  w.ambient->SpawnVehicle(20, 10, 21, 9, 0, a, 2);
  w.ambient->SendVehicleBetweenBuildings(c, a, 0x200);
  // UseSequence feeds 0.0 then 0.99, so the snow vehicle picks two different buildings. It is the
  // third vehicle after the two above.
  w.road.world.random.UseSequence({0.0, 0.99});  // two different buildings
  ASSERT_TRUE(w.ambient->SpawnSnowVehicle());
  w.ambient->maintConnections.push_back({w.Node(20, 10), {a}});
  const std::vector<cEntity_Vehicle*> made = w.ambient->vehicles;
  ASSERT_EQ(made.size(), 3u);
  // Clear finishes every vehicle, empties the list and the connections, resets trafficCount and
  // leaves the path finder with no request.
  w.ambient->Clear();
  for (cEntity_Vehicle* v : made) EXPECT_TRUE(v->finished);
  EXPECT_TRUE(w.ambient->vehicles.empty());
  EXPECT_TRUE(w.ambient->maintConnections.empty());
  EXPECT_EQ(w.ambient->trafficCount, 0);
  EXPECT_EQ(w.road.finder.RequestCount(), 0u);
}

TEST_F(AmbientTrafficTest, SnowVehiclesIgnoreTheLimitAndNeedTwoReachableBuildings) {
  // trafficCount is far over the limit, yet the snow vehicle is still made.
  w.ambient->trafficCount = 100;
  w.road.world.random.UseSequence({0.0, 0.99});  // two different buildings
  ASSERT_TRUE(w.ambient->SpawnSnowVehicle());
  EXPECT_EQ(Live(kVehicleKind_Snow), 1);
  cEntity_Vehicle* snow = w.ambient->vehicles.front();
  EXPECT_NE(snow->originBuilding, snow->destinationBuilding);
  // With one building left there is no second one to drive to.
  w.ambient->Clear();
  simkit::FakeType* shop = static_cast<simkit::FakeType*>(w.road.world.buildings.GetBuildingType(1, 0, 1));
  // Erasing all but the first instance of the shop type leaves a single building, so
  // SpawnSnowVehicle returns false.
  shop->instances.erase(shop->instances.begin() + 1, shop->instances.end());
  EXPECT_FALSE(w.ambient->SpawnSnowVehicle());
}

TEST_F(AmbientTrafficTest, AFinishedRouteRequestBecomesAVehicleOnTheNextTick) {
  PathRequest* found = w.road.finder.RequestPath(w.Node(0, 10), w.Node(20, 10), 0, 0, 0);
  PathRequest* nowhere = w.road.finder.RequestPath(w.Node(0, 10), w.Node(0, 10), 0, 0, 0);
  w.ambient->QueueRouteVehicle(nowhere);
  w.ambient->QueueRouteVehicle(found);
  // Neither request becomes a vehicle on the first tick. The found route becomes one on the second
  // tick, registered with the clock, with one target and no request left queued.
  w.ambient->OnTime(0, 0, kTimeEvent_Tick, 0.1f);
  EXPECT_EQ(Live(), 0);  // the one without a route is dropped
  w.ambient->OnTime(0, 0, kTimeEvent_Tick, 0.1f);
  ASSERT_EQ(Live(), 1);
  cEntity_Vehicle* v = w.ambient->vehicles.front();
  ASSERT_EQ(v->targets.size(), 1u);
  EXPECT_EQ(v->targets[0].modeX, uint8_t{kAxis_AtOrAbove});
  EXPECT_TRUE(w.ambient->routeRequests.empty());
  EXPECT_TRUE(w.Clock().IsRegistered(v));
  // Driven for up to 5000 steps of 0.05 s, the vehicle finishes in cell x 20 at the route's end
  // and gives its path request back.
  w.Drive(v, 0.05f, 5000);
  EXPECT_TRUE(v->finished);
  EXPECT_EQ(v->currentCellX, 20);
  EXPECT_EQ(w.road.finder.RequestCount(), 0u);
}

TEST_F(AmbientTrafficTest, TheVehicleAheadIsTheNearestInTheSameLane) {
  struct Case {
    const char* name;
    float x, z;
    bool found;
    float distance;
  } cases[] = {
      {"ahead in the lane", 9.0f, 10.26f, true, 4.0f},
      {"just inside the lane", 8.0f, 10.30f, true, 3.0f},
      {"in the other lane", 6.0f, 10.125f, false, 0.0f},
      {"behind", 3.0f, 10.26f, false, 0.0f},
      {"level with it", 5.0f, 10.26f, true, 0.0f},
  };
  // me stands at (5, 10.26) facing direction 1. The other vehicle is found ahead when it is level
  // or further along x within the lane, at a distance equal to the x gap, e.g. 9 - 5 = 4. A z of
  // 10.125 is another lane and x 3 is behind, and then the distance reads 10000000. Both vehicles
  // are finished after each case, so the next case sees only its own pair.
  for (const Case& c : cases) {
    cEntity_Vehicle* me = w.NewVehicle();
    me->direction = 1;
    me->SetPosition(5.0f, 0.5f, 10.26f);
    cEntity_Vehicle* other = w.NewVehicle();
    other->SetPosition(c.x, 0.5f, c.z);
    float distance = 0.0f;
    cEntity_Vehicle* ahead = w.ambient->FindVehicleAhead(me, &distance);
    EXPECT_EQ(ahead == other, c.found) << c.name;
    EXPECT_FLOAT_EQ(distance, c.found ? c.distance : 10000000.0f) << c.name;
    me->Finish();
    other->Finish();
  }
}

TEST_F(AmbientTrafficTest, AtTopSpeedTheTrafficRunsOutWithinAGameDay) {
  // Ten vehicles leave from A, alternating kind 0 and round trips, and one more runs between C and
  // B. After one game day in steps of 1/60 s, none are live, and neither a traffic count nor a
  // path request is left.
  for (int i = 0; i < 10; ++i) w.ambient->SpawnVehicle(20, 10, 21, 9, i % 2 ? kVehicleKind_RoundTrip : 0, a, 2);
  w.ambient->SendVehicleBetweenBuildings(c, b, 0x800);
  ASSERT_EQ(Live(), 11);
  w.road.world.RunDays(1, 50000, 1.0f / 60.0f);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(w.ambient->trafficCount, 0);
  EXPECT_EQ(w.road.finder.RequestCount(), 0u);
}

}  // namespace
