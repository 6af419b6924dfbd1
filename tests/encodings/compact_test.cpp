/*
 * Drives packing of hexadecimal text into bytes, its unpacking, and the ASCII and EBCDIC
 * translations through the public routines, plus the digit packer called directly. Packing and
 * unpacking take a string's address and give a new string, so their results go through Take; the
 * translations rewrite the string they are given, so those checks read the same object again
 * afterwards. One test sets the scratch budget to zero to separate the two kinds: new strings come
 * out empty, in-place work still succeeds.
 */
#include "encodings/compact.h"

#include <gtest/gtest.h>

#include <string>

#include "encodings/byte_transforms.h"
#include "orbeline/orbeline.h"
#include "support/fixture.h"

namespace orbeline::test {
namespace {

using namespace std::string_literals;

class Compact : public LibraryTest {};

TEST_F(Compact, PackAndUnpack) {
  struct Case {
    HostString (*routine)(HostString*);
    std::string in, out;
  };
  const Case cases[] = {
      {CCOMPACT, "1A2B", "\x1A\x2B"s},
      {CCOMPACT, "ABC", "\x0A\xBC"s},
      {CCOMPACT, "ff", "\xFF"s},
      {CCOMPACT, "0123456789abcdef", "\x01\x23\x45\x67\x89\xAB\xCD\xEF"s},
      {CCOMPACT, "7", "\x07"s},
      {CCOMPACT, "G1", "\x01"s},         // no digit is rejected: (c - 0x37) modulo 16
      {CCOMPACT, " 0", "\x90"s},         // a blank counts 9
      {CCOMPACT, "\x00\xFF"s, "\x98"s},  // -55 and 200, modulo 16
      {CCOMPACT, "", ""},
      {CUNCOMPACT, "ABC", "414243"},
      {CUNCOMPACT, "\xFF"s, "FF"},
      {CUNCOMPACT, "\x00\x0A\xA0"s, "000AA0"},
      {CUNCOMPACT, "", ""},
  };
  for (const Case& c : cases) {
    OwnedString in = MakeString(c.in);
    EXPECT_EQ(Take(c.routine(in.address())), c.out) << c.in;
  }
  // Unpacking does not undo the zero nibble an odd length gets.
  OwnedString abc = MakeString("ABC");
  // Held in an OwnedString rather than passed to Take, because the packed bytes 0A BC must live on
  // as the input of the unpacking call.
  OwnedString packed(CCOMPACT(abc.address()));
  EXPECT_EQ(Take(CUNCOMPACT(packed.address())), "0ABC");
}

// Every character code packed in each place of a pair, and alone as an odd first digit.
TEST_F(Compact, EveryCharacterCodeAsADigit) {
  // Adding 16 after the first remainder keeps negative differences in 0 to 15, since C++
  // remainders take the sign of the dividend: a blank gives 32 - 55 = -23, then -7, then 9. Small
  // letters need no case of their own: 'a' gives 97 - 55 = 42, which leaves 10.
  const auto rule = [](int c) {
    return c >= '0' && c <= '9' ? c - 0x30 : ((c - 0x37) % 16 + 16) % 16;
  };
  for (int c = 0; c < 256; ++c) {
    // Five characters are an odd count, so the first stands alone in out[0] and the pairs (c, '1')
    // and ('2', c) fill the other two bytes.
    const std::uint8_t text[5] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c), '1',
                                  '2', static_cast<std::uint8_t>(c)};
    std::uint8_t out[3] = {};
    encodings::PackDigits(text, out);
    EXPECT_EQ(out[0], rule(c)) << c;
    EXPECT_EQ(out[1], 16 * rule(c) + 1) << c;
    EXPECT_EQ(out[2], 0x20 + rule(c)) << c;
  }
}

TEST_F(Compact, LongestTexts) {
  OwnedString max = MakeString(std::string(32767, '\x5A'));
  OwnedString over = MakeString(std::string(32768, '\x5A'));
  // Unpacking doubles the length: 32767 bytes give 65534 characters, while 32768 would need 65536,
  // one more than the 65535 a string can hold.
  EXPECT_EQ(Take(CUNCOMPACT(max.address())).size(), 65534u);
  EXPECT_EQ(Take(CUNCOMPACT(over.address())), "");
  OwnedString digits = MakeString(std::string(65535, '9'));
  const std::string packed = Take(CCOMPACT(digits.address()));
  EXPECT_EQ(packed.size(), 32768u);
  // With 65535 digits the first 9 stands alone as 09 and the other 65534 form 32767 bytes of 99.
  EXPECT_EQ(packed, "\x09"s + std::string(32767, '\x99'));
}

TEST_F(Compact, EbcdicInPlace) {
  OwnedString text = MakeString("AZ az 09");
  EXPECT_EQ(CCNVASCIITOEBCDIC(text.address()), -1);
  EXPECT_EQ(text.bytes(), "\xC1\xE9\x40\x81\xA9\x40\xF0\xF9"s);
  EXPECT_EQ(CCNVEBCDICTOASCII(text.address()), -1);
  EXPECT_EQ(text.bytes(), "AZ az 09");

  OwnedString bar = MakeString("|");
  CCNVASCIITOEBCDIC(bar.address());
  EXPECT_EQ(bar.bytes(), "\x6A");
  CCNVEBCDICTOASCII(bar.address());
  EXPECT_EQ(bar.bytes(), "|");

  OwnedString zeros = MakeString("\0\0"s);
  CCNVASCIITOEBCDIC(zeros.address());
  EXPECT_EQ(zeros.bytes(), "\0\0"s);
  CCNVEBCDICTOASCII(zeros.address());
  EXPECT_EQ(zeros.bytes(), "\0\0"s);

  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  OwnedString every = MakeString(all);
  CCNVASCIITOEBCDIC(every.address());
  // Without this check two translations that did nothing would pass the round trip.
  EXPECT_NE(every.bytes(), all);
  CCNVEBCDICTOASCII(every.address());
  EXPECT_EQ(every.bytes(), all);

  // The translations have no span limit: every byte of the longest string is translated.
  std::string longest;
  // The period of 251 does not divide a power of two, so text shifted by a block of such a size
  // would not match by chance.
  for (std::size_t i = 0; i < 65535; ++i) longest.push_back(static_cast<char>(i % 251));
  OwnedString whole = MakeString(longest);
  EXPECT_EQ(CCNVASCIITOEBCDIC(whole.address()), -1);
  const std::string translated = whole.bytes();
  ASSERT_EQ(translated.size(), longest.size());
  for (std::size_t i : {std::size_t{0}, std::size_t{8191}, std::size_t{8192}, std::size_t{40000},
                        std::size_t{65534}}) {
    EXPECT_EQ(static_cast<std::uint8_t>(translated[i]),
              encodings::kAsciiToEbcdic[static_cast<std::uint8_t>(longest[i])])
        << i;
  }
  EXPECT_EQ(CCNVEBCDICTOASCII(whole.address()), -1);
  EXPECT_EQ(whole.bytes(), longest);

  OwnedString empty;
  EXPECT_EQ(CCNVASCIITOEBCDIC(empty.address()), 0);
  EXPECT_EQ(CCNVEBCDICTOASCII(empty.address()), 0);
  EXPECT_EQ(CCNVASCIITOEBCDIC(nullptr), 0);
}

TEST_F(Compact, NoScratchGivesTheEmptyString) {
  ScratchBudget none(0);
  OwnedString text = MakeString("1A2B");
  EXPECT_EQ(Take(CCOMPACT(text.address())), "");
  EXPECT_EQ(Take(CUNCOMPACT(text.address())), "");
  EXPECT_EQ(CCNVASCIITOEBCDIC(text.address()), -1);  // in place: needs no memory
  EXPECT_EQ(text.bytes(), "\xF1\xC1\xF2\xC2"s);
}

}  // namespace
}  // namespace orbeline::test
