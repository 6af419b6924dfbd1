/*
 * Checks dates, converts them to day numbers and back, and derives weekdays, days of the year and
 * weeks from those numbers. DayNumber is the hub: it validates through IsCalendarDate, and the
 * weekday, day-of-year and week routines pass its -1 on before doing arithmetic. IsDate and
 * DaysInMonth stand apart, reading two-digit years and signed negative ones, so they can differ
 * from the day-number side. The extern "C" entries only forward, turning bools into host truth
 * values.
 */
#include "datetime/calendar.h"

#include "frame/call_conventions.h"
#include "orbeline/orbeline.h"

namespace orbeline::datetime {

bool IsDate(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
  // The month range must be settled first, because MonthLength indexes its table with month - 1.
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = IsLeapYear(ExpandTwoDigitYear(year));
  return day <= MonthLength(static_cast<std::uint32_t>(month), leap);
}

std::int16_t DaysInMonth(std::int16_t year, std::int16_t month) noexcept {
  if (month < 1 || month > 12) return -1;
  const bool leap = IsLeapYear(ExpandTwoDigitYear(year));
  return static_cast<std::int16_t>(MonthLength(static_cast<std::uint32_t>(month), leap));
}

bool IsCalendarDate(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
  // As unsigned, a negative month or day becomes at least 32768 and fails the upper bounds.
  const std::uint16_t m = static_cast<std::uint16_t>(month);
  const std::uint16_t d = static_cast<std::uint16_t>(day);
  if (m < 1 || m > 12 || d < 1) return false;
  // Year -100 is read as 65436, a leap year, so 29 February passes here though IsDate refuses it.
  const auto leap = IsLeapYear(static_cast<std::int32_t>(CalendarYear(year)));
  return d <= MonthLength(m, leap);
}

std::int32_t DayNumber(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
  if (!IsCalendarDate(year, month, day)) return -1;
  const std::uint32_t y = CalendarYear(year);
  std::int32_t n = day + MonthOffset(month);
  // MonthOffset counts February as 30 days, so later months give back 1 or 2: 1 March 2023 is 1 +
  // 61 - 2 = day 60 of its year.
  if (month > 2) n -= IsLeapYear(static_cast<std::int32_t>(y)) ? 1 : 2;
  return n + YearsBefore(y - 1);
}

Date DateOfDayNumber(std::int32_t n) noexcept {
  if (n < 1 || n > kLastDayNumber) return {};
  // The estimate never passes the true year; the walk forward is at most a step or two.
  auto year = static_cast<std::uint32_t>(400 * static_cast<std::int64_t>(n) / 146097);
  while (n > YearsBefore(year)) ++year;
  // r is the day of the year. Since n is at least 1 and YearsBefore(0) is 0, the loop leaves year
  // at 1 or more and year - 1 cannot wrap.
  std::int32_t r = n - YearsBefore(year - 1);
  if (r > 59) {
    // Onto the scale of a 30-day February, where MonthOffset holds.
    r += 2;
    if (IsLeapYear(static_cast<std::int32_t>(year))) {
      // Leap day 60 goes to 62 and back to 60, giving 29 February; day 61 goes to 63, then 62,
      // giving 1 March.
      r -= r > 62 ? 1 : 2;
    }
  }
  const std::int32_t month = (100 * r + 3007) / 3057;
  return {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(r - MonthOffset(month))};
}

std::int16_t DayOfWeek(std::int16_t year, std::int16_t month, std::int16_t day,
                       std::int16_t mode) noexcept {
  const std::int32_t n = DayNumber(year, month, day);
  if (n < 0) return -1;
  // Day 1 is a Monday; valid dates have n >= 1, so the remainders are never negative.
  switch (mode) {
    case 0:
      return static_cast<std::int16_t>(n % 7);
    case 1:
      return static_cast<std::int16_t>((n - 1) % 7 + 1);
    default:
      return static_cast<std::int16_t>((n - 1) % 7);
  }
}

std::int16_t DayOfYear(std::int16_t year, std::int16_t month, std::int16_t day) noexcept {
  const std::int32_t n = DayNumber(year, month, day);
  if (n < 0) return -1;
  // 1 January of the same year is valid whenever the date is, so the second call cannot give -1.
  return static_cast<std::int16_t>(n - DayNumber(year, 1, 1) + 1);
}

namespace {

// Steps 1 to 4 of the week rule for a valid date; 0 stands for the days before week 1.
std::int32_t WeekCount(std::int16_t year, std::int32_t n, bool sunday_weeks) noexcept {
  const std::int32_t first = DayNumber(year, 1, 1);
  // e is the weekday of 1 January, counted from the day that starts the week.
  const std::int32_t e = sunday_weeks ? first % 7 : (first - 1) % 7;
  const std::int32_t w = (e + (n - first + 1) - 1) / 7;
  // With e below 4 the opening partial week has at least four days and counts as week 1. 1 January
  // 2021 is a Friday (e = 4), so it gets 0 and 4 January gets (4 + 4 - 1) / 7 = 1.
  if (sunday_weeks || e < 4) return w + 1;
  return w;
}

}  // namespace

std::int16_t WeekOfYear(std::int16_t year, std::int16_t month, std::int16_t day,
                        std::int16_t mode) noexcept {
  const std::int32_t n = DayNumber(year, month, day);
  if (n < 0) return -1;
  std::int32_t week = WeekCount(year, n, mode == 0);
  if (week == 0 && mode == 1) {
    // The last week of the year before; 31 December is always in week 52 or 53, never 0.
    const auto before = static_cast<std::int16_t>(year - 1);
    // For 1 January 2021 this gives the week of 31 December 2020: e = 2, (2 + 366 - 1) / 7 + 1 =
    // 53.
    week = WeekCount(before, DayNumber(before, 12, 31), false);
  }
  return static_cast<std::int16_t>(week);
}

}  // namespace orbeline::datetime

namespace dt = orbeline::datetime;
using orbeline::frame::Truth;

extern "C" {

int16_t CISLEAPYEAR(int16_t year) noexcept {
  return Truth(dt::IsLeapYear(year));
}

int16_t CISDATE(int16_t year, int16_t month, int16_t day) noexcept {
  return Truth(dt::IsDate(year, month, day));
}

int16_t CDAYSINMONTH(int16_t year, int16_t month) noexcept {
  return dt::DaysInMonth(year, month);
}

int16_t CDAYOFWEEK(int16_t year, int16_t month, int16_t day, int16_t mode) noexcept {
  return dt::DayOfWeek(year, month, day, mode);
}

int16_t CDAYOFYEAR(int16_t year, int16_t month, int16_t day) noexcept {
  return dt::DayOfYear(year, month, day);
}

int16_t CWEEKOFYEAR(int16_t year, int16_t month, int16_t day, int16_t mode) noexcept {
  return dt::WeekOfYear(year, month, day, mode);
}

int32_t CDATETOSCALAR(int16_t year, int16_t month, int16_t day) noexcept {
  return dt::DayNumber(year, month, day);
}

int16_t CSCALARTODATE(int32_t n, int16_t* year, int16_t* month, int16_t* day) noexcept {
  const dt::Date date = dt::DateOfDayNumber(n);
  if (year != nullptr) *year = date.year;
  if (month != nullptr) *month = date.month;
  if (day != nullptr) *day = date.day;
  return date.day;
}

}  // extern "C"
