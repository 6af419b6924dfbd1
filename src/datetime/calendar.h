// Calendar arithmetic on dates given as year, month and day, and on day numbers: the count of days
// of the proleptic Gregorian calendar with 1 January of year 1 as day 1.
//
// The day-number routines read the year as an unsigned 16-bit number, as the stored day numbers
// of existing programs were made: years 1 to 32767 are themselves, a negative year y stands for
// y + 65536 (so -1 is the year 65535), and year 0 stands for 65536, the year after 65535 (the
// arithmetic takes "the year before" of year 0 as 65535). Within that reading every routine
// agrees with every other, and DateOfDayNumber inverts DayNumber for every valid date.
#pragma once

#include <cstdint>

namespace orbeline::datetime {

// Leap year by signed remainders, the year as given (year 0, -4 and -400 are leap years; -100 is
// not).
constexpr bool IsLeapYear(std::int32_t year) noexcept {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Y(y): the days in years 1 to y, for y from 0 to 65536 (Y(400) = 146097).
constexpr std::int32_t YearsBefore(std::uint32_t y) noexcept {
  return static_cast<std::int32_t>(365 * y + y / 4 - y / 100 + y / 400);
}

// M(m): the days before month m (1 to 12) of a year whose February had 30 days.
constexpr std::int32_t MonthOffset(std::int32_t month) noexcept {
  return (3057 * month - 3007) / 100;
}

// The year a day-number routine reads from an Integer year: 1 to 65536.
constexpr std::uint32_t CalendarYear(std::int16_t year) noexcept {
  const std::uint16_t u = static_cast<std::uint16_t>(year);
  return u == 0 ? 65536u : u;
}

// The last day number of the calendar years the day-number routines read (31 December 65536).
inline constexpr std::int32_t kLastDayNumber = YearsBefore(65536);

// Days of a month (1 to 12) in a year that is or is not a leap year.
constexpr std::int32_t MonthLength(std::uint32_t month, bool leap) noexcept {
  constexpr std::int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap ? 29 : kLengths[month - 1];
}

// The two-digit year rule: 0 to 50 are 2000 to 2050, 51 to 99 are 1951 to 1999; every other year
// is used as given.
constexpr std::int32_t ExpandTwoDigitYear(std::int16_t year) noexcept {
  if (year >= 0 && year <= 50) return year + 2000;
  if (year >= 51 && year <= 99) return year + 1900;
  return year;
}

// True when the date exists (two-digit rule applied; the year otherwise as given).
bool IsDate(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;
// The month's length (28 to 31) with the two-digit rule applied; -1 for a month outside 1 to 12.
std::int16_t DaysInMonth(std::int16_t year, std::int16_t month) noexcept;

// The valid-date test of the day-number routines: month 1 to 12 and day 1 to the month's length,
// both compared unsigned, in the calendar year the Integer year stands for.
bool IsCalendarDate(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;
// The day number of a date (1 January 1 is 1); -1 when IsCalendarDate is false.
std::int32_t DayNumber(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;

struct Date {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
};
// The date of a day number from 1 to kLastDayNumber, the year written as the Integer that stands
// for it (so years above 32767 come out negative and 65536 as 0, and DayNumber reads them back).
// Any other day number has no date: 0, 0, 0.
Date DateOfDayNumber(std::int32_t n) noexcept;

// The weekday: mode 0 gives 0 = Sunday to 6 = Saturday, mode 1 gives 1 = Monday to 7 = Sunday,
// every other mode 0 = Monday to 6 = Sunday. -1 for an invalid date.
std::int16_t DayOfWeek(std::int16_t year, std::int16_t month, std::int16_t day,
                       std::int16_t mode) noexcept;
// 1 for 1 January to 365 or 366 for 31 December; -1 for an invalid date.
std::int16_t DayOfYear(std::int16_t year, std::int16_t month, std::int16_t day) noexcept;
// The week of the year: mode 0 counts Sunday weeks from the one holding 1 January (1 to 54);
// other modes count Monday weeks, week 1 being the first with four days in the year, and the days
// before it get 0, or with mode 1 the week of 31 December of the year before. Late December is
// never counted into the next year's week 1 (it may be week 53). -1 for an invalid date.
std::int16_t WeekOfYear(std::int16_t year, std::int16_t month, std::int16_t day,
                        std::int16_t mode) noexcept;

}  // namespace orbeline::datetime
