// Position routines: picking, cutting, rotating, filling, resizing, removing, inserting and
// shuffling bytes of counted strings, through the C interface as callers use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "frame/cpu_features.h"
#include "frame/random.h"
#include "orbeline/orbeline.h"
#include "strings/positions_core.h"
#include "support/fixture.h"

namespace {

using namespace std::string_literals;
using orbeline::test::MakeString;
using orbeline::test::OwnedString;
using orbeline::test::ScratchBudget;
using orbeline::test::Take;

class PositionsTest : public orbeline::test::LibraryTest {};

// A result of up to three runs (copied slices and fills) is written as their concatenation,
// exactly its size: runs of every short length and a few longer, in every order of kinds.
TEST(SpliceRuns, WritesTheRunsInOrderAndNothingMore) {
  std::string source(200, '\0');
  // 53 shares no factor with 8, 16, 32 or 64, so a slice read a vector width too early or too late
  // shows different bytes.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 53);
  const auto* base = reinterpret_cast<const std::uint8_t*>(source.data());
  const std::size_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 130};
  std::vector<std::uint8_t> out;
  for (const std::size_t a : lengths) {
    for (const std::size_t b : lengths) {
      // One bit per run: with kinds 5, binary 101, runs 0 and 2 are fills and run 1 is a copied
      // slice.
      for (int kinds = 0; kinds < 8; ++kinds) {
        orbeline::strings::Splice splice;
        std::string expected;
        const std::size_t counts[] = {a, b, (a + b) % 23 + 1};
        for (int r = 0; r < 3; ++r) {
          const std::size_t n = counts[r];
          if ((kinds >> r & 1) != 0) {
            const auto fill = static_cast<std::uint8_t>('a' + r);
            splice.AddFill(fill, n);
            expected.append(n, static_cast<char>(fill));
          } else {
            // Slices start at 59 at the latest and the longest run is 130, so they end by 189,
            // inside the 200-byte source.
            const std::size_t from = (a * 3 + static_cast<std::size_t>(r) * 11) % 60;
            splice.Add({base + from, n});
            expected.append(source, from, n);
          }
        }
        ASSERT_EQ(splice.size(), expected.size());
        // '*' occurs in neither the source nor the fills, so it marks both a byte left unwritten
        // and one written past the end.
        out.assign(expected.size() + 1, '*');
        splice.WriteTo(out.data());
        ASSERT_EQ(std::string(out.begin(), out.end() - 1), expected)
            << a << " " << b << " " << kinds;
        ASSERT_EQ(out.back(), '*') << "written past the result";
      }
    }
  }
}

// Fills n bytes so that a shifted copy is easy to tell. Multiplying by 7 alone would repeat after
// 256 bytes; the i / 251 term breaks that period, making byte 256 equal to 1 where byte 0 is 0.
std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

using TextRoutine = HostString (*)(HostString*);
struct TextCase {
  const char* name;
  TextRoutine routine;
  std::string text;
  std::string expected;
};

// Scrolling rotates by one byte: left moves the first byte to the end, right moves the last byte
// to the front. The length never changes, so texts of zero or one byte come back equal. Literals
// that hold zero bytes need the s suffix, since a conversion from a plain literal would stop at
// the first one.
TEST_F(PositionsTest, WholeTextTransforms) {
  const TextCase cases[] = {
      {"reverse", CREVERSE, "abc", "cba"},
      {"reverse moves zero bytes", CREVERSE, "a\0b\0\0"s, "\0\0b\0a"s},
      {"reverse of one byte", CREVERSE, "x", "x"},
      {"reverse empty", CREVERSE, "", ""},
      {"scroll left", CSCROLLL, "abcd", "bcda"},
      {"scroll left two", CSCROLLL, "ab", "ba"},
      {"scroll left one byte", CSCROLLL, "a", "a"},
      {"scroll left empty", CSCROLLL, "", ""},
      {"scroll left zero byte", CSCROLLL, "\0ab"s, "ab\0"s},
      {"scroll right", CSCROLLR, "abcd", "dabc"},
      {"scroll right one byte", CSCROLLR, "a", "a"},
      {"scroll right empty", CSCROLLR, "", ""},
      {"scroll right zero byte", CSCROLLR, "ab\0"s, "\0ab"s},
  };
  for (const TextCase& c : cases) {
    OwnedString text = MakeString(c.text);
    EXPECT_EQ(Take(c.routine(text.address())), c.expected) << c.name;
    EXPECT_EQ(text.bytes(), c.text) << c.name << ": the argument must stay as it was";
  }
}

TEST_F(PositionsTest, ReverseOfEveryLengthAroundTheWordSize) {
  for (std::size_t n = 1; n <= 40; ++n) {
    const std::string text = Pattern(n);
    OwnedString s = MakeString(text);
    EXPECT_EQ(Take(CREVERSE(s.address())), std::string(text.rbegin(), text.rend())) << n;
  }
}

// A result equal to the text is still a string of its own, never the caller's handle.
TEST_F(PositionsTest, UnchangedResultsAreNewStrings) {
  OwnedString text = MakeString("abcba");
  OwnedString one = MakeString("a");
  OwnedString none = MakeString("");
  struct Case {
    const char* name;
    HostString result;
    const OwnedString& argument;
  };
  // The routines all run while this table is built, and each returned handle waits in result until
  // the loop gives it to an OwnedString. The argument is held by reference so that its handle can
  // be compared with the new one.
  const Case cases[] = {
      {"reverse of a palindrome", CREVERSE(text.address()), text},
      {"scroll left of one byte", CSCROLLL(one.address()), one},
      {"scroll right of one byte", CSCROLLR(one.address()), one},
      {"the only block", CGETBLOCK(text.address(), 1, 100), text},
      {"resize to the same length", CRESIZESTRING(text.address(), 5), text},
      {"remove at position 0", CREMOVEONECHAR(text.address(), 0), text},
      {"remove a block of 0", CREMOVEBLOCKCHAR(text.address(), 1, 0), text},
      {"insert nothing", CINSERTCHARS(text.address(), 2, none.address()), text},
  };
  for (const Case& c : cases) {
    OwnedString result(c.result);
    EXPECT_NE(result.get(), c.argument.get()) << c.name;
    EXPECT_EQ(result.bytes(), c.argument.bytes()) << c.name;
  }
}

// Each routine answers as it does for empty input. CCREATEANDFILL has length 3 but no pattern
// bytes to lay down, so it gives an empty string, and CFILL returns 0 because it filled nothing.
TEST_F(PositionsTest, NullVariableReadsAsEmpty) {
  EXPECT_EQ(Take(CREVERSE(nullptr)), "");
  EXPECT_EQ(CISPALINDROME(nullptr), 0);
  EXPECT_EQ(Take(CGETBLOCK(nullptr, 1, 1)), "");
  EXPECT_EQ(Take(CCREATEANDFILL(3, nullptr)), "");
  EXPECT_EQ(CFILL(nullptr, nullptr), 0);
  EXPECT_EQ(Take(CMIXCHARS(nullptr)), "");
}

// The result is -1 for a palindrome and 0 otherwise. The empty text counts as none, a single byte
// counts as one, and bytes are compared exactly, so "Aa" fails on case alone.
TEST_F(PositionsTest, Palindrome) {
  struct Case {
    std::string text;
    int16_t expected;
  };
  std::string long_odd = "abcdefghijklmnopq";
  long_odd += std::string(long_odd.rbegin() + 1, long_odd.rend());  // 33 bytes, centre 'q'
  std::string flipped_far = long_odd;
  // Index i faces 32 - i, so this changes one byte of the pair 2 and 30, and the change at 14
  // breaks the pair 14 and 18.
  flipped_far[2] = 'Z';  // inside the first 8-byte word
  std::string flipped_near = long_odd;
  flipped_near[14] = 'Z';  // among the bytes compared one by one
  const Case cases[] = {
      {"", 0},
      {"x", -1},
      {"abba", -1},
      {"aba", -1},
      {"Abba", 0},
      {"Aa", 0},
      {"a a", -1},
      {"a\0a"s, -1},
      {"a\0b"s, 0},
      {long_odd, -1},
      {flipped_far, 0},
      {flipped_near, 0},
      {std::string(64, 'z'), -1},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    EXPECT_EQ(CISPALINDROME(text.address()), c.expected) << '"' << c.text << '"';
  }
}

using TextIntegerRoutine = HostString (*)(HostString*, int16_t);
struct TextIntegerCase {
  const char* name;
  TextIntegerRoutine routine;
  std::string text;
  int16_t n;
  std::string expected;
};

// The integer is a position from 1 for the pick and remove routines and a count of bytes dropped
// for the block routines: CBLOCKCHARFROMLEFT drops 2 from the end of "abcdef" and leaves "abcd".
// Out of range means an empty string when picking but an unchanged copy when removing. A block
// count of 0 gives the empty string, not the whole text, and resizing an empty text doesn't pad
// it.
TEST_F(PositionsTest, PickCutAndRemoveByOneInteger) {
  const TextIntegerCase cases[] = {
      {"left first", CONECHARFROMLEFT, "abc", 1, "a"},
      {"left last", CONECHARFROMLEFT, "abc", 3, "c"},
      {"left beyond", CONECHARFROMLEFT, "abc", 4, ""},
      {"left zero", CONECHARFROMLEFT, "abc", 0, ""},
      {"left negative is beyond", CONECHARFROMLEFT, "abc", -1, ""},
      {"left zero byte", CONECHARFROMLEFT, "a\0c"s, 2, "\0"s},
      {"left empty", CONECHARFROMLEFT, "", 1, ""},
      {"right first", CONECHARFROMRIGHT, "abc", 1, "c"},
      {"right last", CONECHARFROMRIGHT, "abc", 3, "a"},
      {"right beyond", CONECHARFROMRIGHT, "abc", 4, ""},
      {"right zero", CONECHARFROMRIGHT, "abc", 0, ""},
      {"right negative", CONECHARFROMRIGHT, "abc", -32768, ""},
      {"block left", CBLOCKCHARFROMLEFT, "abcdef", 2, "abcd"},
      {"block left count 0", CBLOCKCHARFROMLEFT, "abcdef", 0, ""},
      {"block left count = length", CBLOCKCHARFROMLEFT, "abcdef", 6, ""},
      {"block left count > length", CBLOCKCHARFROMLEFT, "abcdef", 7, ""},
      {"block left negative", CBLOCKCHARFROMLEFT, "abcdef", -2, ""},
      {"block left keeps zero bytes", CBLOCKCHARFROMLEFT, "\0b\0d"s, 1, "\0b\0"s},
      {"block right", CBLOCKCHARFROMRIGHT, "abcdef", 2, "cdef"},
      {"block right count 0", CBLOCKCHARFROMRIGHT, "abcdef", 0, ""},
      {"block right count = length", CBLOCKCHARFROMRIGHT, "abcdef", 6, ""},
      {"block right negative", CBLOCKCHARFROMRIGHT, "abcdef", -1, ""},
      {"block right count = length - 1", CBLOCKCHARFROMRIGHT, "abcdef", 5, "f"},
      {"resize longer pads zero", CRESIZESTRING, "abc", 5, "abc\0\0"s},
      {"resize shorter", CRESIZESTRING, "abc", 2, "ab"},
      {"resize same", CRESIZESTRING, "abc", 3, "abc"},
      {"resize empty text", CRESIZESTRING, "", 5, ""},
      {"resize to 0", CRESIZESTRING, "abc", 0, ""},
      {"remove middle", CREMOVEONECHAR, "abc", 2, "ac"},
      {"remove first", CREMOVEONECHAR, "abc", 1, "bc"},
      {"remove last", CREMOVEONECHAR, "abc", 3, "ab"},
      {"remove beyond copies", CREMOVEONECHAR, "abc", 4, "abc"},
      {"remove position 0 copies", CREMOVEONECHAR, "abc", 0, "abc"},
      {"remove negative copies", CREMOVEONECHAR, "abc", -1, "abc"},
      {"remove only byte", CREMOVEONECHAR, "a", 1, ""},
      {"remove zero byte", CREMOVEONECHAR, "a\0b"s, 2, "ab"},
      {"remove from empty", CREMOVEONECHAR, "", 1, ""},
  };
  for (const TextIntegerCase& c : cases) {
    OwnedString text = MakeString(c.text);
    EXPECT_EQ(Take(c.routine(text.address(), c.n)), c.expected) << c.name;
    EXPECT_EQ(text.bytes(), c.text) << c.name;
  }
}

// A 16-bit length keeps its bits and is read without a sign: -32768 becomes 32768 and -1 becomes
// 65535, the longest result tested here.
TEST_F(PositionsTest, NegativeLengthReadsAsLargeUnsigned) {
  OwnedString text = MakeString("ab\0"s);
  const std::string padded = Take(CRESIZESTRING(text.address(), -32768));
  ASSERT_EQ(padded.size(), 32768u);
  EXPECT_EQ(padded.substr(0, 3), "ab\0"s);
  EXPECT_EQ(padded.find_first_not_of('\0', 2), std::string::npos);

  OwnedString star = MakeString("*");
  const std::string filled = Take(CRESIZESTRINGANDFILL(text.address(), -1, star.address()));
  ASSERT_EQ(filled.size(), 65535u);
  EXPECT_EQ(filled.find_first_not_of('*', 3), std::string::npos);

  const std::string created = Take(CCREATEANDFILL(-1, star.address()));
  EXPECT_EQ(created, std::string(65535, '*'));
}

// Only the first byte of the fill is used, so "*-" pads with '*' alone, and an empty fill pads
// with zero bytes. An empty text stays empty even when 6 bytes are asked for.
TEST_F(PositionsTest, ResizeAndFill) {
  struct Case {
    std::string text;
    int16_t n;
    std::string fill;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 6, "*-", "abc***"},
      {"abc", 6, "", "abc\0\0\0"s},
      {"abcdef", 3, "*", "abc"},
      {"abc", 3, "*", "abc"},
      {"", 6, "*", ""},
      {"abc", 0, "*", ""},
      {"a\0"s, 4, "\0x"s, "a\0\0\0"s},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString fill = MakeString(c.fill);
    EXPECT_EQ(Take(CRESIZESTRINGANDFILL(text.address(), c.n, fill.address())), c.expected)
        << '"' << c.text << "\" " << c.n << " \"" << c.fill << '"';
  }
}

// Blocks count from 1 and start at (number - 1) * size. Block 3 of size 3 in "abcdefg" starts at 6
// and is the short last block "g"; block 4 would start at 9 and is empty. Negative values read as
// unsigned: -1 and -1 start at 65534 * 65535 = 4294770690, which needs all 32 bits of an unsigned
// product.
TEST_F(PositionsTest, GetBlock) {
  struct Case {
    std::string text;
    int16_t number;
    int16_t size;
    std::string expected;
  };
  const std::string hundred = Pattern(100);
  const Case cases[] = {
      {"abcdefg", 1, 3, "abc"},
      {"abcdefg", 2, 3, "def"},
      {"abcdefg", 3, 3, "g"},
      {"abcdefg", 4, 3, ""},
      {"abcdefg", 1, 100, "abcdefg"},
      {"abcdefg", 7, 1, "g"},
      {"abcdefg", 0, 3, ""},
      {"abcdefg", 1, 0, ""},
      {"", 1, 3, ""},
      {"a\0c\0"s, 2, 2, "c\0"s},
      // 4 x 16384 is 65536: a 16-bit start would wrap to 0 and give the first block again.
      {hundred, 16385, 4, ""},
      {hundred, -1, -1, ""},
      {hundred, 1, -1, hundred},
      {hundred, -32768, 1, ""},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    EXPECT_EQ(Take(CGETBLOCK(text.address(), c.number, c.size)), c.expected)
        << c.text.size() << " bytes, block " << c.number << " of " << c.size;
  }
}

// Position 0 acts like position 1. A position past the end returns the text unchanged, even if the
// count is the whole length, as with 4 and 3 in "abc"; -1 reads as 65535 and is past the end too.
// A count above the text length gives the empty string even from position 3, while a smaller one
// that runs past the end is cut there: position 5, count 3 in "abcdef" leaves "abcd".
TEST_F(PositionsTest, RemoveBlock) {
  struct Case {
    std::string text;
    int16_t position;
    int16_t count;
    std::string expected;
  };
  const Case cases[] = {
      {"abcdef", 2, 3, "aef"},
      {"abcdef", 0, 2, "cdef"},
      {"abcdef", 1, 2, "cdef"},
      {"abcdef", 7, 2, "abcdef"},
      {"abcdef", 6, 0, "abcdef"},
      {"abcdef", 1, 6, ""},
      {"abcdef", 3, 7, ""},
      {"abc", 1, 3, ""},
      {"abc", 4, 3, "abc"},
      {"abcdef", 4, 3, "abc"},
      {"abcdef", -1, 2, "abcdef"},
      {"abcdef", 2, -1, ""},
      {"", 1, 1, ""},
      {"a\0c\0e"s, 2, 2, "a\0e"s},
      // A block running past the end keeps the text before the position.
      {"abcdef", 5, 3, "abcd"},
      {"abcdef", 6, 5, "abcde"},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    EXPECT_EQ(Take(CREMOVEBLOCKCHAR(text.address(), c.position, c.count)), c.expected)
        << c.text << ' ' << c.position << ' ' << c.count;
  }
}

// The position is the number of text bytes kept in front of the insert. Past the end, and for -1
// read as 65535, the insert is appended. An empty text gives an empty result even when there is
// something to insert.
TEST_F(PositionsTest, InsertChars) {
  struct Case {
    std::string text;
    int16_t position;
    std::string insert;
    std::string expected;
  };
  const Case cases[] = {
      {"abc", 0, "X", "Xabc"},    {"abc", 1, "X", "aXbc"},          {"abc", 3, "X", "abcX"},
      {"abc", 99, "XY", "abcXY"}, {"abc", -1, "XY", "abcXY"},       {"abc", 2, "", "abc"},
      {"", 0, "X", ""},           {"a\0"s, 1, "\0\0"s, "a\0\0\0"s},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString insert = MakeString(c.insert);
    EXPECT_EQ(Take(CINSERTCHARS(text.address(), c.position, insert.address())), c.expected)
        << c.text << ' ' << c.position << ' ' << c.insert;
  }
}

// 65000 + 535 is exactly 65535 and passes; one byte more would need a length of 65536, and the
// result is then empty rather than cut short.
TEST_F(PositionsTest, InsertCharsRefusesResultsBeyondTheStringLimit) {
  OwnedString text = MakeString(std::string(65000, 'a'));
  OwnedString fits = MakeString(std::string(535, 'b'));
  OwnedString too_long = MakeString(std::string(536, 'b'));
  const std::string full = Take(CINSERTCHARS(text.address(), 10, fits.address()));
  ASSERT_EQ(full.size(), 65535u);
  EXPECT_EQ(full.substr(8, 4), "aabb");
  EXPECT_EQ(Take(CINSERTCHARS(text.address(), 10, too_long.address())), "");
}

// The pattern repeats from its start and is cut at the length: 5 bytes of "xy" are "xyxyx". An
// empty pattern gives an empty string, unlike an empty fill when resizing, which pads with zero
// bytes.
TEST_F(PositionsTest, CreateAndFill) {
  struct Case {
    int16_t length;
    std::string pattern;
    std::string expected;
  };
  const Case cases[] = {
      {5, "xy", "xyxyx"}, {5, "ab", "ababa"},  {3, "", ""},          {0, "x", ""},
      {4, "z", "zzzz"},   {2, "abcdef", "ab"}, {6, "abc", "abcabc"}, {5, "\0a"s, "\0a\0a\0"s},
  };
  for (const Case& c : cases) {
    OwnedString pattern = MakeString(c.pattern);
    EXPECT_EQ(Take(CCREATEANDFILL(c.length, pattern.address())), c.expected)
        << c.length << " of \"" << c.pattern << '"';
  }
}

// The fill doubles what it has laid down; every pattern length must still line up with a plain
// repetition, across the point where the doubling stops growing.
TEST_F(PositionsTest, FillPatternMatchesPlainRepetition) {
  for (std::size_t plen : {1u, 2u, 3u, 7u, 64u, 1000u, 16385u, 40000u}) {
    const std::string pattern = Pattern(plen);
    for (std::size_t n : {1u, 5u, 999u, 16384u, 16385u, 50001u, 65535u}) {
      std::vector<std::uint8_t> out(n, 0xEE);
      orbeline::strings::FillPattern(
          {reinterpret_cast<const std::uint8_t*>(pattern.data()), pattern.size()}, out);
      bool same = true;
      // Stopping at the first wrong byte keeps a later match from hiding it and leaves one message
      // per pair of lengths.
      for (std::size_t i = 0; i < n && same; ++i) {
        same = out[i] == static_cast<std::uint8_t>(pattern[i % plen]);
      }
      EXPECT_TRUE(same) << "pattern " << plen << ", target " << n;
    }
  }
}

// CFILL writes over the target's own bytes, so the length stays and the pattern repeats or is cut
// to fit. It returns -1 when it has filled and 0 when either string is empty, and in that case the
// target is untouched.
TEST_F(PositionsTest, FillOverwritesTheTargetInPlace) {
  struct Case {
    std::string target;
    std::string pattern;
    int16_t result;
    std::string after;
  };
  const Case cases[] = {
      {"12345", "ab", -1, "ababa"}, {"12345", "", 0, "12345"},        {"", "ab", 0, ""},
      {"123", "abcdef", -1, "abc"}, {"1234", "\0"s, -1, "\0\0\0\0"s}, {"\0\0\0"s, "xy", -1, "xyx"},
  };
  for (const Case& c : cases) {
    OwnedString target = MakeString(c.target);
    OwnedString pattern = MakeString(c.pattern);
    const HostString before = target.get();
    EXPECT_EQ(CFILL(target.address(), pattern.address()), c.result) << c.target;
    EXPECT_EQ(target.get(), before) << "the variable keeps its string";
    EXPECT_EQ(target.bytes(), c.after) << c.target;
    EXPECT_EQ(pattern.bytes(), c.pattern) << "the pattern is only read";
  }
}

// Target and pattern are the same memory here. The pattern is as long as the target, so a single
// repetition puts each byte onto itself.
TEST_F(PositionsTest, FillWithItselfLeavesTheTextAlone) {
  OwnedString text = MakeString("abc");
  EXPECT_EQ(CFILL(text.address(), text.address()), -1);
  EXPECT_EQ(text.bytes(), "abc");
}

// The shuffle the library's generator gives for a seed, written out from the generator's rule.
// The generator's state after the shuffle is given back when asked.
std::string ExpectedMix(std::string text, std::uint16_t seed, std::uint32_t* end_state = nullptr) {
  // The 32-bit state wraps on overflow as part of the rule, and a draw is its bits 16 to 30, so 0
  // to 32767. From seed 0 the first two draws are 38 and 7719; for "abc" they give i = 38 % 3 = 2
  // and j = 7719 % 3 = 0, so the first round turns it into "cba".
  std::uint32_t state = seed;
  auto draw = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<std::size_t>((state >> 16) & 0x7FFF);
  };
  const std::size_t n = text.size();
  for (std::size_t round = 0; round < n; ++round) {
    std::size_t i = draw() % n;
    std::size_t j = draw() % n;
    // An equal pair is drawn again once only, so a round takes two or four draws, and a second
    // equal pair swaps a byte with itself. With one byte the pair is always equal: the text stays,
    // yet the generator moves on by four draws.
    if (i == j) {
      i = draw() % n;
      j = draw() % n;
    }
    std::swap(text[i], text[j]);
  }
  if (end_state != nullptr) *end_state = state;
  return text;
}

TEST_F(PositionsTest, MixFollowsTheGeneratorSeededFromTheClock) {
  const std::string whole = "the quick brown fox\0jumps over the lazy dog"s;
  // Prefixes of 1 to 43 bytes fall on both sides of the 16-byte limit of the vector shuffle, and
  // from 20 bytes on they include the zero byte.
  for (std::size_t n = 1; n <= whole.size(); ++n) {
    const std::string text = whole.substr(0, n);
    OwnedString s = MakeString(text);
    // A second boundary between reading the clock and the call would change the seed; try again.
    bool done = false;
    for (int attempt = 0; attempt < 5 && !done; ++attempt) {
      const std::int64_t before = orbeline::frame::ClockSeconds();
      const std::string mixed = Take(CMIXCHARS(s.address()));
      // Only if the clock shows the same second on both sides of the call is before known to be
      // the time the call used; its low 16 bits are the seed.
      if (orbeline::frame::ClockSeconds() != before) continue;
      EXPECT_EQ(mixed, ExpectedMix(text, static_cast<std::uint16_t>(before & 0xFFFF))) << n;
      EXPECT_EQ(s.bytes(), text);
      done = true;
    }
    ASSERT_TRUE(done) << "the clock kept moving";
  }
}

// The processor levels of the shuffle: all of them (texts of up to 16 bytes with AVX-512, every
// draw worked out at once), without VBMI2 (in a vector register, eight draws at a time), and
// none (the plain walk).
const std::uint32_t kMixLevels[] = {
    orbeline::frame::cpu::kAll,
    orbeline::frame::cpu::kAll & ~orbeline::frame::cpu::kAvx512Vbmi2,
    0u,
};

// Texts of up to 16 bytes are shuffled in a vector register where the processor allows it:
// every length on both sides of that, at every level, shuffles as the generator's rule says.
TEST_F(PositionsTest, MixAtEveryLevelFollowsTheGenerator) {
  for (const std::uint32_t allowed : kMixLevels) {
    orbeline::frame::ScopedCpuFeatures level(allowed);
    for (std::size_t n = 1; n <= 40; ++n) {
      std::string text(n, ' ');
      // All bytes differ, letters up to index 19 and the values 20 to 39 after that, so a wrong
      // swap can't hide behind equal bytes.
      for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>(i < 20 ? 'a' + i : i);
      for (std::uint16_t seed = 0; seed < 300; seed = static_cast<std::uint16_t>(seed + 7)) {
        std::string mixed = text;
        orbeline::frame::RandomSession random;
        random.Seed(seed);
        orbeline::strings::MixBytesFrom(
            {reinterpret_cast<std::uint8_t*>(mixed.data()), mixed.size()}, random);
        std::uint32_t state = seed;
        ASSERT_EQ(mixed, ExpectedMix(text, seed, &state))
            << n << " bytes, seed " << seed << ", level " << allowed;
        // The generator is left where the draws of the shuffle leave it.
        ASSERT_EQ(random.Draw(), ((state * 214013u + 2531011u) >> 16) & 0x7FFF) << n;
      }
    }
  }
}

// Short texts at every level and under every seed there is: the seeds are what decide how
// often and where the pairs meet, which the AVX-512 path works out without walking the rounds.
// Both forms are held: in place, and from the text into another block.
TEST_F(PositionsTest, ShortMixUnderEverySeedFollowsTheGenerator) {
  for (const std::uint32_t allowed : kMixLevels) {
    orbeline::frame::ScopedCpuFeatures level(allowed);
    for (std::size_t n = 1; n <= 16; ++n) {
      std::string text(n, ' ');
      for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i);
      const orbeline::strings::Bytes bytes(reinterpret_cast<const std::uint8_t*>(text.data()), n);
      // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
      // would not end.
      for (std::uint32_t seed = 0; seed <= 0xFFFF; ++seed) {
        std::uint32_t state = 0;
        const std::string expected = ExpectedMix(text, static_cast<std::uint16_t>(seed), &state);
        std::string mixed = text;
        orbeline::frame::RandomSession random;
        random.Seed(static_cast<std::uint16_t>(seed));
        orbeline::strings::MixBytesFrom(
            {reinterpret_cast<std::uint8_t*>(mixed.data()), mixed.size()}, random);
        ASSERT_EQ(mixed, expected) << n << " bytes, seed " << seed << ", level " << allowed;
        ASSERT_EQ(random.State(), state) << n << " bytes, seed " << seed;
        std::string into(n, '\0');
        // The shuffle in place has moved the generator on, so it is seeded again to make both
        // forms start alike.
        random.Seed(static_cast<std::uint16_t>(seed));
        orbeline::strings::MixBytesFrom(
            bytes, {reinterpret_cast<std::uint8_t*>(into.data()), into.size()}, random);
        ASSERT_EQ(into, expected) << n << " bytes, seed " << seed << ", level " << allowed;
        ASSERT_EQ(random.State(), state) << n << " bytes, seed " << seed;
      }
    }
  }
}

// A draw is divided by multiplying and shifting: q = (x * m) >> shift, and the remainder is x - d
// * q. All draws from 0 to 0x7FFF are tried for the divisors 1 to 16, the text lengths that the
// short shuffle handles.
TEST_F(PositionsTest, DrawDivisorsGiveTheRemainderOfEveryDraw) {
  for (std::uint32_t d = 1; d <= 16; ++d) {
    const orbeline::strings::DrawDivisor divisor = orbeline::strings::kDrawDivisors[d];
    for (std::uint32_t x = 0; x <= 0x7FFF; ++x) {
      // Multiplied in 64 bits so that a product too large for 32 is caught instead of wrapping.
      const std::uint64_t product = std::uint64_t{x} * divisor.m;
      ASSERT_LT(product, std::uint64_t{1} << 32) << x << " mod " << d;  // one 32-bit lane
      const auto q = static_cast<std::uint32_t>(product >> divisor.shift);
      ASSERT_EQ(x - d * q, x % d) << x << " mod " << d;
    }
  }
}

// Several values sit where the quotient steps up: for d = 7 they include 6, 7, 8 and 13, with
// remainders 6, 0, 1 and 6, so a quotient off by one shows. The last is the largest 32-bit
// dividend.
TEST_F(PositionsTest, FastModuloEqualsTheRemainder) {
  for (std::uint32_t d = 1; d <= 65535; ++d) {
    const orbeline::strings::FastModulo mod(d);
    for (std::uint32_t x :
         {0u, 1u, d - 1, d, d + 1, 2 * d - 1, 12345u, 32767u, 65535u, 0xFFFFFFFFu}) {
      ASSERT_EQ(mod(x), x % d) << x << " mod " << d;
    }
  }
}

// Eight draws at once, and a step back over any of them, leave the generator exactly where the
// same draws one at a time would.
TEST_F(PositionsTest, DrawsEightAtOnceFollowTheGenerator) {
  for (const std::uint16_t seed :
       {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{12345}, std::uint16_t{65535}}) {
    for (std::size_t taken = 0; taken <= 8; ++taken) {
      orbeline::frame::RandomSession one_by_one;
      one_by_one.Seed(seed);
      orbeline::frame::RandomSession eight;
      eight.Seed(seed);
      std::uint16_t block[8];
      for (int round = 0; round < 3; ++round) {
        eight.DrawEight(block);
        for (std::size_t k = 0; k < 8; ++k) ASSERT_EQ(block[k], one_by_one.Draw()) << k;
      }
      eight.DrawEight(block);
      // DrawEight has moved the state on by eight draws; going back 8 - taken leaves it as if only
      // taken of them were used. With taken = 3, the next Draw must repeat block[3].
      eight.Rewind(8 - taken);
      for (std::size_t k = 0; k < taken; ++k) ASSERT_EQ(block[k], one_by_one.Draw());
      // The next draws agree: both states are the same.
      for (int k = 0; k < 20; ++k)
        ASSERT_EQ(eight.Draw(), one_by_one.Draw()) << seed << " " << taken;
    }
  }
}

// Here the dividends are tried in full, 0 to 65535, and the divisors are sampled; the FastModulo
// test does the reverse.
TEST_F(PositionsTest, SmallModuloEqualsTheRemainder) {
  for (std::uint32_t d : {1u, 2u, 3u, 7u, 12u, 15u, 16u, 17u, 255u, 1000u, 65535u}) {
    const orbeline::strings::SmallModulo mod(d);
    for (std::uint32_t x = 0; x < 65536; ++x) ASSERT_EQ(mod(x), x % d) << x << " mod " << d;
  }
}

// The seed comes from the clock, so the order isn't fixed. Sorting both sides compares which bytes
// there are and how many of each.
TEST_F(PositionsTest, MixKeepsTheBytes) {
  struct Case {
    std::string text;
  };
  const Case cases[] = {{"aabbc"}, {"x"}, {"ab"}, {"\0\0a\0"s}, {Pattern(1000)}};
  for (const Case& c : cases) {
    OwnedString s = MakeString(c.text);
    std::string mixed = Take(CMIXCHARS(s.address()));
    std::string sorted_in = c.text;
    std::sort(mixed.begin(), mixed.end());
    std::sort(sorted_in.begin(), sorted_in.end());
    EXPECT_EQ(mixed, sorted_in) << c.text.size() << " bytes";
  }
  OwnedString empty = MakeString("");
  EXPECT_EQ(Take(CMIXCHARS(empty.address())), "");
}

// A draw is at most 32767, and draw % 40000 leaves it as it is, so no swap reaches index 32768 or
// above. The last check makes sure that the bytes below did move.
TEST_F(PositionsTest, MixNeverMovesBytesBeyondTheDrawRange) {
  const std::string text = Pattern(40000);
  OwnedString s = MakeString(text);
  const std::string mixed = Take(CMIXCHARS(s.address()));
  ASSERT_EQ(mixed.size(), text.size());
  EXPECT_EQ(mixed.substr(32768), text.substr(32768));
  EXPECT_NE(mixed.substr(0, 32768), text.substr(0, 32768));
}

// The shared generator is held for a whole call: shuffles from many threads at once keep their
// bytes and never race on the generator.
TEST_F(PositionsTest, ConcurrencyOfMixesFromManyThreads) {
  const std::string text = Pattern(300);
  std::string sorted_in = text;
  std::sort(sorted_in.begin(), sorted_in.end());
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      OwnedString s = MakeString(text);
      for (int i = 0; i < 100; ++i) {
        std::string mixed = Take(CMIXCHARS(s.address()));
        std::sort(mixed.begin(), mixed.end());
        if (mixed != sorted_in) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(PositionsTest, NoScratchGivesTheEmptyString) {
  // Both strings are made before the budget drops to zero. With scratch memory, each call checked
  // for an empty result below would return some text, so the empty string can only come from the
  // refused block.
  OwnedString text = MakeString("abcdef");
  OwnedString other = MakeString("XY");
  ScratchBudget none(0);
  EXPECT_EQ(Take(CREVERSE(text.address())), "");
  EXPECT_EQ(Take(CONECHARFROMLEFT(text.address(), 1)), "");
  EXPECT_EQ(Take(CONECHARFROMRIGHT(text.address(), 1)), "");
  EXPECT_EQ(Take(CBLOCKCHARFROMLEFT(text.address(), 1)), "");
  EXPECT_EQ(Take(CBLOCKCHARFROMRIGHT(text.address(), 1)), "");
  EXPECT_EQ(Take(CSCROLLL(text.address())), "");
  EXPECT_EQ(Take(CSCROLLR(text.address())), "");
  EXPECT_EQ(Take(CGETBLOCK(text.address(), 1, 2)), "");
  EXPECT_EQ(Take(CCREATEANDFILL(4, other.address())), "");
  EXPECT_EQ(Take(CRESIZESTRING(text.address(), 9)), "");
  EXPECT_EQ(Take(CRESIZESTRINGANDFILL(text.address(), 9, other.address())), "");
  EXPECT_EQ(Take(CREMOVEONECHAR(text.address(), 1)), "");
  EXPECT_EQ(Take(CREMOVEBLOCKCHAR(text.address(), 1, 2)), "");
  EXPECT_EQ(Take(CINSERTCHARS(text.address(), 1, other.address())), "");
  EXPECT_EQ(Take(CMIXCHARS(text.address())), "");
  // The routines that need no working block still answer.
  EXPECT_EQ(CISPALINDROME(text.address()), 0);
  // Runs last because it overwrites the text: "XY" laid over six bytes gives "XYXYXY".
  EXPECT_EQ(CFILL(text.address(), other.address()), -1);
  EXPECT_EQ(text.bytes(), "XYXYXY");
}

// Position 65535 is passed as -1 and picks index 65534. Dropping 65534 bytes, passed as -2, leaves
// the same last byte. Block 2 of size 32768 starts at index 32768 and is one byte short of full.
TEST_F(PositionsTest, LongestTextIsReadWhole) {
  const std::string text = Pattern(65535);
  OwnedString s = MakeString(text);
  EXPECT_EQ(Take(CREVERSE(s.address())), std::string(text.rbegin(), text.rend()));
  EXPECT_EQ(Take(CONECHARFROMRIGHT(s.address(), 1)), text.substr(65534));
  EXPECT_EQ(Take(CONECHARFROMLEFT(s.address(), -1)), text.substr(65534));
  EXPECT_EQ(Take(CBLOCKCHARFROMRIGHT(s.address(), -2)), text.substr(65534));
  EXPECT_EQ(Take(CGETBLOCK(s.address(), 2, -32768)), text.substr(32768));
}

}  // namespace
