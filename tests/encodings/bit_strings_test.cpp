/*
 * Checks routines that create, read, change and search strings as rows of bits, where bit 0 is the
 * high bit of the first byte. The table-driven tests build a fresh string for each case, pass its
 * address to a routine and compare the Integer answer, often with the bytes left behind. Bit
 * numbers and counts arrive as signed 16-bit values but are read as unsigned, which decides many
 * edge cases. The search is also checked below the string interface, against a plain loop over
 * random bytes.
 */
#include "encodings/bit_strings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

class BitStrings : public LibraryTest {};

TEST_F(BitStrings, CreateBits) {
  struct Case {
    std::int16_t bits;
    std::size_t bytes;
  };
  // The count is read as unsigned and rounded up to whole bytes: 9 bits need 2 bytes, -1 means
  // 65,535 bits and so 8,192 bytes, and -32768 means 32,768 bits or 4,096 bytes.
  for (const Case& c : {Case{0, 0}, {1, 1}, {8, 1}, {9, 2}, {-1, 8192}, {-32768, 4096}}) {
    const std::string made = Take(CCREATEBITS(c.bits));
    EXPECT_EQ(made, std::string(c.bytes, '\0')) << c.bits;
  }
}

TEST_F(BitStrings, SingleBitRoutines) {
  enum class Op { kGet, kSet, kTrue, kFalse, kToggle };
  struct Case {
    const char* name;
    std::string bytes;
    Op op;
    std::int16_t bit;
    std::int16_t value;  // for kSet
    // -1 means the bit was set or the change was made, and 0 means a clear bit or one past the
    // end. Toggling differs: it answers the bit's old state as 0 or 1.
    std::int16_t answer;
    std::string after;
  };
  // Bit b lives in byte b / 8 under the mask 0x80 >> (b % 8), so bit 9 is 0x40 of the second byte.
  // The s suffix keeps zero bytes, so "\0"s is one byte long. Bit -1 stands for 65,535, past the
  // end of a one-byte string, which must stay as it was.
  const Case cases[] = {
      {"get low bit", "\x01"s, Op::kGet, 7, 0, -1, "\x01"s},
      {"get high bit", "\x01"s, Op::kGet, 0, 0, 0, "\x01"s},
      {"get past the end", "\x01"s, Op::kGet, 8, 0, 0, "\x01"s},
      {"set bit 0", "\0"s, Op::kSet, 0, 5, -1, "\x80"s},
      {"set bit 9", "\0\0"s, Op::kSet, 9, -1, -1, "\0\x40"s},
      {"set past the end", "\0\0"s, Op::kSet, 16, 1, 0, "\0\0"s},
      {"set with 0 clears", "\xFF"s, Op::kSet, 1, 0, -1, "\xBF"s},
      {"to true", "\0\0"s, Op::kTrue, 15, 0, -1, "\0\x01"s},
      {"to false", "\xFF\xFF"s, Op::kFalse, 8, 0, -1, "\xFF\x7F"s},
      {"toggle clear bit", "\0"s, Op::kToggle, 3, 0, 0, "\x10"s},
      {"toggle set bit answers 1", "\x10"s, Op::kToggle, 3, 0, 1, "\0"s},
      {"toggle in second byte", "\0\0"s, Op::kToggle, 12, 0, 0, "\0\x08"s},
      {"negative bit number is unsigned", "\0"s, Op::kSet, -1, 1, 0, "\0"s},
      {"empty string", ""s, Op::kTrue, 0, 0, 0, ""s},
  };
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.bytes);
    std::int16_t answer = 0;
    switch (c.op) {
      case Op::kGet:
        answer = CGETBIT(s.address(), c.bit);
        break;
      case Op::kSet:
        answer = CSETBIT(s.address(), c.bit, c.value);
        break;
      case Op::kTrue:
        answer = CSETBITTOTRUE(s.address(), c.bit);
        break;
      case Op::kFalse:
        answer = CSETBITTOFALSE(s.address(), c.bit);
        break;
      case Op::kToggle:
        answer = CTOGGLEBIT(s.address(), c.bit);
        break;
    }
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(s.bytes(), c.after) << c.name;
  }
}

// Bit numbers are unsigned 16-bit: a negative Integer reaches the bits from 32,768 on.
TEST_F(BitStrings, HighBitNumbersOfLongStrings) {
  OwnedString s = MakeString(std::string(9000, '\0'));
  EXPECT_EQ(CSETBITTOTRUE(s.address(), -1), -1);  // bit 65,535: last bit of byte 8,191
  EXPECT_EQ(static_cast<std::uint8_t>(s.bytes()[8191]), 0x01);
  EXPECT_EQ(CGETBIT(s.address(), -1), -1);
  EXPECT_EQ(CSETBITTOTRUE(s.address(), -32768), -1);  // bit 32,768
  EXPECT_EQ(static_cast<std::uint8_t>(s.bytes()[4096]), 0x80);
  // The search starts one past the given bit, so a start of -1 wraps round to bit 0. The reset
  // search below starts at 32,768, passes over the set bit there and answers 32,769, which is
  // -32767 as an Integer.
  EXPECT_EQ(CFINDBITSET(s.address(), -1), -32768);  // found at 32,768, shown as negative
  EXPECT_EQ(CFINDBITSET(s.address(), -32768), -1);  // the only later match is bit 65,535
  EXPECT_EQ(CFINDBITRESET(s.address(), 32767), -32767);

  // Bits past 65,535 cannot be addressed, so the searches never report them.
  OwnedString far = MakeString(std::string(8192, '\0') + "\x80");
  // The one set bit is number 65,536, whose low 16 bits are 0. The search must stop at 65,535 and
  // not report it as bit 0.
  EXPECT_EQ(CFINDBITSET(far.address(), -1), -1);
  EXPECT_EQ(CGETBIT(far.address(), 0), 0);
  OwnedString full = MakeString(std::string(8192, '\xFF') + "\0");
  EXPECT_EQ(CFINDBITRESET(full.address(), -1), -1);
}

TEST_F(BitStrings, WholeStringRoutines) {
  struct Case {
    const char* name;
    std::int16_t (*routine)(HostString*);
    std::string before, after;
    std::int16_t answer;
  };
  // Reversing 01 00 C0 runs the whole string backwards as bits: C0 arrives at the front as 03 and
  // 01 at the back as 80. By char, each byte keeps its place and bits move only inside it.
  const Case cases[] = {
      {"toggle", CTOGGLEALLBITS, "\x0F\xF0"s, "\xF0\x0F"s, -1},
      {"reverse", CREVERSEALLBITS, "\x01\x00\xC0"s, "\x03\x00\x80"s, -1},
      {"reverse by char", CREVERSEALLBITSBYCHAR, "\x01\x10\x42"s, "\x80\x08\x42"s, -1},
      {"toggle empty", CTOGGLEALLBITS, ""s, ""s, 0},
      {"reverse empty", CREVERSEALLBITS, ""s, ""s, 0},
      {"reverse by char empty", CREVERSEALLBITSBYCHAR, ""s, ""s, 0},
  };
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.before);
    EXPECT_EQ(c.routine(s.address()), c.answer) << c.name;
    EXPECT_EQ(s.bytes(), c.after) << c.name;
  }
  // Applied twice, the reversal gives the original back.
  OwnedString s = MakeString("\x01\x00\xC0"s);
  CREVERSEALLBITS(s.address());
  CREVERSEALLBITS(s.address());
  EXPECT_EQ(s.bytes(), "\x01\x00\xC0"s);
}

// The whole-string routines reach every byte of a long string except where the bit moves keep
// their span of length mod 8,192; the palindrome test compares every mirror pair.
TEST_F(BitStrings, WholeStringRoutinesOnLongStrings) {
  enum class Check { kAllBytes, kUnchanged, kFirstByteMirrorsLast, kAnswerOnly };
  struct Case {
    const char* name;
    std::int16_t (*routine)(HostString*);
    std::string before;
    std::int16_t answer;
    Check check;
    char fill;  // for kAllBytes
  };
  std::string palindrome(10000, '\0');
  // Byte 999 pairs with byte 9,999 - 999 = 9,000, and 0x80 is the bit mirror of 0x01, so the
  // string is a palindrome. The bit moves would cover 10,000 mod 8,192 = 1,808 bytes, 904 from
  // each end, so clearing byte 999 breaks a pair outside their reach.
  palindrome[999] = '\x80';
  palindrome[9000] = '\x01';
  std::string broken = palindrome;
  broken[999] = '\0';  // the pair lies beyond a span of 10,000 mod 8,192 bytes
  const auto set_all = [](HostString* s) noexcept { return CSETALLBITS(s, 1); };
  std::string mirrored(10000, '\0');
  mirrored[9999] = '\x01';
  // At 8,192 and 16,384 bytes the span is zero, so the bit moves change nothing yet still answer
  // -1. Those inputs are not their own mirror, so a real reversal would show.
  const Case cases[] = {
      {"toggle 16384", CTOGGLEALLBITS, std::string(16384, '\x5A'), -1, Check::kAllBytes, '\xA5'},
      {"toggle 65535", CTOGGLEALLBITS, std::string(65535, '\0'), -1, Check::kAllBytes, '\xFF'},
      {"set all 65535", set_all, std::string(65535, '\0'), -1, Check::kAllBytes, '\xFF'},
      {"reverse 8192", CREVERSEALLBITS, std::string(8191, '\x01') + "\x02", -1, Check::kUnchanged,
       0},
      {"reverse 16384", CREVERSEALLBITS, std::string(16383, '\x01') + "\x02", -1, Check::kUnchanged,
       0},
      {"reverse 10000", CREVERSEALLBITS, mirrored, -1, Check::kFirstByteMirrorsLast, 0},
      {"by char 8192", CREVERSEALLBITSBYCHAR, std::string(8192, '\x01'), -1, Check::kUnchanged, 0},
      {"palindrome 10000", CISBITPALINDROME, palindrome, -1, Check::kAnswerOnly, 0},
      {"palindrome broken far in", CISBITPALINDROME, broken, 0, Check::kAnswerOnly, 0},
  };
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.before);
    EXPECT_EQ(c.routine(s.address()), c.answer) << c.name;
    const std::string after = s.bytes();
    ASSERT_EQ(after.size(), c.before.size()) << c.name;
    switch (c.check) {
      case Check::kAllBytes:
        EXPECT_EQ(after, std::string(c.before.size(), c.fill)) << c.name;
        break;
      case Check::kUnchanged:
      // The palindrome test only reads, so its string must come back unchanged too.
      case Check::kAnswerOnly:
        EXPECT_EQ(after, c.before) << c.name;
        break;
      case Check::kFirstByteMirrorsLast:
        EXPECT_EQ(after.front(), '\x80') << c.name;
        EXPECT_EQ(after.find_first_not_of('\0', 1), std::string::npos) << c.name;
        break;
    }
  }
}

TEST_F(BitStrings, SetAllBits) {
  struct Case {
    std::int16_t value;
    char fill;
  };
  // Zero clears all the bits and the nonzero values here set them. 256 has a zero low byte, so it
  // catches a routine that looks at that byte alone.
  for (const Case& c : {Case{1, '\xFF'}, {-1, '\xFF'}, {0, '\0'}, {256, '\xFF'}}) {
    OwnedString s = MakeString("\x12\x34\x56"s);
    EXPECT_EQ(CSETALLBITS(s.address(), c.value), -1);
    EXPECT_EQ(s.bytes(), std::string(3, c.fill)) << c.value;
  }
  OwnedString empty;
  EXPECT_EQ(CSETALLBITS(empty.address(), 1), 0);
  EXPECT_EQ(CSETALLBITS(nullptr, 1), 0);
}

TEST_F(BitStrings, FindExamples) {
  struct Case {
    std::string bytes;
    bool set;
    std::int16_t start;
    std::int16_t answer;
  };
  // 0x41 in the second byte sets bits 9 and 15. The start itself is left out of the search: from 9
  // the answer is 15, and from 15 nothing is left. A start at or past the last bit answers -1, as
  // 7 and 100 do on a one-byte string.
  const Case cases[] = {
      {"\x00\x41"s, true, -1, 9},   {"\x00\x41"s, true, 9, 15},   {"\x00\x41"s, true, 15, -1},
      {"\xFF\xFE"s, false, -1, 15}, {"\xFF\xFF"s, false, -1, -1}, {""s, true, -1, -1},
      {"\x80"s, true, -1, 0},       {"\x80"s, true, 0, -1},       {"\x80"s, true, 7, -1},
      {"\x80"s, true, 100, -1},
  };
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.bytes);
    const std::int16_t answer =
        c.set ? CFINDBITSET(s.address(), c.start) : CFINDBITRESET(s.address(), c.start);
    EXPECT_EQ(answer, c.answer) << "start " << c.start << (c.set ? " set" : " reset");
  }
}

// The word-skipping search agrees with a plain bit-by-bit scan, whatever the alignment of the
// start and of the end.
TEST_F(BitStrings, FindAgreesWithBitByBitScan) {
  std::mt19937 gen(11);
  for (std::size_t length : {1u, 2u, 7u, 8u, 9u, 15u, 17u, 64u, 100u}) {
    // Density is the percentage of set bits. 0 and 100 give uniform bytes, where one of the two
    // searches finds nothing and must answer an empty optional.
    for (int density : {0, 1, 50, 99, 100}) {
      std::vector<std::uint8_t> bytes(length);
      for (std::size_t i = 0; i < 8 * length; ++i) {
        if (static_cast<int>(gen() % 100) < density) bytes[i / 8] |= 0x80 >> (i % 8);
      }
      const std::uint32_t last = static_cast<std::uint32_t>(8 * length - 1);
      for (std::uint32_t first = 0; first <= last; ++first) {
        for (bool value : {true, false}) {
          std::optional<std::uint32_t> expected;
          for (std::uint32_t b = first; b <= last && !expected; ++b) {
            if (((bytes[b / 8] & (0x80 >> (b % 8))) != 0) == value) expected = b;
          }
          ASSERT_EQ(encodings::FindBit(bytes, first, last, value), expected)
              << "length " << length << " first " << first << " value " << value;
        }
      }
    }
  }
}

TEST_F(BitStrings, Palindromes) {
  struct Case {
    std::string bytes;
    std::int16_t answer;
  };
  // The whole string must mirror, not each byte: 0F F0 passes although neither byte does alone.
  // With three bytes the middle one must mirror itself, as 18 does and 19 does not.
  for (const Case& c : {Case{"\x81"s, -1},
                        {"\x80"s, 0},
                        {"\x0F\xF0"s, -1},
                        {"\x0F\x0F"s, 0},
                        {""s, 0},
                        {"\x01\x18\x80"s, -1},
                        {"\x01\x19\x80"s, 0}}) {
    OwnedString s = MakeString(c.bytes);
    EXPECT_EQ(CISBITPALINDROME(s.address()), c.answer);
  }
  const std::string all = Take(CGIVEBITPALINDROME());
  // A byte that mirrors itself is fixed by four of its bits, which gives 2^4 = 16 values, here in
  // ascending order.
  EXPECT_EQ(all, "\x00\x18\x24\x3C\x42\x5A\x66\x7E\x81\x99\xA5\xBD\xC3\xDB\xE7\xFF"s);
  for (char c : all) {
    OwnedString s = MakeString(std::string(1, c));
    EXPECT_EQ(CISBITPALINDROME(s.address()), -1) << int{static_cast<std::uint8_t>(c)};
  }
}

TEST_F(BitStrings, NoScratchGivesTheEmptyString) {
  ScratchBudget none(0);
  EXPECT_EQ(Take(CCREATEBITS(8)), "");
  EXPECT_EQ(Take(CGIVEBITPALINDROME()), "");
  // The in-place routines take no memory and still work.
  OwnedString s = MakeString("\0"s);
  EXPECT_EQ(CSETBITTOTRUE(s.address(), 0), -1);
  EXPECT_EQ(CREVERSEALLBITS(s.address()), -1);
  EXPECT_EQ(s.bytes(), "\x01"s);
}

}  // namespace
}  // namespace orbeline::test
