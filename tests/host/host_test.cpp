/*
 * Checks the host's strings, arrays, variants and picture formatting through the functions that
 * callers use. A string is a handle whose null value is the empty string. A string array releases
 * its elements when it is destroyed, which the live string count shows, and a variant keeps its
 * own copy of a string. Refusals show as a non-zero status, a null pointer or, for array bounds,
 * 0, and a refused store must leave the old value in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fixture.h"

namespace orbeline {
namespace {

using test::MakeString;
using test::OwnedString;

class HostStrings : public test::LibraryTest {};

TEST_F(HostStrings, NullIsTheEmptyStringAndBytesMayBeZero) {
  // Starts at 7 so that the zero must come from the call. The returned pointer still leads to a
  // terminator, so callers can read it without a null check.
  std::uint16_t n = 7;
  const char* p = HostStringDeref(nullptr, &n);
  EXPECT_EQ(n, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  auto s = MakeString(std::string("a\0b\0", 4));
  EXPECT_EQ(s.bytes(), std::string("a\0b\0", 4));
  std::string big(65535, 'q');
  auto b = MakeString(big);
  EXPECT_EQ(b.bytes(), big);
}

TEST_F(HostStrings, AssignCopiesReplacesAndEmpties) {
  OwnedString v;
  EXPECT_EQ(HostStringAssign(v.address(), "hello", 5), 0);
  EXPECT_EQ(v.bytes(), "hello");
  // Data inside the variable's own value is copied before the old value goes.
  std::uint16_t n = 0;
  const char* own = HostStringDeref(v.get(), &n);
  // Bytes 1 to 3 of «hello» give «ell»; own must not be used after this call, which replaces the
  // value it points into.
  EXPECT_EQ(HostStringAssign(v.address(), own + 1, 3), 0);
  EXPECT_EQ(v.bytes(), "ell");
  // Length 0xFFFF: the data is a string handle, possibly the variable itself.
  auto other = MakeString("xyz");
  EXPECT_EQ(HostStringAssign(v.address(), other.get(), 0xFFFF), 0);
  EXPECT_EQ(v.bytes(), "xyz");
  EXPECT_EQ(HostStringAssign(v.address(), v.get(), 0xFFFF), 0);
  EXPECT_EQ(v.bytes(), "xyz");
  // A null address with length 0 leaves the variable null and not pointing to an empty block.
  EXPECT_EQ(HostStringAssign(v.address(), nullptr, 0), 0);
  EXPECT_EQ(v.get(), nullptr);
  EXPECT_EQ(HostStringAssign(nullptr, "a", 1), 1);
}

// Short strings are copied in overlapping moves of a few fixed sizes into kept blocks that held
// other strings before: every length across those sizes and the kept ones' limit, from every
// alignment, gives exactly the bytes and the terminator after them.
TEST_F(HostStrings, EveryShortLengthIsCopiedExactly) {
  std::string source(80, '\0');
  // All 80 bytes differ, so a move from the wrong place shows. The furthest read, offset 7 with
  // length 70, ends after 77 bytes and stays inside.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(0x41 + i);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::uint16_t length = 1; length <= 70; ++length) {
      // A used block comes back for the next string: fill one with other bytes first.
      HostStringDestroy(HostStringCreate(std::string(70, '#').data(), length));
      HostString s = HostStringCreate(source.data() + offset, length);
      std::uint16_t n = 0;
      const char* bytes = HostStringDeref(s, &n);
      ASSERT_EQ(n, length);
      ASSERT_EQ(std::string(bytes, n), source.substr(offset, length)) << offset << " " << length;
      ASSERT_EQ(bytes[n], 0) << length;
      HostStringDestroy(s);
    }
  }
}

TEST_F(HostStrings, TheLiveCountFollowsCreateAndDestroy) {
  const auto before = HostStringLiveCount();
  HostString a = HostStringCreate("a", 1);
  HostString b = HostStringCopyCreate("b", 1);
  EXPECT_EQ(HostStringLiveCount(), before + 2);
  HostStringDestroy(a);
  HostStringDestroy(b);
  // Destroying null must not count as a release, or the total would end one below before.
  HostStringDestroy(nullptr);
  EXPECT_EQ(HostStringLiveCount(), before);
}

TEST(HostArrays, BoundsElementsAndStorageOrder) {
  const std::int16_t lower[] = {1, -2};
  const std::int16_t upper[] = {3, 0};
  HostArray a = HostArrayCreate(HOST_TYPE_INTEGER, 0, 2, lower, upper);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HostArrayDimensions(a), 2);
  EXPECT_EQ(HostArrayElementSize(a), 2);
  // The upper bound sits in the high 16 bits and the lower in the low 16: 3 and 1 give 196609.
  // Dimensions are numbered from 1, so 0 and 3 answer 0.
  EXPECT_EQ(HostArrayBounds(a, 1), (3 << 16) | 1);
  EXPECT_EQ(static_cast<std::uint32_t>(HostArrayBounds(a, 2)), (0u << 16) | 0xFFFEu);
  EXPECT_EQ(HostArrayBounds(a, 3), 0);
  EXPECT_EQ(HostArrayBounds(a, 0), 0);
  auto* first = static_cast<std::int16_t*>(HostArrayFirstElement(a));
  // The first index varies fastest.
  const std::int16_t at21[] = {2, -2};
  const std::int16_t at12[] = {1, -1};
  // With 3 elements in the first dimension the offset is (i - 1) + 3 * (j + 2): {2, -2} gives 1
  // and {1, -1} gives 3.
  EXPECT_EQ(HostArrayElement(a, 2, at21), first + 1);
  EXPECT_EQ(HostArrayElement(a, 2, at12), first + 3);
  const std::int16_t outside[] = {4, 0};
  EXPECT_EQ(HostArrayElement(a, 2, outside), nullptr);
  EXPECT_EQ(HostArrayElement(a, 1, at21), nullptr);
  HostArrayDestroy(a);

  const std::int16_t bad_lo[] = {5};
  const std::int16_t bad_hi[] = {4};
  EXPECT_EQ(HostArrayCreate(HOST_TYPE_LONG, 0, 1, bad_lo, bad_hi), nullptr);
  // The bounds 1 to 3 are good here and below, so the refusal comes from the type.
  EXPECT_EQ(HostArrayCreate(99, 0, 1, lower, upper), nullptr);
  EXPECT_EQ(HostArrayCreate(HOST_TYPE_RECORD, 0, 1, lower, upper), nullptr);
}

TEST(HostArrays, StringElementsAreReleasedWithTheArray) {
  const auto before = HostStringLiveCount();
  const std::int16_t lower[] = {0};
  const std::int16_t upper[] = {2};
  HostArray a = HostArrayCreate(HOST_TYPE_STRING, 0, 1, lower, upper);
  auto* strings = static_cast<HostString*>(HostArrayFirstElement(a));
  // The other two elements stay null and add nothing to the count; destroying the array releases
  // this one.
  HostStringAssign(&strings[1], "abc", 3);
  EXPECT_EQ(HostStringLiveCount(), before + 1);
  HostArrayDestroy(a);
  EXPECT_EQ(HostStringLiveCount(), before);
}

TEST(HostVariants, StoreAndFetchEveryKind) {
  HostVariant v{};
  unsigned char area[8] = {};
  EXPECT_EQ(HostVariantValue(&v, area), -1);  // Empty
  std::int32_t l = -123456;
  EXPECT_EQ(HostSetVariant(&v, HOST_TYPE_LONG, &l), 0);
  EXPECT_EQ(HostVariantType(&v), HOST_TYPE_LONG);
  EXPECT_EQ(HostVariantValue(&v, area), 0);
  std::int32_t back;
  std::memcpy(&back, area, 4);
  EXPECT_EQ(back, l);
  auto text = MakeString("hi");
  HostString h = text.get();
  // A string is passed by the address of its handle, not as the handle itself.
  EXPECT_EQ(HostSetVariant(&v, HOST_TYPE_STRING, &h), 0);
  EXPECT_NE(v.value.string, h);  // the variant holds its own copy
  EXPECT_EQ(HostSetVariant(&v, 42, &l), 1);
  EXPECT_EQ(HostVariantType(&v), HOST_TYPE_STRING);  // unchanged by the refused store
  EXPECT_EQ(HostSetVariant(nullptr, HOST_TYPE_LONG, &l), 1);
  HostVariantClear(&v);
  EXPECT_EQ(HostVariantType(&v), HOST_TYPE_EMPTY);
  EXPECT_EQ(HostVariantType(nullptr), -1);
}

// Runs one formatting call and turns any non-zero status into a fixed failure text. An Integer is
// narrowed to 16 bits first. The size must not exceed 64, the length of out, as it is passed on
// unchecked.
std::string Format(std::int16_t type, std::int32_t value, const char* picture, int size = 64) {
  char out[64] = {};
  std::int16_t i = static_cast<std::int16_t>(value);
  const void* p = type == HOST_TYPE_INTEGER ? static_cast<const void*>(&i) : &value;
  if (HostFormatValue(type, p, picture, out, static_cast<std::uint16_t>(size)) != 0)
    return "<fail>";
  return out;
}

TEST(HostFormat, DigitPictures) {
  struct Case {
    std::int16_t type;
    std::int32_t value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {3, 90, "00000000", "00000090"},
      {3, 5, "00", "05"},
      {3, 1234, "00", "1234"},
      {3, 0, "#", ""},
      {2, 0, "(0)", "(0)"},
      {2, 3, "(###)", "(3)"},
      {2, 123, "(###)", "(123)"},
      {2, 1234, "(###)", "(1234)"},
      {3, -42, "0000", "-0042"},
      {3, 7, "ab", "ab"},
      {3, -2147483647 - 1, "0", "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.type, c.value, c.picture), c.expected) << c.value << " " << c.picture;
  }
}

TEST(HostFormat, DatePicturesCountDaysFrom30December1899) {
  struct Case {
    std::int32_t value;
    const char* picture;
    const char* expected;
  } cases[] = {
      {0, "dd/mm/yyyy", "30/12/1899"},  {1, "dd/mm/yyyy", "31/12/1899"},
      {2, "mm-dd-yyyy", "01-01-1900"},  {36526, "yyyy.mm.dd", "2000.01.01"},
      {60, "dd/mm/yyyy", "28/02/1900"},  // 1900 is no leap year
      {-1, "dd/mm/yyyy", "29/12/1899"}, {2958465, "dd/mm/yyyy", "31/12/9999"},
      {36526, "d/m/yy", "1/1/00"},      {-657434, "dd/mm/yyyy", "01/01/0100"},
  };
  // Day 2 is 1 January 1900, so 1 February is day 33 and day 60 falls on 28 February.
  for (const auto& c : cases) {
    EXPECT_EQ(Format(3, c.value, c.picture), c.expected) << c.value;
  }
  // The accepted days end at two limits in the table, 2958465 and -657434; one step beyond either
  // is refused.
  EXPECT_EQ(Format(3, 2958466, "dd/mm/yyyy"), "<fail>");  // year 10000
  EXPECT_EQ(Format(3, -657435, "dd/mm/yyyy"), "<fail>");  // year 99
}

TEST(HostFormat, RefusesWhatDoesNotFitOrIsNotAnIntegerKind) {
  // The size counts the terminator: five digits need 6 bytes, «1234» needs 5 and a ten-character
  // date 11.
  EXPECT_EQ(Format(3, 12345, "00000", 5), "<fail>");
  EXPECT_EQ(Format(3, 1234, "0000", 5), "1234");
  EXPECT_EQ(Format(3, 0, "dd/mm/yyyy", 10), "<fail>");
  EXPECT_EQ(Format(3, 0, "dd/mm/yyyy", 11), "30/12/1899");
  double d = 1;
  char out[8];
  EXPECT_EQ(HostFormatValue(HOST_TYPE_DOUBLE, &d, "0", out, sizeof out), 1);
  EXPECT_EQ(HostFormatValue(HOST_TYPE_LONG, nullptr, "0", out, sizeof out), 1);
}

}  // namespace
}  // namespace orbeline
