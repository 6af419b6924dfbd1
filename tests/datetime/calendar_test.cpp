/*
 * Checks the calendar routines in three layers: small tables of hand-picked dates, a walk over
 * every day from year 1 to 9999 against std::chrono, and round trips at the edges of the years
 * 10000 to 65536. The tables fix the answers for dates that do not exist and the way each routine
 * reads its 16-bit year, which differs between them. The walk and the round trips then tie date to
 * day number, and day number back to date, so a change to one direction that the other does not
 * follow shows up here.
 */
#include "datetime/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::datetime {
namespace {

using namespace std::chrono;

class CalendarTest : public test::LibraryTest {};

struct YearCase {
  std::int16_t year;
  std::int16_t leap;
};

// True is -1 and false is 0. The year gets no two-digit reading here, so 0 is a multiple of 400
// and therefore leap, while 100 is a plain century and is not. C++ remainders of negative
// multiples are still zero, which makes -4 and -400 leap years.
TEST_F(CalendarTest, LeapYearsTakeTheYearAsGivenWithSignedRemainders) {
  const YearCase cases[] = {{1900, 0}, {2000, -1}, {2024, -1},  {2023, 0}, {100, 0},
                            {0, -1},   {96, -1},   {-4, -1},    {-100, 0}, {-400, -1},
                            {-1, 0},   {32767, 0}, {-32768, -1}};
  for (const auto& c : cases) EXPECT_EQ(CISLEAPYEAR(c.year), c.leap) << c.year;
}

// Shared by two tables; the one for days in a month leaves day at 0 and does not pass it on.
struct DateCase {
  std::int16_t year, month, day;
  std::int16_t expected;
};

// The century changes between 50 and 51: 50 is read as 2050 and 51 as 1951. From 100 on, and below
// zero, the year stands as it is. A month or day out of range answers 0, like any other date that
// does not exist.
TEST_F(CalendarTest, IsDateReadsTwoDigitYears) {
  const DateCase cases[] = {
      {0, 2, 29, -1},   // 2000
      {50, 2, 29, 0},   // 2050
      {51, 2, 29, 0},   // 1951
      {96, 2, 29, -1},  // 1996
      {100, 2, 29, 0},  // as given
      {1900, 2, 29, 0}, {2000, 2, 29, -1},   {2024, 4, 31, 0}, {2024, 4, 30, -1},
      {2024, 0, 1, 0},  {2024, 13, 1, 0},    {2024, 1, 0, 0},  {2024, 1, -1, 0},
      {2024, -1, 1, 0}, {2024, 12, 31, -1},  {2024, 1, 32, 0}, {-4, 2, 29, -1},
      {-100, 2, 29, 0}, {32767, 12, 31, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CISDATE(c.year, c.month, c.day), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(CalendarTest, DaysInMonthReadsTwoDigitYears) {
  // A month outside 1 to 12 gives -1 rather than 0. Year 0 is read as 2000, so its February has 29
  // days, while 99 is read as 1999 and has 28.
  const DateCase cases[] = {{0, 2, 0, 29},     {51, 2, 0, 28},    {1900, 2, 0, 28},
                            {2000, 2, 0, 29},  {2023, 13, 0, -1}, {2023, 0, 0, -1},
                            {2023, -1, 0, -1}, {2023, 1, 0, 31},  {2023, 4, 0, 30},
                            {2023, 12, 0, 31}, {99, 2, 0, 28},    {96, 2, 0, 29}};
  for (const auto& c : cases) {
    EXPECT_EQ(CDAYSINMONTH(c.year, c.month), c.expected) << c.year << "-" << c.month;
  }
}

TEST_F(CalendarTest, DayNumbersOfKnownDates) {
  struct Case {
    std::int16_t year, month, day;
    std::int32_t number;
  };
  // Day 1 is 1 January of year 1, so the last day of year 400 is 400 * 365 + 97 leap days =
  // 146097. A date that does not exist gives -1.
  const Case cases[] = {
      {1, 1, 1, 1},         {1900, 1, 1, 693596},  {1970, 1, 1, 719163},
      {2000, 1, 1, 730120}, {2000, 2, 30, -1},     {2001, 2, 29, -1},
      {1999, 13, 1, -1},    {1999, 0, 1, -1},      {1999, 1, -5, -1},
      {1999, -3, 1, -1},    {400, 12, 31, 146097}, {99, 1, 1, 35795},  // year 99 itself, never 1999
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CDATETOSCALAR(c.year, c.month, c.day), c.number)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(CalendarTest, DayOfYearAndWeekdayOfKnownDates) {
  // In a leap year 1 March is day 31 + 29 + 1 = 61, one more than in 1999.
  EXPECT_EQ(CDAYOFYEAR(2000, 12, 31), 366);
  EXPECT_EQ(CDAYOFYEAR(2000, 3, 1), 61);
  EXPECT_EQ(CDAYOFYEAR(1999, 3, 1), 60);
  EXPECT_EQ(CDAYOFYEAR(1999, 2, 29), -1);
  struct Case {
    std::int16_t mode, weekday;
  };
  // 1 January 2000 was a Saturday. Mode 0 counts from Sunday as 0, mode 1 from Monday as 1 to
  // Sunday as 7, and the other modes tried here, negative ones included, from Monday as 0.
  const Case saturday[] = {{0, 6}, {1, 6}, {2, 5}, {-1, 5}, {7, 5}, {32767, 5}};
  for (const auto& c : saturday) EXPECT_EQ(CDAYOFWEEK(2000, 1, 1, c.mode), c.weekday) << c.mode;
  const Case sunday[] = {{0, 0}, {1, 7}, {2, 6}};
  for (const auto& c : sunday) EXPECT_EQ(CDAYOFWEEK(2023, 1, 1, c.mode), c.weekday) << c.mode;
  EXPECT_EQ(CDAYOFWEEK(1, 1, 1, 1), 1);  // day 1 is a Monday
  EXPECT_EQ(CDAYOFWEEK(2023, 2, 29, 0), -1);
}

TEST_F(CalendarTest, WeeksOfYearInEveryMode) {
  struct Case {
    std::int16_t year, month, day, mode;
    std::int16_t week;
  };
  // Mode 0 starts weeks on Sunday and gives 1 January week 1, however short that week is, which is
  // how 2000 reaches week 54. Modes 1 and 2 start weeks on Monday, and week 1 is the one that
  // holds the year's first Thursday. They differ only for January days before that week: mode 1
  // gives the last week of the year before, mode 2 gives 0.
  const Case cases[] = {
      {2021, 1, 1, 0, 1},    {2021, 1, 1, 1, 53},  // the last week of 2020
      {2021, 1, 1, 2, 0},    {2021, 1, 1, -1, 0},   {2021, 1, 4, 1, 1},   {2021, 1, 4, 2, 1},
      {2000, 12, 31, 0, 54}, {2000, 1, 1, 0, 1},    {2000, 1, 2, 0, 2},  // Sunday starts week 2
      {2000, 1, 1, 1, 52},                                               // 1999 had 52 weeks
      {2024, 12, 30, 1, 53}, {2024, 12, 31, 2, 53},  // 2025's week 1 has begun: still 53
      {2020, 12, 31, 1, 53}, {2026, 1, 1, 1, 1},    {2027, 1, 1, 1, 53},  {2027, 1, 1, 2, 0},
      {2027, 1, 3, 1, 53},   {2027, 1, 4, 1, 1},    {2024, 2, 30, 1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CWEEKOFYEAR(c.year, c.month, c.day, c.mode), c.week)
        << c.year << "-" << c.month << "-" << c.day << " mode " << c.mode;
  }
}

TEST_F(CalendarTest, ScalarToDateWritesYearMonthDayAndAnswersTheDay) {
  struct Case {
    std::int32_t number;
    std::int16_t year, month, day;
  };
  const Case cases[] = {{730120, 2000, 1, 1},   {1, 1, 1, 1},         {146097, 400, 12, 31},
                        {730179, 2000, 2, 29},  {730180, 2000, 3, 1}, {730544, 2001, 2, 28},
                        {730545, 2001, 3, 1},   {693655, 1900, 3, 1}, {3652059, 9999, 12, 31},
                        {5368709, 14700, 1, 10}};
  for (const auto& c : cases) {
    // The -7 cannot be part of a right answer, so a variable that the routine leaves unwritten is
    // noticed.
    std::int16_t y = -7, m = -7, d = -7;
    EXPECT_EQ(CSCALARTODATE(c.number, &y, &m, &d), c.day) << c.number;
    EXPECT_EQ(y, c.year) << c.number;
    EXPECT_EQ(m, c.month) << c.number;
    EXPECT_EQ(d, c.day) << c.number;
  }
}

// The whole range that programs store, day by day, against the standard library's calendar.
// Day numbers, dates, weekdays and days of the year; ISO weeks for the Monday modes (apart from
// the early and late days the house rule counts in the year itself, 0 or 53); Sunday weeks counted
// from the week that holds 1 January (every day of the first 800 years, the first and last week
// of every later year). The calendar is asked once a month and the days stepped
// within it, so the walk stays quick under the sanitizers too.
TEST_F(CalendarTest, EveryDayOfYearsOneTo9999AgreesWithTheStandardCalendar) {
  const sys_days first = year{1} / January / 1;
  int failures = 0;
  // Counts every mismatch but reports only the first ten, so that one wrong rule does not print
  // millions of lines.
  auto check = [&](bool ok, const char* what, int y, unsigned m, unsigned d, long got,
                   long expected) {
    if (ok || ++failures > 10) return;
    ADD_FAILURE() << what << " of " << y << "-" << m << "-" << d << ": " << got << ", expected "
                  << expected;
  };
  for (int yv = 1; yv <= 9999; ++yv) {
    const year yy{yv};
    const sys_days jan1{yy / January / 1};
    const sys_days jan1_before{(yy - years{1}) / January / 1};
    const sys_days jan1_after{(yy + years{1}) / January / 1};
    // The Sunday on or before 1 January, which is where week 1 of mode 0 begins; it may lie in the
    // year before.
    const sys_days sunday_start = jan1 - days{weekday{jan1}.c_encoding()};
    for (unsigned mv = 1; mv <= 12; ++mv) {
      const year_month ym = yy / month{mv};
      const sys_days month_start{ym / 1};
      const unsigned length = static_cast<unsigned>((ym / last).day());
      for (unsigned dv = 1; dv <= length; ++dv) {
        const sys_days day = month_start + days{dv - 1};
        const auto y = static_cast<std::int16_t>(yv);
        const auto m = static_cast<std::int16_t>(mv);
        const auto d = static_cast<std::int16_t>(dv);
        // The difference from the first day is 0 on that day itself, hence the 1 added to match
        // day numbers that start at 1.
        const long number = (day - first).count() + 1;
        const weekday wd{day};

        const long got_number = CDATETOSCALAR(y, m, d);
        check(got_number == number, "day number", yv, mv, dv, got_number, number);
        std::int16_t oy = 0, om = 0, od = 0;
        const std::int16_t answer = CSCALARTODATE(static_cast<std::int32_t>(number), &oy, &om, &od);
        // The dates are packed as year, month and day digits for the message only, for example
        // 20000229; the comparison itself is made field by field.
        check(answer == d && oy == y && om == m && od == d, "date of day number", yv, mv, dv,
              oy * 10000L + om * 100L + od, yv * 10000L + mv * 100L + dv);
        const long c = wd.c_encoding(), iso = wd.iso_encoding();
        const long wd0 = CDAYOFWEEK(y, m, d, 0), wd1 = CDAYOFWEEK(y, m, d, 1),
                   wd2 = CDAYOFWEEK(y, m, d, 2);
        check(wd0 == c, "weekday mode 0", yv, mv, dv, wd0, c);
        check(wd1 == iso, "weekday mode 1", yv, mv, dv, wd1, iso);
        check(wd2 == iso - 1, "weekday mode 2", yv, mv, dv, wd2, iso - 1);
        const long doy = (day - jan1).count() + 1, got_doy = CDAYOFYEAR(y, m, d);
        check(got_doy == doy, "day of year", yv, mv, dv, got_doy, doy);

        // Weeks: every day of the first 800 years (every kind of year, many times over), and
        // the edges of every year, where the rules of week 1 and week 53 act.
        if (yv > 800 && doy > 7 && (jan1_after - day).count() > 7) continue;
        // The Thursday of the Monday-based week decides which year the week belongs to. For Friday
        // 1 January 2021, iso is 5, so the Monday is 28 December and the Thursday 31 December
        // 2020.
        const sys_days thursday = day - days{iso - 1} + days{3};
        long mode1, mode2;
        if (thursday < jan1) {
          // Weeks are counted in the year before: 31 December 2020 is 365 days after 1 January
          // 2020, and 365 / 7 + 1 = 53.
          mode1 = (thursday - jan1_before).count() / 7 + 1;
          mode2 = 0;
        } else if (thursday >= jan1_after) {
          mode1 = mode2 = 53;
        } else {
          mode1 = mode2 = (thursday - jan1).count() / 7 + 1;
        }
        // Both ends are Sundays, so the division is exact. For 31 December 2000 the start is 26
        // December 1999, 371 days earlier, and 371 / 7 + 1 = 54.
        const long mode0 = (day - days{c} - sunday_start).count() / 7 + 1;
        const long w0 = CWEEKOFYEAR(y, m, d, 0), w1 = CWEEKOFYEAR(y, m, d, 1),
                   w2 = CWEEKOFYEAR(y, m, d, 2);
        check(w0 == mode0, "week mode 0", yv, mv, dv, w0, mode0);
        check(w1 == mode1, "week mode 1", yv, mv, dv, w1, mode1);
        check(w2 == mode2, "week mode 2", yv, mv, dv, w2, mode2);
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Years above 9999 (up to 65535 as negative Integers, and 65536 as 0) round-trip at the edges of
// every year and month of February.
TEST_F(CalendarTest, LargeYearsRoundTripAtEveryYearsEdges) {
  // YearsBefore counts the days up to the end of the year it is given, so this is the number of 31
  // December 9999.
  std::int32_t previous_end = YearsBefore(9999);
  for (std::uint32_t calendar_year = 10000; calendar_year <= 65536; ++calendar_year) {
    const auto y = static_cast<std::int16_t>(calendar_year);  // 65536 is 0
    // Leap years are judged on the full 32-bit year, because the wrapped value can differ: 65436
    // is leap, but its 16-bit form -100 is not.
    const bool leap = IsLeapYear(static_cast<std::int32_t>(calendar_year));
    const std::int16_t probes[][2] = {{1, 1}, {2, 28}, {2, 29}, {3, 1}, {12, 31}};
    for (const auto& p : probes) {
      const std::int32_t n = DayNumber(y, p[0], p[1]);
      if (p[0] == 2 && p[1] == 29 && !leap) {
        ASSERT_EQ(n, -1) << calendar_year;
        continue;
      }
      const Date back = DateOfDayNumber(n);
      ASSERT_TRUE(back.year == y && back.month == p[0] && back.day == p[1])
          << calendar_year << "-" << p[0] << "-" << p[1] << " as " << n;
    }
    // Each year must begin on the day after the last one ended, so the numbers have neither gaps
    // nor overlaps.
    ASSERT_EQ(DayNumber(y, 1, 1), previous_end + 1) << calendar_year;
    previous_end = DayNumber(y, 12, 31);
  }
  EXPECT_EQ(previous_end, kLastDayNumber);
}

TEST_F(CalendarTest, YearZeroAndNegativeYearsAreReadAsUnsignedSixteenBitYears) {
  // -1 is the year 65535, 0 the year after it.
  EXPECT_EQ(CDATETOSCALAR(-1, 12, 31), YearsBefore(65535));
  EXPECT_EQ(CDATETOSCALAR(0, 1, 1), YearsBefore(65535) + 1);
  EXPECT_EQ(CDATETOSCALAR(0, 12, 31), kLastDayNumber);
  // -32768 stands for the year 32768, which starts on the day after 32767 ends.
  EXPECT_EQ(CDATETOSCALAR(-32768, 1, 1), YearsBefore(32767) + 1);
  // -100 stands for 65436, a leap year, although the signed year -100 is not one.
  EXPECT_GT(CDATETOSCALAR(-100, 2, 29), 0);
  EXPECT_EQ(CISDATE(-100, 2, 29), 0);
  EXPECT_EQ(CDAYOFYEAR(0, 12, 31), 366);
  // Day 1 is a Monday, so the remainder by 7 is already the weekday of mode 0, with Sunday as 0.
  EXPECT_EQ(CDAYOFWEEK(0, 1, 1, 0), CDATETOSCALAR(0, 1, 1) % 7);
  EXPECT_EQ(CWEEKOFYEAR(-1, 12, 31, 2), CWEEKOFYEAR(-1, 12, 31, 1));

  std::int16_t y = 0, m = 0, d = 0;
  EXPECT_EQ(CSCALARTODATE(YearsBefore(39999) + 1, &y, &m, &d), 1);
  EXPECT_TRUE(y == static_cast<std::int16_t>(40000) && m == 1 && d == 1) << y;
  EXPECT_EQ(CSCALARTODATE(kLastDayNumber, &y, &m, &d), 31);
  EXPECT_TRUE(y == 0 && m == 12 && d == 31) << y;
}

TEST_F(CalendarTest, DayNumbersWithoutADateWriteZeros) {
  // The numbers lie just outside both ends of the range and far beyond them. Year 0 is also a
  // valid answer, standing for 65536, so it is the zero month, day and result that tell a caller
  // there is no date.
  const std::int32_t numbers[] = {
      0, -1, -730120, INT32_MIN, kLastDayNumber + 1, 5368710 * 100, INT32_MAX};
  for (const std::int32_t n : numbers) {
    std::int16_t y = 9, m = 9, d = 9;
    EXPECT_EQ(CSCALARTODATE(n, &y, &m, &d), 0) << n;
    EXPECT_TRUE(y == 0 && m == 0 && d == 0) << n;
  }
}

TEST_F(CalendarTest, ScalarToDateSkipsNullReferences) {
  std::int16_t m = 0;
  // Each reference may be null on its own; the others are still written, and the day is still the
  // answer.
  EXPECT_EQ(CSCALARTODATE(730120, nullptr, &m, nullptr), 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(CSCALARTODATE(730150, nullptr, nullptr, nullptr), 31);
}

}  // namespace
}  // namespace orbeline::datetime
