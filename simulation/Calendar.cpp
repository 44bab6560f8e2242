/*
 * Converts between calendar dates and a 32-bit count of seconds from kEpochYear, on a calendar
 * with one fixed date removed. The clock's month and year lengths drop that day. DayOfYear shifts
 * the later days of that month down by one, and SecondsToDate shifts them back up, so the removed
 * date never comes out. IsClockDate tells whether a date exists here and fits the count, which
 * DateToSeconds does not check. NormaliseEventTime carries out-of-range minutes, hours and days
 * into the next unit. Month names are indexed 1 to 12, with index 0 empty.
 */
#include "simulation/Calendar.h"

namespace calendar {

namespace {

constexpr uint32_t kSkippedYear = 2001;
constexpr uint32_t kSkippedMonth = 9;
constexpr uint32_t kSkippedDay = 11;

constexpr const char* kMonthNames[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                         "July", "August",  "September", "October", "November", "December"};
constexpr const char* kShortMonthNames[13] = {"",    "Jan", "Feb", "Mar",  "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};

}  // namespace

// For example, 1900 is not a leap year and 2000 is.
bool IsLeapYear(uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

uint32_t DaysInMonth(uint32_t month, uint32_t year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      // Months outside 1 to 12 have 0 days, which makes IsClockDate reject any day in them.
      return month >= 1 && month <= 12 ? 31 : 0;
  }
}

bool IsSkippedDay(uint32_t year, uint32_t month, uint32_t day) {
  return year == kSkippedYear && month == kSkippedMonth && day == kSkippedDay;
}

bool IsClockDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute, uint32_t second) {
  if (year < kEpochYear || month < 1 || month > 12 || day < 1 || hour > 24 || minute > 59 || second > 59) return false;
  if (day > DaysInMonth(month, year) || IsSkippedDay(year, month, day)) return false;
  // The clock counts seconds from the epoch in 32 bits: a later moment would
  // wrap round to a date in 1970.
  constexpr uint64_t kLastSecond = UINT32_MAX;
  uint64_t days = 0;
  // Summing stops once the days already pass the limit, so a far-off year is rejected without
  // walking every year up to it.
  for (uint32_t y = kEpochYear; y < year && days * kSecondsPerDay <= kLastSecond; ++y) days += ClockDaysInYear(y);
  days += DayOfYear(year, month, day) - 1u;
  const uint64_t seconds = days * kSecondsPerDay + ((hour % 24) * 60 + minute) * 60 + second;
  return seconds <= kLastSecond;
}

uint32_t ClockDaysInMonth(uint32_t month, uint32_t year) {
  const uint32_t days = DaysInMonth(month, year);
  // Only the month holding the removed day is one short; every other month keeps its normal
  // length.
  return year == kSkippedYear && month == kSkippedMonth ? days - 1 : days;
}

uint32_t ClockDaysInYear(uint32_t year) {
  const uint32_t days = IsLeapYear(year) ? 366 : 365;
  return year == kSkippedYear ? days - 1 : days;
}

uint16_t DayOfYear(uint32_t year, uint32_t month, uint32_t day) {
  uint32_t total = 0;
  for (uint32_t m = 1; m < month && m <= 12; ++m) total += ClockDaysInMonth(m, year);
  // For example, the day after the removed date counts as the removed date's own day number, so
  // day-of-year values run on with no gap.
  if (year == kSkippedYear && month == kSkippedMonth && day > kSkippedDay) --day;
  return static_cast<uint16_t>(total + day);
}

Date SecondsToDate(uint32_t seconds) {
  Date date;
  uint32_t year = kEpochYear;
  uint32_t rest = seconds;
  // Whole clock years are peeled off first, then whole months, leaving the seconds within the
  // month.
  while (rest >= ClockDaysInYear(year) * kSecondsPerDay) {
    rest -= ClockDaysInYear(year) * kSecondsPerDay;
    ++year;
  }
  uint32_t month = 1;
  while (month < 12 && rest >= ClockDaysInMonth(month, year) * kSecondsPerDay) {
    rest -= ClockDaysInMonth(month, year) * kSecondsPerDay;
    ++month;
  }
  uint32_t day = rest / kSecondsPerDay + 1;
  rest %= kSecondsPerDay;
  // The day-of-year is taken before the shift below, while the day is still in the compacted
  // numbering that DayOfYear expects.
  const uint16_t dayOfYear = DayOfYear(year, month, day);
  // Reverses the compaction, so the removed date and every later day of its month move up by one.
  if (year == kSkippedYear && month == kSkippedMonth && day >= kSkippedDay) ++day;
  date.year = static_cast<uint16_t>(year);
  date.month = static_cast<uint8_t>(month);
  date.day = static_cast<uint8_t>(day);
  date.dayOfYear = dayOfYear;
  date.hour = static_cast<uint8_t>(rest / 3600);
  date.minute = static_cast<uint8_t>(rest / 60 % 60);
  date.second = static_cast<uint8_t>(rest % 60);
  return date;
}

uint32_t DateToSeconds(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                       uint32_t second) {
  uint32_t days = 0;
  for (uint32_t y = kEpochYear; y < year; ++y) days += ClockDaysInYear(y);
  days += DayOfYear(year, month, day) - 1u;
  // A date in the removed month past the removed day maps back through DayOfYear, so SecondsToDate
  // of the result returns the same date.
  return days * kSecondsPerDay + ((hour % 24) * 60 + minute) * 60 + second;
}

const char* MonthName(uint32_t month) { return month <= 12 ? kMonthNames[month] : ""; }
const char* ShortMonthName(uint32_t month) { return month <= 12 ? kShortMonthNames[month] : ""; }

// Year, day-of-year, hour and minute may be out of range or negative; each comes back within its
// unit, and the year moves by whole clock years.
EventTime NormaliseEventTime(int32_t year, int32_t dayOfYear, int32_t hour, int32_t minute) {
  // Whole-unit carries by floor division, so any offset settles in one step
  // per unit instead of looping 60 at a time.
  auto carry = [](int32_t* value, int32_t unit) {
    int32_t q = *value / unit;
    // Rounds the quotient down for negative values: minute -30 gives q = -1, leaving minute 30 and
    // taking an hour off.
    if (*value % unit < 0) --q;
    *value -= q * unit;
    return q;
  };
  EventTime t;
  hour += carry(&minute, 60);
  dayOfYear += carry(&hour, 24);
  // Borrows whole years, each by its own clock length, so the removed day is accounted for.
  while (dayOfYear < 1) {
    --year;
    dayOfYear += static_cast<int32_t>(ClockDaysInYear(static_cast<uint32_t>(year)));
  }
  while (dayOfYear > static_cast<int32_t>(ClockDaysInYear(static_cast<uint32_t>(year)))) {
    dayOfYear -= static_cast<int32_t>(ClockDaysInYear(static_cast<uint32_t>(year)));
    ++year;
  }
  t.year = year;
  t.dayOfYear = dayOfYear;
  t.hour = hour;
  t.minute = minute;
  return t;
}

}  // namespace calendar
