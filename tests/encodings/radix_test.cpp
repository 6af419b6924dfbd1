/*
 * Exercises the text forms of bytes in base 16 and base 2, in both directions, and the conversion
 * of a number's text from one base to another. Tables pair an input with its expected output and
 * call the public routines; the digit rule for hexadecimal pairs is also checked directly on
 * ReadHexPairs for all 256 character codes. Further tests hold the length limits and the behaviour
 * with no scratch memory, where a routine answers with the empty string instead of a partial
 * result.
 */
#include "encodings/radix.h"

#include <gtest/gtest.h>

#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

class Radix : public LibraryTest {};

TEST_F(Radix, HexadecimalText) {
  struct Case {
    HostString (*routine)(HostString*);
    std::string in, out;
  };
  const Case cases[] = {
      {CTOHEXA, "\x00\x7F\xAB"s, "007FAB"},
      {CTOHEXA, "\xFF"s, "FF"},
      {CTOHEXA, ""s, ""},
      {CFROMHEXA, "007fab", "\x00\x7F\xAB"s},
      {CFROMHEXA, "007FAB", "\x00\x7F\xAB"s},
      {CFROMHEXA, "ABC", "\xAB"s},  // a last odd character is ignored
      {CFROMHEXA, "A", ""},
      {CFROMHEXA, "", ""},
      {CFROMHEXA, "G1", "\x01"s},  // never validated
      {CFROMHEXA, "zz", "\x53"s},
      {CFROMHEXA, "  ", "\xF0"s},         // 16 x -16 - 16 = -272, modulo 256
      {CFROMHEXA, "\x7F\x60"s, "\xA9"s},  // 127 reads as a small letter (40), 96 as a capital (41)
      {CFROMHEXA, "\x80\xFF"s, "\xCF"s},  // high codes read as digits: 80 and 207
  };
  for (const Case& c : cases) {
    OwnedString in = MakeString(c.in);
    EXPECT_EQ(Take(c.routine(in.address())), c.out) << c.in;
  }
}

TEST_F(Radix, BinaryText) {
  struct Case {
    std::string data, digits;
    // Chooses between the routine with a digits argument and the one without, so that empty digits
    // can be told from none given.
    bool with_digits;
    std::string out;
  };
  // The first digit character marks a set bit and the second a clear one. Missing ones fall back
  // to "1" and "0": 'A' is 01000001, so "X" alone gives 0X00000X.
  const Case cases[] = {
      {"A", "", false, "01000001"},  {"\x00\xFF"s, "", false, "0000000011111111"},
      {"A", "XO", true, "OXOOOOOX"}, {"A", "X", true, "0X00000X"},
      {"A", "", true, "01000001"},   {"", "XO", true, ""},
  };
  for (const Case& c : cases) {
    OwnedString data = MakeString(c.data);
    OwnedString digits = MakeString(c.digits);
    const std::string out = c.with_digits ? Take(CTOBINARY2(data.address(), digits.address()))
                                          : Take(CTOBINARY(data.address()));
    EXPECT_EQ(out, c.out) << c.data << " / " << c.digits;
  }

  struct Back {
    std::string text, digits;
    bool with_digits;
    std::string out;
  };
  // Reading back looks at the first digit character alone; any other character counts as a clear
  // bit, which is why the 'a' in 01a00001 does no harm. A last group of fewer than eight
  // characters is dropped, so ten characters give one byte and seven give none. With "0" as the
  // mark, 10000000 reads as 01111111.
  const Back backs[] = {
      {"0100000101", "", false, "A"},   {"0100000", "", false, ""},
      {"01a00001", "", false, "A"},     {"1111111100000001", "", false, "\xFF\x01"s},
      {"OXOOOOOX", "XO", true, "A"},    {"OXOOOOOX", "X", true, "A"},
      {"01000001", "", true, "A"},  // empty digits: "1" marks a set bit
      {"10000000", "0", true, "\x7F"s},
  };
  for (const Back& b : backs) {
    OwnedString text = MakeString(b.text);
    OwnedString digits = MakeString(b.digits);
    const std::string out = b.with_digits ? Take(CFROMBINARY2(text.address(), digits.address()))
                                          : Take(CFROMBINARY(text.address()));
    EXPECT_EQ(out, b.out) << b.text << " / " << b.digits;
  }
}

// Every character code read as a hexadecimal digit, in both places of a pair, by the rule:
// 97 to 127 less 87, 65 to 96 less 55, every other code less 48, the byte modulo 256.
TEST_F(Radix, EveryCharacterCodeAsAHexDigit) {
  // Gives the digit value before any reduction, so it may be negative or above 15: 'f' is 102 - 87
  // = 15, a blank is 32 - 48 = -16, and code 200 is 152.
  const auto rule = [](int k) {
    return k >= 97 && k <= 127 ? k - 87 : k >= 65 ? (k <= 96 ? k - 55 : k - 48) : k - 48;
  };
  for (int k = 0; k < 256; ++k) {
    // The code under test is the high digit of the first pair and the low digit of the second.
    const std::uint8_t text[4] = {static_cast<std::uint8_t>(k), '1', '1',
                                  static_cast<std::uint8_t>(k)};
    std::uint8_t out[2] = {};
    encodings::ReadHexPairs(text, out);
    // The cast takes the sum modulo 256, so an oversized digit spills out of its half of the byte:
    // for code 200, 16 * 152 + 1 = 2433 leaves 129.
    EXPECT_EQ(out[0], static_cast<std::uint8_t>(16 * rule(k) + 1)) << k;
    EXPECT_EQ(out[1], static_cast<std::uint8_t>(16 + rule(k))) << k;
  }
}

// Texts that would pass the 65,535-byte limit of a string are refused, just below it they work.
TEST_F(Radix, LongestInputs) {
  // Two characters per byte: 32767 bytes give 65534 characters, while 32768 would need 65536.
  OwnedString hex_max = MakeString(std::string(32767, '\xA5'));
  OwnedString hex_over = MakeString(std::string(32768, '\xA5'));
  const std::string text = Take(CTOHEXA(hex_max.address()));
  EXPECT_EQ(text.size(), 65534u);
  EXPECT_EQ(text.substr(0, 4), "A5A5");
  EXPECT_EQ(Take(CTOHEXA(hex_over.address())), "");

  // Eight characters per byte: 8191 bytes give 65528, while 8192 would need 65536.
  OwnedString bin_max = MakeString(std::string(8191, '\x01'));
  OwnedString bin_over = MakeString(std::string(8192, '\x01'));
  OwnedString digits = MakeString("10");
  EXPECT_EQ(Take(CTOBINARY(bin_max.address())).size(), 65528u);
  EXPECT_EQ(Take(CTOBINARY(bin_over.address())), "");
  EXPECT_EQ(Take(CTOBINARY2(bin_over.address(), digits.address())), "");

  // Reading shrinks the text, so even the longest string is accepted. Its last odd character is
  // ignored for hexadecimal, and the last seven characters, 65535 - 8 * 8191, for binary.
  OwnedString long_text = MakeString(std::string(65535, '1'));
  EXPECT_EQ(Take(CFROMHEXA(long_text.address())), std::string(32767, '\x11'));
  EXPECT_EQ(Take(CFROMBINARY(long_text.address())), std::string(8191, '\xFF'));
}

TEST_F(Radix, BaseConversion) {
  struct Case {
    const char* number;
    std::int16_t from, to;
    const char* out;
  };
  // Source base 0 takes the base from the prefix: 0x for 16, a leading 0 for 8, otherwise 10.
  // Values are clamped to plus or minus 2147483647. Target base 10 writes a minus sign, while the
  // other targets write the 32-bit two's complement, so -10 in base 16 is fffffff6. A value of
  // zero gives the empty string, the same answer as a text with no number or a source base that is
  // not accepted.
  const Case cases[] = {
      {"ff", 16, 2, "11111111"},
      {"0x1A", 16, 10, "26"},
      {"0X1a", 16, 10, "26"},
      {"-10", 10, 16, "fffffff6"},
      {"-10", 10, 10, "-10"},
      {"0", 10, 10, ""},
      {"12abc", 10, 10, "12"},
      {" \t\n\v\f\r+42", 10, 10, "42"},
      {"0x1f", 0, 10, "31"},
      {"017", 0, 10, "15"},
      {"19", 0, 10, "19"},
      {"-0x10", 0, 10, "-16"},
      {"zz", 36, 10, "1295"},
      {"ZZ", 36, 36, "zz"},
      {"2147483647", 10, 16, "7fffffff"},
      {"2147483648", 10, 10, "2147483647"},
      {"99999999999999999999", 10, 10, "2147483647"},
      {"-2147483648", 10, 10, "-2147483647"},
      {"-1", 10, 2, "11111111111111111111111111111111"},
      {"-2147483647", 10, 36, "zik0zl"},
      {"102", 2, 10, "2"},  // stops at the first digit the base lacks
      {"+-5", 10, 10, ""},
      {"- 5", 10, 10, ""},
      {"5", 1, 10, ""},
      {"5", 37, 10, ""},
      {"5", -10, 10, ""},
      {"", 10, 10, ""},
      {"0x", 16, 10, ""},
      {"35", 10, 36, "z"},
      {"36", 10, 36, "10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(CBASECONVERSION(c.number, c.from, c.to)), c.out)
        << c.number << " from " << c.from << " to " << c.to;
  }
  EXPECT_EQ(Take(CBASECONVERSION(nullptr, 10, 10)), "");
}

// A target base without digit writing gives the empty string, never a partial text.
TEST_F(Radix, TargetBaseOutsideTwoToThirtySix) {
  for (std::int16_t to : {std::int16_t{-1}, std::int16_t{0}, std::int16_t{1}, std::int16_t{37},
                          std::int16_t{32767}}) {
    EXPECT_EQ(Take(CBASECONVERSION("123", 10, to)), "") << to;
  }
}

TEST_F(Radix, NoScratchGivesTheEmptyString) {
  ScratchBudget none(0);
  // As hexadecimal digits "AB" would also give a byte, so an empty answer here comes from the
  // missing memory and not from the input.
  OwnedString data = MakeString("AB");
  OwnedString digits = MakeString("10");
  EXPECT_EQ(Take(CTOHEXA(data.address())), "");
  EXPECT_EQ(Take(CFROMHEXA(data.address())), "");
  EXPECT_EQ(Take(CTOBINARY(data.address())), "");
  EXPECT_EQ(Take(CTOBINARY2(data.address(), digits.address())), "");
  // Eight binary digits, enough for one whole byte, for the same reason.
  OwnedString bits = MakeString("01000001");
  EXPECT_EQ(Take(CFROMBINARY(bits.address())), "");
  EXPECT_EQ(Take(CFROMBINARY2(bits.address(), digits.address())), "");
  EXPECT_EQ(Take(CBASECONVERSION("ff", 16, 10)), "");
}

}  // namespace
}  // namespace orbeline::test
