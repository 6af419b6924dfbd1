// A host whose number formatting succeeds with a wrong answer: digit texts of another length
// than the picture's, or an area filled to its end without a terminator. The hour routines give
// the empty string rather than lay out what they were not asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"
#include "support/host_guards.h"
#include "support/variants.h"

namespace orbeline {
namespace {

using test::Take;

// Answers 0 with a canned text per picture, written as a host would into an area of size bytes:
// the terminator only where it fits.
struct CannedDigits {
  static inline std::string hours;
  static inline std::string minutes;
  static std::int16_t FormatValue(std::int16_t, const void*, const char* picture, char* out,
                                  std::uint16_t size) {
    const std::string& text = std::strlen(picture) == 2 ? minutes : hours;
    const std::size_t n = std::min<std::size_t>(text.size(), size);
    std::memcpy(out, text.data(), n);
    if (n < size) out[n] = 0;
    return 0;
  }
};

class WrongHostAnswers : public test::LibraryTest {};

TEST_F(WrongHostAnswers, DigitTextsOfTheWrongLengthGiveTheEmptyString) {
  HostVariant ninety = test::VariantOf(HOST_TYPE_LONG, 90);
  using Routine = std::string (*)(HostVariant*);
  const struct {
    const char* name;
    Routine call;
  } routines[] = {
      {"CINTOHOUR", [](HostVariant* v) { return Take(CINTOHOUR(v)); }},
      {"CINTOVARHOUR", [](HostVariant* v) { return Take(CINTOVARHOUR(v)); }},
      {"CINTOBALANCE", [](HostVariant* v) { return Take(CINTOBALANCE(v)); }},
      {"CINTOFIXHOUR", [](HostVariant* v) { return Take(CINTOFIXHOUR(v, 8, -1, 0)); }},
  };
  struct Case {
    const char* hours;
    const char* minutes;
    bool right;  // both texts have their picture's length
  } cases[] = {
      {"00000001", "30", true},
      {"0000001", "30", false},           // one digit short
      {"000000001", "30", false},         // one digit long
      {"", "30", false},                  // nothing at all
      {"0000000000000001", "30", false},  // the whole area, no terminator
      {"00000000000000000000", "30", false},
      {"00000001", "3", false},
      {"00000001", "030", false},
      {"00000001", "0000000000000030", false},
  };
  for (const auto& r : routines) {
    const std::string expected = r.call(&ninety);  // the built-in host's answer
    ASSERT_FALSE(expected.empty()) << r.name;
    for (const Case& c : cases) {
      CannedDigits::hours = c.hours;
      CannedDigits::minutes = c.minutes;
      HostOperations ops = test::DefaultHostTable();
      ops.FormatValue = &CannedDigits::FormatValue;
      const test::ScopedHostOperations canned(ops);
      EXPECT_EQ(r.call(&ninety), c.right ? expected : std::string())
          << r.name << " hours '" << c.hours << "' minutes '" << c.minutes << "'";
    }
  }
}

}  // namespace
}  // namespace orbeline
