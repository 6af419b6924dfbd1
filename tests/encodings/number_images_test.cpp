/*
 * Checks the conversions between numbers and their little-endian byte images, in both directions,
 * and the reading of decimal text into a ten-byte extended image. The fixed-size images are
 * compared with literal bytes and then read back bit for bit. Extended images are reached by two
 * paths, the public CMKN routine and a direct ReadDecimal followed by one of two conversions, and
 * the paths are held to the same bytes. A seeded random comparison at the end sets the machine's
 * conversion against the portable one.
 */
#include "encodings/number_images.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;
using Image = encodings::ExtendedImage;

class NumberImages : public LibraryTest {};

// Builds the string byte by byte, so zero bytes stay inside it, where a plain literal converted to
// a string would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST_F(NumberImages, MakeImages) {
  struct Case {
    const char* name;
    // The image is made while the table is being built, and the loop hands each one to Take
    // exactly once.
    HostString made;
    std::string bytes;
  };
  const Case cases[] = {
      {"CMKI 1", CMKI(1), Bytes({1, 0})},
      {"CMKI -2", CMKI(-2), Bytes({254, 255})},
      {"CMKL 65536", CMKL(65536), Bytes({0, 0, 1, 0})},
      {"CMKL -1", CMKL(-1), Bytes({255, 255, 255, 255})},
      {"CMKS 1", CMKS(1.0f), Bytes({0, 0, 128, 63})},
      {"CMKD 1", CMKD(1.0), Bytes({0, 0, 0, 0, 0, 0, 240, 63})},
      {"CMKC 1", CMKC(10000), Bytes({16, 39, 0, 0, 0, 0, 0, 0})},
      {"CMKC -1", CMKC(-1), std::string(8, '\xFF')},
      {"CMKB 65", CMKB(65), "A"},
      {"CMKB 200", CMKB(200), Bytes({200})},
      {"CMKB -56", CMKB(-56), Bytes({200})},
      {"CMKB 256", CMKB(256), Bytes({0})},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(c.made), c.bytes) << c.name;
}

TEST_F(NumberImages, ReadImages) {
  struct Case {
    std::string bytes;
    // The columns differ by how many bytes an image has. Missing bytes read as zero and not as a
    // sign: FE FF is -2 as a two-byte Integer but 65534 as a four-byte Long, and the single byte
    // FF is -1 only for the one-byte read.
    std::int16_t b, i;
    std::int32_t l;
    std::int64_t c;
  };
  const Case cases[] = {
      {Bytes({1, 0}), 1, 1, 1, 1},
      {Bytes({254, 255}), -2, -2, 65534, 65534},
      {"A", 65, 65, 65, 65},
      {Bytes({255}), -1, 255, 255, 255},
      {Bytes({200}), -56, 200, 200, 200},
      {Bytes({127}), 127, 127, 127, 127},
      {Bytes({0, 0, 1, 0, 9, 9}), 0, 0, 65536, 0x090900010000},  // bytes after the image ignored
      {Bytes({1, 2, 3}), 1, 0x0201, 0x030201, 0x030201},         // short: the rest reads as zero
      {"", 0, 0, 0, 0},
      {std::string(9, '\xFF'), -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.bytes);
    EXPECT_EQ(CCVB(s.address()), c.b);
    EXPECT_EQ(CCVI(s.address()), c.i);
    EXPECT_EQ(CCVL(s.address()), c.l);
    EXPECT_EQ(CCVC(s.address()), c.c);
  }
  EXPECT_EQ(CCVL(nullptr), 0);
  OwnedString s1 = MakeString(Bytes({0, 0, 128, 63}));
  EXPECT_EQ(CCVS(s1.address()), 1.0f);
  OwnedString d1 = MakeString(Bytes({0, 0, 0, 0, 0, 0, 240, 63}));
  EXPECT_EQ(CCVD(d1.address()), 1.0);
  OwnedString d_short = MakeString(Bytes({0, 0, 0, 0, 0, 0, 240}));
  // The seven bytes leave the top one zero, so F0 lands in bits 48 to 55. The bits are compared
  // because the value is a tiny double that is awkward to write in decimal.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(CCVD(d_short.address())), 0x00F0000000000000ull);
}

// Every bit pattern survives a round trip, NaN payloads and negative zero included.
TEST_F(NumberImages, FloatImagesRoundTripBitForBit) {
  for (std::uint64_t bits : {0x0ull, 0x8000000000000000ull, 0x7FF8000000000001ull,
                             0xFFF0000000000000ull, 0x0000000000000001ull, 0x3FB999999999999Aull}) {
    OwnedString d(CMKD(std::bit_cast<double>(bits)));
    // Compared as integers, since a NaN is unequal to itself and negative zero equals positive
    // zero, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CCVD(d.address())), bits);
    // The upper half of each pattern serves as a float pattern: 0x7FF80000 and 0xFFF00000 are NaNs
    // there, and 0x80000000 is negative zero.
    const auto single = static_cast<std::uint32_t>(bits >> 32);
    OwnedString s(CMKS(std::bit_cast<float>(single)));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(CCVS(s.address())), single);
  }
}

Image Native(const std::string& text) {
  encodings::DecimalNumber number;
  encodings::ReadDecimal({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, number);
  return encodings::ExtendedFromDecimal(number);
}

Image Portable(const std::string& text) {
  encodings::DecimalNumber number;
  encodings::ReadDecimal({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, number);
  return encodings::ExtendedFromDecimalPortable(number);
}

// Lays out the eight significand bytes lowest first, then the sign and exponent word, also low
// byte first.
std::string ImageBytes(std::uint64_t significand, unsigned top) {
  std::string s;
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(significand >> (8 * i)));
  s.push_back(static_cast<char>(top & 0xFF));
  s.push_back(static_cast<char>(top >> 8));
  return s;
}

// Exact values and correctly rounded ones, through the routine and through the conversion that
// serves machines without an 80-bit long double.
TEST_F(NumberImages, ExtendedImagesOfExactAndRoundedValues) {
  struct Case {
    std::string text;
    std::string image;
  };
  // This is exactly 1 + 2^-64, halfway between 1 and the next extended value 1 + 2^-63. The tie
  // goes down to the even significand, and a single further digit 1 pushes it up.
  const std::string tie_above_one =
      "1.0000000000000000000542101086242752217003726400434970855712890625";
  // The significand keeps its leading one bit, unlike a double. For -25, binary 11001 moved to the
  // top gives C8 as the high byte; the exponent is 0x3FFF + 4 = 0x4003, and the sign bit 0x8000
  // makes it 0xC003. Overflow gives exponent 0x7FFF with the significand 2^63, and underflow of a
  // positive value gives ten zero bytes.
  const Case cases[] = {
      {"1", ImageBytes(1ull << 63, 0x3FFF)},
      {"-2.5E1", ImageBytes(0xC8ull << 56, 0xC003)},
      {"1.5D2", ImageBytes(0x96ull << 56, 0x4006)},
      {"abc", std::string(10, '\0')},
      {"0.1", ImageBytes(0xCCCCCCCCCCCCCCCDull, 0x3FFB)},
      {"-0", ImageBytes(0, 0x8000)},
      {"0.5", ImageBytes(1ull << 63, 0x3FFE)},
      // Ties go to the even significand.
      {"18446744073709551617", ImageBytes(1ull << 63, 0x403F)},        // 2^64 + 1
      {"18446744073709551619", ImageBytes((1ull << 63) + 2, 0x403F)},  // 2^64 + 3
      {tie_above_one, ImageBytes(1ull << 63, 0x3FFF)},
      {tie_above_one + "1", ImageBytes((1ull << 63) + 1, 0x3FFF)},
      // A digit far beyond the kept ones still decides a tie.
      {"18446744073709551617" + std::string(12000, '0') + "1e-12001",
       ImageBytes((1ull << 63) + 1, 0x403F)},
      {"1e5000", ImageBytes(1ull << 63, 0x7FFF)},
      {"-1e5000", ImageBytes(1ull << 63, 0xFFFF)},
      {"1e-5000", std::string(10, '\0')},
      {"1e999999999999", ImageBytes(1ull << 63, 0x7FFF)},
      {"3.6452e-4951", ImageBytes(1, 0)},                               // the smallest subnormal
      {"1.1897314953572317650e4932", ImageBytes(~0ull, 0x7FFE)},        // the largest finite value
      {"3.3621031431120935063e-4932", ImageBytes(1ull << 63, 0x0001)},  // the smallest normal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(CMKN(c.text.c_str())), c.image) << c.text.substr(0, 40);
    const Image p = Portable(c.text);
    EXPECT_EQ(std::string(p.begin(), p.end()), c.image) << "portable: " << c.text.substr(0, 40);
  }
}

TEST_F(NumberImages, ExtendedTextReadingRules) {
  struct Case {
    const char* text;
    const char* same_as;
  };
  // Reading stops at the first character that does not fit and keeps what came before. An exponent
  // letter without digits after it is dropped, so "1e+" is 1, and a text without a leading number
  // is 0.
  const Case cases[] = {
      {" \t\n\r12", "12"}, {"\v12", "0"},      {"\f12", "0"},
      {"+3", "3"},         {"1.5.5", "1.5"},   {"1e", "1"},
      {"1e+", "1"},        {"1E+x", "1"},      {"1d-1", "0.1"},
      {"1D+2", "100"},     {"1e-1", "0.1"},    {".5", "0.5"},
      {"5.", "5"},         {"-", "0"},         {".", "0"},
      {"-.", "0"},         {"1E5x", "100000"}, {"--1", "0"},
      {" - 1", "0"},       {"12abc", "12"},    {"0001.2500", "1.25"},
      {"00.00", "0"},      {"1e0001", "10"},   {"2 e3", "2"},
      {"", "0"},           {"-abc", "0"},      {"1,5", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(CMKN(c.text)), Take(CMKN(c.same_as))) << c.text;
  }
  EXPECT_EQ(Take(CMKN(nullptr)), std::string(10, '\0'));
}

TEST_F(NumberImages, ExtendedLeavesErrnoAlone) {
  // An arbitrary value that neither conversion would set itself. The two texts, an overflow and a
  // subnormal, are those for which the C library's number reading may report ERANGE.
  errno = 1234;
  OwnedString big(CMKN("1e5000"));
  OwnedString tiny(CMKN("1e-4940"));
  EXPECT_EQ(errno, 1234);
}

// Both conversions agree on texts of every size and exponent, subnormals and overflow included.
TEST_F(NumberImages, PortableConversionAgreesWithTheMachine) {
  if (!encodings::NativeExtendedAvailable()) GTEST_SKIP() << "no 80-bit long double to compare";
  std::mt19937_64 gen(2024);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // Up to 22 digits passes the 19 or 20 that a 64-bit significand can hold, so rounding is
    // exercised; every tenth text may have up to 60.
    const int digits = 1 + static_cast<int>(gen() % (n % 10 == 0 ? 60 : 22));
    for (int i = 0; i < digits; ++i) text.push_back(static_cast<char>('0' + gen() % 10));
    // The position is at most size - 1, so the point may lead the digits but never trails them.
    if (gen() % 2) text.insert(gen() % text.size(), ".");
    static constexpr int kRanges[] = {20, 400, 5000};
    const int range = kRanges[n % 3];
    // The remainder is cast to int before the subtraction, as unsigned arithmetic would wrap below
    // zero. A range of 20 gives gen() % 41, 0 to 40, and so exponents from -20 to 20.
    text += "e" + std::to_string(static_cast<int>(gen() % (2 * range + 1)) - range);
    const Image a = Native(text), b = Portable(text);
    ASSERT_EQ(std::string(a.begin(), a.end()), std::string(b.begin(), b.end())) << text;
  }
}

}  // namespace
}  // namespace orbeline::test
