/*
 * Calls the field, part, count and align routines of the C interface with tables of counted
 * strings, and then holds the cores behind them against slower reference code. Call and Get build
 * the argument strings, pass their addresses and turn the returned handle into a std::string with
 * Take. The table tests share one piece of state, the library-wide default separator, which the
 * fixture sets to '|' before and after a test so that the order of tests doesn't matter. The core
 * tests use no fixture: they compare views into the text with WalkField, or scan results with hit
 * positions gathered byte by byte.
 */
#include "strings/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frame/call_conventions.h"
#include "frame/process_state.h"
#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

std::string Str(strings::Bytes b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// Every test may change the library-wide default separator; each starts and ends with "|".
class FieldsTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Written straight to the shared state, so the starting value doesn't depend on
    // CSETDEFAULTSEPARATOR, which is itself tested here.
    frame::State().defaultSeparator.store('|');
  }
  void TearDown() override {
    frame::State().defaultSeparator.store('|');
    LibraryTest::TearDown();
  }
};

using Routine3 = HostString (*)(HostString*, HostString*, int16_t);

// The routines take the address of a string variable, so both arguments are named locals that live
// until Take has finished.
std::string Call(Routine3 routine, std::string_view text, std::string_view sep, int16_t n) {
  OwnedString t = MakeString(text);
  OwnedString s = MakeString(sep);
  return Take(routine(t.address(), s.address(), n));
}

std::string Get(std::string_view text, int16_t n) {
  OwnedString t = MakeString(text);
  return Take(CGET(t.address(), n));
}

// The separator is a string because CGETIN and CGETINR use only its first byte, while CTOKENIN
// splits at any byte of it.
struct FieldCase {
  std::string text;
  std::string sep;
  int16_t field;
  std::string expected;
};

// Fields count from 1, and a missing field, an empty one and a number below 1 all give the empty
// string.
TEST_F(FieldsTest, FieldFromTheLeft) {
  const std::vector<FieldCase> cases = {
      {"a|b|c", "|", 1, "a"},
      {"a|b|c", "|", 2, "b"},
      {"a|b|c", "|", 3, "c"},  // one more than the separators: the last field
      {"a|b|c", "|", 4, ""},   // one more again: missing
      {"a||c", "|", 2, ""},    // empty field between two separators
      {"a||c", "|", 3, "c"},
      {"|a", "|", 1, ""},
      {"a|", "|", 2, ""},
      {"abc", "|", 1, "abc"},  // no separator: the whole text is field 1
      {"abc", "|", 2, ""},
      {"a,b,c", ",;", 2, "b"},  // only the first byte of the separator counts
      {"a;b,c", ",;", 2, "c"},
      {"A|a", "a", 1, "A|"},  // exact comparison, no case folding
      {"a\0b|c"s, "|", 1, "a\0b"s},
      {"x\0y\0z"s, "\0"s, 2, "y"},  // the zero byte as a separator
      {"\xff\x80|\xfe"s, "\x80"s, 2, "|\xfe"s},
      {"a|b|c", "|", 0, ""},
      {"a|b|c", "|", -1, ""},
      {"a|b|c", "|", INT16_MIN, ""},  // signed: 0x8000 is not field 32,768
      {"a|b|c", "|", INT16_MAX, ""},
      {"", "|", 1, ""},
      {"a|b", "", 1, ""},  // an empty separator selects nothing
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(Call(CGETIN, c.text, c.sep, c.field), c.expected)
        << "text \"" << c.text << "\" field " << c.field;
  }
}

// Numbering runs from the end but the bytes keep their order. In "a,b;c" with ",;" only the comma
// separates, so field 1 is "b;c".
TEST_F(FieldsTest, FieldFromTheRight) {
  const std::vector<FieldCase> cases = {
      {"a|b|c", "|", 1, "c"},       {"a|b|c", "|", 2, "b"},
      {"a|b|c", "|", 3, "a"},       {"a|b|c", "|", 4, ""},
      {"ab|cd", "|", 1, "cd"},  // own byte order
      {"a||c", "|", 2, ""},         {"a|", "|", 1, ""},
      {"|a", "|", 2, ""},           {"abc", "|", 1, "abc"},
      {"abc", "|", 2, ""},          {"a,b;c", ",;", 1, "b;c"},
      {"p\0q|r"s, "|", 2, "p\0q"s}, {"a|b", "|", 0, ""},
      {"a|b", "|", -3, ""},         {"", "|", 1, ""},
      {"a|b", "", 1, ""},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(Call(CGETINR, c.text, c.sep, c.field), c.expected)
        << "text \"" << c.text << "\" field " << c.field;
  }
}

// Neighbouring separators aren't merged: "a,;c" has two of them, so field 2 is empty and field 3
// is "c". Repeating a byte in the set changes nothing.
TEST_F(FieldsTest, FieldWhereAnyByteOfASetSeparates) {
  const std::vector<FieldCase> cases = {
      {"a,b;c", ",;", 1, "a"},   {"a,b;c", ",;", 2, "b"},
      {"a,b;c", ",;", 3, "c"},   {"a,b;c", ",;", 4, ""},
      {"a,;c", ",;", 2, ""},     {"a,;c", ",;", 3, "c"},
      {"a b\tc", " \t", 3, "c"}, {"a\0b c"s, "\0 "s, 2, "b"},  // zero byte inside the set
      {"a,b", ",,,", 2, "b"},    {"abc", "xyz", 1, "abc"},
      {"a,b", ",", 0, ""},       {"a,b", ",", -1, ""},
      {"", ",", 1, ""},          {"a,b", "", 1, ""},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(Call(CTOKENIN, c.text, c.sep, c.field), c.expected)
        << "text \"" << c.text << "\" field " << c.field;
  }
}

// For CGETINPART, -1 selects the part before the first separator and any other value the part
// after it; for CGETINPARTR, -1 selects the part after the last separator and any other value the
// part before it. With "a=b=c", -1 gives "a" and "c", and 0 gives "b=c" and "a=b". An empty
// separator gives the empty string on both sides.
TEST_F(FieldsTest, PartsAroundTheFirstAndLastSeparator) {
  struct Case {
    std::string text;
    std::string sep;
    int16_t which;
    std::string first;  // CGETINPART
    std::string last;   // CGETINPARTR
  };
  const std::vector<Case> cases = {
      {"key=value", "=", -1, "key", "value"},
      {"key=value", "=", 0, "value", "key"},
      {"a=b=c", "=", -1, "a", "c"},
      {"a=b=c", "=", 0, "b=c", "a=b"},
      {"a=b=c", "=", 1, "b=c", "a=b"},  // any value but -1 is the other side
      {"a=b=c", "=", -2, "b=c", "a=b"},
      {"a=b=c", "=", INT16_MIN, "b=c", "a=b"},
      {"novalue", "=", -1, "", "novalue"},  // the part after a missing separator is the text
      {"novalue", "=", 0, "novalue", ""},
      {"dir/sub/f.txt", "/", -1, "dir", "f.txt"},
      {"dir/sub/f.txt", "/", 0, "sub/f.txt", "dir/sub"},
      {"=x", "=", -1, "", "x"},  // separator at the very start: an empty part
      {"x=", "=", 0, "", "x"},
      {"a\0=b\0"s, "=", -1, "a\0"s, "b\0"s},
      {"", "=", -1, "", ""},
      {"a=b", "", -1, "", ""},
      {"a=b", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(CGETINPART, c.text, c.sep, c.which), c.first)
        << "text \"" << c.text << "\" which " << c.which;
    EXPECT_EQ(Call(CGETINPARTR, c.text, c.sep, c.which), c.last)
        << "text \"" << c.text << "\" which " << c.which;
  }
}

// Without a "=" in the text CGETINPART yields all 7 bytes, and CALIGN at width 7 adds no blank.
// The contents therefore match the argument, and only comparing handles tells a new string from
// the old one.
TEST_F(FieldsTest, WholeTextResultIsANewStringAndTheArgumentIsUntouched) {
  OwnedString text = MakeString("novalue");
  OwnedString sep = MakeString("=");
  OwnedString part(CGETINPART(text.address(), sep.address(), 0));
  OwnedString aligned(CALIGN(text.address(), 0, 7));
  EXPECT_NE(part.get(), text.get());
  EXPECT_NE(aligned.get(), text.get());
  EXPECT_EQ(part.bytes(), "novalue");
  EXPECT_EQ(aligned.bytes(), "novalue");
  EXPECT_EQ(text.bytes(), "novalue");
}

TEST_F(FieldsTest, CountOfSeparators) {
  struct Case {
    std::string text;
    std::string sep;
    int16_t expected;
  };
  const std::vector<Case> cases = {
      {"a|b||c", "|", 3}, {"abc", "|", 0},      {"abc", "", 0},   {"", "|", 0},
      {"|||", "|x", 3},   {"\0a\0"s, "\0"s, 2}, {"aAaA", "a", 2},
  };
  for (const Case& c : cases) {
    OwnedString t = MakeString(c.text);
    OwnedString s = MakeString(c.sep);
    EXPECT_EQ(CCOUNT(t.address(), s.address()), c.expected) << "text \"" << c.text << "\"";
  }
}

// As signed 16-bit values these counts would read 40000 - 65536 = -25536 and -1, so the result
// goes through AsUnsigned before it is compared.
TEST_F(FieldsTest, CountAbove32767IsTheUnsignedFigure) {
  for (const std::size_t n : {std::size_t{40000}, std::size_t{65535}}) {
    OwnedString t = MakeString(std::string(n, ','));
    OwnedString s = MakeString(",");
    EXPECT_EQ(frame::AsUnsigned(CCOUNT(t.address(), s.address())), n);
  }
}

TEST_F(FieldsTest, LongestTextIsReadWhole) {
  std::string text(65535, 'x');
  // Only index 65534 follows the separator, so field 2 from the left is one byte and field 2 from
  // the right is the 65533 bytes before it.
  text[65533] = '|';
  OwnedString t = MakeString(text);
  ASSERT_EQ(t.bytes().size(), 65535u);
  OwnedString s = MakeString("|");
  EXPECT_EQ(Take(CGETIN(t.address(), s.address(), 2)), "x");
  EXPECT_EQ(Take(CGETINR(t.address(), s.address(), 2)), std::string(65533, 'x'));
  EXPECT_EQ(Take(CGET(t.address(), 1)).size(), 65533u);
}

TEST_F(FieldsTest, DefaultSeparatorIsSharedAndChangedOnlyByANonEmptyArgument) {
  EXPECT_EQ(Get("a|b|c", 2), "b");
  EXPECT_EQ(Get("a||c", 2), "");
  EXPECT_EQ(Get("a|b", 0), "");
  EXPECT_EQ(Get("", 1), "");

  struct Step {
    std::string set;  // argument of CSETDEFAULTSEPARATOR
    std::string text;
    int16_t field;
    std::string expected;
  };
  // The steps build on each other and must stay in order: the empty argument in the third expects
  // the ';' that the first two set.
  const std::vector<Step> steps = {
      {";", "a;b", 2, "b"},      {";", "a|b", 1, "a|b"},
      {"", "a;b", 2, "b"},        // empty argument: unchanged
      {",;", "a,b;c", 2, "b;c"},  // only the first byte is taken
      {"\0"s, "a\0b"s, 2, "b"},   // the zero byte of a counted string
      {"|", "a|b", 2, "b"},
  };
  for (const Step& s : steps) {
    OwnedString arg = MakeString(s.set);
    CSETDEFAULTSEPARATOR(arg.address());
    EXPECT_EQ(Get(s.text, s.field), s.expected) << "after setting \"" << s.set << "\"";
  }
  CSETDEFAULTSEPARATOR(nullptr);  // a null variable reads as the empty string
  EXPECT_EQ(Get("a|b", 2), "b");
}

struct AlignCase {
  std::string text;
  int16_t mode;
  int16_t width;
  std::string expected;
};

// A positive mode pads on the right, a negative one on the left, and zero on both sides. Centring
// "abc" at width 6 has 3 blanks to place, 2 left and 1 right. An empty text gives an empty result
// even at width 5, as does a width of zero or less.
TEST_F(FieldsTest, AlignPadsToTheWidth) {
  const std::vector<AlignCase> cases = {
      {"abc", 1, 6, "abc   "},
      {"abc", INT16_MAX, 6, "abc   "},
      {"abc", -1, 6, "   abc"},
      {"abc", INT16_MIN, 6, "   abc"},  // the mode is tested for sign
      {"abc", 0, 6, "  abc "},          // the odd blank goes left
      {"abc", 0, 7, "  abc  "},
      {"abc", 0, 4, " abc"},
      {"abc", 0, 3, "abc"},
      {"a\0c"s, 0, 5, " a\0c "s},
      // Narrower than the text: the first width bytes, in every mode.
      {"abcdef", -1, 2, "ab"},
      {"abcdef", 0, 2, "ab"},
      {"abcdef", 1, 2, "ab"},
      {"abc", 0, 0, ""},
      {"abc", 1, -1, ""},
      {"abc", 1, INT16_MIN, ""},  // signed: not a width of 32,768
      {"", 1, 5, ""},
  };
  for (const AlignCase& c : cases) {
    OwnedString t = MakeString(c.text);
    EXPECT_EQ(Take(CALIGN(t.address(), c.mode, c.width)), c.expected)
        << "text \"" << c.text << "\" mode " << c.mode << " width " << c.width;
  }
  OwnedString t = MakeString("x");
  const std::string widest = Take(CALIGN(t.address(), -1, INT16_MAX));
  ASSERT_EQ(widest.size(), 32767u);
  EXPECT_EQ(widest.back(), 'x');
  EXPECT_EQ(widest.find_first_not_of(' '), 32766u);
}

// With no scratch allowed, only a result longer than the text can fail, here 5 bytes to 8, and it
// fails as an empty string. Widths 3 and 5 need no blanks and still answer.
TEST_F(FieldsTest, WithoutScratchMemoryOnlyPaddingFails) {
  ScratchBudget none(0);
  OwnedString text = MakeString("a|b|c");
  OwnedString sep = MakeString("|");
  EXPECT_EQ(Take(CALIGN(text.address(), 1, 8)), "");
  // Nothing else takes a working block, so nothing else fails.
  EXPECT_EQ(Take(CALIGN(text.address(), 1, 3)), "a|b");
  EXPECT_EQ(Take(CALIGN(text.address(), 1, 5)), "a|b|c");
  EXPECT_EQ(Take(CGET(text.address(), 2)), "b");
  EXPECT_EQ(Take(CGETIN(text.address(), sep.address(), 3)), "c");
  EXPECT_EQ(Take(CGETINR(text.address(), sep.address(), 3)), "a");
  EXPECT_EQ(Take(CTOKENIN(text.address(), sep.address(), 2)), "b");
  EXPECT_EQ(Take(CGETINPART(text.address(), sep.address(), 0)), "b|c");
  EXPECT_EQ(Take(CGETINPARTR(text.address(), sep.address(), 0)), "a|b");
  EXPECT_EQ(CCOUNT(text.address(), sep.address()), 2);
}

// ---- The cores against the field walk as stated: byte by byte, counting separators. ----

std::string WalkField(std::string_view text, std::string_view set, int n) {
  if (text.empty() || n <= 0 || set.empty()) return "";
  int k = 0;
  std::size_t start = 0;
  std::size_t length = 0;
  // start and length describe the field being read, and k counts the separators passed. The walk
  // stops at separator n, which closes field n, before start and length are reset.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (set.find(text[i]) != std::string_view::npos) {
      ++k;
      if (k == n) break;
      start = i + 1;
      length = 0;
    } else {
      ++length;
    }
  }
  // The field exists if its closing separator was met (k == n) or the text ended inside it (k == n
  // - 1). For "a|b" and n = 2 the walk ends with k = 1, start 2 and length 1, giving "b"; for n =
  // 3, k = 1 fits neither and the result is empty.
  if ((k == n || k == n - 1) && length != 0) return std::string(text.substr(start, length));
  return "";
}

std::string Reversed(std::string_view s) {
  return {s.rbegin(), s.rend()};
}

// Texts of every length around the 64- and 128-byte blocks of the vector scans, dense and sparse
// in separators, with each field number from 0 to two past the last field.
TEST(FieldCores, AgreeWithTheFieldWalkAtEveryLength) {
  std::mt19937 random(12345);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  for (const std::size_t n : {511u, 512u, 513u, 4095u, 4096u, 65535u}) lengths.push_back(n);
  for (const std::size_t length : lengths) {
    for (const unsigned density : {2u, 9u, 100u}) {
      std::string text(length, 'x');
      for (char& ch : text) {
        const auto r = static_cast<unsigned>(random() % density);
        ch = r == 0 ? '|' : (r == 1 ? ';' : static_cast<char>('a' + random() % 3));
      }
      const int fields = static_cast<int>(std::count(text.begin(), text.end(), '|')) + 1;
      // Above 200 fields the middle numbers are sampled to limit the cost: 1000 fields give a step
      // of 20.
      const int step = fields > 200 ? fields / 50 : 1;
      for (int n = 0; n <= fields + 2; n += (n > 3 && n < fields - 3) ? step : 1) {
        const std::string left = WalkField(text, "|", n);
        ASSERT_EQ(Str(strings::FieldFromLeft(AsBytes(text), '|', n)), left)
            << "length " << length << " field " << n;
        // The reference reverses the text, takes field n from the left and reverses it back, which
        // restores the byte order.
        ASSERT_EQ(Str(strings::FieldFromRight(AsBytes(text), '|', n)),
                  Reversed(WalkField(Reversed(text), "|", n)))
            << "length " << length << " field " << n;
        ASSERT_EQ(Str(strings::FieldInSet(AsBytes(text), AsBytes("|;"), n)),
                  WalkField(text, "|;", n))
            << "length " << length << " field " << n;
      }
    }
  }
}

TEST(FieldCores, EveryScanLevelFindsTheSameBytes) {
  std::mt19937 random(777);
  for (const auto level : {strings::scan::Level::kScalar, strings::scan::Level::kAvx2}) {
    if (!strings::scan::Supported(level)) continue;
    for (std::size_t length = 0; length <= 400; ++length) {
      std::vector<std::uint8_t> text(length);
      for (auto& b : text) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0xA5 : random());
      std::vector<std::size_t> hits;
      // Hits are read from the finished text because random() can produce 0xA5 by itself too.
      for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == 0xA5) hits.push_back(i);
      }
      const strings::Bytes view(text);
      ASSERT_EQ(strings::scan::Count(view, 0xA5, level), hits.size()) << "length " << length;
      // k goes one past the last hit, where both directions must answer with the text length. With
      // hits at 2 and 5 in 8 bytes, k = 1 gives 2 and 5, k = 2 gives 5 and 2, and k = 3 gives 8
      // twice.
      for (std::size_t k = 1; k <= hits.size() + 1; ++k) {
        const std::size_t first = k <= hits.size() ? hits[k - 1] : length;
        const std::size_t last = k <= hits.size() ? hits[hits.size() - k] : length;
        ASSERT_EQ(strings::scan::NthFromStart(view, 0xA5, k, level), first)
            << "length " << length << " k " << k;
        ASSERT_EQ(strings::scan::NthFromEnd(view, 0xA5, k, level), last)
            << "length " << length << " k " << k;
      }
    }
    // Many matches in one text: a count that passes a byte lane's 255 must carry.
    const std::vector<std::uint8_t> all(65535, 0x7C);
    EXPECT_EQ(strings::scan::Count(all, 0x7C, level), 65535u);
    EXPECT_EQ(strings::scan::NthFromStart(all, 0x7C, 65535, level), 65534u);
    EXPECT_EQ(strings::scan::NthFromEnd(all, 0x7C, 65535, level), 0u);
  }
}

// PadInto pads an empty text to two blanks, whereas CALIGN returns the empty string for one.
TEST(FieldCores, PaddingFillsExactlyItsBuffer) {
  struct Case {
    std::string text;
    strings::Alignment alignment;
    std::size_t width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ab", strings::Alignment::kCentre, 5, "  ab "},
      {"ab", strings::Alignment::kCentre, 3, " ab"},
      {"ab", strings::Alignment::kRight, 2, "ab"},
      {"", strings::Alignment::kLeft, 2, "  "},
  };
  for (const Case& c : cases) {
    // A guard byte after the buffer must survive.
    std::vector<std::uint8_t> out(c.width + 1, 0xEE);
    // The view covers only width bytes and leaves the guard outside. A byte that isn't written
    // keeps 0xEE and fails the comparison.
    strings::PadInto(AsBytes(c.text), c.alignment, strings::MutableBytes(out.data(), c.width));
    EXPECT_EQ(std::string(out.begin(), out.end() - 1), c.expected);
    EXPECT_EQ(out.back(), 0xEE);
  }
}

}  // namespace
}  // namespace orbeline::test
