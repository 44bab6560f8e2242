/*
 * Tests the base behaviour of ambient models through TestModel, a subclass with nothing of its
 * own. It covers reaching axis targets, how a tick moves along the heading and spends leftover
 * motion, waiting and finishing, the detail speed limit taken from settings, and drawing. Each
 * model is spawned by the name SPN::TEST:AMBIENT from a spawn registered in SetUp, then registered
 * with the world clock. The free routines for rotating grid offsets, copying routes and the
 * slow-down switches are checked without a fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "simulation/PathFinder.h"
#include "engine/entity/ActionFactory.h"
#include "simulation/Airplane.h"
#include "simulation/Ambient.h"
#include "simulation/EventManager.h"
#include "simulation/LandPlot.h"
#include "simulation/Maintenance.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationSpawns.h"
#include "simulation/tests/kit/SimWorld.h"

namespace {

// The base alone, as every model starts: a test model with no tick of its own.
class TestModel : public cEntity_Ambient {
 public:
  using cEntity_Ambient::cEntity_Ambient;
};

class SpawnTestModel : public cSpawn_Base {
 public:
  // The spawn name must match the one Make asks for, or SpawnEntity fails and Make returns null.
  SpawnTestModel() : cSpawn_Base("SPN::TEST:AMBIENT") {}
  cEntity_Base* Create(uint32_t, uint32_t, cEntity_Manager* creator, const std::string&) override {
    return new TestModel(creator);
  }
};

class AmbientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.ready);
    world.BuildWorld();
    world.table.actionFactory->RegisterSpawn(&spawn);
  }
  // Returns null when spawning fails or the entity made is not a TestModel, so callers assert on
  // the result before using it.
  TestModel* Make() {
    cEntity_Base* made = nullptr;
    if (status::Failed(world.manager->SpawnEntity("SPN::TEST:AMBIENT", &made))) return nullptr;
    auto* model = dynamic_cast<TestModel*>(made);
    if (model) world.Clock().RegisterTimeObject(model);
    return model;
  }
  // Runs one tick of the given length directly, through the same OnTime call the clock makes.
  void Tick(TestModel* m, float seconds) { m->OnTime(0, 0, kTimeEvent_Tick, seconds); }

  simkit::SimWorld world;
  SpawnTestModel spawn;
};

TEST_F(AmbientTest, TargetsAreReachedAxisByAxis) {
  struct Case {
    const char* name;
    float x, y, z;
    AmbientTarget target;
    bool reached;
    float overshoot;
  } cases[] = {
      {"x at or above, past by 0.5", 3.5f, 0, 0, {3, 9, 9, kAxis_AtOrAbove, 0, 0}, true, 0.5f},
      {"x at or above, short of it", 2.9f, 0, 0, {3, 0, 0, kAxis_AtOrAbove, 0, 0}, false, 0},
      {"z at or below, past by 1", 0, 0, -1, {0, 0, 0, 0, 0, kAxis_AtOrBelow}, true, 1.0f},
      {"z at or below, short of it", 0, 0, 0.5f, {0, 0, 0, 0, 0, kAxis_AtOrBelow}, false, 0},
      {"two axes: the smaller excess", 5, 0, -2, {4, 0, 0, kAxis_AtOrAbove, 0, kAxis_AtOrBelow}, true, 1.0f},
      {"two axes: one still short", 5, 0, 1, {4, 0, 0, kAxis_AtOrAbove, 0, kAxis_AtOrBelow}, false, 0},
      {"exactly on it", 2, 0, 0, {2, 0, 0, kAxis_AtOrAbove, 0, 0}, true, 0.0f},
      {"no constrained axis: reached where it stands", 7, 7, 7, {0, 0, 0, 0, 0, 0}, true, 0.0f},
  };
  // An axis is reached when the position is on the required side of its value, and unconstrained
  // axes are ignored. The overshoot is the smallest excess: x 5 against 4 and z -2 against 0 give
  // excesses 1 and 2, so the overshoot is 1. With no constrained axis the target counts as reached
  // with no overshoot.
  for (const Case& c : cases) {
    TestModel* m = Make();
    ASSERT_NE(m, nullptr);
    m->SetPosition(c.x, c.y, c.z);
    m->targets = {c.target};
    // Seeded with -1, so a reached case that never writes the overshoot fails the float check.
    float overshoot = -1.0f;
    EXPECT_EQ(m->CheckTargetReached(&overshoot), c.reached) << c.name;
    if (c.reached) {
      EXPECT_FLOAT_EQ(overshoot, c.overshoot) << c.name;
    }
    // In none of these cases does checking a target finish the model.
    EXPECT_FALSE(m->finished) << c.name;
  }
}

TEST_F(AmbientTest, TheTickSpendsWhatIsLeftOnTheNextTarget) {
  TestModel* m = Make();
  ASSERT_NE(m, nullptr);
  m->heading = JVector(1, 0, 0);
  m->speed = 1.0f;  // 0.4 world units a second
  m->targets = {{0.2f, 0, 0, kAxis_AtOrAbove, 0, 0, kTargetEvent_None},
                {0.6f, 0, 0, kAxis_AtOrAbove, 0, 0, kTargetEvent_Finish}};
  m->headingRate[2] = 1.0f;  // cleared at the first target
  // At 0.4 units a second, 0.5 s moves 0.2 units and lands exactly on the first target. That
  // target is popped and the third heading rate is cleared.
  Tick(m, 0.5f);             // 0.2 units: exactly at the first target
  EXPECT_EQ(m->targets.size(), 1u);
  EXPECT_EQ(m->headingRate[2], 0.0f);
  const float turned = m->heading.z;  // turned while the rate was set, then no more
  EXPECT_GT(turned, 0.0f);
  // The second half second adds 0.2 more, to x 0.4, with the heading held.
  Tick(m, 0.5f);
  EXPECT_NEAR(m->GetPositionX(), 0.4f, 1e-5f);
  EXPECT_EQ(m->heading.z, turned);
  EXPECT_FALSE(m->finished);
  Tick(m, 2.0f);  // past 0.6: pulled back onto it and finished by event 5
  // The model ends at the last target's 0.6, not at the 1.2 that the full two seconds would reach.
  EXPECT_NEAR(m->GetPositionX(), 0.6f, 1e-5f);
  EXPECT_TRUE(m->finished);
  EXPECT_TRUE(m->IsMarkedForRemoval());
}

TEST_F(AmbientTest, StandingWaitingAndRunningOut) {
  TestModel* still = Make();
  still->heading = JVector(1, 0, 0);
  still->targets = {{0.1f, 0, 0, kAxis_AtOrAbove, 0, 0, kTargetEvent_Finish}};
  // With no speed set, even 100 seconds leave the model at x 0 with its target unreached.
  Tick(still, 100.0f);
  EXPECT_EQ(still->GetPositionX(), 0.0f);
  EXPECT_FALSE(still->finished);

  TestModel* waiting = Make();
  waiting->waitTimer = 2.0f;
  waiting->pendingEvent = kTargetEvent_FinishToo;
  waiting->speed = 1.0f;
  waiting->heading = JVector(1, 0, 0);
  waiting->targets = {{9, 0, 0, kAxis_AtOrAbove, 0, 0, 0}};
  // The wait timer holds the model in place. After 1 of its 2 seconds nothing moves. The next tick
  // uses up the wait and fires the pending event, which finishes it, and the model still does not
  // move with 0.5 s to spare.
  Tick(waiting, 1.0f);
  EXPECT_FALSE(waiting->finished);
  EXPECT_EQ(waiting->GetPositionX(), 0.0f);
  Tick(waiting, 1.5f);  // the wait ends: its event, no motion this tick
  EXPECT_TRUE(waiting->finished);
  EXPECT_EQ(waiting->GetPositionX(), 0.0f);

  TestModel* lost = Make();
  lost->speed = 1.0f;
  lost->heading = JVector(0, 0, 1);
  // A model with speed but no target finishes itself on its first tick.
  Tick(lost, 1.0f);  // no target: it removes itself instead of standing
  EXPECT_TRUE(lost->finished);
}

TEST_F(AmbientTest, DetailLimitComesFromTheSettings) {
  world.config.SetValue("App", "ambient_hdrlimit", "7.5");
  TestModel* m = Make();
  // The limit is read when the model is made: 7.5 from the App setting, while a model built
  // directly with no manager keeps 5.0.
  EXPECT_EQ(m->detailSpeedLimit, 7.5f);
  TestModel loose(nullptr);
  EXPECT_EQ(loose.detailSpeedLimit, 5.0f);
  // Airplanes and maintenance vehicles keep their own limits whatever the
  // settings say.
  SpawnAirplane spawnAirplane;
  SpawnMaintanance spawnMaintenance;
  world.table.actionFactory->RegisterSpawn(&spawnAirplane);
  world.table.actionFactory->RegisterSpawn(&spawnMaintenance);
  struct Case {
    const char* spawnName;
    float limit;
  } cases[] = {{cEntity_Airplane::kSpawnName, kDefaultDetailSpeedLimit},
                 {cEntity_Maintanance::kSpawnName, cEntity_Maintanance::kDetailLimit}};
  // Whatever the setting, an airplane gets kDefaultDetailSpeedLimit and a maintenance vehicle its
  // own kDetailLimit.
  for (const Case& c : cases) {
    cEntity_Base* made = nullptr;
    ASSERT_EQ(world.manager->SpawnEntity(c.spawnName, &made), 0) << c.spawnName;
    auto* model = dynamic_cast<cEntity_Ambient*>(made);
    ASSERT_NE(model, nullptr) << c.spawnName;
    EXPECT_EQ(model->detailSpeedLimit, c.limit) << c.spawnName;
  }
}

TEST(AmbientRoutinesTest, GridOffsetsTurnWithTheBuilding) {
  struct Case {
    uint8_t rotation;
    int16_t x, y;
  } cases[] = {{0, 2, 1}, {1, 1, -2}, {2, -2, -1}, {3, -1, 2}, {4, 2, 1}, {255, 2, 1}};
  // Each rotation step turns the offset (2, 1) a quarter turn: (2, 1), (1, -2), (-2, -1), (-1, 2).
  // Rotations 4 and 255 leave it unturned rather than wrapping.
  for (const Case& c : cases) {
    EXPECT_EQ(RotateGridOffsetX(c.rotation, 2, 1), c.x) << int(c.rotation);
    EXPECT_EQ(RotateGridOffsetY(c.rotation, 2, 1), c.y) << int(c.rotation);
  }
  cPathNode a(1, 1, kPathNode_Taxiway), b(1, 2, kPathNode_Taxiway);
  std::vector<cPathNode*> to{&b, &b, &b};
  // CopyRoute replaces the destination's contents: the three old entries are gone and the size
  // follows the source.
  CopyRoute(to, {&a, &b});
  EXPECT_EQ(to, (std::vector<cPathNode*>{&a, &b}));
}

TEST(AmbientRoutinesTest, SlowDownTests) {
  struct Case {
    const char* name;
    uint8_t always, never, takeoff, arrive, cancel;
    bool takeoffSlows, arriveSlows, cancelSlows;
  } cases[] = {
      {"all off", 0, 0, 0, 0, 0, false, false, false},
      {"own switches", 0, 0, 1, 0, 1, true, false, true},
      {"never slow wins over the switches", 0, 1, 1, 1, 1, false, false, false},
      {"always slow wins over never slow", 1, 1, 0, 0, 0, true, true, true},
  };
  // alwaysSlow makes all three checks true. Failing that, neverSlow makes them all false.
  // Otherwise each happening's own switch decides.
  for (const Case& c : cases) {
    cEntity_EventManager events(nullptr);
    events.autoslow.alwaysSlow = c.always;
    events.autoslow.neverSlow = c.never;
    events.autoslow.happening[static_cast<int>(Happening::PlaneTakeoff)] = c.takeoff;
    events.autoslow.happening[static_cast<int>(Happening::VehicleArrive)] = c.arrive;
    events.autoslow.happening[static_cast<int>(Happening::FlightCancel)] = c.cancel;
    EXPECT_EQ(ShouldSlowOnPlaneTakeoff(&events), c.takeoffSlows) << c.name;
    EXPECT_EQ(ShouldSlowOnVehicleArrive(&events), c.arriveSlows) << c.name;
    EXPECT_EQ(ShouldSlowOnFlightCancel(&events), c.cancelSlows) << c.name;
  }
  // A null event manager gives no slow-down.
  EXPECT_FALSE(ShouldSlowOnPlaneTakeoff(nullptr));
}

}  // namespace

namespace {

// A model with an ".ssm" model, drawn by its render service: each frame it
// queues its current model with its world matrix (standing on the pavement,
// lifted by its height above the plot), and nothing while hidden.
TEST_F(AmbientTest, DrawsItsModelWhereItStandsWhileVisible) {
  TestModel* m = Make();
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(status::Failed(m->SetModelName(&world.renderer, "Airplanes\\Test\\Test.ssm")));
  ASSERT_NE(m->GetCurrentModel(), nullptr);
  m->SetScale(0.05f, 0.05f, 0.05f);
  m->SetRotation(0.0f, 1.5707964f, 0.0f);
  m->SetPosition(12.0f, 3.0f, -7.0f);
  // The world matrix is read once before the cases. Each draw must match it, with only row 3,
  // column 1 raised by kPavementLift.
  float world16[16];
  m->GetWorldMatrix(world16);

  struct Case {
    const char* name;
    bool visible;
    size_t draws;
  } cases[] = {{"visible", true, 1}, {"hidden", false, 0}, {"shown again", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Visibility is set for each case and the recorded draws are cleared, so each Render is
    // counted alone, and hiding the model does not stop it being drawn once shown again.
    m->SetVisible(c.visible);
    world.renderer.draws.clear();
    ASSERT_EQ(m->Render(nullptr, &world.renderer), status::Ok);
    ASSERT_EQ(world.renderer.draws.size(), c.draws);
    if (!c.draws) continue;
    const fake3d::DrawCall& draw = world.renderer.draws[0];
    EXPECT_EQ(draw.resource, m->GetCurrentModel());
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(draw.world.m[r][k], world16[r * 4 + k] + (r == 3 && k == 1 ? kPavementLift : 0.0f))
            << r << " " << k;
  }
}

}  // namespace
