/*
 * Checks in-place byte transforms on raw buffers: bit toggling, two kinds of bit reversal and
 * translation between ASCII and EBCDIC. Results are compared with slow models that apply the rule
 * one bit or byte at a time, on random buffers from fixed seeds so that failures repeat. The two
 * reversals work on a span of length mod 8,192 bytes, so lengths near its multiples get special
 * care. The later tests rebuild the ASCII to EBCDIC table from its rule, then hold the available
 * translation methods to plain table lookups.
 */
#include "encodings/byte_transforms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/fixture.h"

namespace orbeline::encodings {
namespace {

using Buffer = std::vector<std::uint8_t>;

Buffer RandomBuffer(std::size_t length, unsigned seed) {
  std::mt19937 gen(seed);
  Buffer b(length);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen());
  return b;
}

// Bit 0 is the high bit of byte 0, so bit 9 is tested with 0x40 in byte 1. PutBit counts bits the
// same way, and the reversal model relies on both.
bool GetBit(const Buffer& b, std::size_t bit) {
  return (b[bit / 8] & (0x80u >> (bit % 8))) != 0;
}
void PutBit(Buffer& b, std::size_t bit, bool on) {
  const auto mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
  if (on) {
    b[bit / 8] = static_cast<std::uint8_t>(b[bit / 8] | mask);
  } else {
    b[bit / 8] = static_cast<std::uint8_t>(b[bit / 8] & ~mask);
  }
}

// Bit-by-bit transcription of the reversal rule, with the 16-bit span arithmetic spelled out.
Buffer ReverseOracle(Buffer b) {
  const std::size_t length = b.size();
  // The span is the bit count kept to 16 bits, and half of it is the number of swaps. 8,192 bytes
  // give 65,536 mod 65,536 = 0 and nothing moves; 10,000 bytes give 14,464, so 7,232 swaps.
  const std::size_t pairs = ((8 * length) % 65536) / 2;
  for (std::size_t i = 0; i < pairs; ++i) {
    // Partners are counted from the buffer's real end, not from the end of the span, so a long
    // buffer changes at both ends and keeps its middle.
    const std::size_t j = 8 * length - 1 - i;
    const bool bi = GetBit(b, i);
    PutBit(b, i, GetBit(b, j));
    PutBit(b, j, bi);
  }
  return b;
}

Buffer ByCharOracle(Buffer b) {
  // Whole bytes in the same wrapped span: all of a buffer under 8,192 bytes, but only the first
  // 1,808 of 10,000.
  const std::size_t count = ((8 * b.size()) % 65536) / 8;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned v = b[i];
    // This is not a full mirror: only 0x80 with 0x01 and 0x10 with 0x08 trade places. 0x12 becomes
    // 0x0A here, where MirrorByte gives 0x48.
    unsigned r = v & 0x66u;  // 0x40, 0x20, 0x04 and 0x02 stay
    if (v & 0x80u) r |= 0x01u;
    if (v & 0x01u) r |= 0x80u;
    if (v & 0x10u) r |= 0x08u;
    if (v & 0x08u) r |= 0x10u;
    b[i] = static_cast<std::uint8_t>(r);
  }
  return b;
}

// Works on its own copy, since b is passed by value, so callers can go on comparing the result
// with their input.
Buffer Apply(void (*transform)(std::uint8_t*, std::size_t) noexcept, Buffer b) {
  transform(b.data(), b.size());
  return b;
}

TEST(ByteTransforms, SmallExamples) {
  struct Case {
    const char* name;
    void (*transform)(std::uint8_t*, std::size_t) noexcept;
    Buffer in, out;
  };
  // With an odd length the middle byte has no partner and is mirrored within itself: 12 34 56
  // becomes 6A 2C 48, where 34 turns into 2C.
  const Case cases[] = {
      {"toggle", ToggleAllBits, {0x00, 0xFF, 0x5A}, {0xFF, 0x00, 0xA5}},
      {"reverse three bytes", ReverseAllBits, {0x01, 0x00, 0xC0}, {0x03, 0x00, 0x80}},
      {"reverse one byte", ReverseAllBits, {0x01}, {0x80}},
      {"reverse odd middle", ReverseAllBits, {0x12, 0x34, 0x56}, {0x6A, 0x2C, 0x48}},
      {"by char", ReverseAllBitsByChar, {0x01, 0x10, 0x42, 0x81}, {0x80, 0x08, 0x42, 0x81}},
      {"by char all four", ReverseAllBitsByChar, {0x99, 0x89, 0x18}, {0x99, 0x91, 0x18}},
      {"to EBCDIC",
       AsciiToEbcdic,
       {'A', 'Z', ' ', 'a', 'z', ' ', '0', '9'},
       {0xC1, 0xE9, 0x40, 0x81, 0xA9, 0x40, 0xF0, 0xF9}},
      {"to ASCII",
       EbcdicToAscii,
       {0xC1, 0xE9, 0x40, 0x81, 0xA9, 0x40, 0xF0, 0xF9},
       {'A', 'Z', ' ', 'a', 'z', ' ', '0', '9'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Apply(c.transform, c.in), c.out) << c.name;
  }
}

TEST(ByteTransforms, EmptyAndNullBuffersAreLeftAlone) {
  for (auto* t :
       {ToggleAllBits, ReverseAllBits, ReverseAllBitsByChar, AsciiToEbcdic, EbcdicToAscii}) {
    t(nullptr, 0);
    t(nullptr, 10);  // a null buffer is never touched, whatever length comes with it
    std::uint8_t b = 0x5A;
    t(&b, 0);
    EXPECT_EQ(b, 0x5A);
  }
}

// The bit moves agree with their bit-by-bit rule for lengths around every word boundary and
// around the 8,192-byte wrap of the span.
TEST(ByteTransforms, BitMovesFollowTheirRuleAtEveryLength) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= 40; ++n) lengths.push_back(n);
  // At 8,193 bytes the span is 8 bits, so the reversal makes just four swaps, between the high
  // half of the first byte and the low half of the last one. By char, only the first byte can
  // change.
  for (std::size_t n : {8190u, 8191u, 8192u, 8193u, 8194u, 8199u, 8200u, 8207u, 10000u, 10001u,
                        16383u, 16384u, 16385u, 24577u, 65535u}) {
    lengths.push_back(n);
  }
  for (std::size_t n : lengths) {
    const Buffer in = RandomBuffer(n, static_cast<unsigned>(n));
    EXPECT_EQ(Apply(ReverseAllBits, in), ReverseOracle(in)) << "reverse, length " << n;
    EXPECT_EQ(Apply(ReverseAllBitsByChar, in), ByCharOracle(in)) << "by char, length " << n;
  }
}

TEST(ByteTransforms, LongBuffersFollowTheSpanRule) {
  for (std::size_t n : {8192u, 10000u, 16384u}) {
    const Buffer in = RandomBuffer(n, 7);
    for (auto* t : {ToggleAllBits, ReverseAllBits, ReverseAllBitsByChar}) {
      // Each of these undoes itself: a second run touches the same bits as the first, even where
      // the span leaves part of the buffer out.
      EXPECT_EQ(Apply(t, Apply(t, in)), in) << "twice restores, length " << n;
    }
    EXPECT_EQ(Apply(EbcdicToAscii, Apply(AsciiToEbcdic, in)), in) << n;
    Buffer toggled = in;
    for (auto& x : toggled) x = static_cast<std::uint8_t>(~x);
    EXPECT_EQ(Apply(ToggleAllBits, in), toggled) << "toggle covers everything, length " << n;
  }
  const Buffer b16 = RandomBuffer(16384, 3);
  EXPECT_EQ(Apply(ReverseAllBits, b16), b16);
  EXPECT_EQ(Apply(ReverseAllBitsByChar, b16), b16);
  const Buffer b8 = RandomBuffer(8192, 4);
  EXPECT_EQ(Apply(ReverseAllBits, b8), b8);
  EXPECT_EQ(Apply(ReverseAllBitsByChar, b8), b8);

  // 10,000 bytes: 10,000 mod 8,192 = 1,808, so bits 0 to 7,231 trade places with their mirrors
  // and every bit in between stays.
  const Buffer in = RandomBuffer(10000, 5);
  const Buffer out = Apply(ReverseAllBits, in);
  const std::size_t bits = 80000;
  for (std::size_t i = 0; i < bits; ++i) {
    const bool moved = i < 7232 || i >= bits - 7232;
    const bool expected = moved ? GetBit(in, bits - 1 - i) : GetBit(in, i);
    ASSERT_EQ(GetBit(out, i), expected) << "bit " << i;
  }
  // By char: the first 1,808 bytes change, the rest stay.
  const Buffer swapped = Apply(ReverseAllBitsByChar, in);
  EXPECT_TRUE(std::equal(in.begin() + 1808, in.end(), swapped.begin() + 1808));
  // The 1,808-byte piece is shorter than 8,192, so the model covers all of it and can serve as the
  // expected start of the long result.
  EXPECT_EQ(Buffer(swapped.begin(), swapped.begin() + 1808),
            ByCharOracle(Buffer(in.begin(), in.begin() + 1808)));
}

TEST(ByteTransforms, EveryByteThroughBothTables) {
  // Byte i holds the value i, so after a translation position i shows the table's entry for i.
  Buffer all(256);
  for (std::size_t i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const Buffer ebcdic = Apply(AsciiToEbcdic, all);
  const Buffer ascii = Apply(EbcdicToAscii, all);
  // Marks the results already met. 256 inputs with no repeat use every value once, which the
  // tables need to undo each other.
  std::vector<bool> seen(256);
  for (std::size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(ebcdic[i], kAsciiToEbcdic[i]);
    EXPECT_EQ(ascii[i], kEbcdicToAscii[i]);
    EXPECT_EQ(kEbcdicToAscii[kAsciiToEbcdic[i]], i);
    EXPECT_EQ(kAsciiToEbcdic[kEbcdicToAscii[i]], i);
    EXPECT_FALSE(seen[ebcdic[i]]) << "value used twice: " << int{ebcdic[i]};
    seen[ebcdic[i]] = true;
  }
  EXPECT_EQ(Apply(EbcdicToAscii, ebcdic), all);
  EXPECT_EQ(Apply(AsciiToEbcdic, ascii), all);
}

// The EBCDIC table is code page 500 (read as ISO 8859-1) for 0x00 to 0x9E, except that "|" goes
// to 0x6A; 0x9F goes to 0xE1; 0xA0 to 0xFF take the unused values in ascending order.
TEST(ByteTransforms, EbcdicTableFollowsItsConstructionRule) {
  // Code page 500: the ISO 8859-1 character of each EBCDIC byte.
  static constexpr std::uint8_t kCodePage500[256] = {
      0x00, 0x01, 0x02, 0x03, 0x9C, 0x09, 0x86, 0x7F, 0x97, 0x8D, 0x8E, 0x0B, 0x0C, 0x0D, 0x0E,
      0x0F, 0x10, 0x11, 0x12, 0x13, 0x9D, 0x85, 0x08, 0x87, 0x18, 0x19, 0x92, 0x8F, 0x1C, 0x1D,
      0x1E, 0x1F, 0x80, 0x81, 0x82, 0x83, 0x84, 0x0A, 0x17, 0x1B, 0x88, 0x89, 0x8A, 0x8B, 0x8C,
      0x05, 0x06, 0x07, 0x90, 0x91, 0x16, 0x93, 0x94, 0x95, 0x96, 0x04, 0x98, 0x99, 0x9A, 0x9B,
      0x14, 0x15, 0x9E, 0x1A, 0x20, 0xA0, 0xE2, 0xE4, 0xE0, 0xE1, 0xE3, 0xE5, 0xE7, 0xF1, 0x5B,
      0x2E, 0x3C, 0x28, 0x2B, 0x21, 0x26, 0xE9, 0xEA, 0xEB, 0xE8, 0xED, 0xEE, 0xEF, 0xEC, 0xDF,
      0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E, 0x2D, 0x2F, 0xC2, 0xC4, 0xC0, 0xC1, 0xC3, 0xC5, 0xC7,
      0xD1, 0xA6, 0x2C, 0x25, 0x5F, 0x3E, 0x3F, 0xF8, 0xC9, 0xCA, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF,
      0xCC, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22, 0xD8, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66,
      0x67, 0x68, 0x69, 0xAB, 0xBB, 0xF0, 0xFD, 0xFE, 0xB1, 0xB0, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E,
      0x6F, 0x70, 0x71, 0x72, 0xAA, 0xBA, 0xE6, 0xB8, 0xC6, 0xA4, 0xB5, 0x7E, 0x73, 0x74, 0x75,
      0x76, 0x77, 0x78, 0x79, 0x7A, 0xA1, 0xBF, 0xD0, 0xDD, 0xDE, 0xAE, 0xA2, 0xA3, 0xA5, 0xB7,
      0xA9, 0xA7, 0xB6, 0xBC, 0xBD, 0xBE, 0xAC, 0x7C, 0xAF, 0xA8, 0xB4, 0xD7, 0x7B, 0x41, 0x42,
      0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xAD, 0xF4, 0xF6, 0xF2, 0xF3, 0xF5, 0x7D, 0x4A,
      0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xB9, 0xFB, 0xFC, 0xF9, 0xFA, 0xFF, 0x5C,
      0xF7, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xB2, 0xD4, 0xD6, 0xD2, 0xD3, 0xD5,
      0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xB3, 0xDB, 0xDC, 0xD9, 0xDA,
      0x9F,
  };
  // Turns the code page round, so that it is indexed by character and gives the EBCDIC byte, as
  // the table under test does.
  std::uint8_t to_code_page[256] = {};
  for (unsigned e = 0; e < 256; ++e) to_code_page[kCodePage500[e]] = static_cast<std::uint8_t>(e);

  std::vector<bool> used(256);
  for (unsigned a = 0; a < 0x9F; ++a) {
    // The code page has "|" at 0xBB. Moving it to 0x6A leaves 0xBB free for the ascending fill
    // below.
    const unsigned expected = a == 0x7C ? 0x6A : to_code_page[a];
    EXPECT_EQ(kAsciiToEbcdic[a], expected) << "byte " << a;
    used[kAsciiToEbcdic[a]] = true;
  }
  EXPECT_EQ(kAsciiToEbcdic[0x9F], 0xE1);
  used[0xE1] = true;
  // next only moves forward, past values already taken. The first free one is 0x41, so 0xA0 goes
  // there. 160 values are taken before the loop and 96 are handed out in it, 256 together, so the
  // search finds a free value each time and does not run off the end.
  unsigned next = 0;
  for (unsigned a = 0xA0; a < 256; ++a) {
    while (used[next]) ++next;
    EXPECT_EQ(kAsciiToEbcdic[a], next) << "byte " << a;
    used[next] = true;
  }
  struct Landing {
    char c;
    std::uint8_t ebcdic;
  };
  for (const Landing& l : {Landing{'[', 0x4A},
                           {']', 0x5A},
                           {'!', 0x4F},
                           {'^', 0x5F},
                           {'~', 0xA1},
                           {'{', 0xC0},
                           {'}', 0xD0},
                           {'\\', 0xE0},
                           {' ', 0x40},
                           {'\n', 0x25},
                           {'|', 0x6A}}) {
    EXPECT_EQ(kAsciiToEbcdic[static_cast<std::uint8_t>(l.c)], l.ebcdic) << l.c;
  }
}

TEST(ByteTransforms, MirrorByte) {
  EXPECT_EQ(MirrorByte(0x01), 0x80);
  EXPECT_EQ(MirrorByte(0x81), 0x81);
  EXPECT_EQ(MirrorByte(0x12), 0x48);
  for (unsigned v = 0; v < 256; ++v) {
    EXPECT_EQ(MirrorByte(MirrorByte(static_cast<std::uint8_t>(v))), v);
  }
}

class CodeTables : public test::LibraryTest {};

// The wide way of applying a code table (which the cipher's level 4 rides on) gives the plain
// table's bytes for every byte value at every position of a vector and for every tail length.
TEST_F(CodeTables, EveryMethodGivesThePlainTablesBytes) {
  std::mt19937 gen(11);
  // Every value at every one of a vector's 32 positions, then random bytes.
  Buffer data(8192 + 128);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Row i / 32 starts at its own number and counts up, so each of the 32 positions sees all 256
    // values over the 256 rows. The cast wraps the sum: i = 8,191 gives 255 + 31 = 286, stored as
    // 30.
    data[i] = static_cast<std::uint8_t>(i < 8192 ? i / 32 + i % 32 : gen());
  }
  for (auto method : {TranslateMethod::kTable, TranslateMethod::kWide}) {
    // A method reported as unavailable is passed over without a failure, so a run may cover only
    // some of them.
    if (!TranslateMethodAvailable(method)) continue;
    for (const auto* table : {&kAsciiToEbcdic, &kEbcdicToAscii}) {
      for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 65u, 95u, 100u, 1000u, 8192u, 8320u}) {
        for (std::size_t offset : {0u, 1u, 7u}) {
          if (offset + n > data.size()) continue;
          Buffer got(data.begin() + static_cast<std::ptrdiff_t>(offset),
                     data.begin() + static_cast<std::ptrdiff_t>(offset + n));
          Buffer want = got;
          for (auto& b : want) b = (*table)[b];
          TranslateUsing(method, *table, got.data(), got.size());
          ASSERT_EQ(got, want) << "method " << static_cast<int>(method) << " length " << n
                               << " offset " << offset;
          // AsciiToEbcdic takes no method argument, so this holds whatever way it works to the
          // same table lookup.
          if (table == &kAsciiToEbcdic) {
            Buffer fast(data.begin() + static_cast<std::ptrdiff_t>(offset),
                        data.begin() + static_cast<std::ptrdiff_t>(offset + n));
            AsciiToEbcdic(fast.data(), fast.size());
            ASSERT_EQ(fast, want) << "length " << n;
          }
        }
      }
    }
  }
}

// Reversing and translating in one pass gives the bytes of the two steps apart, for lengths on
// both sides of the vector pairs, odd ones with a middle byte among them, at every method.
TEST_F(CodeTables, ReverseAndTranslateMatchesTheStepsApart) {
  std::mt19937 gen(13);
  Buffer data(8192 + 128);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(i < 8192 ? i / 32 + i % 32 : gen());
  }
  for (auto method : {TranslateMethod::kTable, TranslateMethod::kWide}) {
    if (!TranslateMethodAvailable(method)) continue;
    for (const auto* table : {&kAsciiToEbcdic, &kEbcdicToAscii}) {
      // At an odd length the middle byte has no partner but must still be translated, and only
      // once; length 1 is nothing but that byte.
      for (std::size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 63u, 64u, 65u, 95u, 96u, 127u, 128u,
                            129u, 1000u, 1024u, 8191u, 8320u}) {
        for (std::size_t offset : {0u, 3u}) {
          if (offset + n > data.size()) continue;
          const Buffer original(data.begin() + static_cast<std::ptrdiff_t>(offset),
                                data.begin() + static_cast<std::ptrdiff_t>(offset + n));
          // Reversal here moves whole bytes and leaves the bits in them alone, unlike
          // ReverseAllBits. Translating before or after it gives the same bytes, since each byte
          // is looked up by itself.
          Buffer want(original.rbegin(), original.rend());
          for (auto& b : want) b = (*table)[b];
          Buffer got = original;
          ReverseAndTranslateUsing(method, *table, got.data(), got.size());
          ASSERT_EQ(got, want) << "method " << static_cast<int>(method) << " length " << n
                               << " offset " << offset;
          // The first call worked in place, so the input is restored before the call that names no
          // method.
          got = original;
          ReverseAndTranslate(*table, got.data(), got.size());
          ASSERT_EQ(got, want) << "length " << n << " offset " << offset;
        }
      }
    }
  }
  ReverseAndTranslate(kAsciiToEbcdic, nullptr, 5);  // a null buffer is left alone
}

}  // namespace
}  // namespace orbeline::encodings
