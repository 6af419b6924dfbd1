// CBASECONVERSION at the edge of its reading: inputs of 20 decimal and 17 hexadecimal digits,
// whose values pass 64 bits, are clamped like any other value above the Long range and never
// wrap round to a small one.
#include <gtest/gtest.h>

#include <cstdint>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

using test::Take;

class RadixEdges : public test::LibraryTest {};

TEST_F(RadixEdges, TwentyDecimalAndSeventeenHexDigitsClampAndNeverWrap) {
  struct Case {
    const char* number;
    std::int16_t from;
    std::int16_t to;
    const char* out;
  } cases[] = {
      // 2^64 and its neighbours: a reading that wrapped would give 0 (empty), 1 or 2^64 - 1.
      {"18446744073709551615", 10, 10, "2147483647"},
      {"18446744073709551616", 10, 10, "2147483647"},
      {"18446744073709551617", 10, 10, "2147483647"},
      {"36893488147419103232", 10, 10, "2147483647"},  // 2^65
      {"-18446744073709551617", 10, 10, "-2147483647"},
      {"18446744073709551616", 10, 16, "7fffffff"},
      {"00000000002147483647", 10, 10, "2147483647"},  // 20 digits, a value that fits
      {"00000000000000000001", 10, 10, "1"},
      {"10000000000000000", 16, 10, "2147483647"},  // 16^16 = 2^64
      {"10000000000000005", 16, 10, "2147483647"},
      {"1000000000000007B", 16, 10, "2147483647"},
      {"FFFFFFFFFFFFFFFFF", 16, 10, "2147483647"},
      {"0x10000000000000001", 16, 10, "2147483647"},
      {"0x10000000000000001", 0, 10, "2147483647"},
      {"-0x10000000000000001", 0, 16, "80000001"},
      {"0000000000000007f", 16, 10, "127"},  // 17 digits, a value that fits
      {"zzzzzzzzzzzzzzzzz", 36, 36, "zik0zj"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(CBASECONVERSION(c.number, c.from, c.to)), c.out)
        << c.number << " from " << c.from << " to " << c.to;
  }
}

}  // namespace
}  // namespace orbeline
