// Character-set routines: translating by parallel lists in place, checking, filtering, and
// filling the placeholders of templates, through the C interface as callers use it.
#include "strings/charsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace {

using namespace std::string_literals;
using orbeline::test::AsBytes;
using orbeline::test::MakeString;
using orbeline::test::OwnedString;
using orbeline::test::ScratchBudget;
using orbeline::test::Take;

// Adds nothing to the base fixture; it groups the tests that go through the C interface, while the
// CharsetCores suite further down calls the byte-span routines with no strings involved.
class CharsetsTest : public orbeline::test::LibraryTest {};

// The pairs apply in order, each to the text as the pair before left it: "a" with the lists "ab"
// and "bc" becomes b by the first pair and c by the second. The answer is 0 only when one of the
// three strings is empty; a text in which nothing matched still answers -1.
TEST_F(CharsetsTest, ChangeCharsInPlace) {
  struct Case {
    std::string text;
    std::string from;
    std::string to;
    int16_t result;
    std::string after;
  };
  const Case cases[] = {
      {"abc", "ab", "xy", -1, "xyc"},
      {"ab", "ab", "ba", -1, "aa"},    // the second pair undoes the first
      {"abc", "abc", "X", -1, "Xbc"},  // only as many pairs as the shorter list
      {"abc", "a", "XYZ", -1, "Xbc"},
      {"a", "ab", "bc", -1, "c"},  // a changed byte is seen by later pairs
      {"cab", "ab", "bc", -1, "ccc"},
      {"abc", "xyz", "123", -1, "abc"},
      {"a\0b\0"s, "\0"s, "-", -1, "a-b-"},
      {"a-b"s, "-", "\0"s, -1, "a\0b"s},
      {"aaaa", "aaa", "bcd", -1, "bbbb"},  // later pairs for the same byte find it changed
      {"abc", "", "x", 0, "abc"},
      {"abc", "a", "", 0, "abc"},
      {"", "a", "b", 0, ""},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString from = MakeString(c.from);
    OwnedString to = MakeString(c.to);
    // The handle is noted before the call because the routine must rewrite the bytes where they
    // lie; a correct text under a new handle would still fail.
    const HostString before = text.get();
    EXPECT_EQ(CCHANGECHARS(text.address(), from.address(), to.address()), c.result) << c.text;
    EXPECT_EQ(text.get(), before) << "the variable keeps its string";
    EXPECT_EQ(text.bytes(), c.after) << c.text << " from " << c.from << " to " << c.to;
  }
}

// The composed map must equal the byte-by-byte walk over the pairs for any lists, including
// chains, cycles and pairs that move a value back and forth.
TEST_F(CharsetsTest, ChangeMapEqualsWalkingThePairs) {
  // A fixed seed gives the same lists on every run, so a reported round can be repeated. The
  // unsigned arithmetic wraps at 32 bits, which is well defined.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The bits from 16 up are taken because the low bits of such a generator repeat after short
    // periods.
    return static_cast<char>((seed >> 16) & 0xFF);
  };
  for (int round = 0; round < 200; ++round) {
    // Small alphabets make the pairs interact often.
    const int alphabet = round % 2 == 0 ? 6 : 256;
    // The remainder is taken before the 1 is added, so the counts run 1, 4, 7 up to 298 and begin
    // again at round 100. The longest lists have more pairs than there are byte values, so some
    // bytes must occur in them twice.
    const std::size_t pairs = 1 + static_cast<std::size_t>(round) * 3 % 300;
    std::string from;
    std::string to;
    for (std::size_t k = 0; k < pairs; ++k) {
      // The cast to unsigned char comes before the remainder, since a negative char would give a
      // negative one. With an alphabet of 6 both lists hold only the bytes 0 to 5.
      from += static_cast<char>(static_cast<unsigned char>(next()) % alphabet);
      to += static_cast<char>(static_cast<unsigned char>(next()) % alphabet);
    }
    to += "extra";  // ignored beyond the shorter list
    const auto map = orbeline::strings::BuildChangeMap(AsBytes(from), AsBytes(to));
    for (int v = 0; v < 256; ++v) {
      // b carries the value from pair to pair: with the pairs 1 to 2 and 2 to 3, byte 1 ends as 3,
      // while with the pairs in the other order it would end as 2.
      auto b = static_cast<unsigned char>(v);
      for (std::size_t k = 0; k < pairs; ++k) {
        if (b == static_cast<unsigned char>(from[k])) b = static_cast<unsigned char>(to[k]);
      }
      ASSERT_EQ(map[v], b) << "round " << round << ", byte " << v;
    }
  }
}

// Short texts with few pairs are changed by walking the pairs, others through the composed map:
// both routines give what the map gives, on either side of the text and pair-count limits.
TEST_F(CharsetsTest, ShortTextsWithFewPairsChangeAsTheComposedMapDoes) {
  std::uint32_t seed = 777;
  // Gives a letter from 'a' on: an alphabet of 6 draws a to f, one of 8 draws a to h.
  auto next = [&seed](unsigned alphabet) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<char>('a' + (seed >> 16) % alphabet);
  };
  // The lengths lie closely around 64 bytes and the pair counts run from 1 to 10, so both ways of
  // changing a text are reached with few and with many pairs.
  for (const std::size_t length : {1u, 2u, 12u, 63u, 64u, 65u, 70u}) {
    for (std::size_t pairs = 1; pairs <= 10; ++pairs) {
      for (int round = 0; round < 8; ++round) {
        std::string text, from, to;
        for (std::size_t i = 0; i < length; ++i) text += next(6);
        for (std::size_t k = 0; k < pairs; ++k) {
          from += next(6);
          to += next(6);
        }
        if (round % 2 == 1) to += "xyz";     // pairs only as many as the shorter list has
        // Text letters stop at f, so a drawn g or h is never found and the whole text must change;
        // any other letter may or may not occur.
        const std::string stop(1, next(8));  // sometimes in the text, sometimes not
        const auto map = orbeline::strings::BuildChangeMap(AsBytes(from), AsBytes(to));
        // One map serves both expectations, as each byte's change depends on its own value and not
        // on its neighbours.
        std::string expected = text;
        std::string until = text;
        for (char& c : expected) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
        // The stop is compared with the byte as it was before its change. A byte that turns into
        // the stop byte does not end the walk, and the stop itself stays unchanged.
        for (char& c : until) {
          if (c == stop[0]) break;
          c = static_cast<char>(map[static_cast<unsigned char>(c)]);
        }
        // Each routine rewrites its text in place, so each gets a copy of its own.
        OwnedString a = MakeString(text), b = MakeString(text);
        OwnedString f = MakeString(from), t = MakeString(to), s = MakeString(stop);
        ASSERT_EQ(CCHANGECHARS(a.address(), f.address(), t.address()), -1);
        ASSERT_EQ(a.bytes(), expected) << text << " " << from << " " << to;
        ASSERT_EQ(CCHANGECHARSUNTIL(b.address(), f.address(), t.address(), s.address()), -1);
        ASSERT_EQ(b.bytes(), until) << text << " " << from << " " << to << " until " << stop;
      }
    }
  }
}

// Changing ends before the first stop byte, which is kept with all that follows: "a.b.c" with stop
// b gives "a-b.c". A stop at the very first byte leaves the text as it was but still answers -1;
// an empty string in any of the four arguments answers 0.
TEST_F(CharsetsTest, ChangeCharsUntil) {
  struct Case {
    std::string text;
    std::string from;
    std::string to;
    std::string stop;
    int16_t result;
    std::string after;
  };
  const Case cases[] = {
      {"a.b.c", ".", "-", "c", -1, "a-b-c"},       {"a.b.c", ".", "-", "b", -1, "a-b.c"},
      {"a.b.c", ".", "-", "a", -1, "a.b.c"},       {"a.b.c", ".", "-", "z", -1, "a-b-c"},
      {"a.b.c", ".", "-", "bz", -1, "a-b.c"},  // only the first byte stops
      {"a.b.c", "a", "b", "b", -1, "b.b.c"},   // the byte is tested before it is changed
      {"x.\0.y"s, ".", "-", "\0"s, -1, "x-\0.y"s}, {"a.b.c", ".", "-", "", 0, "a.b.c"},
      {"a.b.c", "", "-", "c", 0, "a.b.c"},         {"", ".", "-", "c", 0, ""},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString from = MakeString(c.from);
    OwnedString to = MakeString(c.to);
    OwnedString stop = MakeString(c.stop);
    EXPECT_EQ(CCHANGECHARSUNTIL(text.address(), from.address(), to.address(), stop.address()),
              c.result)
        << c.text << " stop " << c.stop;
    EXPECT_EQ(text.bytes(), c.after) << c.text << " stop " << c.stop;
  }
}

// The question is whether every byte of the list occurs in the text, not the reverse: "hello" with
// "leh" answers -1 although o is not listed. Order does not matter, and a byte listed twice needs
// only one occurrence, as "a" with "aa" shows. An empty text or list answers 0.
TEST_F(CharsetsTest, CheckChars) {
  struct Case {
    std::string text;
    std::string list;
    int16_t expected;
  };
  // Holds each byte from 0 to 127 once. It serves as a list of exactly the longest length allowed,
  // and as a text in which the lists of repeated a's can only fail by their length.
  std::string all_128;
  for (int v = 0; v < 128; ++v) all_128 += static_cast<char>(v);
  const Case cases[] = {
      {"hello", "leh", -1},
      {"hello", "hz", 0},
      {"hello", "", 0},
      {"", "a", 0},
      {"a", "aa", -1},
      {"hel\0lo"s, "ol", -1},
      {"hel\0lo"s, "o\0"s, -1},
      {"hello", "\0"s, 0},
      {"the quick brown fox", "xofnworbkciuqeht ", -1},  // many characters: one walk
      {"the quick brown fox", "xofnworbkciuqehtz", 0},
      {all_128, all_128, -1},
      {all_128, std::string(128, 'a'), -1},
      {all_128, std::string(129, 'a'), 0},  // a list above 128 bytes is refused
      {"\x80\xff"s, "\xff\x80"s, -1},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString list = MakeString(c.list);
    EXPECT_EQ(CCHECKCHARS(text.address(), list.address()), c.expected)
        << c.text.size() << " bytes, list of " << c.list.size();
  }
}

using PairRoutine = HostString (*)(HostString*, HostString*);
// One row for the routines that take a text and a second string and give a new string, so that a
// single loop can run them all.
struct PairCase {
  const char* name;
  PairRoutine routine;
  std::string text;
  std::string arg;
  std::string expected;
};

// An empty list leaves the text as it is for both filters, even the one that keeps only listed
// bytes. The prefix is compared as a whole and removed once: "aaab" without "a" is "aab". Zero
// bytes count as ordinary characters in texts and lists.
TEST_F(CharsetsTest, FiltersAndPrefixes) {
  const PairCase cases[] = {
      {"filter", CFILTERCHARS, "a-b-c", "-", "abc"},
      {"filter all", CFILTERCHARS, "---", "-", ""},
      {"filter several", CFILTERCHARS, "a,b;c d", ",; ", "abcd"},
      {"filter empty list", CFILTERCHARS, "a-b", "", "a-b"},
      {"filter empty text", CFILTERCHARS, "", "-", ""},
      {"filter zero bytes", CFILTERCHARS, "a\0b\0"s, "\0"s, "ab"},
      {"filter keeps zero bytes", CFILTERCHARS, "a\0b"s, "b", "a\0"s},
      {"keep", CFILTERNOTCHARS, "a1b2", "0123456789", "12"},
      {"keep empty list", CFILTERNOTCHARS, "a1b2", "", "a1b2"},
      {"keep none", CFILTERNOTCHARS, "abc", "x", ""},
      {"keep empty text", CFILTERNOTCHARS, "", "x", ""},
      {"keep zero bytes", CFILTERNOTCHARS, "a\0b\0"s, "\0"s, "\0\0"s},
      {"keep high bytes", CFILTERNOTCHARS, "a\xe9\xff"s, "\xff\xe9"s, "\xe9\xff"s},
      {"prefix", CFILTERFIRSTCHARS, "Mr Smith", "Mr ", "Smith"},
      {"prefix absent", CFILTERFIRSTCHARS, "Mrs Smith", "Mr ", "Mrs Smith"},
      {"prefix longer", CFILTERFIRSTCHARS, "ab", "abc", "ab"},
      {"prefix whole", CFILTERFIRSTCHARS, "ab", "ab", ""},
      {"prefix once", CFILTERFIRSTCHARS, "aaab", "a", "aab"},
      {"prefix empty", CFILTERFIRSTCHARS, "ab", "", "ab"},
      {"prefix empty text", CFILTERFIRSTCHARS, "", "a", ""},
      {"prefix with zero byte", CFILTERFIRSTCHARS, "\0ab"s, "\0"s, "ab"},
      {"prefix differs after zero", CFILTERFIRSTCHARS, "\0ab"s, "\0b"s, "\0ab"s},
  };
  for (const PairCase& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString arg = MakeString(c.arg);
    EXPECT_EQ(Take(c.routine(text.address(), arg.address())), c.expected) << c.name;
    // The routine receives the address of the caller's variable, so the test also makes sure that
    // the text was only read.
    EXPECT_EQ(text.bytes(), c.text) << c.name;
  }
}

// The first delimiter byte opens a block and the second closes it; a single byte does both. In
// "a(b(c)d)e" the second opener is just text inside the block, the first closer ends it, and "d)e"
// is kept with its stray closer, giving "ad)e". A block left open runs to the end of the text.
TEST_F(CharsetsTest, FilterBlocks) {
  struct Case {
    std::string text;
    std::string delimiters;
    std::string expected;
  };
  const Case cases[] = {
      {"ab'cd'ef", "'", "abef"},
      {"a''b", "'", "ab"},
      {"ab'cd", "'", "ab"},  // an unpaired delimiter removes the rest
      {"'a'b'c'", "'", "b"},
      {"ab'cd'ef", "''", "abef"},  // two equal delimiters are one
      {"x[y]z[w", "[]", "xz"},
      {"x]y", "[]", "x]y"},         // a closer outside a block is kept
      {"a(b(c)d)e", "()", "ad)e"},  // blocks do not nest
      {"a(b)c(d)e", "()x", "ace"},  // further delimiter bytes are ignored
      {"(all)", "()", ""},
      {"abc", "", "abc"},
      {"", "()", ""},
      {"a\0b\0c"s, "\0"s, "ac"},
      {"a<\0>b"s, "<>", "ab"},
  };
  for (const Case& c : cases) {
    OwnedString text = MakeString(c.text);
    OwnedString delimiters = MakeString(c.delimiters);
    EXPECT_EQ(Take(CFILTERBLOCKS(text.address(), delimiters.address())), c.expected)
        << c.text << " with " << c.delimiters;
  }
}

// Each mask character takes the next byte of the data, and once the data run out the remaining
// ones become spaces: "(###) ###" with "12345" gives "(123) 45 ". Surplus data is dropped. Empty
// data is a case apart: the mask comes back with its marks still in it.
TEST_F(CharsetsTest, InsertByMask) {
  struct Case {
    std::string mask;
    // Only the first byte counts, and an empty string stands for "#".
    std::string mask_char;
    std::string data;
    std::string expected;
  };
  const Case cases[] = {
      {"(###) ###", "#", "12345", "(123) 45 "},
      {"##/##", "", "1231", "12/31"},
      {"##", "", "", "##"},
      {"##", "", "123", "12"},
      {"**-**", "*#", "ab", "ab-  "},
      {"a#b", "*", "12", "a#b"},
      {"", "#", "12", ""},
      {"#\0#"s, "", "\0x"s, "\0\0x"s},
      {"a\0b\0"s, "\0"s, "12", "a1b2"},
      // Masks long enough to be searched run by run.
      {std::string(40, '-') + "#-#", "", "1", std::string(40, '-') + "1- "},
      {"#" + std::string(40, '-') + "##", "#", "ab", "a" + std::string(40, '-') + "b "},
  };
  for (const Case& c : cases) {
    OwnedString mask = MakeString(c.mask);
    OwnedString mask_char = MakeString(c.mask_char);
    OwnedString data = MakeString(c.data);
    EXPECT_EQ(Take(CINSERTBYMASK(mask.address(), mask_char.address(), data.address())), c.expected)
        << c.mask << " / " << c.mask_char << " / " << c.data;
  }
}

// The tilde marks the places in the template and also parts the blocks. "a~~c" holds an empty
// middle block, so "~-~-~" becomes "a--c". A mark with no block left vanishes, but with an empty
// blocks string the template is returned with its marks.
TEST_F(CharsetsTest, InsertBlocks) {
  struct Case {
    std::string template_text;
    std::string blocks;
    std::string expected;
  };
  const Case cases[] = {
      {"Dear ~, you owe ~.", "Ann~5 EUR", "Dear Ann, you owe 5 EUR."},
      {"Dear ~, you owe ~.", "Ann", "Dear Ann, you owe ."},
      {"~-~-~", "a~~c", "a--c"},
      {"~", "abc~def", "abc"},
      {"~~", "a~", "a"},
      {"no marks", "a~b", "no marks"},
      {"x~y", "", "x~y"},
      {"", "a", ""},
      {"~\0~"s, "\0~b"s, "\0\0b"s},
  };
  for (const Case& c : cases) {
    OwnedString template_text = MakeString(c.template_text);
    OwnedString blocks = MakeString(c.blocks);
    EXPECT_EQ(Take(CINSERTBLOCKS(template_text.address(), blocks.address())), c.expected)
        << c.template_text << " with " << c.blocks;
  }
}

// One separator serves both the template and the blocks. Only its first byte is used, and an empty
// one means the tilde.
TEST_F(CharsetsTest, InsertBlocksBy) {
  struct Case {
    std::string template_text;
    std::string blocks;
    std::string separator;
    std::string expected;
  };
  const Case cases[] = {
      {"<*>", "x", "*", "<x>"},     {"<*>*", "x*y", "*~", "<x>y"}, {"<~>", "x~y", "", "<x>"},
      {"<~>", "x~y", "*", "<~>"},  // "~" is ordinary text under another separator
      {"a\0b"s, "1", "\0"s, "a1b"},
  };
  for (const Case& c : cases) {
    OwnedString template_text = MakeString(c.template_text);
    OwnedString blocks = MakeString(c.blocks);
    OwnedString separator = MakeString(c.separator);
    EXPECT_EQ(Take(CINSERTBLOCKSBY(template_text.address(), blocks.address(), separator.address())),
              c.expected)
        << c.template_text << " with " << c.blocks << " by " << c.separator;
  }
}

TEST_F(CharsetsTest, InsertBlocksNearTheStringLimit) {
  // Together the arguments pass 65,535 bytes, but the result does not: it is given whole.
  OwnedString template_text = MakeString(std::string(40000, 'a') + "~");
  // The two arguments hold 40,001 and 30,001 bytes, 70,002 together, yet the single mark takes
  // only the first block, so the result has 40,100. A limit applied to the sum of the arguments
  // would wrongly refuse it.
  OwnedString short_blocks = MakeString(std::string(100, 'b') + "~" + std::string(29900, 'c'));
  const std::string result = Take(CINSERTBLOCKS(template_text.address(), short_blocks.address()));
  EXPECT_EQ(result, std::string(40000, 'a') + std::string(100, 'b'));

  // A result that would pass the limit is refused.
  OwnedString long_block = MakeString(std::string(30000, 'b'));
  // Here the one block goes in whole and would make 70,000 bytes; the refusal shows as an empty
  // string, not as a shortened one.
  EXPECT_EQ(Take(CINSERTBLOCKS(template_text.address(), long_block.address())), "");

  // 40,000 and 25,535 bytes make 65,535, the longest result that is still given.
  OwnedString exact_block = MakeString(std::string(25535, 'b'));
  EXPECT_EQ(Take(CINSERTBLOCKS(template_text.address(), exact_block.address())).size(), 65535u);
}

// The full result, "abcdefghi", has 9 bytes, so every room from 0 to 8 is too small by at least
// one. What lies inside the room after a refusal is not checked; only the answer and the byte
// behind the room are.
TEST_F(CharsetsTest, InsertBlocksNeverWritesPastItsDestination) {
  const std::string template_text = "~~~";
  const std::string blocks = "abc~def~ghi";
  for (std::size_t room = 0; room < 9; ++room) {
    // The extra byte lies outside the span handed over, and its value 0xEE occurs in neither
    // input, so a write past the room shows.
    std::vector<std::uint8_t> dst(room + 1, 0xEE);
    const std::size_t n = orbeline::strings::InsertBlocks(
        AsBytes(template_text), AsBytes(blocks), '~', std::span<std::uint8_t>(dst.data(), room));
    EXPECT_EQ(n, orbeline::strings::kDoesNotFit) << room;
    EXPECT_EQ(dst[room], 0xEE) << room;
  }
}

// A result described as a copy of an argument is a string of its own, never the caller's handle.
TEST_F(CharsetsTest, CopiesAreNewStrings) {
  // The text must hold a tilde, so that the two template routines have a mark they could have
  // removed.
  OwnedString text = MakeString("a~b");
  OwnedString none = MakeString("");
  OwnedString absent = MakeString("z");
  struct Case {
    const char* name;
    HostString result;
  };
  // All the calls run while the array is being filled, so their results exist side by side before
  // the loop looks at the first one.
  const Case cases[] = {
      {"filter an empty list", CFILTERCHARS(text.address(), none.address())},
      {"filter an absent character", CFILTERCHARS(text.address(), absent.address())},
      {"keep with an empty list", CFILTERNOTCHARS(text.address(), none.address())},
      {"prefix absent", CFILTERFIRSTCHARS(text.address(), absent.address())},
      {"no delimiters", CFILTERBLOCKS(text.address(), none.address())},
      {"mask without data", CINSERTBYMASK(text.address(), none.address(), none.address())},
      {"template without blocks", CINSERTBLOCKS(text.address(), none.address())},
      {"template by without blocks",
       CINSERTBLOCKSBY(text.address(), none.address(), none.address())},
  };
  for (const Case& c : cases) {
    OwnedString result(c.result);
    EXPECT_NE(result.get(), text.get()) << c.name;
    // A different handle alone would not do: a failed call that gave the empty string would pass
    // that test, so the bytes are compared as well.
    EXPECT_EQ(result.bytes(), "a~b") << c.name;
  }
}

// The plain rules, written apart from the cores: a filter keeps the bytes of the text that are
// (or are not) in the list; the blocks fill the markers in turn, and a marker finds none once
// they are used up.
std::string FilterModel(const std::string& text, const std::string& list, bool keep_listed) {
  std::string out;
  for (const char c : text) {
    // Being listed is compared with the wish to keep listed bytes, so one line serves both
    // filters. With an empty list and keep_listed set nothing remains, unlike CFILTERNOTCHARS,
    // which then returns the text.
    if ((list.find(c) != std::string::npos) == keep_listed) out += c;
  }
  return out;
}

std::string InsertBlocksModel(const std::string& text, const std::string& blocks, char marker) {
  std::vector<std::string> parts;
  // Empty blocks give no parts, so every marker vanishes: "x~y" becomes "xy" here, where
  // CINSERTBLOCKS returns "x~y". The core is held to this rule, and the C routine's answer is a
  // case of its own.
  if (!blocks.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t cut = blocks.find(marker, start);
      // When no marker is left, cut is npos and substr takes all the rest. A marker at the very
      // end still yields a last, empty part: "a~" gives "a" and "".
      parts.push_back(blocks.substr(start, cut == std::string::npos ? cut : cut - start));
      if (cut == std::string::npos) break;
      start = cut + 1;
    }
  }
  std::string out;
  std::size_t used = 0;
  for (const char c : text) {
    if (c != marker) {
      out += c;
    } else if (used < parts.size()) {
      out += parts[used++];
    }
  }
  return out;
}

// Lengths run from 0 to max_length inclusive, so empty strings are drawn too. Plain remainders are
// used on the generator's output, whose sequence the C++ standard fixes, so a seed gives the same
// strings everywhere. The alphabet must not be empty, or the remainder would divide by zero.
std::string Draw(std::mt19937& gen, std::size_t max_length, const std::string& alphabet) {
  std::string s(gen() % (max_length + 1), ' ');
  for (char& c : s) c = alphabet[gen() % alphabet.size()];
  return s;
}

// Lengths on both sides of the short texts' byte loops (64 bytes), every byte value in lists.
TEST(CharsetCores, FiltersMatchThePlainRuleAtEveryLength) {
  std::mt19937 gen(7);
  // The s suffix keeps the zero byte and what follows it; a plain literal would end the alphabet
  // there.
  const std::string alphabet = "ab-~\0\xff\x80 "s;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = Draw(gen, round % 4 == 0 ? 200 : 80, alphabet);
    // The list may be empty or repeat a byte; the model and the core must agree on those draws
    // too.
    const std::string list = Draw(gen, 4, alphabet);
    for (const bool keep : {false, true}) {
      // FilterChars is given no size for its destination. A filter never lengthens a text, so the
      // text's own length is enough, and the one byte more is there to show an overrun.
      std::vector<std::uint8_t> dst(text.size() + 1, 0xEE);
      const std::size_t n =
          orbeline::strings::FilterChars(AsBytes(text), AsBytes(list), keep, dst.data());
      const std::string got(reinterpret_cast<const char*>(dst.data()), n);
      ASSERT_EQ(got, FilterModel(text, list, keep)) << text.size() << " " << keep;
      ASSERT_EQ(dst[text.size()], 0xEE) << "written past the text's length";
    }
  }
}

TEST(CharsetCores, InsertBlocksMatchesThePlainRuleAtEveryLengthAndRoom) {
  std::mt19937 gen(11);
  // The tilde stands twice, making it two of five characters, so that texts have many marks and
  // blocks are often empty or used up.
  const std::string alphabet = "ab~~\0"s;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = Draw(gen, round % 4 == 0 ? 150 : 70, alphabet);
    const std::string blocks = Draw(gen, round % 3 == 0 ? 150 : 70, alphabet);
    // The model's length decides the rooms tried below. An empty result has no smaller room, so
    // room 0 is then tried twice instead of letting the subtraction wrap around.
    const std::string expected = InsertBlocksModel(text, blocks, '~');
    // Room for the whole result, and one byte short of it.
    for (const std::size_t room : {expected.size(), expected.size() - (expected.empty() ? 0 : 1)}) {
      std::vector<std::uint8_t> dst(room + 1, 0xEE);
      const std::size_t n = orbeline::strings::InsertBlocks(
          AsBytes(text), AsBytes(blocks), '~', std::span<std::uint8_t>(dst.data(), room));
      if (room < expected.size()) {
        ASSERT_EQ(n, orbeline::strings::kDoesNotFit) << text << " with " << blocks;
      } else {
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(dst.data()), n), expected)
            << text << " with " << blocks;
      }
      // Checked after success and refusal alike, since a core that notices too late that it has no
      // room may already have written the byte.
      ASSERT_EQ(dst[room], 0xEE) << "written past the room";
    }
  }
}

// Each argument is chosen so that a working call would give a text that is not empty; an empty
// answer can then only come from the lack of working memory.
TEST_F(CharsetsTest, NoScratchGivesTheEmptyString) {
  OwnedString text = MakeString("a-b~c");
  OwnedString list = MakeString("-");
  OwnedString tilde_text = MakeString("x~y");
  // The budget stays in force to the end of the test. MakeString still works under it, as the
  // strings made further down show.
  ScratchBudget none(0);
  EXPECT_EQ(Take(CFILTERCHARS(text.address(), list.address())), "");
  EXPECT_EQ(Take(CFILTERNOTCHARS(text.address(), list.address())), "");
  OwnedString prefix = MakeString("a");
  EXPECT_EQ(Take(CFILTERFIRSTCHARS(text.address(), prefix.address())), "");
  EXPECT_EQ(Take(CFILTERBLOCKS(text.address(), list.address())), "");
  EXPECT_EQ(Take(CINSERTBYMASK(text.address(), list.address(), list.address())), "");
  EXPECT_EQ(Take(CINSERTBLOCKS(tilde_text.address(), list.address())), "");
  EXPECT_EQ(Take(CINSERTBLOCKSBY(tilde_text.address(), list.address(), list.address())), "");
  // The routines that work in place or only look need no working block.
  EXPECT_EQ(CCHECKCHARS(text.address(), list.address()), -1);
  OwnedString to = MakeString("+");
  // This call and the next undo each other: the hyphen becomes a plus sign, then the plus sign
  // before the tilde becomes a hyphen again. Each check therefore needs the text the earlier call
  // left.
  EXPECT_EQ(CCHANGECHARS(text.address(), list.address(), to.address()), -1);
  EXPECT_EQ(text.bytes(), "a+b~c");
  OwnedString stop = MakeString("~");
  EXPECT_EQ(CCHANGECHARSUNTIL(text.address(), to.address(), list.address(), stop.address()), -1);
  EXPECT_EQ(text.bytes(), "a-b~c");
}

}  // namespace
