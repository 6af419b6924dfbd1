// The block compressor without its pair-to-slot index: when the index's blocks cannot be had it
// walks the probe paths instead, and must still give the plain algorithm's bytes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frame/scratch_heap.h"
#include "integrity/bpe_codec.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"
#include "support/environments.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace bpe = integrity::bpe;
using frame::ScratchBlock;
using test::AsBytes;
using test::IndexSpans;
using test::RandomBytes;

std::string CompressWith(std::span<std::uint8_t> work, const IndexSpans& index,
                         std::string_view text, std::size_t piece) {
  const auto v = test::CompressFileWith(work, index, AsBytes(text), piece);
  return std::string(v.begin(), v.end());
}

std::string Oracle(std::string_view text, bool* filled = nullptr) {
  const auto v = test::oracle::BpeOracle::CompressFile(AsBytes(text), filled);
  return std::string(v.begin(), v.end());
}

// 5,000-byte blocks spread evenly over 150 values: more distinct pairs than the table's slots.
std::string FillsTheTable(std::size_t n) {
  std::string input;
  std::uint32_t x = 12345;
  while (input.size() < n) {
    x = x * 1103515245u + 12345u;
    input += static_cast<char>((x >> 16) % 150);
  }
  return input;
}

class CompressorWithoutIndex : public test::LibraryTest {};

TEST_F(CompressorWithoutIndex, AModestBudgetRefusesTheIndexAndTheBytesStayTheSame) {
  // Room for the work area but not for one index part beside it.
  test::ScratchBudget budget(static_cast<std::int64_t>(bpe::BlockCompressor::WorkBytes() +
                                                       bpe::BlockCompressor::IndexPartBytes() / 2));
  ScratchBlock work(bpe::BlockCompressor::WorkBytes());
  ASSERT_TRUE(work);
  std::array<ScratchBlock, bpe::BlockCompressor::kIndexParts> parts;
  IndexSpans index;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i] = ScratchBlock(bpe::BlockCompressor::IndexPartBytes());
    EXPECT_FALSE(parts[i]);
    index[i] = parts[i].bytes();
  }

  struct Case {
    const char* label;
    std::string input;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "a"},
      {"pairs that overlap", "aaaa"},
      {"nested codes", "abcabcabcabc"},
      {"equal bytes, a full block", std::string(5000, 'z')},
      {"text", test::TextLike(12000, 3)},
      {"sixteen values", RandomBytes(9000, 16, 4)},
      {"all values", RandomBytes(9000, 256, 5)},
      {"a full table", FillsTheTable(20000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string expected = Oracle(c.input);
    EXPECT_EQ(CompressWith(work.bytes(), index, c.input, 16384), expected);
    EXPECT_EQ(CompressWith(work.bytes(), index, c.input, 7), expected);
  }
}

TEST_F(CompressorWithoutIndex, AFullTableDropsTheSameCountsAsWithTheIndex) {
  // Walking the probe paths and finding pairs through the index must agree on every slot, most
  // of all once the table is full and new pairs go uncounted.
  const std::string input = FillsTheTable(30000);
  bool filled = false;
  const std::string expected = Oracle(input, &filled);
  ASSERT_TRUE(filled);

  std::vector<std::uint8_t> work(bpe::BlockCompressor::WorkBytes());
  std::array<std::vector<std::uint8_t>, bpe::BlockCompressor::kIndexParts> parts;
  IndexSpans with_index;
  IndexSpans without_index;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i].resize(bpe::BlockCompressor::IndexPartBytes());
    with_index[i] = parts[i];
  }
  EXPECT_EQ(CompressWith(work, with_index, input, 16384), expected);
  EXPECT_EQ(CompressWith(work, without_index, input, 16384), expected);
  // One part missing is as good as none: the index is used whole or not at all.
  IndexSpans partial = with_index;
  partial[2] = {};
  EXPECT_EQ(CompressWith(work, partial, input, 333), expected);
  // And the areas can go back to the index afterwards.
  EXPECT_EQ(CompressWith(work, with_index, input, 4096), expected);

  // After blocks where no pair can win, a block is first only screened for a pair that comes
  // three times, and its pairs are counted afterwards: the table must fill the same way then.
  const std::string after_random = RandomBytes(2000, 256, 21) + FillsTheTable(20000);
  filled = false;
  const std::string expected_after = Oracle(after_random, &filled);
  ASSERT_TRUE(filled);
  EXPECT_EQ(CompressWith(work, with_index, after_random, 16384), expected_after);
  EXPECT_EQ(CompressWith(work, with_index, after_random, 100), expected_after);
  EXPECT_EQ(CompressWith(work, without_index, after_random, 16384), expected_after);
}

}  // namespace
}  // namespace orbeline
