/*
 * Drives the simulation clock through ticks and checks the events it sends to registered time
 * objects. The tests also cover its date and time fields, its labels and its pause handling. Each
 * TimeRecorder writes one log line per event received: its name, the event, and the values passed.
 * The order of those lines is the order the clock calls objects and events. The recording widgets
 * capture the labels and the speed slider the clock writes to, so the tests can read what the
 * player would see.
 */
#include <gtest/gtest.h>

#include "simulation/Calendar.h"
#include "simulation/SimulationClock.h"
#include "simulation/tests/TimeRecorder.h"
#include "simulation/tests/kit/KitRecorders.h"

namespace {

using simtest::Only;
using simtest::TimeRecorder;

// The result that registration and removal calls give on refusal, as opposed to 0 on success.
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);

// Gives each test a fresh clock, the widget recorder it draws on, and a shared log for recorders.
class ClockTest : public ::testing::Test {
 protected:
  // Sets the date and time of day and the matching total.
  void At(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
    clock.SetDate(year, month, day, hour, minute, second);
  }
  simkit::RecordingWidgets widgets;
  cSimulation_Clock clock;
  std::vector<std::string> log;
};

// Start(0) puts the clock at noon of 1 January 1970, which is 12 x 3600 = 43200 seconds. The date
// label is numeric until the first Tick rewrites it in the long form.
TEST_F(ClockTest, StartsAtNoonOfTheFirstDay) {
  clock.Start(0);
  EXPECT_EQ(clock.totalSeconds, 43200u);
  EXPECT_EQ(clock.hour, 12);
  EXPECT_EQ(clock.startYear, 1970);
  EXPECT_EQ(clock.startDateText, "January 1, 1970");
  EXPECT_EQ(widgets.Label("sttIGTime"), "12:00:00 pm");
  EXPECT_EQ(widgets.Label("sttIGDate"), "01/01/1970");
  clock.Tick(0.0f);
  EXPECT_EQ(widgets.Label("sttIGDate"), "January 1, 1970");
}

// The mask 0x1FD yields second, minute, day, hour and tick lines here. One second past 23:59:59
// rolls every field, and day is sent before hour. The rolled events carry the total from before
// the tick, while tick carries the total after it. Midnight is held as hour 24, shown as 12 am. 6
// June 2003 is 31+28+31+30+31+6 = day 157.
TEST_F(ClockTest, MidnightRollsSecondMinuteHourAndDayInOrder) {
  TimeRecorder all("a", 0x1FD, &log);
  clock.RegisterTimeObject(&all);
  At(2003, 6, 5, 23, 59, 59);
  const uint32_t begin = clock.totalSeconds;
  clock.Tick(1.0f);
  const std::string t = std::to_string(begin);
  const std::vector<std::string> expected = {
      "a:second " + t + " 1 0.00", "a:minute " + t + " 60 0.00", "a:day " + t + " 3600 0.00",
      "a:hour " + t + " 3600 0.00", "a:tick " + std::to_string(begin + 1) + " 1 1.00"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(clock.hour, 24);
  EXPECT_EQ(clock.minute, 0);
  EXPECT_EQ(clock.second, 0);
  EXPECT_EQ(clock.day, 6);
  EXPECT_EQ(clock.dayOfYear, 157);
  EXPECT_EQ(clock.GetTimeText(), "12:00:00 am");
  EXPECT_EQ(clock.GetDateText(), "June 6, 2003");
}

// At the year's end, month, year and week are given to each object in registration order before
// any object gets day. So "a" sees all three before "b" sees year, and then day and hour follow.
// The week count goes from 52 back to 0.
TEST_F(ClockTest, YearEndDeliversMonthYearWeekDayHour) {
  TimeRecorder all("a", kTimeEvent_Day | kTimeEvent_Week | kTimeEvent_Month | kTimeEvent_Year | kTimeEvent_Hour,
                   &log);
  TimeRecorder yearOnly("b", kTimeEvent_Year, &log);
  clock.RegisterTimeObject(&all);
  clock.RegisterTimeObject(&yearOnly);
  At(2003, 12, 31, 23, 59, 59);
  clock.week = 52;
  clock.Tick(1.0f);
  std::vector<std::string> names;
  for (const std::string& line : log) names.push_back(line.substr(0, line.find(' ')));
  const std::vector<std::string> expected = {"a:month", "a:year", "a:week", "b:year", "a:day", "a:hour"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(clock.year, 2004);
  EXPECT_EQ(clock.month, 1);
  EXPECT_EQ(clock.day, 1);
  EXPECT_EQ(clock.dayOfYear, 1);
  EXPECT_EQ(clock.week, 0);
}

// An object registered from inside the year walk is not called in that walk. It is called in the
// next walk, for day.
TEST_F(ClockTest, ANewcomerRegisteredAtTheYearEventWaitsForTheNextWalk) {
  TimeRecorder late("n", kTimeEvent_Year | kTimeEvent_Week | kTimeEvent_Day, &log);
  TimeRecorder first("a", kTimeEvent_Year, &log);
  first.onTime = [&](uint32_t) {
    clock.RegisterTimeObject(&late);
  };
  clock.RegisterTimeObject(&first);
  At(1999, 12, 31, 23, 59, 59);
  clock.Tick(1.0f);
  std::vector<std::string> names;
  for (const std::string& line : log) names.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(names, (std::vector<std::string>{"a:year", "n:day"}));
}

// The day of year rises by exactly one even when the date jumps from 10 to 12 September 2001.
// Totals for 2400 lie past the 32-bit count, so only the fields are checked there.
TEST_F(ClockTest, CalendarEdgesAtMidnight) {
  struct Case {
    const char* name;
    uint16_t year;
    uint8_t month, day;
    uint8_t nextMonth, nextDay;
  } cases[] = {
      {"28 February 2000", 2000, 2, 28, 2, 29}, {"28 February 2100", 2100, 2, 28, 3, 1},
      {"28 February 2400", 2400, 2, 28, 2, 29}, {"10 September 2001", 2001, 9, 10, 9, 12},
      {"30 April", 1999, 4, 30, 5, 1},
  };
  for (const Case& c : cases) {
    At(c.year, c.month, c.day, 23, 59, 59);
    const uint16_t dayOfYear = clock.dayOfYear;
    clock.Tick(1.0f);
    EXPECT_EQ(clock.month, c.nextMonth) << c.name;
    EXPECT_EQ(clock.day, c.nextDay) << c.name;
    EXPECT_EQ(clock.dayOfYear, dayOfYear + 1) << c.name;
    // The running total and the date fields name the same moment (while
    // the 32-bit total reaches that far).
    if (c.year > 2105) continue;
    const calendar::Date d = calendar::SecondsToDate(clock.totalSeconds);
    EXPECT_EQ(d.month, c.nextMonth) << c.name;
    EXPECT_EQ(d.day, c.nextDay) << c.name;
    EXPECT_EQ(d.dayOfYear, clock.dayOfYear) << c.name;
  }
}

// Game seconds are speed x frame time: 10 x 0.5 = 5 and 10 x 1.2 = 12. The tick line's last field
// is that value with two decimals. The expected third field of each case is read from intervals by
// position.
TEST_F(ClockTest, TickIntervalAndGameDelta) {
  struct Case {
    const char* name;
    uint16_t speed;
    float frame;
    const char* tick;
    uint32_t seconds;
  } cases[] = {
      {"half a second at speed 10", 10, 0.5f, "5.00", 5},
      {"1.2 seconds at speed 10", 10, 1.2f, "12.00", 12},
      {"paused", 0, 2.0f, "0.00", 0},
  };
  const std::vector<uint32_t> intervals = {0, 10, 0};
  int i = 0;
  for (const Case& c : cases) {
    TimeRecorder tick("t", kTimeEvent_Tick, &log);
    cSimulation_Clock fresh;
    fresh.SetSpeed(c.speed);
    fresh.RegisterTimeObject(&tick);
    const uint32_t before = fresh.totalSeconds;
    log.clear();
    fresh.Tick(c.frame);
    ASSERT_EQ(log.size(), 1u) << c.name;
    EXPECT_EQ(log[0], "t:tick " + std::to_string(before + c.seconds) + " " + std::to_string(intervals[i]) + " " +
                          c.tick)
        << c.name;
    ++i;
  }
}

// Speed 3 over 0.5 s is 1.5 s: one second event now and 0.5 kept. The next frame adds 1.5 to that
// 0.5 for two more seconds, leaving 0.
TEST_F(ClockTest, FractionsOfASecondCarryToTheNextFrame) {
  TimeRecorder seconds("s", kTimeEvent_Second, &log);
  clock.RegisterTimeObject(&seconds);
  clock.SetSpeed(3);
  clock.Tick(0.5f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FLOAT_EQ(clock.fraction, 0.5f);
  clock.Tick(0.5f);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FLOAT_EQ(clock.fraction, 0.0f);
}

// At speed 0 the clock still sends tick, but no second, and it shows PAUSED as the time.
TEST_F(ClockTest, PausedClockStillTicksAndShowsPaused) {
  TimeRecorder tick("t", kTimeEvent_Tick | kTimeEvent_Second, &log);
  clock.RegisterTimeObject(&tick);
  clock.SetSpeed(0);
  clock.Tick(5.0f);
  EXPECT_EQ(Only(log, "second").size(), 0u);
  EXPECT_EQ(Only(log, "tick").size(), 1u);
  EXPECT_EQ(clock.GetTimeText(), "PAUSED");
}

// Removal is queued, and a second removal of the same object succeeds without queueing it twice.
// The object stays listed, so registering it again fails until the next Tick applies the queue.
// Survivors keep their registration order. Removing an object never registered fails.
TEST_F(ClockTest, RegistrationAndRemoval) {
  TimeRecorder a("a", kTimeEvent_Tick, &log), b("b", kTimeEvent_Tick, &log), c("c", kTimeEvent_Tick, &log),
      d("d", kTimeEvent_Tick, &log);
  EXPECT_EQ(clock.RegisterTimeObject(&a), 0);
  EXPECT_EQ(clock.RegisterTimeObject(&b), 0);
  EXPECT_EQ(clock.RegisterTimeObject(&c), 0);
  EXPECT_EQ(clock.RegisterTimeObject(&d), 0);
  EXPECT_EQ(clock.RegisterTimeObject(&a), kFail);
  EXPECT_EQ(clock.UnregisterTimeObject(&c), 0);
  EXPECT_EQ(clock.UnregisterTimeObject(&a), 0);
  EXPECT_EQ(clock.UnregisterTimeObject(&a), 0);  // queued once
  EXPECT_EQ(clock.RegisterTimeObject(&a), kFail);  // still listed until the tick
  clock.Tick(0.0f);
  EXPECT_EQ(clock.GetTimeObjects(), (std::vector<cSimulation_TimeObject*>{&b, &d}));
  EXPECT_EQ(log, (std::vector<std::string>{"b:tick 0 0 0.00", "d:tick 0 0 0.00"}));
  TimeRecorder stranger("x", kTimeEvent_Tick, &log);
  EXPECT_EQ(clock.UnregisterTimeObject(&stranger), kFail);
}

// Changes made while the clock is calling objects take effect only afterwards. A self-removal
// still lets later objects run and drops the object from the next tick. A newcomer runs from the
// next tick. A negative result from an object stops the walk, so later objects miss that event.
TEST_F(ClockTest, ChangesDuringAWalk) {
  struct Case {
    const char* name;
    bool removeSelf;
    bool registerNew;
    bool stop;
    std::vector<std::string> firstTick;
    std::vector<std::string> secondTick;
  } cases[] = {
      {"removal waits for the next tick", true, false, false, {"a", "b"}, {"b"}},
      {"a newcomer is first called at the next event", false, true, false, {"a", "b"}, {"a", "b", "n"}},
      {"a negative result ends the walk", false, false, true, {"a"}, {"a"}},
  };
  for (const Case& c : cases) {
    cSimulation_Clock fresh;
    std::vector<std::string> names;
    TimeRecorder newcomer("n", kTimeEvent_Tick, &log);
    TimeRecorder a("a", kTimeEvent_Tick, &log), b("b", kTimeEvent_Tick, &log);
    a.onTime = [&](uint32_t) {
      if (c.removeSelf) fresh.UnregisterTimeObject(&a);
      if (c.registerNew) fresh.RegisterTimeObject(&newcomer);
    };
    if (c.stop) a.result = -1;
    fresh.RegisterTimeObject(&a);
    fresh.RegisterTimeObject(&b);
    for (const auto* expected : {&c.firstTick, &c.secondTick}) {
      log.clear();
      fresh.Tick(0.0f);
      names.clear();
      for (const std::string& line : log) names.push_back(line.substr(0, 1));
      EXPECT_EQ(names, *expected) << c.name;
    }
  }
}

// 50000 is the highest speed accepted. A larger value is refused and keeps the previous speed.
// 0xFFFF pauses. The slider always shows the speed in force.
TEST_F(ClockTest, SetSpeedRefusesTooFastAndMovesTheSlider) {
  struct Case {
    const char* name;
    uint16_t value;
    bool accepted;
    float speed;
  } cases[] = {
      {"normal", 1, true, 1.0f},       {"fastest", 50000, true, 50000.0f}, {"too fast", 50001, false, 50000.0f},
      {"0xFFFF pauses", 0xFFFF, true, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock.SetSpeed(c.value), c.accepted) << c.name;
    EXPECT_EQ(clock.GetSpeed(), c.speed) << c.name;
    EXPECT_EQ(widgets.sliders["sldGameSpeed"], static_cast<int32_t>(c.speed)) << c.name;
  }
}

// Each reason holds the clock until it lets go itself; the clock runs at the
// chosen speed only when nothing holds it, and the player's pause (speed 0)
// ends only with the player's next speed.
TEST_F(ClockTest, EachPauseReasonHoldsTheClockUntilItLetsGo) {
  using R = PauseReason;
  struct Step {
    char op;  // 's': SetSpeed, 'h': HoldPause, 'r': ReleasePause
    R reason;
    uint16_t speed;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    float speed;
  } cases[] = {
      {"a hold stops the clock, its release starts it", {{'h', R::Dialog, 0}, {'r', R::Dialog, 0}}, 20.0f},
      {"two dialogs need two releases", {{'h', R::Dialog, 0}, {'h', R::Dialog, 0}, {'r', R::Dialog, 0}}, 0.0f},
      {"a held reason needs one release", {{'h', R::LandView, 0}, {'h', R::LandView, 0}, {'r', R::LandView, 0}},
       20.0f},
      {"another reason's release does not start it", {{'h', R::ContractScreen, 0}, {'r', R::Dialog, 0}}, 0.0f},
      {"releasing what nobody holds changes nothing", {{'r', R::Dialog, 0}, {'r', R::ContractScreen, 0}}, 20.0f},
      {"the player's pause outlives a dialog", {{'s', R::Player, 0}, {'h', R::Dialog, 0}, {'r', R::Dialog, 0}},
       0.0f},
      {"a dialog over the player's pause, then the player's speed",
       {{'s', R::Player, 0}, {'h', R::Dialog, 0}, {'s', R::Player, 60}}, 0.0f},
      {"... and the dialog closed: the player's speed",
       {{'s', R::Player, 0}, {'h', R::Dialog, 0}, {'s', R::Player, 60}, {'r', R::Dialog, 0}}, 60.0f},
      {"a speed chosen while held waits", {{'h', R::ContractScreen, 0}, {'s', R::Player, 1}}, 0.0f},
      {"overlapping screens let go in any order",
       {{'h', R::Dialog, 0}, {'h', R::ContractScreen, 0}, {'r', R::Dialog, 0}, {'r', R::ContractScreen, 0}}, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.ReleaseAllPauses();
    ASSERT_TRUE(clock.SetSpeed(20));
    for (const Step& step : c.steps) {
      if (step.op == 's') clock.SetSpeed(step.speed);
      if (step.op == 'h') clock.HoldPause(step.reason);
      if (step.op == 'r') clock.ReleasePause(step.reason);
    }
    EXPECT_EQ(clock.GetSpeed(), c.speed);
    clock.Tick(0.0f);
    EXPECT_EQ(clock.GetTimeText() == "PAUSED", c.speed == 0.0f) << clock.GetTimeText();
    EXPECT_EQ(widgets.sliders["sldGameSpeed"], static_cast<int32_t>(c.speed)) << "the slider follows";
  }
}

// The conversion goes both ways between numeric and written dates. An unknown month name comes out
// as month 13. Empty input leaves the output untouched. The short form uses the four-letter
// "Sept". Second 1000166400 reads as 12 September because 11 September 2001 is missing.
TEST_F(ClockTest, DateTexts) {
  std::string out;
  clock.ConvertDateText("06/05/2003", out);
  EXPECT_EQ(out, "June 5, 2003");
  clock.ConvertDateText("june 5, 2003", out);
  EXPECT_EQ(out, "06/05/2003");
  clock.ConvertDateText("Smarch 5, 2003", out);
  EXPECT_EQ(out, "13/05/2003");
  out = "kept";
  clock.ConvertDateText("", out);
  EXPECT_EQ(out, "kept");
  At(2003, 9, 5, 10, 0, 0);
  clock.GetShortDateText(out);
  EXPECT_EQ(out, "Sept05-2003");
  clock.FormatDate(out);
  EXPECT_EQ(out, "09/05/2003");
  clock.SecondsToNumericDate(clock.totalSeconds, out);
  EXPECT_EQ(out, "09/05/2003");
  clock.SecondsToDateText(1000166400, out);
  EXPECT_EQ(out, "September 12, 2001");
}

// Hour 24 shows as 12 am and hour 12 as 12 pm, so a 12-hour dial never shows 00.
TEST_F(ClockTest, TimeLabelOnATwelveHourDial) {
  struct Case {
    uint8_t hour;
    const char* text;
  } cases[] = {{24, "12:00:00 am"}, {1, "01:00:00 am"}, {11, "11:00:00 am"}, {12, "12:00:00 pm"}, {23, "11:00:00 pm"}};
  for (const Case& c : cases) {
    At(2003, 1, 2, c.hour, 0, 0);
    clock.Tick(0.0f);
    EXPECT_EQ(clock.GetTimeText(), c.text) << int{c.hour};
  }
}

// Reset empties the registration list and returns to 1970 with the hour at 1, unlike Start, which
// sets noon.
TEST_F(ClockTest, ResetDropsEveryRegistration) {
  TimeRecorder a("a", kTimeEvent_Tick, &log);
  clock.RegisterTimeObject(&a);
  clock.Reset();
  EXPECT_TRUE(clock.GetTimeObjects().empty());
  EXPECT_EQ(clock.hour, 1);
  EXPECT_EQ(clock.year, 1970);
}

}  // namespace
