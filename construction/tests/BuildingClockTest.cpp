/*
 * Drives the building manager through its day and minute events inside a fresh BuildingWorld per
 * case, then checks the buildings, status icon lists, messages, cash and game speed that result.
 * Daily passes decay and then repair buildings, may set decayed ones on fire, count low-condition
 * days and advance tech-level countdowns. Minute events start traffic, remove ruins and update
 * breakdown icons. CountingInstance and CountingType stand in for a real building only to record
 * which hour each traffic call carries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/tests/BuildingWorld.h"
#include "simulation/StatManager.h"

using namespace buildtest;

namespace {

// A building that records the traffic calls it gets.
class CountingInstance : public BOInstance {
 public:
  // Only the hour is kept; the other arguments are ignored, so a test can tell whether a call
  // happened and with which hour.
  void UpdateAmbientTraffic(uint8_t hour, uint32_t, cKV9_GlobalWrapper*) override { hours.push_back(hour); }
  std::vector<uint8_t> hours;
};

class CountingType : public cBuilding {
 public:
  using cBuilding::cBuilding;
  // The type is set before Init, so Init runs on an instance that already knows its type; the
  // manager's placement code receives a CountingInstance through this override.
  BOInstance* CreateInstance() override {
    auto* instance = new CountingInstance();
    instance->SetType(this);
    instance->Init();
    return instance;
  }
};

}  // namespace

TEST(BuildingClock, WithoutRepairsAnIntactBuildingLastsAboutThreeThousandDays) {
  struct Case {
    const char* name;
    uint8_t classCode;
    const char* typeName;
    bool decays;
  };
  // Plain and security buildings decay; amenities, terminals, runways and maintenance types keep
  // full health, with the maintenance name matched in any letter case.
  const Case cases[] = {
      {"plain building", kClass_Building, "Office", true},
      {"security", kClass_Security, "Guard Post", true},
      {"amenity", kClass_Amenity, "Cafe", false},
      {"terminal", kClass_Terminal, "Terminal", false},
      {"runway", kClass_Runway, "Runway", false},
      {"maintenance, any case", kClass_Service, "AIRPORT maintain", false},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    auto* type = w.manager.Define(c.classCode, c.typeName, 1);
    BOInstance* b = w.manager.Place(type, 10, 10);
    ASSERT_NE(b, nullptr) << c.name;
    int day = 0;
    // The 3100-day cap ends the loop for types that never decay; for the others the loop stops on
    // the first day the building is gone.
    while (day < 3100 && !w.manager.placed.empty()) {
      ++day;
      w.manager.ApplyDailyDecay();
    }
    if (!c.decays) {
      EXPECT_EQ(w.manager.placed.size(), 1u) << c.name;
      EXPECT_FLOAT_EQ(b->health, 1.0f) << c.name;
      continue;
    }
    // Either 3000 or 3001 is accepted, so the repeated subtraction of the daily rate may fall one
    // day either side of exact.
    EXPECT_TRUE(day == 3000 || day == 3001) << c.name << ": lasted " << day << " days";
    EXPECT_EQ(w.Subjects().back(), std::string("Your ") + c.typeName + " has decayed into ruin and been destroyed.")
        << c.name;
    EXPECT_EQ(w.roads.world.pda->posted.back().body, "Building destroyed");
  }
}

TEST(BuildingClock, TwoRuinsInOnePassAreBothRemovedAndTheirNeighboursStillDecay) {
  BuildingWorld w;
  // a and c are set one step from ruin, so both disappear in the same pass; b and d, each right
  // after a removed entry, must still be visited and decayed.
  auto* type = w.manager.Define(kClass_Building, "Shed", 1, 1, 1);
  BOInstance* a = w.BuildFinished(type, 1, 1);
  BOInstance* b = w.BuildFinished(type, 3, 1);
  BOInstance* c = w.BuildFinished(type, 5, 1);
  BOInstance* d = w.BuildFinished(type, 7, 1);
  a->health = 0.0001f;
  c->health = 0.0001f;
  w.Clock().SetSpeed(50);
  w.manager.ApplyDailyDecay();
  ASSERT_EQ(w.manager.placed.size(), 2u);
  EXPECT_EQ(w.manager.placed[0], b);
  EXPECT_EQ(w.manager.placed[1], d);
  EXPECT_LT(b->health, 1.0f);
  EXPECT_LT(d->health, 1.0f);
  // All four buildings are counted as decaying that day, ruins included; the game speed of 50 is
  // put back to 1 and one message is posted per ruin.
  EXPECT_EQ(w.manager.decayCounter, 4u);
  EXPECT_EQ(w.Subjects().size(), 2u);
  EXPECT_FLOAT_EQ(w.Clock().GetSpeed(), 1.0f);
}

TEST(BuildingClock, ADecayedBuildingBelowHalfCatchesFireByTheDraw) {
  struct Case {
    const char* name;
    double fraction;  // of the 0-500 draw
    bool fire;
  };
  // Integrity 0.2 after the day: threshold (1 - 0.2) x 25 = 20 of 500.
  const Case cases[] = {{"low draw", 0.0, true}, {"just under", 0.0399, true}, {"just over", 0.0401, false}};
  // With 0.0399 the draw is 19.95 of 500, under the threshold of 20, so the building burns; with
  // 0.0401 it is 20.05 and it does not.
  for (const Case& c : cases) {
    BuildingWorld w;
    BOInstance* b = w.BuildFinished(w.manager.Define(kClass_Building, "Shed", 1, 1, 1), 1, 1);
    // The daily rate is added on top so that after this day's decay the integrity is exactly 0.2.
    b->health = 0.2f + w.manager.baseRateOfDecay;
    w.roads.world.random.UseSequence({c.fraction});
    w.manager.ApplyDailyDecay();
    EXPECT_EQ(b->onFire != 0, c.fire) << c.name;
  }
}

TEST(BuildingClock, RepairsShareTheCapacityOverTheDecayedBuildingsAndChargeIt) {
  BuildingWorld w;
  auto* maintain = w.manager.Define<cServiceFacility>(kClass_Service, "Airport Maintain", 1, 1, 1);
  maintain->repairCapability = 10.0f;
  auto* office = w.manager.Define(kClass_Building, "Office", 1, 1, 1);
  office->SetBuildCost(100.0f);
  auto* free = w.manager.Define(kClass_Building, "Shelter", 1, 1, 1);
  BOInstance* depot = w.BuildFinished(maintain, 1, 1);
  ASSERT_EQ(w.manager.maintenanceServices.size(), 1u);
  // The office costs 100 and the shelter costs nothing; both start at half health while the depot
  // stays intact.
  BOInstance* a = w.BuildFinished(office, 3, 1);
  BOInstance* b = w.BuildFinished(free, 5, 1);
  a->health = 0.5f;
  b->health = 0.5f;
  const double cash = w.Cash();
  w.manager.ApplyDailyDecay();  // two decaying buildings: share 5 each
  w.manager.ApplyDailyRepairs();
  // The office's share of 5 buys 5/100 = 0.05 of health, added after that day's decay.
  EXPECT_NEAR(a->health, 0.5f - w.manager.baseRateOfDecay + 0.05f, 1e-5);
  EXPECT_FLOAT_EQ(b->health, 1.0f);  // costs nothing: any share repairs it in full
  EXPECT_FLOAT_EQ(depot->health, 1.0f);
  // Both shares are paid, 10 in all, though the free shelter needed no money for its repair; the
  // same 10 is booked as upkeep.
  EXPECT_NEAR(w.Cash(), cash - 10.0, 1e-6);
  EXPECT_NEAR(w.roads.world.stats->block.upkeepPaid, 10.0, 1e-6);

  // A day on which nothing decayed shares nothing and charges nothing.
  w.manager.RemoveInstance(a);
  w.manager.RemoveInstance(b);
  // With nothing else decaying, the counter is 0, so repairs must charge nothing and the depot's
  // health must stay a number.
  w.manager.ApplyDailyDecay();
  EXPECT_EQ(w.manager.decayCounter, 0u);
  const double before = w.Cash();
  w.manager.ApplyDailyRepairs();
  EXPECT_DOUBLE_EQ(w.Cash(), before);
  EXPECT_FALSE(std::isnan(depot->health));
}

TEST(BuildingClock, StaffGrowDiscontentOnTheThirtiethDayBelowHalfCondition) {
  struct Case {
    const char* name;
    int32_t condition;  // of a full 20 (level 2)
    int days;
    bool icon;
  };
  // Condition is out of 20 at level 2: 9 is below half and raises the icon on day 30, while 10 is
  // not below half and never counts.
  const Case cases[] = {
      {"29 days", 9, 29, false},
      {"30 days", 9, 30, true},
      {"exactly half never counts", 10, 40, false},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    BOInstance* b = w.BuildFinished(w.manager.Define(kClass_Building, "Office", 2, 1, 1), 1, 1);
    b->condition = c.condition;
    for (int day = 0; day < c.days; ++day) w.Event(kTimeEvent_Day);
    EXPECT_EQ(w.Listed(cEntity_BuildingManager::kIcon_Discontent, b), c.icon) << c.name;
    EXPECT_EQ(b->discontent != 0, c.icon) << c.name;
  }
  BuildingWorld w;
  BOInstance* b = w.BuildFinished(w.manager.Define(kClass_Building, "Office", 2, 1, 1), 1, 1);
  b->condition = 1;
  // After 60 low days the counter reads 31 and the building appears once in the discontent list.
  for (int day = 0; day < 60; ++day) w.Event(kTimeEvent_Day);
  EXPECT_EQ(b->lowConditionDays, 31);
  EXPECT_EQ(w.manager.statusGroups[cEntity_BuildingManager::kIcon_Discontent].size(), 1u);
  // Raising condition to 15, above half, removes the icon and resets the day count.
  b->SetCondition(15);
  EXPECT_FALSE(w.Listed(cEntity_BuildingManager::kIcon_Discontent, b));
  EXPECT_EQ(b->lowConditionDays, 0);
}

TEST(BuildingClock, TrafficStartsOnlyInTheHoursFiveToTwentyOne) {
  struct Case {
    const char* name;
    uint8_t clockHour;
    bool traffic;
  };
  // Hour 24 stands for midnight; traffic starts from hour 5 through hour 21 inclusive, and hour 22
  // is already too late.
  const Case cases[] = {
      {"midnight", 24, false}, {"4 am", 4, false}, {"5 am", 5, true},
      {"noon", 12, true},      {"9 pm", 21, true}, {"10 pm", 22, false},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    auto* type = w.manager.Define<CountingType>(kClass_Building, "Shop", 1, 1, 1);
    auto* b = static_cast<CountingInstance*>(w.BuildFinished(type, 1, 1));
    // The hour is set directly and a single minute event is sent, so each case gets at most one
    // traffic call.
    w.Clock().hour = c.clockHour;
    w.Event(kTimeEvent_Minute);
    EXPECT_EQ(b->hours.size(), c.traffic ? 1u : 0u) << c.name;
  }
}

TEST(BuildingClock, AMinuteCheckRemovesARuinWithItsMessage) {
  BuildingWorld w;
  BOInstance* ruin = w.BuildFinished(w.manager.Define(kClass_Building, "Kiosk", 1, 1, 1), 3, 1);
  // A building still under construction stays in status group 0 while the finished ruin beside it
  // is removed.
  BOInstance* under = w.Build(w.manager.Define(kClass_Building, "Depot", 1, 1, 1), 1, 1);
  ASSERT_NE(under, nullptr);
  ruin->health = 0.0f;
  w.Clock().SetSpeed(500);
  w.Event(kTimeEvent_Minute);
  EXPECT_TRUE(w.manager.placed.empty());
  EXPECT_EQ(w.manager.statusGroups[0], std::vector<BOInstance*>{under});
  // The minute check uses its own message text, unlike the daily ruin message, and puts the speed
  // of 500 back to 1.
  EXPECT_EQ(w.Subjects(), std::vector<std::string>{"Your Kiosk has been destroyed by decay."});
  EXPECT_FLOAT_EQ(w.Clock().GetSpeed(), 1.0f);
  EXPECT_EQ(w.manager.GetInstanceAt(3, 1), nullptr);
}

TEST(BuildingClock, ABrokenDownBuildingShowsItsIconOnceFinishedButNotWhileBuilt) {
  BuildingWorld w;
  BOInstance* b = w.Build(w.manager.Define(kClass_Building, "Depot", 1, 1, 1), 1, 1);
  // While under construction, health 0.4 raises no breakdown icon; after finishing, the same
  // health shows it, and health 0.6 removes it again.
  b->health = 0.4f;
  w.Event(kTimeEvent_Minute);
  EXPECT_FALSE(w.Listed(cEntity_BuildingManager::kIcon_Breakdown, b));
  w.FinishConstruction();
  w.Event(kTimeEvent_Minute);
  EXPECT_TRUE(w.Listed(cEntity_BuildingManager::kIcon_Breakdown, b));
  b->health = 0.6f;
  w.Event(kTimeEvent_Minute);
  EXPECT_FALSE(w.Listed(cEntity_BuildingManager::kIcon_Breakdown, b));
}

TEST(BuildingClock, TechnologyLevelsCountDownWhileActiveAndAreAnnounced) {
  BuildingWorld w;
  auto* radar = w.manager.Define(kClass_Building, "Radar", 1, 1, 1);
  auto* tower = w.manager.Define(kClass_Building, "Tall Tower", 1, 1, 1);
  tower->SetTechLevel(9);
  // Tech level 9 depends on a radar and counts down from 3; tower is the type unlocked by that
  // level.
  w.manager.AddTechRequirement(9, radar->GetTypeWord());
  w.manager.typeWordGroups[9].number = 3;
  w.Event(kTimeEvent_Day);
  EXPECT_EQ(w.manager.typeWordGroups[9].number, 3u);  // inactive: no count
  // Once a radar is finished, the group becomes active; two days then bring the count from 3 to 1
  // without reaching the flag.
  BOInstance* b = w.BuildFinished(radar, 1, 1);
  EXPECT_EQ(w.manager.typeWordGroups[9].state, 1);
  EXPECT_TRUE(w.manager.typeWordGroups[9].listA.empty());
  w.Event(kTimeEvent_Day);
  w.Event(kTimeEvent_Day);
  EXPECT_FALSE(w.manager.GetTechFlag(9));
  // Losing the required type pauses the count; regaining it resumes.
  w.manager.RemoveInstance(b);
  EXPECT_EQ(w.manager.typeWordGroups[9].state, 0);
  // While inactive the day leaves the count at 1; after the radar is rebuilt, the next day reaches
  // zero, sets the flag and announces the unlocked Tall Tower.
  w.Event(kTimeEvent_Day);
  EXPECT_EQ(w.manager.typeWordGroups[9].number, 1u);
  w.BuildFinished(radar, 1, 1);
  w.Event(kTimeEvent_Day);
  EXPECT_TRUE(w.manager.GetTechFlag(9));
  EXPECT_EQ(w.Subjects().back(), "You have achieved tech level 9!");
  EXPECT_EQ(w.roads.world.pda->posted.back().body, "You may now construct the following items:\nTall Tower\n");
}
