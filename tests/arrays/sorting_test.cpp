#include "arrays/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "arrays/sorting_vector.h"
#include "frame/cpu_features.h"
#include "orbeline/orbeline.h"
#include "support/arrays.h"
#include "support/fixture.h"
#include "support/record_order_model.h"

namespace orbeline::test {
namespace {

class SortingTest : public LibraryTest {};

TEST_F(SortingTest, SmallArraysThroughTheHost) {
  auto i = NewArray<std::int16_t>({3, -1, 2});
  EXPECT_EQ(CSORTI(i->get()), -1);
  EXPECT_EQ(Contents<std::int16_t>(*i), (std::vector<std::int16_t>{-1, 2, 3}));
  EXPECT_EQ(CREVERSESORTI(i->get()), -1);
  EXPECT_EQ(Contents<std::int16_t>(*i), (std::vector<std::int16_t>{3, 2, -1}));

  auto l = NewArray<std::int32_t>({INT32_MAX, 0, INT32_MIN}, -7);
  EXPECT_EQ(CSORTL(l->get()), -1);
  EXPECT_EQ(Contents<std::int32_t>(*l), (std::vector<std::int32_t>{INT32_MIN, 0, INT32_MAX}));
  EXPECT_EQ(CREVERSESORTL(l->get()), -1);
  EXPECT_EQ(Contents<std::int32_t>(*l), (std::vector<std::int32_t>{INT32_MAX, 0, INT32_MIN}));

  auto d = NewArray<double>({2.5, -0.5, 1e300}, 0);
  EXPECT_EQ(CSORTD(d->get()), -1);
  EXPECT_EQ(Contents<double>(*d), (std::vector<double>{-0.5, 2.5, 1e300}));
  EXPECT_EQ(CREVERSESORTD(d->get()), -1);
  EXPECT_EQ(Contents<double>(*d), (std::vector<double>{1e300, 2.5, -0.5}));

  const float inf = std::numeric_limits<float>::infinity();
  auto s = NewArray<float>({1.0f, inf, -inf, -2.0f, 0.0f}, 100);
  EXPECT_EQ(CSORTS(s->get()), -1);
  EXPECT_EQ(Contents<float>(*s), (std::vector<float>{-inf, -2.0f, 0.0f, 1.0f, inf}));
  EXPECT_EQ(CREVERSESORTS(s->get()), -1);
  EXPECT_EQ(Contents<float>(*s), (std::vector<float>{inf, 1.0f, 0.0f, -2.0f, -inf}));

  // An array without elements is left alone and still answers True.
  EXPECT_EQ(CSORTD(nullptr), -1);
  EXPECT_EQ(CREVERSESORTI(nullptr), -1);
}

TEST_F(SortingTest, TwoDimensionsSortOnlyDimensionOne) {
  OwnedArray a(HOST_TYPE_INTEGER, {{-1, 2}, {5, 6}});
  const std::vector<std::int16_t> before{4, 3, 2, 1, -9, 8, -7, 6};
  std::copy(before.begin(), before.end(), a.as<std::int16_t>().begin());
  EXPECT_EQ(CSORTI(a.get()), -1);
  EXPECT_EQ(Contents<std::int16_t>(a), (std::vector<std::int16_t>{1, 2, 3, 4, -9, 8, -7, 6}));
}

// Random data of several shapes: full range, few distinct values, sorted, reversed, all equal.
template <class T>
std::vector<T> RandomValues(std::size_t n, int shape, std::mt19937_64& rng) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (std::is_integral_v<T>) {
      v[i] = static_cast<T>(rng());
      if (shape == 1) v[i] = static_cast<T>(static_cast<T>(rng() % 7) - 3);
    } else {
      using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
      // Wide magnitudes of both signs; finite values only (NaN is checked apart).
      do {
        v[i] = std::bit_cast<T>(static_cast<Bits>(rng()));
      } while (!std::isfinite(v[i]));
      if (shape == 1) v[i] = static_cast<T>(static_cast<int>(rng() % 7) - 3) / 2;
    }
  }
  if (shape == 2) std::sort(v.begin(), v.end());
  if (shape == 3) std::sort(v.rbegin(), v.rend());
  if (shape == 4) std::fill(v.begin(), v.end(), n == 0 ? T{} : v[0]);
  return v;
}

// Room of one scratch block, as the routines give the cores; the cores also sort without it.
std::span<std::uint8_t> Room() {
  static std::uint64_t room[65535 / 8];
  return {reinterpret_cast<std::uint8_t*>(room), sizeof room};
}

template <class T>
void CheckCoreAgainstStdSort(std::size_t n, std::mt19937_64& rng) {
  for (int shape = 0; shape < 5; ++shape) {
    for (bool with_room : {false, true}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " shape " << shape << " width " << sizeof(T)
                                      << " room " << with_room);
      const std::span<std::uint8_t> room = with_room ? Room() : std::span<std::uint8_t>();
      std::vector<T> v = RandomValues<T>(n, shape, rng);
      std::vector<T> expected = v;
      std::sort(expected.begin(), expected.end());
      std::vector<T> up = v;
      arrays::SortAscending(std::span<T>(up), room);
      ASSERT_TRUE(up == expected);  // == counts -0.0 and 0.0 as equal, as the order may
      std::sort(expected.begin(), expected.end(), [](T x, T y) { return y < x; });
      std::vector<T> down = v;
      arrays::SortDescending(std::span<T>(down), room);
      ASSERT_TRUE(down == expected);
    }
  }
}

// The processor levels of the sorts: 512-bit vectors, 256-bit vectors, and the radix sort with
// no vectors (each taken where the processor has it; a level it lacks runs the one below).
constexpr std::uint32_t kSortLevels[] = {
    frame::cpu::kAll, frame::cpu::kAll & ~frame::cpu::kAvx512,
    frame::cpu::kAll & ~frame::cpu::kAvx512 & ~frame::cpu::kAvx2};

TEST(SortingCore, MatchesStdSortOverManySizes) {
  std::mt19937_64 rng(20261222);
  for (const std::uint32_t allowed : kSortLevels) {
    const frame::ScopedCpuFeatures level(allowed);
    for (std::size_t n : {0, 1, 2, 3, 4, 5, 31, 32, 33, 257, 4096, 65535}) {
      CheckCoreAgainstStdSort<std::int16_t>(n, rng);
      CheckCoreAgainstStdSort<std::int32_t>(n, rng);
      CheckCoreAgainstStdSort<float>(n, rng);
      CheckCoreAgainstStdSort<double>(n, rng);
    }
  }
}

TEST(SortingCore, MatchesStdSortForAMillion) {
  std::mt19937_64 rng(7);
  constexpr std::size_t kMillion = 1000000;
  auto check = [&rng]<class T>(T) {
    std::vector<T> v = RandomValues<T>(kMillion, 0, rng);
    // Values of a range, as well as bit patterns of every magnitude.
    std::uniform_real_distribution<double> range(-1e6, 1e6);
    if constexpr (std::is_floating_point_v<T>) {
      for (std::size_t i = 0; i < v.size() / 2; ++i) v[i] = static_cast<T>(range(rng));
    }
    std::vector<T> expected = v;
    std::sort(expected.begin(), expected.end());
    arrays::SortAscending(std::span<T>(v), Room());
    EXPECT_TRUE(v == expected) << sizeof(T);
    arrays::SortDescending(std::span<T>(v), Room());
    EXPECT_TRUE(std::equal(v.begin(), v.end(), expected.rbegin())) << sizeof(T);
  };
  check(std::int32_t{});
  check(float{});
  check(double{});
}

// Integers whose values span little are counted: every span around the limit of that path, runs
// near its end (where the writing goes one by one), a value repeated past the 16-bit count of one
// short of the whole, and a run too long for 16-bit counts.
TEST(SortingCore, CountedIntegersMatchStdSort) {
  std::mt19937_64 rng(5150);
  struct Case {
    std::size_t n;
    int low;
    int span;
  };
  const Case cases[] = {{64, 0, 2},
                        {64, -32768, 384},
                        {65, 100, 385},
                        {1000, -3, 7},
                        {1000, -500, 6000},
                        {1000, -500, 6001},
                        {4099, 32767 - 20, 21},
                        {65535, -32768, 65536},
                        {65536, -32768, 65536},
                        {65536, 5, 2},
                        {65537, 0, 3},
                        {70000, -32768, 65536}};
  for (const Case& c : cases) {
    for (int skew = 0; skew < 3; ++skew) {
      SCOPED_TRACE(testing::Message()
                   << "n " << c.n << " low " << c.low << " span " << c.span << " skew " << skew);
      std::vector<std::int16_t> v(c.n);
      for (auto& x : v) {
        // Uniform; heaped on the lowest value; heaped on the highest.
        int offset = static_cast<int>(rng() % static_cast<unsigned>(c.span));
        if (skew == 1 && rng() % 4 != 0) offset = 0;
        if (skew == 2 && rng() % 4 != 0) offset = c.span - 1;
        x = static_cast<std::int16_t>(c.low + offset);
      }
      // Both ends of the span occur, so it is the span the sort sees.
      v[0] = static_cast<std::int16_t>(c.low);
      v[c.n - 1] = static_cast<std::int16_t>(c.low + c.span - 1);
      std::vector<std::int16_t> expected = v;
      std::sort(expected.begin(), expected.end());
      std::vector<std::int16_t> up = v;
      arrays::SortAscending(std::span<std::int16_t>(up));
      ASSERT_TRUE(up == expected);
      std::vector<std::int16_t> down = v;
      arrays::SortDescending(std::span<std::int16_t>(down));
      ASSERT_TRUE(std::equal(down.begin(), down.end(), expected.rbegin()));
    }
  }
  // All but one element equal, in the host's largest array.
  std::vector<std::int16_t> one_apart(65536, 7);
  one_apart[40000] = -7;
  arrays::SortDescending(std::span<std::int16_t>(one_apart));
  EXPECT_EQ(one_apart.back(), -7);
  EXPECT_EQ(std::count(one_apart.begin(), one_apart.end(), 7), 65535);
}

// The vector sort at each level the processor has, at sizes about its pieces (512 Longs or
// Singles and 256 Doubles on 512-bit vectors; 128 and 64 on 256-bit ones), about one and a half
// pieces (runs split near their front, where few distinct values make the pivot the least key)
// and its partitions' last vectors, and with its partitions cut short, so the comparison sort
// finishes the runs.
TEST(SortingCore, VectorSortMatchesStdSort) {
  if (!arrays::VectorSortAvailable()) GTEST_SKIP() << "no vector sort here";
  for (const std::uint32_t allowed : {kSortLevels[0], kSortLevels[1]}) {
    const frame::ScopedCpuFeatures level(allowed);
    if (!arrays::VectorSortAvailable()) continue;
    std::mt19937_64 rng(424242);
    auto check = [&rng]<class T>(T, arrays::VectorKind kind) {
      for (std::size_t n : {2,   3,   7,   8,   9,   15,  16,  17,  23,  24,  25,   31,   32,  33,
                            63,  64,  65,  80,  96,  97,  127, 128, 129, 160, 192,  193,  255, 256,
                            257, 300, 384, 385, 511, 512, 513, 640, 768, 769, 1000, 40000}) {
        for (int shape = 0; shape < 5; ++shape) {
          for (int depth : {-1, 0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " shape " << shape << " depth " << depth
                                            << " width " << sizeof(T));
            const std::vector<T> v = RandomValues<T>(n, shape, rng);
            std::vector<T> expected = v;
            std::sort(expected.begin(), expected.end());
            std::vector<T> spare(n);
            std::vector<T> up = v;
            arrays::VectorSort(kind, up.data(), spare.data(), n, false, depth);
            ASSERT_TRUE(up == expected);
            std::vector<T> down = v;
            arrays::VectorSort(kind, down.data(), spare.data(), n, true, depth);
            ASSERT_TRUE(std::equal(down.begin(), down.end(), expected.rbegin()));
          }
        }
      }
    };
    check(std::int32_t{}, arrays::VectorKind::kLong);
    check(float{}, arrays::VectorKind::kSingle);
    check(double{}, arrays::VectorKind::kDouble);
  }
}

// The bits the vector sort leaves are those of the radix sort (its plain model), at every level,
// for floats full of the values whose order is the keys' alone: both zeros, NaN of either sign
// and payload, infinities, and subnormals.
TEST(SortingCore, VectorSortKeepsTheBitsOfTheRadixSort) {
  if (!arrays::VectorSortAvailable()) GTEST_SKIP() << "no vector sort here";
  std::mt19937_64 rng(1717);
  auto check = [&rng]<class T>(T, arrays::VectorKind kind) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    constexpr Bits kSign = Bits{1} << (sizeof(T) * 8 - 1);
    const T specials[] = {T(0),
                          -T(0),
                          std::numeric_limits<T>::infinity(),
                          -std::numeric_limits<T>::infinity(),
                          std::numeric_limits<T>::denorm_min(),
                          -std::numeric_limits<T>::denorm_min(),
                          T(1),
                          T(-1)};
    for (std::size_t n : {5, 16, 40, 100, 300, 5000}) {
      std::vector<T> v(n);
      for (T& x : v) {
        const auto pick = rng() % 12;
        if (pick < 8) {
          x = specials[pick];
        } else {
          // NaN of either sign with a random payload.
          const Bits payload =
              static_cast<Bits>(rng()) | std::bit_cast<Bits>(std::numeric_limits<T>::infinity());
          x = std::bit_cast<T>(
              static_cast<Bits>(pick % 2 == 0 ? payload | kSign : payload & ~kSign));
        }
      }
      for (bool descending : {false, true}) {
        std::vector<T> plain = v;
        if (descending) {
          arrays::SortDescending(std::span<T>(plain));
        } else {
          arrays::SortAscending(std::span<T>(plain));
        }
        for (const std::uint32_t allowed : {kSortLevels[0], kSortLevels[1]}) {
          const frame::ScopedCpuFeatures level(allowed);
          if (!arrays::VectorSortAvailable()) continue;
          SCOPED_TRACE(testing::Message() << "n " << n << " width " << sizeof(T) << " descending "
                                          << descending << " level " << allowed);
          std::vector<T> fast = v;
          std::vector<T> spare(n);
          arrays::VectorSort(kind, fast.data(), spare.data(), n, descending);
          ASSERT_EQ(std::memcmp(fast.data(), plain.data(), n * sizeof(T)), 0);
        }
      }
    }
  };
  check(float{}, arrays::VectorKind::kSingle);
  check(double{}, arrays::VectorKind::kDouble);
}

TEST_F(SortingTest, HostArraysMatchStdSort) {
  std::mt19937_64 rng(99);
  // Without scratch memory the sorts work in place, with the same results.
  for (const auto& [b, no_scratch] : {std::pair{Bounds{5, 5}, false},
                                      {Bounds{-1, 0}, false},
                                      {Bounds{10, 12}, false},
                                      {Bounds{-32768, 32766}, false},
                                      {Bounds{-32768, 32767}, false},
                                      {Bounds{0, 9999}, true},
                                      {Bounds{-32768, 32767}, true}}) {
    SCOPED_TRACE(testing::Message() << b.lower << " " << b.upper << " scratch " << !no_scratch);
    std::optional<ScratchBudget> budget;
    if (no_scratch) budget.emplace(0);
    OwnedArray i(HOST_TYPE_INTEGER, {b});
    std::vector<std::int16_t> iv = RandomValues<std::int16_t>(i.total(), 0, rng);
    std::copy(iv.begin(), iv.end(), i.as<std::int16_t>().begin());
    std::sort(iv.begin(), iv.end());
    EXPECT_EQ(CSORTI(i.get()), -1);
    EXPECT_TRUE(Contents<std::int16_t>(i) == iv);

    OwnedArray d(HOST_TYPE_DOUBLE, {b});
    std::vector<double> dv = RandomValues<double>(d.total(), 0, rng);
    std::copy(dv.begin(), dv.end(), d.as<double>().begin());
    std::sort(dv.begin(), dv.end(), [](double x, double y) { return y < x; });
    EXPECT_EQ(CREVERSESORTD(d.get()), -1);
    EXPECT_TRUE(Contents<double>(d) == dv);
  }
}

template <class T>
void CheckSpecialValues(std::vector<T> v) {
  std::vector<T> numbers;
  for (T x : v) {
    if (!std::isnan(x)) numbers.push_back(x);
  }
  std::sort(numbers.begin(), numbers.end());
  const auto bits = [](const std::vector<T>& w) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    std::vector<Bits> b;
    for (T x : w) b.push_back(std::bit_cast<Bits>(x));
    std::sort(b.begin(), b.end());
    return b;
  };
  for (bool descending : {false, true}) {
    for (bool with_room : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "descending " << descending << " room " << with_room << " n " << v.size());
      const std::span<std::uint8_t> room = with_room ? Room() : std::span<std::uint8_t>();
      std::vector<T> s = v;
      if (descending) {
        arrays::SortDescending(std::span<T>(s), room);
      } else {
        arrays::SortAscending(std::span<T>(s), room);
      }
      // Every bit pattern survives, and the numbers among them are in order.
      EXPECT_TRUE(bits(s) == bits(v));
      std::vector<T> kept;
      for (T x : s) {
        if (!std::isnan(x)) kept.push_back(x);
      }
      if (descending) std::reverse(kept.begin(), kept.end());
      EXPECT_TRUE(kept == numbers);
    }
  }
}

void CheckSpecialsAtThisLevel() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> specials{0.0, nan, -0.0, inf, -inf, 1.0, -nan, -0.0, 0.0, -1.0, nan};
  CheckSpecialValues(specials);
  CheckSpecialValues(std::vector<float>(specials.begin(), specials.end()));
  // Long runs, with and without infinities, NaN among them.
  std::mt19937_64 rng(3);
  for (bool infinities : {false, true}) {
    std::vector<double> v(20000);
    for (double& x : v) {
      x = static_cast<double>(static_cast<std::int64_t>(rng() % 2001) - 1000) / 8;
      if (rng() % 50 == 0) x = specials[rng() % specials.size()];
      if (!infinities && std::isinf(x)) x = 0.5;
    }
    CheckSpecialValues(v);
    CheckSpecialValues(std::vector<float>(v.begin(), v.end()));
  }
  std::vector<double> zeros(5000, 0.0);
  for (std::size_t i = 0; i < zeros.size(); i += 3) zeros[i] = -0.0;
  CheckSpecialValues(zeros);
}

TEST(SortingCore, SignedZerosInfinitiesAndNaN) {
  for (const std::uint32_t allowed : kSortLevels) {
    const frame::ScopedCpuFeatures level(allowed);
    CheckSpecialsAtThisLevel();
  }
}

// ---- Record tables ----

std::string SortTable(std::string data, std::int16_t count, std::int16_t width, bool descending,
                      std::int16_t* result) {
  OwnedString s = MakeString(data);
  *result =
      descending ? CREVERSESORTSTR(s.address(), count, width) : CSORTSTR(s.address(), count, width);
  return s.bytes();
}

struct TableCase {
  const char* name;
  std::string data;
  std::int16_t count;
  std::int16_t width;
  std::string ascending;
  std::string descending;
};

TEST_F(SortingTest, RecordTables) {
  using namespace std::string_literals;
  const TableCase cases[] = {
      {"case ignored", "dogCATant", 3, 3, "antCATdog", "dogCATant"},
      {"letters fold to lower case", "Z_a", 3, 1, "_aZ", "Za_"},
      {"bytes past the records stay", "cccbbbaaaX", 3, 3, "aaabbbcccX", "cccbbbaaaX"},
      {"high bytes unsigned",
       "\xe9"
       "a"
       "\x80",
       3, 1, "a\x80\xe9",
       "\xe9\x80"
       "a"},
      {"texts end at a zero byte", "b\0zzba\0aa\0zz"s, 3, 4, "a\0zzb\0zzba\0a"s,
       "ba\0ab\0zza\0zz"s},
      // Records that agree over their width compare on into what follows them.
      {"continues into the next record", "ABab\x01", 2, 2, "abAB\x01", "ABab\x01"},
      {"continues into trailing bytes", "ABab\x7f", 2, 2, "ABab\x7f", "abAB\x7f"},
      {"end of data reads as zero", "ABab", 2, 2, "abAB", "ABab"},
      {"count times width is the whole string", "ba", 2, 1, "ab", "ba"},
  };
  // Working memory only makes the sort faster: without any the tables come out the same.
  for (bool no_scratch : {false, true}) {
    std::optional<ScratchBudget> budget;
    if (no_scratch) budget.emplace(0);
    for (const TableCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " scratch " << !no_scratch);
      std::int16_t result = 0;
      EXPECT_EQ(SortTable(c.data, c.count, c.width, false, &result), c.ascending);
      EXPECT_EQ(result, -1);
      EXPECT_EQ(SortTable(c.data, c.count, c.width, true, &result), c.descending);
      EXPECT_EQ(result, -1);
    }
  }
}

TEST_F(SortingTest, RefusedTablesAreUntouched) {
  const TableCase cases[] = {
      {"empty string", "", 2, 1, "", ""},
      {"count 1", "ba", 1, 2, "ba", "ba"},
      {"count 0", "ba", 0, 1, "ba", "ba"},
      {"width 0", "ba", 2, 0, "ba", "ba"},
      {"one byte too long", "cba", 2, 2, "cba", "cba"},
      {"count read unsigned", "cba", -1, 1, "cba", "cba"},
      {"width read unsigned", "cba", 2, -1, "cba", "cba"},
      {"product not wrapped", std::string(4, 'x'), 256, 256, std::string(4, 'x'),
       std::string(4, 'x')},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int16_t result = 1;
    EXPECT_EQ(SortTable(c.data, c.count, c.width, false, &result), c.ascending);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SortTable(c.data, c.count, c.width, true, &result), c.descending);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(CSORTSTR(nullptr, 2, 1), 0);
}

// The comparison of two texts of data written out plainly: letters folded, a zero byte or the end
// of data ends a text.
// The sorted table holds, run by run, the records that a sort of the table as it stood puts
// there: records that agree over their width stand in the order of what followed them. Within a
// run of records that compare equal any order will do.
void ExpectOrderOfTableAsItStood(const std::string& data, const std::string& sorted,
                                 std::size_t count, std::size_t width, bool descending) {
  const std::size_t run = FirstRunOutOfOrder(data, sorted, count, width, descending);
  ASSERT_EQ(run, count) << "records from " << run << " are out of order";
}

// Random tables, sorted with the index and (without scratch memory, or with too many records
// for the index) where they lie; the result holds the same records in order of their width, and
// with the index in the order of the table as it stood.
TEST_F(SortingTest, RandomTablesEitherWay) {
  std::mt19937_64 rng(5);
  struct Shape {
    std::size_t count;
    std::size_t width;
    bool zeros;
  };
  for (const Shape shape : {Shape{2, 1, false}, Shape{3, 5, true}, Shape{1000, 16, true},
                            Shape{1000, 3, false}, Shape{3000, 10, false}, Shape{10000, 2, false},
                            Shape{33000, 1, true}, Shape{5000, 7, true}}) {
    for (bool no_scratch : {false, true}) {
      for (bool descending : {false, true}) {
        SCOPED_TRACE(testing::Message() << shape.count << "x" << shape.width << " scratch "
                                        << !no_scratch << " descending " << descending);
        std::string data(shape.count * shape.width + 3, '\0');
        for (char& ch : data) {
          const char alphabet[] = "aAbBcC_z";
          ch = alphabet[rng() % 8];
          if (shape.zeros && rng() % 4 == 0) ch = '\0';
        }
        std::int16_t result = 0;
        std::string sorted;
        {
          std::optional<ScratchBudget> budget;
          if (no_scratch) budget.emplace(0);
          sorted = SortTable(data, static_cast<std::int16_t>(shape.count),
                             static_cast<std::int16_t>(shape.width), descending, &result);
        }
        EXPECT_EQ(result, -1);
        ASSERT_EQ(sorted.size(), data.size());
        EXPECT_EQ(sorted.substr(sorted.size() - 3), data.substr(data.size() - 3));
        std::vector<std::string> before, after;
        for (std::size_t i = 0; i < shape.count; ++i) {
          before.push_back(data.substr(i * shape.width, shape.width));
          after.push_back(sorted.substr(i * shape.width, shape.width));
        }
        // Each record on its own (its width followed by a zero) is in order.
        for (std::size_t i = 1; i < after.size(); ++i) {
          const std::string both = after[i - 1] + '\0' + after[i] + '\0';
          const int c = FoldedTextOrder(both, 0, shape.width + 1);
          ASSERT_TRUE(descending ? c >= 0 : c <= 0) << i;
        }
        if (!no_scratch && shape.count <= 32767) {
          ExpectOrderOfTableAsItStood(data, sorted, shape.count, shape.width, descending);
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_TRUE(before == after);
      }
    }
  }
}

TEST(SortingCore, RecordComparison) {
  using namespace std::string_literals;
  struct Case {
    std::string data;
    std::size_t a;
    std::size_t b;
    int sign;
  };
  const Case cases[] = {
      {"abcABC", 3, 0, -1},      // equal under folding, then the end of data before A
      {"abc\0ABC"s, 0, 4, 0},    // equal under folding up to the zero byte
      {"ab\0xab\0y"s, 0, 4, 0},  // bytes after the zero byte do not count
      {"[a", 0, 1, -1},          // [ (91) before a (97)
      {"Z_", 1, 0, -1},          // _ (95) before Z folded to z (122)
      {"ab", 1, 0, 1},          {"aaa", 0, 1, 1},  // "aaa" runs one byte longer than "aa"
  };
  for (const Case& c : cases) {
    const auto span = std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size());
    const int r = arrays::CompareRecordTexts(span, c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.data << " " << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace orbeline::test
