// The host's digit pictures, written straight into the caller's area, held to a plain model of
// the rule over generated pictures, values and area sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "orbeline/host.h"

namespace orbeline {
namespace {

// The rule as it reads: walk the picture from the right, "0" places take a digit or show a
// zero, "#" places a digit or nothing; the first place also takes the digits left over; the
// other characters stand as they are; a "-" before a negative value.
std::string ModelDigits(std::int64_t value, const std::string& picture) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
  const std::size_t first_place = picture.find_first_of("0#");
  std::string reversed;
  std::size_t next = digits.size();
  for (std::size_t i = picture.size(); i-- > 0;) {
    const char c = picture[i];
    if (c == '0' || c == '#') {
      if (next > 0) {
        reversed.push_back(digits[--next]);
      } else if (c == '0') {
        reversed.push_back('0');
      }
      if (i == first_place) {
        while (next > 0) reversed.push_back(digits[--next]);
      }
    } else {
      reversed.push_back(c);
    }
  }
  std::string out(reversed.rbegin(), reversed.rend());
  if (negative) out.insert(out.begin(), '-');
  return out;
}

TEST(HostFormatDigits, GeneratedPicturesValuesAndSizesMatchTheModel) {
  std::mt19937 gen(20261224);
  const char alphabet[] = "00##0#:(). -x";  // no d, m or y: digit pictures only
  const std::int32_t edges[] = {0, 1, -1, 9, 10, 99, 100, -100, 12345, 2147483647, -2147483647 - 1};
  for (int round = 0; round < 20000; ++round) {
    std::string picture(gen() % 13, ' ');
    for (char& c : picture) c = alphabet[gen() % (sizeof alphabet - 1)];
    // Pictures of "0" places alone, the commonest kind, have a way of their own.
    if (round % 4 == 1) picture.assign(gen() % 12 + 1, '0');
    std::int32_t value = round % 3 == 0 ? edges[gen() % std::size(edges)]
                                        : static_cast<std::int32_t>(gen()) >> (gen() % 31);
    const bool integer = round % 5 == 0;
    const auto small = static_cast<std::int16_t>(value);
    if (integer) value = small;
    const std::string expected = ModelDigits(value, picture);
    const auto size = static_cast<std::uint16_t>(gen() % 26 + 1);
    char out[32];
    std::memset(out, '*', sizeof out);
    const std::int16_t status =
        integer ? HostFormatValue(HOST_TYPE_INTEGER, &small, picture.c_str(), out, size)
                : HostFormatValue(HOST_TYPE_LONG, &value, picture.c_str(), out, size);
    if (expected.size() + 1 > size) {
      ASSERT_EQ(status, 1) << value << " '" << picture << "' " << size;
      // A refused text leaves the area untouched.
      ASSERT_EQ(std::string(out, sizeof out), std::string(sizeof out, '*'));
    } else {
      ASSERT_EQ(status, 0) << value << " '" << picture << "' " << size;
      ASSERT_EQ(std::string(out), expected) << value << " '" << picture << "' " << size;
      ASSERT_EQ(out[expected.size() + 1], '*') << "written past the terminator";
    }
  }
}

// All-"0" pictures of every width up to 17 against values of every digit count and sign, in
// areas exactly large enough and one byte short: the short widths are laid out in one word.
TEST(HostFormatDigits, ZeroPicturesOfEveryWidthHoldValuesOfEveryDigitCount) {
  const std::int32_t values[] = {
      0,        1,         -1,        7,         42,         -42,
      305,      6000,      -6001,     12345,     987654,     -1000000,
      12345678, -98765432, 123456789, 999999999, 2147483647, -2147483647 - 1};
  for (std::size_t places = 1; places <= 17; ++places) {
    const std::string picture(places, '0');
    for (const std::int32_t value : values) {
      const std::string expected = ModelDigits(value, picture);
      for (const std::size_t size : {expected.size() + 1, expected.size()}) {
        char out[32];
        std::memset(out, '*', sizeof out);
        const std::int16_t status = HostFormatValue(HOST_TYPE_LONG, &value, picture.c_str(), out,
                                                    static_cast<std::uint16_t>(size));
        if (size == expected.size()) {
          ASSERT_EQ(status, 1) << value << " " << places;
          ASSERT_EQ(std::string(out, sizeof out), std::string(sizeof out, '*'));
          continue;
        }
        ASSERT_EQ(status, 0) << value << " " << places;
        ASSERT_EQ(std::string(out), expected) << value << " " << places;
        ASSERT_EQ(out[expected.size() + 1], '*') << "written past the terminator";
      }
    }
  }
}

TEST(HostFormatDigits, APictureInsideTheOutputAreaIsReadWhole) {
  const std::int32_t value = 7;
  char area[16] = "(###) 00";
  ASSERT_EQ(HostFormatValue(HOST_TYPE_LONG, &value, area, area, sizeof area), 0);
  EXPECT_EQ(std::string(area), ModelDigits(7, "(###) 00"));
  char tail[16] = "xx00#";
  ASSERT_EQ(HostFormatValue(HOST_TYPE_LONG, &value, tail + 2, tail, sizeof tail), 0);
  EXPECT_EQ(std::string(tail), ModelDigits(7, "00#"));
}

}  // namespace
}  // namespace orbeline
