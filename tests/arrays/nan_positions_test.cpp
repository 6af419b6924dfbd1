// Where not-a-number values end up in long runs of Singles and Doubles (past the 4,096 elements
// from which the sort deals by value), in both directions: those whose sign is set before every
// number when ascending and after every number when descending, the others at the opposite end,
// the numbers between in order and every bit pattern kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/arrays.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

using test::Contents;
using test::NewArray;

// The unsigned integer as wide as T, as std::bit_cast needs equal sizes.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// Builds n values that repeat for a given seed. Of 100 picks, 0 to 2 give NaNs with varied
// payloads, 3 the plain negative NaN and 4 a zero of either sign. The others give multiples of
// 1/16 from -6250 to 6250, which even a Single holds exactly.
template <class T>
std::vector<T> RunWithNaNs(std::size_t n, std::uint32_t seed) {
  using Bits = BitsOf<T>;
  constexpr Bits kSign = Bits{1} << (sizeof(T) * 8 - 1);
  const Bits quiet = std::bit_cast<Bits>(std::numeric_limits<T>::quiet_NaN());
  std::mt19937_64 rng(seed);
  std::vector<T> v(n);
  for (T& x : v) {
    const unsigned pick = static_cast<unsigned>(rng() % 100);
    if (pick < 3) {  // a NaN of either sign with a payload of its own
      // The payload stays below 1000 and so touches only the low ten bits; the exponent and the
      // quiet bit remain set and the value remains a NaN.
      Bits b = quiet | static_cast<Bits>(rng() % 1000);
      if (pick == 0) b |= kSign;
      x = std::bit_cast<T>(b);
    } else if (pick == 3) {
      x = std::bit_cast<T>(static_cast<Bits>(quiet | kSign));  // the plain negative NaN
    } else if (pick == 4) {
      x = rng() % 2 ? T(0) : -T(0);
    } else {
      // The remainder becomes signed before 100000 is subtracted, because an unsigned difference
      // would wrap instead of going below zero.
      x = static_cast<T>(static_cast<double>(static_cast<std::int64_t>(rng() % 200001) - 100000) /
                         16.0);
    }
  }
  return v;
}

// The NaN counts come from the input and fix where the numbers must begin and end in the output. A
// failed ASSERT leaves only this function, so the caller goes on with its next sort.
template <class T>
void Check(const std::vector<T>& input, const std::vector<T>& sorted, bool descending) {
  using Bits = BitsOf<T>;
  const auto is_nan = [](T x) { return std::isnan(x); };
  const auto negative_nan = [](T x) { return std::isnan(x) && std::signbit(x); };
  const auto positive_nan = [](T x) { return std::isnan(x) && !std::signbit(x); };
  const auto negatives =
      static_cast<std::size_t>(std::count_if(input.begin(), input.end(), negative_nan));
  const auto positives =
      static_cast<std::size_t>(std::count_if(input.begin(), input.end(), positive_nan));
  // Without NaNs of both signs one of the end checks would loop over nothing and pass.
  ASSERT_GT(negatives, 0u);
  ASSERT_GT(positives, 0u);
  ASSERT_EQ(sorted.size(), input.size());
  const std::size_t front = descending ? positives : negatives;
  const std::size_t back = descending ? negatives : positives;
  for (std::size_t i = 0; i < front; ++i) {
    ASSERT_TRUE(descending ? positive_nan(sorted[i]) : negative_nan(sorted[i])) << i;
  }
  for (std::size_t i = sorted.size() - back; i < sorted.size(); ++i) {
    ASSERT_TRUE(descending ? negative_nan(sorted[i]) : positive_nan(sorted[i])) << i;
  }
  // Neighbours are compared with a negated less-than, so equal values and zeros of different sign
  // may stand in either order. The last number is not tested for NaN here; the bit comparison
  // below covers it, as the two ends already account for every NaN in the input.
  for (std::size_t i = front; i + 1 < sorted.size() - back; ++i) {
    ASSERT_FALSE(is_nan(sorted[i])) << i;
    ASSERT_TRUE(descending ? !(sorted[i] < sorted[i + 1]) : !(sorted[i + 1] < sorted[i])) << i;
  }
  // NaN never equals itself, so the values are compared as sorted bit patterns. This also tells
  // payloads and the two zeros apart.
  std::vector<Bits> a, b;
  for (T x : input) a.push_back(std::bit_cast<Bits>(x));
  for (T x : sorted) b.push_back(std::bit_cast<Bits>(x));
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  ASSERT_TRUE(a == b) << "a bit pattern was lost";
}

class NanPositions : public test::LibraryTest {};

TEST_F(NanPositions, BothSignsInLongRunsOfSinglesAndDoubles) {
  for (const std::size_t n : {std::size_t{4097}, std::size_t{20000}}) {
    for (const bool with_scratch : {true, false}) {
      std::optional<test::ScratchBudget> none;
      // The zero budget lasts until the end of this iteration and so covers all four sorts, which
      // must still succeed and give the same order.
      if (!with_scratch) none.emplace(0);
      SCOPED_TRACE(testing::Message() << "n " << n << " scratch " << with_scratch);
      {
        const std::vector<float> v = RunWithNaNs<float>(n, static_cast<std::uint32_t>(n));
        auto up = NewArray<float>(v);
        EXPECT_EQ(CSORTS(up->get()), -1);
        Check(v, Contents<float>(*up), false);
        auto down = NewArray<float>(v);
        EXPECT_EQ(CREVERSESORTS(down->get()), -1);
        Check(v, Contents<float>(*down), true);
      }
      {
        const std::vector<double> v = RunWithNaNs<double>(n, static_cast<std::uint32_t>(n + 1));
        auto up = NewArray<double>(v);
        EXPECT_EQ(CSORTD(up->get()), -1);
        Check(v, Contents<double>(*up), false);
        auto down = NewArray<double>(v);
        EXPECT_EQ(CREVERSESORTD(down->get()), -1);
        Check(v, Contents<double>(*down), true);
      }
    }
  }
}

}  // namespace
}  // namespace orbeline
