// Day numbers to and from dates, beside the standard library's calendar doing the same job over
// the same days.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "orbeline/orbeline.h"

namespace {

using namespace std::chrono;

// Day 1 is 1 January of year 1, which is why ChronoDaysToDate adds n - 1 to its base.
constexpr std::int32_t kFirst = 693596;  // 1 January 1900
// 73,000 steps a pass. As consecutive day numbers from kFirst they end on 12 November 2099, since
// leap days are not counted in.
constexpr std::int32_t kDays = 200 * 365;

void DateToScalar(benchmark::State& state) {
  std::int16_t y = 1900, m = 1, d = 1;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kDays; ++i) {
      benchmark::DoNotOptimize(CDATETOSCALAR(y, m, d));
      // Stopping at day 28 keeps each date valid in every month without a table of month lengths.
      // That makes 336 dates a year, so the first pass ends in April 2117.
      if (++d > 28) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    // Keeps the year within 16 bits however many iterations run. Month and day carry on, so the
    // second pass starts at 5 April 1900.
    y = 1900;
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

void ChronoDateToDays(benchmark::State& state) {
  int y = 1900;
  unsigned m = 1, d = 1;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kDays; ++i) {
      benchmark::DoNotOptimize(sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count());
      if (++d > 28) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    y = 1900;
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

void ScalarToDate(benchmark::State& state) {
  std::int16_t y, m, d;
  for (auto _ : state) {
    for (std::int32_t n = kFirst; n < kFirst + kDays; ++n) {
      benchmark::DoNotOptimize(CSCALARTODATE(n, &y, &m, &d));
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

void ChronoDaysToDate(benchmark::State& state) {
  const sys_days base = year{1} / January / 1;
  for (auto _ : state) {
    for (std::int32_t n = kFirst; n < kFirst + kDays; ++n) {
      // n = 693596 adds 693,595 days to the base and gives 1 January 1900.
      const year_month_day ymd{base + days{n - 1}};
      benchmark::DoNotOptimize(ymd);
    }
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

void WeekOfYear(benchmark::State& state) {
  std::int16_t y = 1900, m = 1, d = 1;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kDays; ++i) {
      benchmark::DoNotOptimize(CWEEKOFYEAR(y, m, d, 1));
      if (++d > 28) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    y = 1900;
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

// The ISO week through the standard calendar: the year of the week's Thursday and its distance
// from 1 January of that year.
void ChronoIsoWeek(benchmark::State& state) {
  int y = 1900;
  unsigned m = 1, d = 1;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < kDays; ++i) {
      const sys_days day{year{y} / month{m} / std::chrono::day{d}};
      // Back to the week's Monday, then on three days. Sunday 1 January 1905 (encoding 7) gives
      // Thursday 29 December 1904, 363 days into 1904, so week 363 / 7 + 1 = 52.
      const sys_days thursday = day - days{weekday{day}.iso_encoding() - 1} + days{3};
      const year iso_year = year_month_day{thursday}.year();
      benchmark::DoNotOptimize((thursday - sys_days{iso_year / January / 1}).count() / 7 + 1);
      if (++d > 28) {
        d = 1;
        if (++m > 12) m = 1, ++y;
      }
    }
    y = 1900;
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}

}  // namespace

// The time shown per iteration covers a whole pass of 73,000 dates; the items rate gives the speed
// per date.
BENCHMARK(DateToScalar);
BENCHMARK(ChronoDateToDays);
BENCHMARK(ScalarToDate);
BENCHMARK(ChronoDaysToDate);
BENCHMARK(WeekOfYear);
BENCHMARK(ChronoIsoWeek);
