#include "engine/frame/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

namespace {

bool NoCounter(int64_t*) { return false; }

class TimerTest : public ::testing::Test {
 protected:
  platform::TestClock clock;
  Timer timer;
};

TEST_F(TimerTest, TableStartsWith64FreeSlotsAndHandsOutTheHighestFirst) {
  EXPECT_EQ(timer.CreateTimeline("early", false, Timer::kUnlimitedTime, -1), -1);
  timer.Init();
  EXPECT_TRUE(timer.UsesCounter());
  EXPECT_EQ(timer.GetCapacity(), 64);
  EXPECT_EQ(timer.GetFreeCount(), 64);
  EXPECT_EQ(timer.CreateTimeline("a", false, Timer::kUnlimitedTime, -1), 63);
  EXPECT_EQ(timer.CreateTimeline("b", true, 5.0f, 3), 62);
  EXPECT_EQ(timer.GetFreeCount(), 62);
  EXPECT_EQ(timer.FindTimeline("b"), 62);
  EXPECT_EQ(timer.FindTimeline("B"), -1);  // names are case-sensitive

  // A name in use gives back its index and keeps its limits and pause state.
  EXPECT_EQ(timer.CreateTimeline("b", false, 99.0f, 9), 62);
  EXPECT_TRUE(timer.IsPaused(62));
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(62), 5.0f);
  EXPECT_EQ(timer.GetRemainingFrames(62), 3);

  timer.Init();  // a second Init changes nothing
  EXPECT_EQ(timer.FindTimeline("a"), 63);

  timer.ReleaseTimeline(63);
  EXPECT_EQ(timer.GetFreeCount(), 63);
  EXPECT_EQ(timer.FindTimeline("a"), -1);
  EXPECT_EQ(timer.CreateTimeline("c", false, Timer::kUnlimitedTime, -1), 63);
}

// Reported frame timings stay real while a test clock steps the game: ten
// seconds on the test clock are not what a real-time timeline measures,
// while an ordinary one measures exactly them.
TEST_F(TimerTest, ARealTimeTimerIgnoresTheTestClock) {
  Timer real;
  real.MeasureRealTime();
  real.Init();
  timer.Init();
  const int32_t a = real.CreateTimeline("frame", false, Timer::kUnlimitedTime, -1);
  const int32_t b = timer.CreateTimeline("frame", false, Timer::kUnlimitedTime, -1);
  clock.AdvanceSeconds(10.0);
  real.TickTimeline(a);
  timer.TickTimeline(b);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(b), 10000.0f);
  EXPECT_GE(real.GetTimelineValue(a), 0.0f);
  EXPECT_LT(real.GetTimelineValue(a), 5000.0f);
}

TEST_F(TimerTest, The65thTimelineDoublesTheTableAndKeepsIndices) {
  timer.Init();
  for (int i = 0; i < 64; ++i) timer.CreateTimeline("t" + std::to_string(i), false, Timer::kUnlimitedTime, -1);
  EXPECT_EQ(timer.GetFreeCount(), 0);
  EXPECT_EQ(timer.FindTimeline("t0"), 63);
  int32_t extra = timer.CreateTimeline("t64", false, Timer::kUnlimitedTime, -1);
  EXPECT_EQ(timer.GetCapacity(), 128);
  EXPECT_EQ(extra, 127);
  EXPECT_EQ(timer.GetFreeCount(), 63);
  EXPECT_EQ(timer.FindTimeline("t0"), 63);
  EXPECT_EQ(timer.FindTimeline("t63"), 0);
}

TEST_F(TimerTest, ReleasedSlotsAreTakenHighestFirstAndReleaseForgetsEveryName) {
  timer.Init();
  for (int i = 0; i < 64; ++i) timer.CreateTimeline("t" + std::to_string(i), false, Timer::kUnlimitedTime, -1);
  timer.ReleaseTimeline(10);
  timer.ReleaseTimeline(40);
  struct Case {
    const char* name;
    int32_t slot;
  } cases[] = {{"x", 40}, {"y", 10}, {"z", 127}, {"t5 (a name in use)", 58}, {"w", 126}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.name).substr(0, std::string(c.name).find(' '));
    EXPECT_EQ(timer.CreateTimeline(name, false, Timer::kUnlimitedTime, -1), c.slot) << c.name;
    EXPECT_EQ(timer.FindTimeline(name), c.slot) << c.name;
  }
  // The name of a released slot is free for a new timeline elsewhere.
  EXPECT_EQ(timer.FindTimeline("t53"), -1);
  timer.ReleaseTimeline(126);
  EXPECT_EQ(timer.FindTimeline("w"), -1);
  EXPECT_EQ(timer.CreateTimeline("again", false, Timer::kUnlimitedTime, -1), 126);

  timer.Release();
  EXPECT_EQ(timer.FindTimeline("t0"), -1);
  EXPECT_EQ(timer.FindTimeline("x"), -1);
  timer.Init();
  EXPECT_EQ(timer.FindTimeline("again"), -1);
  EXPECT_EQ(timer.CreateTimeline("x", false, Timer::kUnlimitedTime, -1), 63);
}

// Names made to be filed later are found, refused and released exactly as
// filed ones: a look-up by name files them first, and a release of one not
// filed yet leaves the name table as it was.
TEST_F(TimerTest, NamesFiledLaterAreFoundRefusedAndReleasedAsFiledOnes) {
  int32_t index = 0;
  EXPECT_TRUE(timer.CreateNewTimelineFiledLater("early", false, Timer::kUnlimitedTime, -1, &index));
  EXPECT_EQ(index, -1);  // no table yet
  timer.Init();
  ASSERT_EQ(timer.CreateTimeline("filed", false, Timer::kUnlimitedTime, -1), 63);
  // A name filed at once is seen by the later filing's search.
  EXPECT_FALSE(timer.CreateNewTimelineFiledLater("filed", false, 5.0f, 3, &index));
  EXPECT_EQ(timer.GetFreeCount(), 63);
  // 200 names waiting, across two doublings of the table.
  std::vector<int32_t> made;
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(timer.CreateNewTimelineFiledLater("w" + std::to_string(i), i % 2 == 0, 100.0f + static_cast<float>(i),
                                                  i, &index));
    ASSERT_NE(index, -1);
    made.push_back(index);
  }
  EXPECT_EQ(timer.GetCapacity(), 256);
  EXPECT_EQ(timer.GetFreeCount(), 256 - 201);
  // Released before any look-up: waiting names simply go.
  timer.ReleaseTimeline(made[5]);
  timer.ReleaseTimeline(made[6]);
  struct Case {
    const char* name;
    int32_t expected;
  };
  const Case cases[] = {
      {"w0", made[0]}, {"w199", made[199]}, {"w5", -1}, {"w6", -1}, {"filed", 63}, {"W0", -1}, {"w200", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(timer.FindTimeline(c.name), c.expected) << c.name;
  EXPECT_TRUE(timer.IsPaused(made[0]));
  EXPECT_FALSE(timer.IsPaused(made[1]));
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(made[199]), 299.0f);
  EXPECT_EQ(timer.GetRemainingFrames(made[199]), 199);
  // Filed now: the ordinary creation refuses them and answers their index.
  EXPECT_FALSE(timer.CreateNewTimeline("w7", false, Timer::kUnlimitedTime, -1, &index));
  EXPECT_EQ(timer.CreateTimeline("w8", false, 1.0f, 1), made[8]);
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(made[8]), 108.0f);
  // Released after filing: unfiled, and the name can be made again.
  timer.ReleaseTimeline(made[9]);
  EXPECT_EQ(timer.FindTimeline("w9"), -1);
  const int32_t again = timer.CreateTimeline("w9", false, Timer::kUnlimitedTime, -1);
  EXPECT_NE(again, -1);
  EXPECT_EQ(timer.FindTimeline("w9"), again);
  // More waiting names after a filing mix with the filed ones; a name
  // waiting again after its release is found once.
  ASSERT_TRUE(timer.CreateNewTimelineFiledLater("w5", false, Timer::kUnlimitedTime, -1, &index));
  EXPECT_EQ(timer.FindTimeline("w5"), index);
  EXPECT_EQ(timer.GetTimelineName(index), "w5");
  EXPECT_EQ(timer.FindTimeline("w199"), made[199]);
  timer.Release();
  EXPECT_EQ(timer.FindTimeline("w0"), -1);
  timer.Init();
  EXPECT_EQ(timer.FindTimeline("w0"), -1);
  EXPECT_EQ(timer.CreateTimeline("w0", false, Timer::kUnlimitedTime, -1), 63);
}

// Names come and go far more often than the table holds them: every name in
// use is still found, and no released one.
TEST_F(TimerTest, ManyNamesMadeAndReleasedLeaveExactlyTheLiveOnesFound) {
  timer.Init();
  std::vector<int32_t> live;
  for (int i = 0; i < 5000; ++i) {
    live.push_back(timer.CreateTimeline("n" + std::to_string(i), false, Timer::kUnlimitedTime, -1));
    if (live.size() > 40) {
      timer.ReleaseTimeline(live.front());
      live.erase(live.begin());
    }
  }
  EXPECT_EQ(timer.GetCapacity() - timer.GetFreeCount(), 40);
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "n" + std::to_string(i);
    const int32_t found = timer.FindTimeline(name);
    if (i < 5000 - 40) {
      EXPECT_EQ(found, -1) << i;
    } else {
      EXPECT_EQ(found, live[static_cast<size_t>(i - (5000 - 40))]) << i;
      EXPECT_EQ(timer.GetTimelineName(found), name) << i;
    }
  }
  EXPECT_EQ(timer.GetTimelineName(live.front() == 0 ? 1 : 0), "");  // a free slot has no name
  EXPECT_EQ(timer.GetTimelineName(-1), "");
}

// A table of thousands of slots, its free ones scattered over it: each new
// timeline still takes the highest free slot, and the table doubles only
// when none is left.
TEST_F(TimerTest, TheHighestFreeSlotIsTakenFirstInALargeTable) {
  timer.Init();
  for (int i = 0; i < 8192; ++i) timer.CreateTimeline("t" + std::to_string(i), false, Timer::kUnlimitedTime, -1);
  ASSERT_EQ(timer.GetCapacity(), 8192);
  ASSERT_EQ(timer.GetFreeCount(), 0);
  const int32_t released[] = {5, 4100, 63, 8000, 64, 4095, 70, 8191};
  for (int32_t slot : released) timer.ReleaseTimeline(slot);
  struct Case {
    const char* name;
    int32_t slot;
    int32_t capacity;
  } cases[] = {
      {"a", 8191, 8192}, {"b", 8000, 8192}, {"c", 4100, 8192}, {"d", 4095, 8192}, {"e", 70, 8192},
      {"f", 64, 8192},   {"g", 63, 8192},   {"h", 5, 8192},    {"i", 16383, 16384}, {"j", 16382, 16384},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timer.CreateTimeline(c.name, false, Timer::kUnlimitedTime, -1), c.slot) << c.name;
    EXPECT_EQ(timer.GetCapacity(), c.capacity) << c.name;
    EXPECT_EQ(timer.GetTimelineName(c.slot), c.name) << c.name;
  }
  // Each doubling's slots were taken from the top down: t0 had 63 and t4096
  // had 8191, both released; their neighbours kept theirs.
  EXPECT_EQ(timer.FindTimeline("t0"), -1);
  EXPECT_EQ(timer.FindTimeline("t1"), 62);
  EXPECT_EQ(timer.FindTimeline("t4096"), -1);
  EXPECT_EQ(timer.FindTimeline("t4097"), 8190);
}

TEST_F(TimerTest, TicksMeasureMillisecondsFromTheCounter) {
  timer.Init();
  int32_t t = timer.CreateTimeline("t", false, Timer::kUnlimitedTime, -1);
  clock.AdvanceSeconds(0.25);
  EXPECT_EQ(timer.TickTimeline(t), 1);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 250.0f);
  clock.AdvanceMicroseconds(1500);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 1.5f);
}

TEST_F(TimerTest, WithoutACounterTheTickCountGivesWholeMilliseconds) {
  Timer::FrequencySource previous = Timer::SetFrequencySource(&NoCounter);
  Timer local;
  local.Init();
  Timer::SetFrequencySource(previous);
  EXPECT_FALSE(local.UsesCounter());
  int32_t t = local.CreateTimeline("t", false, Timer::kUnlimitedTime, -1);
  clock.AdvanceMicroseconds(1700);
  local.TickTimeline(t);
  EXPECT_FLOAT_EQ(local.GetTimelineValue(t), 1.0f);
  clock.AdvanceMicroseconds(1700);
  local.TickTimeline(t);
  EXPECT_FLOAT_EQ(local.GetTimelineValue(t), 2.0f);
}

TEST_F(TimerTest, ATimeLimitCutsTheLastStepAndPauses) {
  timer.Init();
  int32_t t = timer.CreateTimeline("t", false, 100.0f, -1);
  clock.AdvanceSeconds(0.06);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 60.0f);
  EXPECT_FALSE(timer.IsPaused(t));
  clock.AdvanceSeconds(0.06);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 40.0f);
  EXPECT_TRUE(timer.IsPaused(t));
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(t), -20.0f);
  clock.AdvanceSeconds(0.06);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 0.0f);
}

TEST_F(TimerTest, AFrameLimitCountsDownAndPauses) {
  timer.Init();
  int32_t t = timer.CreateTimeline("t", false, Timer::kUnlimitedTime, 2);
  clock.AdvanceSeconds(0.01);
  timer.TickTimeline(t);
  EXPECT_EQ(timer.GetRemainingFrames(t), 1);
  EXPECT_FALSE(timer.IsPaused(t));
  timer.TickTimeline(t);
  EXPECT_EQ(timer.GetRemainingFrames(t), 0);
  EXPECT_TRUE(timer.IsPaused(t));
  timer.TickTimeline(t);
  EXPECT_EQ(timer.GetRemainingFrames(t), 0);  // zero is no limit to count down
}

TEST_F(TimerTest, TimeSpentPausedIsNeverCounted) {
  timer.Init();
  int32_t t = timer.CreateTimeline("t", false, Timer::kUnlimitedTime, -1);
  clock.AdvanceSeconds(0.1);
  timer.SetPaused(t, true);
  clock.AdvanceSeconds(5.0);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 0.0f);
  timer.SetPaused(t, false);
  clock.AdvanceSeconds(0.02);
  timer.TickTimeline(t);
  EXPECT_FLOAT_EQ(timer.GetTimelineValue(t), 20.0f);
}

TEST_F(TimerTest, BadIndicesAreNoOps) {
  // Before Init every operation answers its neutral value.
  EXPECT_EQ(timer.TickTimeline(0), 0);
  EXPECT_FLOAT_EQ(timer.GetRemainingTime(0), Timer::kUnlimitedTime);
  timer.Init();
  timer.CreateTimeline("t", false, 10.0f, 3);
  for (int32_t bad : {-1, 0, 64, 1 << 30}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(timer.TickTimeline(bad), 0);
    EXPECT_FLOAT_EQ(timer.GetTimelineValue(bad), 0.0f);
    EXPECT_FLOAT_EQ(timer.GetRemainingTime(bad), Timer::kUnlimitedTime);
    EXPECT_EQ(timer.GetRemainingFrames(bad), -1);
    timer.SetRemainingTime(bad, 1.0f);
    timer.SetRemainingFrames(bad, 1);
    timer.SetPaused(bad, true);
    timer.ReleaseTimeline(bad);
    EXPECT_EQ(timer.GetFreeCount(), 63);
  }
  timer.Release();
  EXPECT_EQ(timer.GetCapacity(), 0);
  EXPECT_EQ(timer.GetFreeCount(), 0);
  EXPECT_EQ(timer.TickTimeline(63), 0);
  EXPECT_EQ(timer.CreateTimeline("x", false, 1.0f, 1), -1);
}

}  // namespace
