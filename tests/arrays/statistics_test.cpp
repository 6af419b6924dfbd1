/*
 * Drives the sum, mean, deviation and extreme-value routines over small host arrays and compares
 * the results with values worked out by hand. A table of function pointers per element type lets
 * one loop run the same checks for Integers, Longs, Singles and Doubles, with the inputs written
 * as doubles and converted when they are stored. The remaining tests cover what that table does
 * not: element counts past 32767, null arrays, unknown type codes passed straight to the core
 * functions, and how extremes treat signed zeros and NaN.
 */
#include "arrays/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/arrays.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class StatisticsTest : public LibraryTest {};

// The type code and the three functions must belong together: the code decides both how the array
// is created and how its elements are written before the functions read them.
struct Routines {
  std::int16_t type;
  double (*sum)(HostArray);
  double (*mean)(HostArray);
  double (*deviation)(HostArray);
};
constexpr Routines kInteger{HOST_TYPE_INTEGER, CSUMI, CMEANI, CDEVIATIONI};
constexpr Routines kLong{HOST_TYPE_LONG, CSUML, CMEANL, CDEVIATIONL};
constexpr Routines kSingle{HOST_TYPE_SINGLE, CSUMS, CMEANS, CDEVIATIONS};
constexpr Routines kDouble{HOST_TYPE_DOUBLE, CSUMD, CMEAND, CDEVIATIOND};

// Stores values (in storage order) into an array of the routines' type.
void Store(const OwnedArray& a, std::int16_t type, const std::vector<double>& values) {
  // Nothing checks the length here, so values must not hold more elements than the array's
  // storage.
  for (std::size_t i = 0; i < values.size(); ++i) {
    switch (type) {
      case HOST_TYPE_INTEGER:
        a.as<std::int16_t>()[i] = static_cast<std::int16_t>(values[i]);
        break;
      case HOST_TYPE_LONG:
        a.as<std::int32_t>()[i] = static_cast<std::int32_t>(values[i]);
        break;
      case HOST_TYPE_SINGLE:
        a.as<float>()[i] = static_cast<float>(values[i]);
        break;
      // Any type code not named above is written as 8-byte doubles.
      default:
        a.as<double>()[i] = values[i];
        break;
    }
  }
}

// True where long double has a 64-bit significand; elsewhere the cases marked needs_extended are
// skipped whole.
constexpr bool kExtended = std::numeric_limits<long double>::digits == 64;

struct Case {
  const char* name;
  Routines routines;
  std::vector<Bounds> dims;
  std::vector<double> storage;  // every element of the storage, in order
  double sum;
  // Left empty, a statistic is not checked; an expected 0 has to be given explicitly, as in the
  // one-Double case.
  std::optional<double> mean;
  std::optional<double> deviation;
  bool needs_extended;  // the expected values hold only with an 80-bit running sum
};

TEST_F(StatisticsTest, SumMeanDeviation) {
  const double f01 = static_cast<float>(0.1);
  const double f02 = static_cast<float>(0.2);
  // Deviations here are the root of the summed squares divided by the count: 1, 2, 3 has mean 2
  // and squares 1 + 0 + 1, so sqrt(2) / 3 = 0.4714.
  const Case cases[] = {
      {"1, 2, 3", kInteger, {{1, 3}}, {1, 2, 3}, 6, 2, 0.4714045207910317, true},
      {"negative Integers, lower bound -1",
       kInteger,
       {{-1, 1}},
       {-32768, 0, -2},
       -32770,
       -32770.0 / 3,
       {},
       false},
      {"one Double", kDouble, {{7, 7}}, {2.5}, 2.5, 2.5, 0, false},
      {"Singles 1, 3", kSingle, {{0, 1}}, {1, 3}, 4, 2, std::sqrt(2.0) / 2, false},
      {"Longs past the Long range",
       kLong,
       {{0, 2}},
       {2147483647, 2147483647, 2},
       4294967296.0,
       4294967296.0 / 3,
       {},
       false},
      // Singles are widened exactly, not summed as Singles.
      {"Singles widened", kSingle, {{1, 2}}, {0.1, 0.2}, f01 + f02, (f01 + f02) / 2, {}, false},
      // 1E16 + 1 + 1 needs the 64-bit significand: a Double running sum stays at 1E16.
      {"extended running sum", kDouble, {{1, 3}}, {1e16, 1, 1}, 1e16 + 2, {}, {}, true},
      {"two dimensions cover dimension 1",
       kDouble,
       {{3, 5}, {-1, 0}},
       {1, 2, 3, 100, 200, 300},
       6,
       2,
       0.4714045207910317,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_extended && !kExtended) continue;
    OwnedArray a(c.routines.type, c.dims);
    ASSERT_NE(a.get(), nullptr);
    Store(a, c.routines.type, c.storage);
    // Sum and deviation must match to the last bit, while the mean may differ by a few units in
    // the last place.
    EXPECT_EQ(c.routines.sum(a.get()), c.sum);
    if (c.mean) {
      EXPECT_DOUBLE_EQ(c.routines.mean(a.get()), *c.mean);
    }
    if (c.deviation) {
      EXPECT_EQ(c.routines.deviation(a.get()), *c.deviation);
    }
  }
}

TEST_F(StatisticsTest, DeviationIsRootOverCountNotPopulationDeviation) {
  auto a = NewArray<std::int32_t>({2, 4, 4, 4, 5, 5, 7, 9});
  // Sum of squares about the mean 5 is 32: sqrt(32) / 8, where the population deviation is 2.
  EXPECT_NEAR(CDEVIATIONL(a->get()), std::sqrt(32.0) / 8, 1e-15);
}

TEST_F(StatisticsTest, DimensionOneBeyond32767ElementsCountsTrue) {
  // A 16-bit signed count would make these statistics 0.
  for (const Bounds b : {Bounds{-20000, 20000}, Bounds{-32768, 32767}}) {
    OwnedArray a(HOST_TYPE_INTEGER, {b});
    for (std::int16_t& x : a.as<std::int16_t>()) x = 3;
    const double n = static_cast<double>(a.total());
    EXPECT_EQ(CSUMI(a.get()), 3 * n);
    EXPECT_EQ(CMEANI(a.get()), 3.0);
    EXPECT_EQ(CDEVIATIONI(a.get()), 0.0);
    // The 7 sits in the very last element, so the maximum finds it only if the scan covers the
    // whole dimension.
    a.as<std::int16_t>().back() = 7;
    EXPECT_EQ(CMAXI(a.get()), 7);
  }
}

TEST_F(StatisticsTest, NoElementsGiveZero) {
  for (const Routines& r : {kInteger, kLong, kSingle, kDouble}) {
    EXPECT_EQ(r.sum(nullptr), 0.0);
    EXPECT_EQ(r.mean(nullptr), 0.0);
    EXPECT_EQ(r.deviation(nullptr), 0.0);
  }
  EXPECT_EQ(CMAXI(nullptr), 0);
  EXPECT_EQ(CMINL(nullptr), 0);
  EXPECT_EQ(CMAXS(nullptr), 0.0f);
  EXPECT_EQ(CMIND(nullptr), 0.0);
}

TEST(StatisticsCore, UnknownTypeReadsZeros) {
  const double values[] = {1, 2, 3};
  for (std::int16_t type : std::initializer_list<std::int16_t>{0, 6, 7, 8}) {
    EXPECT_EQ(arrays::Sum(values, 3, type), 0.0);
    EXPECT_EQ(arrays::Mean(values, 3, type), 0.0);
    EXPECT_EQ(arrays::Deviation(values, 3, type), 0.0);
  }
  // The same data with a known type gives 6, so the zeros above come from the type code alone.
  EXPECT_EQ(arrays::Sum(values, 3, arrays::kDoubleElements), 6.0);
}

TEST_F(StatisticsTest, LargestAndSmallest) {
  // All values are negative, so a maximum that started from 0 would wrongly win over -2.
  auto i = NewArray<std::int16_t>({-5, -2, -9}, -32768);
  EXPECT_EQ(CMAXI(i->get()), -2);
  EXPECT_EQ(CMINI(i->get()), -9);
  auto l = NewArray<std::int32_t>({0, INT32_MIN, INT32_MAX, -1});
  EXPECT_EQ(CMAXL(l->get()), INT32_MAX);
  EXPECT_EQ(CMINL(l->get()), INT32_MIN);
  const float inf = std::numeric_limits<float>::infinity();
  auto s = NewArray<float>({1.5f, -inf, inf, 0.0f}, 0);
  EXPECT_EQ(CMAXS(s->get()), inf);
  EXPECT_EQ(CMINS(s->get()), -inf);

  // Two dimensions: only dimension 1's elements count.
  OwnedArray two(HOST_TYPE_DOUBLE, {{1, 2}, {1, 2}});
  // Dimension 1 varies fastest in storage, so 4 and 3 are the elements that count; 99 and -99
  // would win both extremes if the second column were read.
  Store(two, HOST_TYPE_DOUBLE, {4, 3, 99, -99});
  EXPECT_EQ(CMAXD(two.get()), 4.0);
  EXPECT_EQ(CMIND(two.get()), 3.0);
}

TEST_F(StatisticsTest, ExtremesKeepTheFirstOfEqualsAndSkipLaterNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // -0.0 and 0.0 are equal: the first one stays.
  auto zeros = NewArray<double>({-0.0, 0.0});
  // The sign bit is tested because -0.0 == 0.0 holds and an equality check could not tell which
  // zero was kept.
  EXPECT_TRUE(std::signbit(CMAXD(zeros->get())));
  EXPECT_TRUE(std::signbit(CMIND(zeros->get())));
  auto later = NewArray<double>({1.0, nan, 3.0, -2.0});
  EXPECT_EQ(CMAXD(later->get()), 3.0);
  EXPECT_EQ(CMIND(later->get()), -2.0);
  // A leading NaN stays the result, since no ordered comparison of 1.0 with NaN is true.
  auto first = NewArray<float>({std::numeric_limits<float>::quiet_NaN(), 1.0f});
  EXPECT_TRUE(std::isnan(CMAXS(first->get())));
  EXPECT_TRUE(std::isnan(CMINS(first->get())));
}

}  // namespace
}  // namespace orbeline::test
