/*
 * Checks the set, add and fill exports for each numeric element type by calling them on real host
 * arrays and comparing the contents afterwards. Most cases go through RunCases, which builds an
 * array from the starting values, calls the export through a stored lambda, expects -1 and reads
 * the elements back. The remaining tests build their arrays directly to cover several dimensions,
 * 65,536 elements and a null array. The expected values pin two rules: integer sums wrap around,
 * and a floating-point fill keeps a running value more precise than the element it stores.
 */
#include "arrays/fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/arrays.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class FillTest : public LibraryTest {};

// T decides the type of the array that is created, so call must use the export for that same type.
// The lower bound varies between cases to show that it does not affect the stored values.
template <class T>
struct Case {
  const char* name;
  std::vector<T> before;
  std::int16_t lower;
  std::function<std::int16_t(HostArray)> call;
  std::vector<T> after;
};

// Each case gets an array of its own, and its owner stays in scope until the contents have been
// compared.
template <class T>
void RunCases(const std::vector<Case<T>>& cases) {
  for (const Case<T>& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = NewArray<T>(c.before, c.lower);
    EXPECT_EQ(c.call(a->get()), -1);
    EXPECT_EQ(Contents<T>(*a), c.after);
  }
}

// Sums are taken modulo 65536. A fill from -32767 with step -1 therefore stores -32767, then
// -32768, and then wraps to 32767.
TEST_F(FillTest, Integers) {
  RunCases<std::int16_t>({
      {"set", {1, 2, 3}, 1, [](HostArray a) { return CSETI(a, -7); }, {-7, -7, -7}},
      {"add wraps",
       {32767, -32768, 5},
       0,
       [](HostArray a) { return CADDI(a, 1); },
       {-32768, -32767, 6}},
      {"add negative wraps",
       {-32768, 0},
       -5,
       [](HostArray a) { return CADDI(a, -1); },
       {32767, -1}},
      {"fill wraps",
       {9, 9, 9, 9},
       1,
       [](HostArray a) { return CFILLI(a, 32766); },
       {32766, 32767, -32768, -32767}},
      {"fill with step wraps",
       {0, 0, 0},
       3,
       [](HostArray a) { return CFILLINCRI(a, -32767, -1); },
       {-32767, -32768, 32767}},
      {"fill with step 0", {1, 2}, 1, [](HostArray a) { return CFILLINCRI(a, 4, 0); }, {4, 4}},
  });
}

// The last case adds INT32_MIN to itself: the sum is -2^32, which is 0 modulo 2^32.
TEST_F(FillTest, Longs) {
  RunCases<std::int32_t>({
      {"set", {1, 2}, -3, [](HostArray a) { return CSETL(a, INT32_MIN); }, {INT32_MIN, INT32_MIN}},
      {"add wraps", {INT32_MAX, 1}, 1, [](HostArray a) { return CADDL(a, 1); }, {INT32_MIN, 2}},
      {"fill wraps",
       {0, 0, 0},
       1,
       [](HostArray a) { return CFILLL(a, INT32_MAX - 1); },
       {INT32_MAX - 1, INT32_MAX, INT32_MIN}},
      {"fill with step -3",
       {0, 0, 0, 0},
       10,
       [](HostArray a) { return CFILLINCRL(a, 10, -3); },
       {10, 7, 4, 1}},
      {"fill with step wraps",
       {0, 0},
       1,
       [](HostArray a) { return CFILLINCRL(a, INT32_MIN, INT32_MIN); },
       {INT32_MIN, 0}},
  });
}

// True where long double has a 64-bit significand. Elsewhere it may be no wider than Double, and
// the cases that need the extra bits are left out.
constexpr bool kExtended = std::numeric_limits<long double>::digits == 64;

// Near 1 the gap between Singles is about 1E-7, so adding 1E-8 rounds back to the old value. In
// the fill past 2^24 the running values 16777217 and 16777219 lie halfway between two Singles and
// round to the even one, 16777216 and 16777220.
TEST_F(FillTest, Singles) {
  RunCases<float>({
      {"set", {1, 2}, 1, [](HostArray a) { return CSETS(a, -0.0f); }, {-0.0f, -0.0f}},
      {"add rounds to Single",
       {1.0f, -1.0f},
       1,
       [](HostArray a) { return CADDS(a, 1e-8f); },
       {1.0f, -1.0f}},
      {"fill 0.5", {9, 9, 9}, 1, [](HostArray a) { return CFILLS(a, 0.5f); }, {0.5f, 1.5f, 2.5f}},
      // The running value keeps counting where a Single would stick at 2^24.
      {"fill past 2^24",
       {0, 0, 0, 0},
       1,
       [](HostArray a) { return CFILLS(a, 16777216.0f); },
       {16777216.0f, 16777216.0f, 16777218.0f, 16777220.0f}},
      {"fill with step",
       {0, 0, 0},
       1,
       [](HostArray a) { return CFILLINCRS(a, 1.0f, -0.25f); },
       {1.0f, 0.75f, 0.5f}},
  });
}

TEST_F(FillTest, Doubles) {
  const double inf = std::numeric_limits<double>::infinity();
  RunCases<double>({
      {"set", {1, 2}, 1, [inf](HostArray a) { return CSETD(a, inf); }, {inf, inf}},
      {"add", {1.5, -1.5}, 0, [](HostArray a) { return CADDD(a, 0.25); }, {1.75, -1.25}},
      {"fill", {0, 0, 0}, -1, [](HostArray a) { return CFILLD(a, -1.0); }, {-1.0, 0.0, 1.0}},
  });
  // Doubles near 1E16 are 2 apart, so a running value held in a Double would never leave 1E16 when
  // 1 is added. A 64-bit significand holds each of these sums exactly.
  if (kExtended) {
    // 1E16 + 1 rounds back to 1E16 in Double, but the running value is 1E16 + 2 next.
    RunCases<double>({{"fill past the Double step",
                       {0, 0, 0},
                       1,
                       [](HostArray a) { return CFILLD(a, 1e16); },
                       {1e16, 1e16, 1e16 + 2}},
                      {"fill with step past the Double step",
                       {0, 0, 0},
                       1,
                       [](HostArray a) { return CFILLINCRD(a, -1e16, -1.0); },
                       {-1e16, -1e16, -1e16 - 2}}});
  }
}

// The array has 3 by 2 elements, but only the first 3 in storage change. The fill that follows
// starts again at its own first value, not at the 5 left by the set.
TEST_F(FillTest, TwoDimensionsCoverOnlyDimensionOne) {
  OwnedArray a(HOST_TYPE_INTEGER, {{1, 3}, {1, 2}});
  EXPECT_EQ(CSETI(a.get(), 5), -1);
  EXPECT_EQ(Contents<std::int16_t>(a), (std::vector<std::int16_t>{5, 5, 5, 0, 0, 0}));
  EXPECT_EQ(CFILLINCRI(a.get(), 1, 2), -1);
  EXPECT_EQ(Contents<std::int16_t>(a), (std::vector<std::int16_t>{1, 3, 5, 0, 0, 0}));

  // Every type, with lower bounds other than 1: the first dimension's count of storage.
  OwnedArray l(HOST_TYPE_LONG, {{-2, -1}, {7, 9}});
  // Bounds -2 to -1 give a count of 2, so the fill stores -1 and then 0. That second value looks
  // the same as the untouched zeros behind it.
  EXPECT_EQ(CFILLL(l.get(), -1), -1);
  EXPECT_EQ(Contents<std::int32_t>(l), (std::vector<std::int32_t>{-1, 0, 0, 0, 0, 0}));
  OwnedArray s(HOST_TYPE_SINGLE, {{0, 0}, {0, 3}});
  EXPECT_EQ(CADDS(s.get(), 2.5f), -1);
  EXPECT_EQ(Contents<float>(s), (std::vector<float>{2.5f, 0, 0, 0}));
  OwnedArray d(HOST_TYPE_DOUBLE, {{10, 12}, {1, 1}, {-1, 0}});
  EXPECT_EQ(CFILLINCRD(d.get(), 1.0, 0.5), -1);
  EXPECT_EQ(Contents<double>(d), (std::vector<double>{1.0, 1.5, 2.0, 0, 0, 0}));
}

// The bounds span 65,536 elements, one more than even an unsigned 16-bit count can hold. Filling
// from 0 makes the last element equal its offset, 65535, so a count cut short would show there.
TEST_F(FillTest, BeyondA16BitSignedCount) {
  OwnedArray a(HOST_TYPE_LONG, {{-32768, 32767}});
  EXPECT_EQ(CFILLL(a.get(), 0), -1);
  EXPECT_EQ(a.as<std::int32_t>().back(), 65535);
  EXPECT_EQ(CADDL(a.get(), 1), -1);
  EXPECT_EQ(a.as<std::int32_t>().back(), 65536);
}

// A null array stands for one without elements: there is nothing to store, and the answer is still
// -1.
TEST_F(FillTest, NoElementsIsStillTrue) {
  EXPECT_EQ(CSETI(nullptr, 1), -1);
  EXPECT_EQ(CADDD(nullptr, 1), -1);
  EXPECT_EQ(CFILLS(nullptr, 1), -1);
  EXPECT_EQ(CFILLINCRL(nullptr, 1, 1), -1);
}

}  // namespace
}  // namespace orbeline::test
