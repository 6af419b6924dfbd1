/*
 * Checks the routines that test whether a whole text belongs to a character class, and those that
 * read or complement the digits and bytes of a text. The class tests are held against small
 * predicates written from ranges, paired with their routines in one table that several tests loop
 * over, so an error in the library's own table cannot hide in the expectations. Most calls go
 * through one helper that puts the text in a library string and passes the address of its
 * variable. Truth is answered as -1 and falsehood as 0.
 */
#include "strings/classes.h"

#include <cstdint>
#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using ClassRoutine = int16_t (*)(HostString*);

class CharacterClasses : public LibraryTest {};
class DigitRoutines : public LibraryTest {};

int16_t Call(ClassRoutine routine, std::string_view text) {
  // The string must be a named variable, because the routine takes the address of the caller's
  // handle and reads the text through it.
  OwnedString s = MakeString(text);
  return routine(s.address());
}

// Membership written out from the classes' definitions, independently of the table.
bool InRange(int b, int lo, int hi) {
  return b >= lo && b <= hi;
}
bool RefUpper(int b) {
  return InRange(b, 'A', 'Z');
}
bool RefLower(int b) {
  return InRange(b, 'a', 'z');
}
bool RefDigit(int b) {
  return InRange(b, '0', '9');
}
bool RefAlpha(int b) {
  return RefUpper(b) || RefLower(b);
}
bool RefAlnum(int b) {
  return RefAlpha(b) || RefDigit(b);
}
bool RefHex(int b) {
  return RefDigit(b) || InRange(b, 'A', 'F') || InRange(b, 'a', 'f');
}
bool RefCsym(int b) {
  return RefAlnum(b) || b == '_';
}
// Differs from RefCsym only in leaving out the digits: "a1" passes there and fails here.
bool RefCsymf(int b) {
  return RefAlpha(b) || b == '_';
}
// Everything visible in ASCII that is neither letter nor digit, so the underscore belongs and the
// space, at 0x20, does not.
bool RefPunct(int b) {
  return InRange(b, 0x21, 0x7E) && !RefAlnum(b);
}
// The range takes in tab, line feed, vertical tab, form feed and carriage return.
bool RefSpace(int b) {
  return InRange(b, 0x09, 0x0D) || b == 0x20;
}
bool RefAscii(int b) {
  return b < 0x80;
}

// The predicate takes an int from 0 to 255. A plain char might be negative, and a byte such as
// 0xE9 would then pass for ASCII.
struct ClassCase {
  const char* name;
  ClassRoutine routine;
  bool (*member)(int);
};

// A routine added here is covered by both the test of all byte values and the test of the empty
// string. Its predicate must accept at least one byte, or the search for a sample would not end
// properly.
const ClassCase kClassRoutines[] = {
    {"CISDIGIT", CISDIGIT, RefDigit}, {"CISALPHA", CISALPHA, RefAlpha},
    {"CISLOWER", CISLOWER, RefLower}, {"CISUPPER", CISUPPER, RefUpper},
    {"CISXDIGIT", CISXDIGIT, RefHex}, {"CISALNUM", CISALNUM, RefAlnum},
    {"CISCSYM", CISCSYM, RefCsym},    {"CISCSYMF", CISCSYMF, RefCsymf},
    {"CISPUNCT", CISPUNCT, RefPunct}, {"CISSPACE", CISSPACE, RefSpace},
    {"CISASCII", CISASCII, RefAscii}, {"CCHECKNUMERICITY", CCHECKNUMERICITY, RefDigit},
};

TEST_F(CharacterClasses, EveryByteValueThroughEveryClassTest) {
  for (const ClassCase& c : kClassRoutines) {
    int sample = 0;
    while (!c.member(sample)) ++sample;
    // The sample is the lowest member of the class: '0' for the digits, the zero byte for
    // CISASCII. The last byte after this run alone decides the answer, so a routine that stopped
    // early would be caught.
    const std::string run(100, static_cast<char>(sample));
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const int16_t expected = c.member(b) ? -1 : 0;
      EXPECT_EQ(Call(c.routine, one), expected) << c.name << " of byte " << b;
      // The same byte after a long run of members must give the same answer.
      EXPECT_EQ(Call(c.routine, run + one), expected) << c.name << " of run + byte " << b;
    }
  }
}

// The other tests reach the table only through the routines; this one reads the control and blank
// flags directly. Byte 0x7F counts as control, and bytes from 0x80 up carry no flag at all.
TEST_F(CharacterClasses, TableFlagsMatchTheClassicClassification) {
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t f = strings::ClassFlags(static_cast<std::uint8_t>(b));
    EXPECT_EQ((f & strings::kControlFlag) != 0, b < 0x20 || b == 0x7F) << b;
    EXPECT_EQ((f & strings::kBlankFlag) != 0, b == 0x20) << b;
    if (b >= 0x80) {
      EXPECT_EQ(f, 0) << b;
    }
  }
}

// One byte outside the class is enough for 0, wherever it stands, and an empty text is in no
// class. "0x1F" fails as hexadecimal because of its x.
TEST_F(CharacterClasses, ExamplesOfWholeTexts) {
  struct Case {
    ClassRoutine routine;
    const char* name;
    std::string text;
    int16_t expected;
  };
  const Case cases[] = {
      {CISDIGIT, "CISDIGIT", "0123", -1},
      {CISDIGIT, "CISDIGIT", "12a", 0},
      {CISDIGIT, "CISDIGIT", "", 0},
      {CISDIGIT, "CISDIGIT", "1 2", 0},
      {CISALPHA, "CISALPHA", "abcXYZ", -1},
      {CISALPHA, "CISALPHA", "abc\xE9", 0},
      {CISLOWER, "CISLOWER", "abc", -1},
      {CISLOWER, "CISLOWER", "abC", 0},
      {CISUPPER, "CISUPPER", "ABC", -1},
      {CISUPPER, "CISUPPER", "ABc", 0},
      {CISXDIGIT, "CISXDIGIT", "09afAF", -1},
      {CISXDIGIT, "CISXDIGIT", "0x1F", 0},
      {CISALNUM, "CISALNUM", "a1B2", -1},
      {CISALNUM, "CISALNUM", "a_1", 0},
      {CISCSYM, "CISCSYM", "a_b", -1},
      {CISCSYM, "CISCSYM", "_x1", -1},
      {CISCSYM, "CISCSYM", "a-b", 0},
      {CISCSYMF, "CISCSYMF", "ab_", -1},
      {CISCSYMF, "CISCSYMF", "a1", 0},
      {CISPUNCT, "CISPUNCT", "!?", -1},
      {CISPUNCT, "CISPUNCT", "_", -1},
      {CISPUNCT, "CISPUNCT", "! ", 0},
      {CISSPACE, "CISSPACE", "\t\r\n ", -1},
      {CISSPACE, "CISSPACE", "\v\f", -1},
      {CISSPACE, "CISSPACE", " x", 0},
      {CISASCII, "CISASCII", std::string("\x00\x7F", 2), -1},
      {CISASCII, "CISASCII", "abc\x80", 0},
      {CCHECKNUMERICITY, "CCHECKNUMERICITY", "0123", -1},
      {CCHECKNUMERICITY, "CCHECKNUMERICITY", "-12", 0},
      {CCHECKNUMERICITY, "CCHECKNUMERICITY", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Call(c.routine, c.text), c.expected) << c.name << "(" << c.text << ")";
}

TEST_F(CharacterClasses, AByteOutsideTheClassIsFoundAnywhereInALongText) {
  struct Case {
    ClassRoutine routine;
    char member;
    char stranger;
  };
  const Case cases[] = {{CISDIGIT, '7', 'x'}, {CISALPHA, 'q', '5'}, {CISCSYM, '_', '-'},
                        {CISCSYMF, 'Z', '9'}, {CISSPACE, ' ', '_'}, {CISASCII, '~', '\x80'},
                        {CISPUNCT, '#', 'a'}, {CISXDIGIT, 'f', 'g'}};
  const std::size_t length = 1000;
  for (const Case& c : cases) {
    std::string text(length, c.member);
    EXPECT_EQ(Call(c.routine, text), -1) << c.member;
    // The places are the first and last byte and the neighbourhoods of 64 and 512, where a routine
    // that works in blocks would pass from one to the next.
    for (std::size_t at : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                           std::size_t{511}, length - 1}) {
      std::string bad = text;
      bad[at] = c.stranger;
      EXPECT_EQ(Call(c.routine, bad), 0) << c.member << " with " << c.stranger << " at " << at;
    }
  }
}

TEST_F(CharacterClasses, EveryTestOfTheEmptyStringIsFalse) {
  // A null handle is an empty string here. The last check goes one step further and passes no
  // variable at all, which must also answer 0.
  HostString none = nullptr;
  for (const ClassCase& c : kClassRoutines) EXPECT_EQ(c.routine(&none), 0) << c.name;
  EXPECT_EQ(CISISBN(&none), 0);
  EXPECT_EQ(CISDIGIT(nullptr), 0);
}

TEST_F(CharacterClasses, ClassNumbersOutsideTheRangeHoldNothing) {
  // Both bytes are digits, so the false answers can come only from the class number and not from
  // the text.
  const std::uint8_t digits[] = {'1', '2'};
  EXPECT_FALSE(strings::ClassTest(digits, static_cast<strings::CharClass>(0)));
  EXPECT_FALSE(strings::ClassTest(digits, static_cast<strings::CharClass>(13)));
  EXPECT_FALSE(strings::InClass('1', static_cast<strings::CharClass>(200)));
}

// Ten digits are weighted 10 down to 1 and the sum must divide by 11: 0306406152 gives
// 27+42+24+24+3+10+2 = 132, which is 12 times 11, while a final 3 gives 133. Other characters are
// skipped, and any count of digits but ten fails.
TEST_F(DigitRoutines, IsbnCheck) {
  const struct {
    const char* text;
    int16_t expected;
  } cases[] = {
      {"0-306-40615-2", -1},
      {"0306406152", -1},
      {"0-306-40615-3", 0},
      {"080442957X", 0},  // the check character X is skipped, leaving nine digits
      {"99921-58-10-7", -1},
      {"03064061520", 0},  // eleven digits
      {"030640615", 0},    // nine digits
      {"ISBN 0 306 40615 2", -1},
      {"0000000000", -1},
      {"", 0},
      {"---", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(CISISBN, c.text), c.expected) << c.text;
}

TEST_F(DigitRoutines, IsbnCheckOfAVeryLongDigitTextIsFalse) {
  // Weighted sums of many digits would pass 32 bits; a long text must simply fail.
  EXPECT_EQ(Call(CISISBN, std::string(65535, '9')), 0);
  // Length alone must not fail a text: the 65,000 letters are skipped and the ten digits at the
  // end still count.
  EXPECT_EQ(Call(CISISBN, std::string(65000, 'x') + "0306406152"), -1);
}

// The root sums the digits again until one is left: "12345" gives 15, then 6. Characters other
// than ASCII digits add nothing, so a sign, a point and a zero byte are passed over.
TEST_F(DigitRoutines, DigitSumsAndRoots) {
  const struct {
    std::string text;
    int16_t sum;
    int16_t root;
  } cases[] = {
      {"a1b2c3", 6, 6},
      {"", 0, 0},
      {"12345", 15, 6},
      {"000", 0, 0},
      {"abc", 0, 0},
      {"99", 18, 9},
      {"19", 10, 1},
      {"9", 9, 9},
      {"-4.5", 9, 9},
      {"\xB9\xB2", 0, 0},
      {std::string("1\0"
                   "2",
                   3),
       3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call(CADDDIGIT, c.text), c.sum) << c.text;
    EXPECT_EQ(Call(CNUMDIGIT, c.text), c.root) << c.text;
  }
}

TEST_F(DigitRoutines, DigitSumIsKeptToSixteenBits) {
  // 8,000 nines sum to 72,000, which the Integer result holds as 72,000 - 65,536.
  EXPECT_EQ(Call(CADDDIGIT, std::string(8000, '9')), 6464);
  // The root must come from the full sum: 72,000 gives 7+2 = 9, whereas the shortened 6,464 would
  // give 20 and then 2.
  EXPECT_EQ(Call(CNUMDIGIT, std::string(8000, '9')), 9);
}

// A digit d becomes 9-d and a byte b becomes 255-b. Both rules undo themselves, so a second call
// must restore the text.
TEST_F(DigitRoutines, Complements) {
  std::string all(256, '\0');
  std::string all_complement(256, '\0');
  for (int b = 0; b < 256; ++b) {
    all[b] = static_cast<char>(b);
    all_complement[b] = static_cast<char>(255 - b);
  }
  // Starts from the unchanged bytes, because CCPLDIGIT may touch only the ten digits.
  std::string all_digit_complement = all;
  for (int d = 0; d < 10; ++d) all_digit_complement['0' + d] = static_cast<char>('9' - d);

  const struct {
    HostString (*routine)(HostString*);
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {CCPLDIGIT, "CCPLDIGIT", "a0123456789", "a9876543210"},
      {CCPLDIGIT, "CCPLDIGIT", "x-y", "x-y"},
      {CCPLDIGIT, "CCPLDIGIT", "", ""},
      {CCPLDIGIT, "CCPLDIGIT", all, all_digit_complement},
      {CCPLALPHA, "CCPLALPHA", "A", "\xBE"},
      {CCPLALPHA, "CCPLALPHA", std::string(1, '\0'), "\xFF"},
      {CCPLALPHA, "CCPLALPHA", "", ""},
      {CCPLALPHA, "CCPLALPHA", all, all_complement},
  };
  for (const auto& c : cases) {
    OwnedString s = MakeString(c.text);
    EXPECT_EQ(Take(c.routine(s.address())), c.expected) << c.name;
    EXPECT_EQ(s.bytes(), c.text) << c.name << " changed the caller's variable";
    OwnedString once(c.routine(s.address()));
    EXPECT_EQ(Take(c.routine(once.address())), c.text) << c.name << " twice";
  }
}

TEST_F(DigitRoutines, ComplementsOfTheLongestText) {
  // A complement is as long as its text, so the longest string must still fit. '3' is 0x33, and
  // 255-0x33 is 0xCC.
  OwnedString s = MakeString(std::string(65535, '3'));
  EXPECT_EQ(Take(CCPLDIGIT(s.address())), std::string(65535, '6'));
  EXPECT_EQ(Take(CCPLALPHA(s.address())), std::string(65535, '\xCC'));
}

// The complements build a new string and need working memory, while the tests and sums only read
// the text: 0+1+2+3 still gives 6.
TEST_F(DigitRoutines, WithoutScratchMemoryComplementsAreEmptyAndTestsStillAnswer) {
  ScratchBudget none(0);
  OwnedString s = MakeString("0123");
  EXPECT_EQ(Take(CCPLDIGIT(s.address())), "");
  EXPECT_EQ(Take(CCPLALPHA(s.address())), "");
  EXPECT_EQ(CISDIGIT(s.address()), -1);
  EXPECT_EQ(CADDDIGIT(s.address()), 6);
}

}  // namespace
}  // namespace orbeline::test
