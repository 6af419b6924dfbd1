// Every fast-path level of the integrity routines, forced by withholding processor features:
// the compressor's SSE2 scans, the cipher's table steps and the CRC's folding all give the
// bytes of the plain forms, on any machine that has the level.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "frame/process_state.h"
#include "integrity/crc.h"
#include "orbeline/orbeline.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"
#include "support/cpu_levels.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

using test::AsBytes;
using test::MakeString;
using test::RandomBytes;
using test::Take;

namespace cpu = frame::cpu;

using Level = test::CpuLevel;
// From the best the machine has down to the 64-bit base (SSE2 is never withheld below it: the
// compressor's scans and the CRC's CR search take it as given).
const Level kLevels[] = {
    {"best", cpu::kAll},
    {"without the affine transforms", cpu::kAll & ~cpu::kGfni},
    {"without the byte compress", cpu::kAll & ~cpu::kAvx512Vbmi2},
    {"without AVX-512", cpu::kAll & ~cpu::kAvx512},
    {"without the wide folding", cpu::kAll & ~cpu::kVpclmulqdq},
    {"without AVX2", cpu::kAll & ~(cpu::kAvx2 | cpu::kVpclmulqdq)},
    {"SSE2 only", cpu::kSse2},
};

class FastPathLevels : public test::LibraryTest {
 protected:
  static std::string Str(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }
};

// Runs of one value of every length from 1 to 130, each ended by another value: overlapping
// matches of an equal pair across the compressor's 64-position words, at either parity.
std::string RunsOfEveryLength() {
  std::string s;
  for (std::size_t n = 1; n <= 130; ++n) s += std::string(n, 'a') + static_cast<char>('b' + n % 3);
  return s;
}

// The first pair to win at the block's first and last positions and between stretches of
// every length the closing up moves in one step, two or three (about 64 and 128 bytes), and
// none. The stretches are of bytes drawn from 90 others, whose pairs seldom come three times.
std::string MatchesFarApart() {
  std::string s = "\x01\x02";
  std::uint32_t x = 12345;
  for (const std::size_t stretch : {0, 1, 2, 63, 64, 65, 127, 128, 129, 191, 192, 193, 300, 0, 5}) {
    for (std::size_t j = 0; j < stretch; ++j) {
      x = x * 1103515245u + 12345u;
      s += static_cast<char>(' ' + (x >> 16) % 90);
    }
    s += "\x01\x02";
  }
  return s;
}

TEST_F(FastPathLevels, TheCompressorGivesTheOraclesBytesAtEveryLevel) {
  // Blocks where nothing can win and blocks where much can, in turns: the compressor reads a
  // block after one of the first kind in another way than after one of the second.
  const std::string turns = RandomBytes(3000, 256, 7) + test::TextLike(12000, 8) +
                            RandomBytes(3000, 256, 9) + std::string(6000, 'z') +
                            RandomBytes(2000, 256, 10) + test::BinaryLike(9000, 11);
  const std::string inputs[] = {
      RandomBytes(5000, 4, 1),
      RandomBytes(12345, 60, 2),
      RandomBytes(70000, 256, 3),
      test::TextLike(40000, 4),
      test::SourceLike(30000, 5),
      test::BinaryLike(30000, 6),
      std::string(9000, 'a') + "b",
      RunsOfEveryLength(),
      turns,
      MatchesFarApart(),
  };
  // Beside the vector levels, none at all: the plain loops that stand in off x86.
  std::vector<Level> levels(std::begin(kLevels), std::end(kLevels));
  levels.push_back({"no vector level", 0});
  for (const Level& level : levels) {
    const frame::ScopedCpuFeatures forced(level.allowed);
    test::LibraryCompressor compressor;
    for (const std::string& input : inputs) {
      SCOPED_TRACE(std::string(level.name) + " length " + std::to_string(input.size()));
      const auto expected = Str(test::oracle::BpeOracle::CompressFile(AsBytes(input)));
      ASSERT_EQ(Str(compressor.CompressFile(AsBytes(input))), expected);
      ASSERT_EQ(Str(compressor.CompressFile(AsBytes(input), 16384, false)), expected);
      if (input.size() <= 60000) {
        auto s = MakeString(input);
        const auto oracle = Str(test::oracle::BpeOracle::CompressString(AsBytes(input)));
        ASSERT_EQ(Take(CSTRINGCOMPRESS(s.address())), oracle);
      }
    }
  }
}

TEST_F(FastPathLevels, TheCipherGivesTheSameBytesAtEveryLevel) {
  const std::string data = RandomBytes(40000, 256, 9);
  const std::string sizes_of[] = {data.substr(0, 63), data.substr(0, 64), data.substr(0, 100),
                                  data};
  auto key = MakeString("a key of some length");
  for (std::int16_t cipher_level = 0; cipher_level <= 6; ++cipher_level) {
    for (const std::string& plain : sizes_of) {
      std::string reference;
      {
        const frame::ScopedCpuFeatures scalar(0);
        auto d = MakeString(plain);
        reference = Take(CENCRYPT(d.address(), key.address(), cipher_level));
      }
      for (const Level& level : kLevels) {
        const frame::ScopedCpuFeatures forced(level.allowed);
        auto d = MakeString(plain);
        const std::string enciphered = Take(CENCRYPT(d.address(), key.address(), cipher_level));
        ASSERT_EQ(enciphered, reference) << level.name << " level " << cipher_level;
        auto e = MakeString(enciphered);
        ASSERT_EQ(Take(CDECRYPT(e.address(), key.address(), cipher_level)), plain)
            << level.name << " level " << cipher_level;
      }
    }
  }
}

TEST_F(FastPathLevels, TheCrcGivesTheTablesAnswerAtEveryLevel) {
  const std::string data = RandomBytes(70000, 256, 11);
  const std::size_t lengths[] = {0, 1, 63, 64, 65, 255, 256, 257, 1000, 4096, 65535, 70000};
  for (const Level& level : kLevels) {
    const frame::ScopedCpuFeatures forced(level.allowed);
    for (std::size_t n : lengths) {
      const auto piece = AsBytes(data).first(n);
      ASSERT_EQ(
          integrity::Crc32Update(integrity::kCrcInitial, piece),
          integrity::Crc32UpdateByTable(frame::State().crcTable, integrity::kCrcInitial, piece))
          << level.name << " length " << n;
    }
    auto s = MakeString(data.substr(0, 65535));
    EXPECT_EQ(static_cast<std::uint32_t>(CSTRINGCRC32(s.address())),
              ~integrity::Crc32UpdateByTable(frame::State().crcTable, integrity::kCrcInitial,
                                             AsBytes(data).first(65535)))
        << level.name;
  }
  // Withheld levels are not offered.
  const frame::ScopedCpuFeatures none(cpu::kSse2);
  EXPECT_FALSE(integrity::CrcMethodAvailable(integrity::CrcMethod::kFolding));
  EXPECT_FALSE(integrity::CrcMethodAvailable(integrity::CrcMethod::kWideFolding));
  EXPECT_FALSE(integrity::CrcMethodAvailable(integrity::CrcMethod::kAvx512Folding));
  EXPECT_FALSE(integrity::CrcMethodAvailable(integrity::CrcMethod::kAvx512Affine));
}

}  // namespace
}  // namespace orbeline
