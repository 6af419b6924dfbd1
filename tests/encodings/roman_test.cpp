/*
 * Checks the writing of numbers as small-letter Roman numerals and the reading of them back, both
 * through host variants. CARABICTOROMAN takes its number from a variant, and CROMANTOARABIC stores
 * a Long in one and returns a status. The lower-level RomanLength and WriteRoman are compared with
 * an independent greedy writer over a wide span of values. The remaining tests fix the limits: the
 * longest numeral a string can hold, and the scratch memory that writing needs and reading does
 * not.
 */
#include "encodings/roman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

class Roman : public LibraryTest {};

HostVariant LongVariant(std::int32_t v) {
  HostVariant variant{};
  HostSetVariant(&variant, HOST_TYPE_LONG, &v);
  return variant;
}

TEST_F(Roman, ArabicToRomanOfEveryNumericKind) {
  struct Case {
    const char* name;
    HostVariant value;
    const char* numeral;
  };
  std::int16_t i16 = 14;
  float f = 7.99f;
  // Adding 2^32 to 4 gives a Double beyond the Long range whose low 32 bits are 4, hence the
  // expected "iv". The other fractions tell truncation from rounding: 9.99 must give "ix" and not
  // "x".
  double d = 9.99, negative = -5.5, wrapped = 4294967296.0 + 4.0;
  // A Currency counts ten-thousandths, so this is 5. The empty numeral expected for it shows that
  // the kind is refused, not that the value is out of range.
  std::int64_t currency = 50000;
  HostVariant integer{}, single{}, dbl{}, neg{}, wrap{}, cur{}, empty{};
  HostSetVariant(&integer, HOST_TYPE_INTEGER, &i16);
  HostSetVariant(&single, HOST_TYPE_SINGLE, &f);
  HostSetVariant(&dbl, HOST_TYPE_DOUBLE, &d);
  HostSetVariant(&neg, HOST_TYPE_DOUBLE, &negative);
  HostSetVariant(&wrap, HOST_TYPE_DOUBLE, &wrapped);
  HostSetVariant(&cur, HOST_TYPE_CURRENCY, &currency);
  const Case cases[] = {
      {"1994", LongVariant(1994), "mcmxciv"},
      {"3999", LongVariant(3999), "mmmcmxcix"},
      {"4000", LongVariant(4000), "mmmm"},
      {"1", LongVariant(1), "i"},
      {"444", LongVariant(444), "cdxliv"},
      {"0", LongVariant(0), ""},
      {"-5", LongVariant(-5), ""},
      {"Integer", integer, "xiv"},
      {"Single truncated", single, "vii"},
      {"Double truncated", dbl, "ix"},
      {"negative Double", neg, ""},
      {"Double wraps to a Long", wrap, "iv"},
      {"Currency is not read", cur, ""},
      {"Empty", empty, ""},
  };
  for (const Case& c : cases) {
    // The routine takes the address of a variant that is not const, so it gets a copy of the
    // table's entry.
    HostVariant v = c.value;
    EXPECT_EQ(Take(CARABICTOROMAN(&v)), c.numeral) << c.name;
  }
  EXPECT_EQ(Take(CARABICTOROMAN(nullptr)), "");
}

// Numerals of 256 letters and more never fitted the working block; they are given whole while
// they fit a string, and as the empty string once they would not.
TEST_F(Roman, LongNumerals) {
  struct Case {
    std::int32_t value;
    std::size_t length;
  };
  // The length is the thousands plus the letters of the rest: 243888 is 243 times "m" and the 12
  // letters of "dccclxxxviii", 255 in all. 65535000 fills a string exactly, and one more adds an
  // "i" that no longer fits.
  for (const Case& c : {Case{243888, 255},
                        {244888, 256},
                        {256000, 256},
                        {1000000, 1000},
                        {65535000, 65535},
                        {65535001, 0},
                        {65536000, 0},
                        {2147483647, 0}}) {
    HostVariant v = LongVariant(c.value);
    const std::string numeral = Take(CARABICTOROMAN(&v));
    EXPECT_EQ(numeral.size(), c.length) << c.value;
    if (c.length == 0) {
      // RomanLength still reports the true length when no string can hold the numeral, which lets
      // a caller refuse before writing.
      EXPECT_GT(encodings::RomanLength(c.value), 65535u) << c.value;
    }
    if (!numeral.empty()) {
      OwnedString back = MakeString(numeral);
      HostVariant result{};
      EXPECT_EQ(CROMANTOARABIC(back.address(), &result), 0);
      EXPECT_EQ(result.value.long_, c.value) << "reads back";
    }
  }
}

// The numeral's rule as it reads: thousands as "m", then the greedy walk of the remaining pairs
// and letters from the largest. Held over every value with up to five digits and the long ones.
std::string GreedyNumeral(std::int32_t value) {
  struct Step {
    std::int32_t value;
    const char* letters;
  };
  // Steps run from largest to smallest, with each subtractive pair ahead of the letter below it;
  // otherwise 900 would come out as "dcccc". For 1994, one "m" leaves 994, then "cm" leaves 94,
  // "xc" leaves 4, and "iv" ends it.
  static constexpr Step kSteps[] = {{900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                    {90, "xc"},  {50, "l"},  {40, "xl"},  {10, "x"},
                                    {9, "ix"},   {5, "v"},   {4, "iv"},   {1, "i"}};
  if (value <= 0) return "";
  std::string out(static_cast<std::size_t>(value / 1000), 'm');
  std::int32_t rest = value % 1000;
  for (const Step& s : kSteps) {
    for (; rest >= s.value; rest -= s.value) out += s.letters;
  }
  return out;
}

TEST(RomanNumerals, LengthAndLettersMatchTheGreedyWalk) {
  std::vector<std::int32_t> values;
  // Starting at -3 covers zero and negative values, for which the length is 0 and nothing may be
  // written.
  for (std::int32_t v = -3; v <= 100000; ++v) values.push_back(v);
  for (const std::int32_t v : {243888, 244888, 256000, 1000000, 3999999, 65535000, 65535001}) {
    values.push_back(v);
  }
  std::vector<std::uint8_t> out;
  for (const std::int32_t v : values) {
    const std::string expected = GreedyNumeral(v);
    ASSERT_EQ(encodings::RomanLength(v), expected.size()) << v;
    // Exactly the numeral's bytes: one past it stays as it was.
    out.assign(expected.size() + 1, '*');
    // The writer gets no length, so the caller must size the buffer from RomanLength beforehand.
    // No terminator is written either, as the '*' after the numeral shows.
    encodings::WriteRoman(v, out.data());
    ASSERT_EQ(std::string(out.begin(), out.end() - 1), expected) << v;
    ASSERT_EQ(out.back(), '*') << v;
  }
}

TEST_F(Roman, RomanToArabic) {
  struct Case {
    std::string numeral;
    std::int32_t value;
  };
  // A smaller letter before a larger one subtracts only in certain pairs: "ccm" is 100 + 900 =
  // 1000, but "im" adds up to 1001. Capitals and blanks count nothing, so "MCM" is 0 and "m c" is
  // 1100.
  const Case cases[] = {
      {"mcmxciv", 1994}, {"vx", 9},     {"MCM", 0},    {"iiii", 4},  {"mmmm", 4000},
      {"im", 1001},      {"XIV", 0},    {"", 0},       {"i", 1},     {"c", 100},
      {"cm", 900},       {"cd", 400},   {"xc", 90},    {"xl", 40},   {"ix", 9},
      {"iv", 4},         {"ccm", 1000}, {"m c", 1100}, {"xlix", 49}, {"mdclxvi", 1666},
  };
  for (const Case& c : cases) {
    OwnedString numeral = MakeString(c.numeral);
    HostVariant result{};
    // The status tells whether the result was stored, not whether the numeral made sense: a text
    // without a single known letter still answers 0 and stores a Long of 0.
    EXPECT_EQ(CROMANTOARABIC(numeral.address(), &result), 0) << c.numeral;
    EXPECT_EQ(result.type, HOST_TYPE_LONG) << c.numeral;
    EXPECT_EQ(result.value.long_, c.value) << c.numeral;
  }
}

TEST_F(Roman, RomanToArabicReplacesTheVariantAndAnswersTheHostStatus) {
  OwnedString numeral = MakeString("xii");
  HostVariant result{};
  OwnedString text = MakeString("old");
  HostString handle = text.get();
  // The variant starts out holding a string, so the call must change its type as well as its
  // value.
  HostSetVariant(&result, HOST_TYPE_STRING, &handle);
  EXPECT_EQ(CROMANTOARABIC(numeral.address(), &result), 0);
  EXPECT_EQ(result.type, HOST_TYPE_LONG);
  EXPECT_EQ(result.value.long_, 12);
  // A store the host refuses: its status comes back unchanged.
  EXPECT_EQ(CROMANTOARABIC(numeral.address(), nullptr), 1);
}

// The numeral is built in a block of 256 bytes, so a budget one byte short of it fails.
TEST_F(Roman, WorkingBlockOf256Bytes) {
  HostVariant v = LongVariant(12);
  {
    // The inner block ends this budget before the larger one below is set up.
    ScratchBudget short_by_one(255);
    EXPECT_EQ(Take(CARABICTOROMAN(&v)), "");
  }
  ScratchBudget enough(256);
  EXPECT_EQ(Take(CARABICTOROMAN(&v)), "xii");
}

TEST_F(Roman, NoScratchGivesTheEmptyString) {
  ScratchBudget none(0);
  HostVariant v = LongVariant(12);
  EXPECT_EQ(Take(CARABICTOROMAN(&v)), "");
  OwnedString numeral = MakeString("xii");
  HostVariant result{};
  EXPECT_EQ(CROMANTOARABIC(numeral.address(), &result), 0);  // needs no memory
  EXPECT_EQ(result.value.long_, 12);
}

}  // namespace
}  // namespace orbeline::test
