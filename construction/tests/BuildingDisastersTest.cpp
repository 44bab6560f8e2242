/*
 * Tests for earthquake and tornado damage from the building manager. Each case builds a fresh
 * BuildingWorld and uses Populate to place two offices, a terminal and a runway, then sets health,
 * clock speed and the random source. It then calls ApplyEarthquakeDamage or ApplyTornadoDamage and
 * checks health, instance counts, the message subjects and the clock speed. Random draws are
 * pinned with UseUpper or UseSequence so that whether a fire starts is fixed for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/BuildingInstances.h"
#include "construction/Facilities.h"
#include "construction/tests/BuildingWorld.h"
#include "engine/math/JVector.h"

using namespace buildtest;

namespace {

// Pointers to the instances Populate places, so a case can set and read their health directly.
struct Site {
  BOInstance* office = nullptr;
  BOInstance* office2 = nullptr;
  BOInstance* terminal = nullptr;
  BOInstance* runway = nullptr;
};

// Both offices share one 1 by 1 Office type, so they count as two instances of it. The terminal is
// built finished, while the runway goes down with Place instead of BuildFinished.
Site Populate(BuildingWorld& w) {
  Site s;
  auto* office = w.manager.Define(kClass_Building, "Office", 1, 1, 1);
  s.office = w.BuildFinished(office, 1, 1);
  s.office2 = w.BuildFinished(office, 3, 1);
  s.terminal = w.BuildFinished(w.manager.Define<cTerminal>(kClass_Terminal, "Terminal", 1, 2, 2), 10, 10);
  s.runway = w.manager.Place(w.manager.Define<cRunway>(kClass_Runway, "Runway", 1, 1, 4), 20, 10);
  return s;
}

}  // namespace

// The cases fit a loss of magnitude / 100 from office health: 30 takes 1.0 to 0.7 and 150 takes
// 1.0 below zero, which destroys it. Terminal and runway health is expected at 1.0 afterwards,
// whatever it was before.
TEST(BuildingDisasters, EarthquakesDamageEveryBuildingButTerminalsAndRunways) {
  struct Case {
    const char* name;
    int32_t magnitude;
    float officeBefore;
    size_t officesLeft;
    float officeAfter;  // of the first office left
  };
  const Case cases[] = {
      {"magnitude 0 damages nothing", 0, 0.8f, 2, 0.8f},
      {"magnitude 30", 30, 1.0f, 2, 0.7f},
      {"magnitude 150 destroys", 150, 1.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    Site s = Populate(w);
    s.office->health = c.officeBefore;
    s.office2->health = c.officeBefore;
    s.terminal->health = 0.3f;
    s.runway->health = 0.2f;
    // A speed other than 1 lets the destroying case show that the clock is set back to 1.
    w.Clock().SetSpeed(1000);
    // The top draw of 50 lies above the fire threshold of 15 (see the next test), so no office
    // catches fire here.
    w.roads.world.random.UseUpper();  // no fires
    w.manager.ApplyEarthquakeDamage(c.magnitude);
    EXPECT_FLOAT_EQ(s.terminal->health, 1.0f) << c.name;
    EXPECT_FLOAT_EQ(s.runway->health, 1.0f) << c.name;
    // Office was the first building type defined, so it has id 0 at level 1.
    auto* type = w.manager.GetBuildingType(kClass_Building, 0, 1);
    // ASSERT rather than EXPECT, so GetInstance(0) and GetInstance(1) are never read when fewer
    // offices are left.
    ASSERT_EQ(type->GetInstanceCount(), c.officesLeft) << c.name;
    if (c.officesLeft) {
      EXPECT_NEAR(type->GetInstance(0)->health, c.officeAfter, 1e-6) << c.name;
      EXPECT_NEAR(type->GetInstance(1)->health, c.officeAfter, 1e-6) << c.name;
      // Damage that destroys nothing sends no message.
      EXPECT_TRUE(w.Subjects().empty()) << c.name;
    } else {
      // Both destroyed: the second was still damaged after the first went.
      EXPECT_EQ(w.Subjects(), (std::vector<std::string>{"An eartquake destroyed your Office.",
                                                        "An eartquake destroyed your Office."}))
          << c.name;
      EXPECT_FLOAT_EQ(w.Clock().GetSpeed(), 1.0f) << c.name;
      // The first office's cell is empty once it is destroyed.
      EXPECT_EQ(w.manager.GetInstanceAt(1, 1), nullptr) << c.name;
    }
  }
}

// Each office falls from 1.0 to 0.4 with magnitude 60. The one queued fraction is scaled to 0..50:
// 0.29 × 50 = 14.5 lies under 15 and starts a fire, while 0.31 × 50 = 15.5 does not. Both offices
// are checked against the same outcome.
TEST(BuildingDisasters, AnEarthquakeOfSixtySetsFireByTheDraw) {
  struct Case {
    const char* name;
    double fraction;  // of the 0-50 draw; the threshold is 15
    bool fire;
  };
  const Case cases[] = {{"draw 14.5", 0.29, true}, {"draw 15.5", 0.31, false}};
  for (const Case& c : cases) {
    BuildingWorld w;
    Site s = Populate(w);
    w.roads.world.random.UseSequence({c.fraction});
    w.manager.ApplyEarthquakeDamage(60);
    EXPECT_NEAR(s.office->health, 0.4f, 1e-6) << c.name;
    EXPECT_EQ(s.office->onFire != 0, c.fire) << c.name;
    EXPECT_EQ(s.office2->onFire != 0, c.fire) << c.name;
  }
}

TEST(BuildingDisasters, ATornadoDestroysWhatItHitsExceptTerminalsAndRunways) {
  struct Case {
    const char* name;
    float x;  // in cells
    float z;
    const char* subject;  // "" for no message
    bool officeGone;
  };
  const Case cases[] = {
      {"over the office", 1.5f, 1.2f, "A tornado destroyed your Office.", true},
      {"over the terminal", 10.5f, 11.5f, "Your Terminal has been damaged by the tornado!", false},
      {"over empty land", 30.5f, 30.5f, "", false},
      {"just off the low edge", -0.5f, 1.5f, "", false},
      {"far off the plot", -500.0f, 9000.0f, "", false},
  };
  for (const Case& c : cases) {
    BuildingWorld w;
    Site s = Populate(w);
    // The funnel at x = -0.5 would land on cell 0 if the cell were cut
    // toward zero: a building stands there.
    BOInstance* edge = w.BuildFinished(w.manager.GetBuildingType(kClass_Building, 0, 1), 0, 1);
    // Half health lets the terminal case show it brought back to 1.0, and every other case show it
    // untouched.
    s.terminal->health = 0.5f;
    // Speed 100 stays unless an office is destroyed, which puts it back to 1.
    w.Clock().SetSpeed(100);
    // Cell coordinates to world ones: the plot's centre is the world origin.
    cEntity_GamePlot& plot = w.roads.world.plot;
    w.manager.ApplyTornadoDamage(
        JVector(c.x - plot.GetWorldSizeX() * 0.5f, 0.0f, c.z - plot.GetWorldSizeZ() * 0.5f));
    const std::vector<std::string> subjects = w.Subjects();
    if (*c.subject) {
      ASSERT_EQ(subjects.size(), 1u) << c.name;
      EXPECT_EQ(subjects[0], c.subject) << c.name;
    } else {
      EXPECT_TRUE(subjects.empty()) << c.name;
    }
    EXPECT_EQ(w.manager.GetInstanceAt(1, 1) == nullptr, c.officeGone) << c.name;
    // The edge building survives every case, including the funnel at -0.5 and the one far off the
    // plot.
    EXPECT_EQ(w.manager.GetInstanceAt(0, 1), edge) << c.name;
    // Only the case named "over the terminal" restores the terminal's health; the case is picked
    // by its name.
    EXPECT_FLOAT_EQ(s.terminal->health, std::string(c.name) == "over the terminal" ? 1.0f : 0.5f) << c.name;
    EXPECT_FLOAT_EQ(w.Clock().GetSpeed(), c.officeGone ? 1.0f : 100.0f) << c.name;
  }
}
