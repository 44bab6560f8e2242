/*
 * Checks the calendar helpers against hand-worked dates. These are month lengths, day-of-year
 * numbers, conversions between a 32-bit second count and a date, checks that a clock reading names
 * a reachable date, and carrying of event times into range. The calendar is Gregorian except that
 * 11 September 2001 does not exist. Every date after that day reads one day later than the plain
 * Gregorian count would give.
 */
#include <gtest/gtest.h>

#include "simulation/Calendar.h"

namespace {

// Months outside 1 to 12 give 0 days rather than failing. 2000 and 2400 are leap years because
// they divide by 400; 2100 divides by 100 only and is not.
TEST(CalendarTest, MonthLengthsFollowTheGregorianRule) {
  struct Case {
    const char* name;
    uint32_t month, year, days;
  } cases[] = {
      {"january", 1, 1970, 31},        {"april", 4, 1970, 30},         {"february plain", 2, 1970, 28},
      {"february 2000", 2, 2000, 29},  {"february 2100", 2, 2100, 28}, {"february 2400", 2, 2400, 29},
      {"february 2004", 2, 2004, 29},  {"december", 12, 1999, 31},     {"month 0", 0, 1970, 0},
      {"month 13", 13, 1970, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::DaysInMonth(c.month, c.year), c.days) << c.name;
}

// 13 September 2003 is 31+28+31+30+31+30+31+31 = 243 days of earlier months, plus 13, giving 256.
// 1 March 2100 is 31+28+1 = 60 because 2100 is not leap. 12 September 2001 would be 255 but gives
// 254, and 2001 ends on day 364, because the missing 11 September is not counted.
TEST(CalendarTest, DayOfYearCountsLeapDaysAndLeavesOutTheSkippedDay) {
  struct Case {
    const char* name;
    uint32_t year, month, day;
    uint16_t dayOfYear;
  } cases[] = {
      {"new year", 1970, 1, 1, 1},           {"13 September 2003", 2003, 9, 13, 256},
      {"31 December 2004", 2004, 12, 31, 366}, {"1 March 2000", 2000, 3, 1, 61},
      {"1 March 2100", 2100, 3, 1, 60},        {"10 September 2001", 2001, 9, 10, 253},
      {"12 September 2001", 2001, 9, 12, 254}, {"31 December 2001", 2001, 12, 31, 364},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::DayOfYear(c.year, c.month, c.day), c.dayOfYear) << c.name;
}

// Conversions start from second 0 at 1970-01-01 00:00:00. 29 February 1972 is (365+365+59) x 86400
// = 68169600. The count runs on without a gap across the missing day, so second 1000166400
// directly follows 10 September and is already 12 September. The largest uint32_t value lands on 8
// February 2106.
TEST(CalendarTest, SecondsAndDatesConvertBothWays) {
  struct Case {
    const char* name;
    uint32_t seconds;
    uint16_t year;
    uint8_t month, day, hour, minute, second;
  } cases[] = {
      {"epoch", 0, 1970, 1, 1, 0, 0, 0},
      {"noon of the first day", 43200, 1970, 1, 1, 12, 0, 0},
      {"end of 1970", 31535999, 1970, 12, 31, 23, 59, 59},
      {"1 January 1971", 31536000, 1971, 1, 1, 0, 0, 0},
      {"29 February 1972", 68169600, 1972, 2, 29, 0, 0, 0},
      {"10 September 2001, last second", 1000166399, 2001, 9, 10, 23, 59, 59},
      {"next day is 12 September 2001", 1000166400, 2001, 9, 12, 0, 0, 0},
      {"1 January 2002 is a day early", 1009756800, 2002, 1, 1, 0, 0, 0},
      {"the last second the count holds", 4294967295u, 2106, 2, 8, 6, 28, 15},
  };
  for (const Case& c : cases) {
    const calendar::Date d = calendar::SecondsToDate(c.seconds);
    EXPECT_EQ(d.year, c.year) << c.name;
    EXPECT_EQ(d.month, c.month) << c.name;
    EXPECT_EQ(d.day, c.day) << c.name;
    EXPECT_EQ(d.hour, c.hour) << c.name;
    EXPECT_EQ(d.minute, c.minute) << c.name;
    EXPECT_EQ(d.second, c.second) << c.name;
    // The date must carry the same day-of-year that DayOfYear computes, and converting back must
    // give the starting count, so the two directions agree on every case.
    EXPECT_EQ(d.dayOfYear, calendar::DayOfYear(c.year, c.month, c.day)) << c.name;
    EXPECT_EQ(calendar::DateToSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds) << c.name;
  }
}

// A reading is held only if the date exists in this calendar and lies between the epoch and the
// last second the 32-bit count holds. Clock hour 24 is allowed but 25 is not, and minute or second
// 60 is refused.
TEST(CalendarTest, ClockDatesAreCalendarDatesTheCountReaches) {
  struct Case {
    const char* name;
    uint32_t year, month, day, hour, minute, second;
    bool held;
  } cases[] = {
      {"the epoch", 1970, 1, 1, 0, 0, 0, true},
      {"the year before", 1969, 12, 31, 12, 0, 0, false},
      {"29 February of a leap year", 2004, 2, 29, 12, 0, 0, true},
      {"29 February of another year", 2003, 2, 29, 12, 0, 0, false},
      {"month 0", 2004, 0, 1, 12, 0, 0, false},
      {"month 13", 2004, 13, 1, 12, 0, 0, false},
      {"day 0", 2004, 2, 0, 12, 0, 0, false},
      {"the skipped day", 2001, 9, 11, 12, 0, 0, false},
      {"clock hour 24", 2004, 5, 5, 24, 0, 0, true},
      {"clock hour 25", 2004, 5, 5, 25, 0, 0, false},
      {"minute 60", 2004, 5, 5, 12, 60, 0, false},
      {"second 60", 2004, 5, 5, 12, 0, 60, false},
      {"the last second the count holds", 2106, 2, 8, 6, 28, 15, true},
      {"one second later", 2106, 2, 8, 6, 28, 16, false},
      {"the next year", 2107, 1, 1, 12, 0, 0, false},
      {"the last year a console date names", 65535, 12, 31, 23, 59, 59, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendar::IsClockDate(c.year, c.month, c.day, c.hour, c.minute, c.second), c.held) << c.name;
  }
}

// Hour 24 stands for midnight, so it maps to hour 0 of the same date rather than rolling into the
// next day.
TEST(CalendarTest, TheClockHour24IsMidnight) {
  EXPECT_EQ(calendar::HourOfDay(24), 0);
  EXPECT_EQ(calendar::HourOfDay(1), 1);
  EXPECT_EQ(calendar::DateToSeconds(1970, 1, 2, 24, 0, 0), calendar::DateToSeconds(1970, 1, 2, 0, 0, 0));
}

// September's short name is four letters, unlike the three-letter June. A month past 12 is
// expected to give an empty name.
TEST(CalendarTest, MonthNames) {
  EXPECT_STREQ(calendar::MonthName(1), "January");
  EXPECT_STREQ(calendar::MonthName(12), "December");
  EXPECT_STREQ(calendar::ShortMonthName(9), "Sept");
  EXPECT_STREQ(calendar::ShortMonthName(6), "Jun");
  EXPECT_STREQ(calendar::MonthName(13), "");
}

// Minutes carry into hours, hours into days, and days into years using each year's own length. For
// example, 1999 day 365 at 23:75 becomes 24:15, and day 366 lies past 1999's 365 days, so the
// result is 2000 day 1 at 00:15. Going the other way, minute -70 at 1990 day 1 borrows back into
// 1989 day 365 at 22:50. 3 x 24 x 60 minutes adds three days, so 1990 day 365 becomes 1991 day 3.
// 2001 has only 364 days.
TEST(CalendarTest, EventTimesCarryAndBorrowIntoRange) {
  struct Case {
    const char* name;
    int32_t year, dayOfYear, hour, minute;
    calendar::EventTime want;
  } cases[] = {
      {"31 December 23:75 is new year 00:15", 1999, 365, 23, 75, {2000, 1, 0, 15}},
      {"a leap year keeps day 366", 2000, 366, 23, 30, {2000, 366, 23, 30}},
      {"past day 366 of a leap year", 2000, 366, 23, 75, {2001, 1, 0, 15}},
      {"minute -30 borrows an hour", 1990, 100, 6, -30, {1990, 100, 5, 30}},
      {"hour 24 is the next day's hour 0", 1990, 100, 24, 0, {1990, 101, 0, 0}},
      {"minute -70 at midnight of new year", 1990, 1, 0, -70, {1989, 365, 22, 50}},
      {"day 0 borrows a leap year's length", 1997, 0, 5, 0, {1996, 366, 5, 0}},
      {"three days of minutes", 1990, 365, 12, 3 * 24 * 60, {1991, 3, 12, 0}},
      {"the year without 11 September has 364 days", 2001, 364, 23, 60, {2002, 1, 0, 0}},
      {"in range stays", 1985, 200, 13, 59, {1985, 200, 13, 59}},
  };
  for (const Case& c : cases) {
    const calendar::EventTime t = calendar::NormaliseEventTime(c.year, c.dayOfYear, c.hour, c.minute);
    EXPECT_EQ(t.year, c.want.year) << c.name;
    EXPECT_EQ(t.dayOfYear, c.want.dayOfYear) << c.name;
    EXPECT_EQ(t.hour, c.want.hour) << c.name;
    EXPECT_EQ(t.minute, c.want.minute) << c.name;
  }
}

}  // namespace
