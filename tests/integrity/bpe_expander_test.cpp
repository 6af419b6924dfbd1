// The block expander and its run driver against the plain model (a stack of pending bytes, as
// the format describes expansion): the same bytes and the same verdict on every stream tried,
// sound or not, for every size of output area a driver may hand it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "support/bpe_expand_model.h"
#include "support/bpe_library_driver.h"
#include "support/cpu_levels.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace bpe = integrity::bpe;
using Bytes = std::vector<std::uint8_t>;
using test::AsBytes;

constexpr std::uint8_t kUntouched = 0xA5;

namespace cpu = frame::cpu;
using Level = test::CpuLevel;
// The expander's levels, from the best the machine has down: codes up to 64 bytes laid out as
// whole rows (AVX-512 byte permutes) and blocks without codes moved in whole lines (AVX-512),
// the lines alone, 32-byte slots in one AVX2 move, and the base instruction set.
const Level kLevels[] = {
    {"best", cpu::kAll},
    {"without the byte permutes", cpu::kAll & ~cpu::kAvx512Vbmi},
    {"without AVX-512", cpu::kAll & ~cpu::kAvx512},
    {"without AVX2", cpu::kAll & ~cpu::kAvx2},
    {"no vector level", 0},
};

// The blocks of the file form of input (the magic taken off).
Bytes Blocks(std::string_view input) {
  static test::LibraryCompressor compressor;
  const Bytes stream = compressor.CompressFile(AsBytes(input));
  return Bytes(stream.begin() + 3, stream.end());
}

// Inputs whose streams mix blocks with and without codes, short and long expansions.
std::vector<std::string> Inputs() {
  return {
      "",
      "abc",
      std::string(5000, 'x'),
      std::string(4999, 'x') + "y",
      std::string(20000, 'a'),  // codes that nest thirteen deep
      test::RandomBytes(3000, 256, 1),
      test::RandomBytes(12000, 256, 2),  // blocks without codes, a few with
      test::RandomBytes(9000, 4, 3),
      test::RandomBytes(9000, 40, 4),
      test::TextLike(30000, 5),
      test::SourceLike(30000, 6),
      test::BinaryLike(30000, 7),
      test::RandomBytes(4000, 256, 8) + test::TextLike(8000, 9) + std::string(6000, '\0'),
  };
}

class BlockExpanderTest : public test::LibraryTest {
 protected:
  // Expands blocks the way a driver does, in an area of room bytes that is emptied after each
  // call, and holds the result to the model's.
  void ExpectRunLikeModel(const Bytes& blocks, std::size_t room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const test::ModelRun model = test::ExpandBlocksModel(blocks);
    bpe::BlockExpander expander(work_);
    Bytes area(room);
    Bytes made;
    std::size_t at = 0;
    bpe::BlockStatus status = bpe::BlockStatus::kComplete;
    while (at < blocks.size()) {
      std::fill(area.begin(), area.end(), kUntouched);
      const bpe::RunResult r =
          expander.ExpandRun(std::span<const std::uint8_t>(blocks).subspan(at), area);
      ASSERT_LE(r.produced, room);
      ASSERT_TRUE(std::all_of(area.begin() + static_cast<std::ptrdiff_t>(r.produced), area.end(),
                              [](std::uint8_t b) { return b == kUntouched; }))
          << "wrote past what it produced";
      made.insert(made.end(), area.begin(), area.begin() + static_cast<std::ptrdiff_t>(r.produced));
      // An area that holds the whole expansion takes it in one call.
      if (at == 0 && room >= model.bytes.size()) {
        EXPECT_EQ(r.consumed, model.consumed);
      }
      at += r.consumed;
      status = r.status;
      if (status != bpe::BlockStatus::kComplete) break;
      if (r.consumed == 0) {
        // Only an area too small for the next block stops a run short of the input.
        ASSERT_LT(room, bpe::kMaxBlockInput);
        ASSERT_EQ(r.produced, 0u);
        ASSERT_LE(made.size(), model.bytes.size());
        EXPECT_TRUE(std::equal(made.begin(), made.end(), model.bytes.begin()));
        return;
      }
    }
    EXPECT_EQ(status, model.status);
    EXPECT_EQ(at, model.consumed);
    EXPECT_TRUE(made == model.bytes) << made.size() << " bytes against " << model.bytes.size();
  }

  // Block by block, as the string routine's measuring pass and the old drivers read them.
  void ExpectBlocksLikeModel(const Bytes& blocks) {
    bpe::BlockExpander expander(work_);
    std::size_t at = 0;
    while (at < blocks.size()) {
      const auto rest = std::span<const std::uint8_t>(blocks).subspan(at);
      const test::ModelBlock model = test::ExpandBlockModel(rest);
      const bpe::BlockResult measured = expander.Measure(rest);
      const bpe::BlockResult r = expander.Expand(rest);
      ASSERT_EQ(r.status, model.status) << "block at " << at;
      ASSERT_EQ(measured.status, model.status) << "block at " << at;
      if (model.status != bpe::BlockStatus::kComplete) return;
      ASSERT_EQ(r.consumed, model.consumed);
      ASSERT_EQ(measured.produced, model.bytes.size());
      ASSERT_TRUE(Bytes(r.bytes, r.bytes + r.produced) == model.bytes) << "block at " << at;
      at += r.consumed;
    }
  }

  // Answers the model's verdict on the stream, so that a test can see it tried every kind.
  // Every level the machine has gives the model's bytes and verdicts.
  bpe::BlockStatus ExpectLikeModel(const Bytes& blocks) {
    const std::size_t total = test::ExpandBlocksModel(blocks).bytes.size();
    for (const Level& level : kLevels) {
      SCOPED_TRACE(level.name);
      const frame::ScopedCpuFeatures forced(level.allowed);
      ExpectBlocksLikeModel(blocks);
      for (const std::size_t room :
           {total, total + 1, std::size_t{1}, std::size_t{387}, bpe::kMaxBlockInput,
            bpe::kMaxBlockInput + 31, std::size_t{7001}, std::size_t{65536}}) {
        if (room == 0) continue;
        ExpectRunLikeModel(blocks, room);
      }
    }
    return test::ExpandBlocksModel(blocks).status;
  }

  Bytes work_ = Bytes(bpe::BlockExpander::WorkBytes());
};

TEST_F(BlockExpanderTest, SoundStreamsGiveTheModelsBytes) {
  for (const std::string& input : Inputs()) {
    SCOPED_TRACE("input of " + std::to_string(input.size()) + " bytes");
    const Bytes blocks = Blocks(input);
    ASSERT_TRUE(test::ExpandBlocksModel(blocks).bytes == Bytes(input.begin(), input.end()));
    ExpectLikeModel(blocks);
  }
}

// Streams cut anywhere, bytes changed anywhere: every one gets the model's bytes up to the
// block that stops it, and the model's verdict on that block.
TEST_F(BlockExpanderTest, DamagedStreamsGetTheModelsVerdict) {
  std::mt19937 rng(77);
  std::array<int, 3> verdicts{};
  for (const std::string& input : Inputs()) {
    const Bytes blocks = Blocks(input);
    if (blocks.empty()) continue;
    for (int trial = 0; trial < 12; ++trial) {
      Bytes damaged = blocks;
      switch (trial % 3) {
        case 0:
          damaged.resize(rng() % blocks.size());
          break;
        case 1:
          for (int k = 0; k < 3; ++k)
            damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
          break;
        default:
          damaged[rng() % std::min<std::size_t>(damaged.size(), 600)] ^=
              static_cast<std::uint8_t>(1u << (rng() % 8));
          break;
      }
      SCOPED_TRACE("input of " + std::to_string(input.size()) + ", trial " + std::to_string(trial));
      ++verdicts[static_cast<std::size_t>(ExpectLikeModel(damaged))];
    }
  }
  for (const int n : verdicts) EXPECT_GT(n, 0);
}

// Tables no compressor writes: codes made of any values in any order, pointing forward, back
// at themselves or round in cycles, over data of any values.
TEST_F(BlockExpanderTest, ArbitraryTablesGetTheModelsVerdict) {
  std::mt19937 rng(2024);
  std::array<int, 3> verdicts{};
  for (int trial = 0; trial < 300; ++trial) {
    Bytes blocks;
    const int block_count = 1 + static_cast<int>(rng() % 3);
    for (int b = 0; b < block_count; ++b) {
      // A table of groups: literal runs and groups of explicit entries, mostly codes.
      unsigned v = 0;
      while (v < 256) {
        if (rng() % 2 == 0) {
          const auto run = static_cast<unsigned>(1 + rng() % std::min(128u, 256 - v));
          blocks.push_back(static_cast<std::uint8_t>(run + 127));
          v += run;
          if (v == 256) break;
          blocks.push_back(static_cast<std::uint8_t>(v));  // its explicit entry, a literal
          ++v;
        } else {
          const auto k = static_cast<unsigned>(rng() % std::min(8u, 256 - v));
          blocks.push_back(static_cast<std::uint8_t>(k));
          for (unsigned e = 0; e <= k; ++e, ++v) {
            const auto l = static_cast<std::uint8_t>(rng() % 4 == 0 ? v : rng() % 256);
            blocks.push_back(l);
            if (l != v) blocks.push_back(static_cast<std::uint8_t>(rng()));
          }
        }
      }
      const std::size_t count = rng() % 64;
      blocks.push_back(0);
      blocks.push_back(static_cast<std::uint8_t>(count));
      for (std::size_t d = 0; d < count; ++d) blocks.push_back(static_cast<std::uint8_t>(rng()));
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    ++verdicts[static_cast<std::size_t>(ExpectLikeModel(blocks))];
  }
  EXPECT_GT(verdicts[static_cast<std::size_t>(bpe::BlockStatus::kComplete)], 0);
  EXPECT_GT(verdicts[static_cast<std::size_t>(bpe::BlockStatus::kMalformed)], 0);
}

// A block without codes: its four-byte table, its length and its data.
void AppendPlainBlock(Bytes& blocks, const std::string& data) {
  const std::size_t n = data.size();
  const std::uint8_t head[6] = {
      0xFE, 0x7F, 0xFE, 0xFF, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
  blocks.insert(blocks.end(), head, head + 6);
  blocks.insert(blocks.end(), data.begin(), data.end());
}

// A block of any table, one group of one entry for every value: a literal where left[v] is v.
void AppendBlock(Bytes& blocks, const std::array<std::uint8_t, 256>& left,
                 const std::array<std::uint8_t, 256>& right, const Bytes& data) {
  for (unsigned v = 0; v < 256; ++v) {
    blocks.push_back(0);
    blocks.push_back(left[v]);
    if (left[v] != v) blocks.push_back(right[v]);
  }
  blocks.push_back(static_cast<std::uint8_t>(data.size() >> 8));
  blocks.push_back(static_cast<std::uint8_t>(data.size()));
  blocks.insert(blocks.end(), data.begin(), data.end());
}

// Blocks without codes of every length around the sizes the moves step by (lines of 64 bytes,
// the C library's thresholds), far from both ends and near them, then cut short.
TEST_F(BlockExpanderTest, BlocksWithoutCodesOfEveryLength) {
  const std::string data = test::RandomBytes(bpe::kMaxBlockInput, 256, 21);
  Bytes blocks;
  for (const std::size_t n :
       {0,   1,   2,   31,  32,  33,  63,   64,   65,   127,  128, 129, 255, 256,
        257, 300, 387, 511, 512, 513, 1000, 4095, 4999, 5000, 0,   64,  7}) {
    AppendPlainBlock(blocks, data.substr(0, n));
  }
  for (int k = 0; k < 30; ++k)
    AppendPlainBlock(blocks, data.substr(static_cast<std::size_t>(k), 390));
  AppendPlainBlock(blocks, data.substr(0, 5));  // the last sound one, shorter than a line
  AppendPlainBlock(blocks, data.substr(0, 5000));
  EXPECT_EQ(ExpectLikeModel(blocks), bpe::BlockStatus::kComplete);
  // A length above the largest block, inside a run and at its start.
  Bytes bad = blocks;
  bad[blocks.size() - 5000 - 2] = 0x13;
  bad[blocks.size() - 5000 - 1] = 0x89;  // 5001
  EXPECT_EQ(ExpectLikeModel(bad), bpe::BlockStatus::kMalformed);
  bad.erase(bad.begin(), bad.end() - 5006);
  EXPECT_EQ(ExpectLikeModel(bad), bpe::BlockStatus::kMalformed);
}

// Codes of every length from 2 to 201, each its predecessor and one more literal: the lengths
// where a code stops being laid out or copied whole (32 and 64 bytes) on both sides, left halves of
// every length joined, long codes expanded down to laid-out pieces; in the order a compressor
// writes codes (each made of higher values) and in the reverse order (each of the one below it).
TEST_F(BlockExpanderTest, CodesOfEveryLengthAroundTheLaidOutOnes) {
  std::mt19937 rng(99);
  for (const bool descending : {true, false}) {
    std::array<std::uint8_t, 256> left{};
    std::array<std::uint8_t, 256> right{};
    for (unsigned v = 0; v < 256; ++v) left[v] = static_cast<std::uint8_t>(v);
    // Literals 0..55, codes 56..255; code of rank k (0 first) has length k + 2.
    auto code = [&](unsigned k) { return descending ? 255 - k : 56 + k; };
    for (unsigned k = 0; k < 200; ++k) {
      const unsigned c = code(k);
      left[c] = static_cast<std::uint8_t>(k == 0 ? 1 : code(k - 1));
      right[c] = static_cast<std::uint8_t>(1 + rng() % 55);
    }
    auto rank = [&](std::size_t k) {
      return static_cast<std::uint8_t>(code(static_cast<unsigned>(k)));
    };
    Bytes blocks;
    // Every code of up to 71 bytes once, up and down; then some at random among literals.
    Bytes once;
    for (std::size_t k = 0; k < 70; ++k) once.push_back(rank(k));
    AppendBlock(blocks, left, right, once);
    AppendBlock(blocks, left, right, Bytes(once.rbegin(), once.rend()));
    // The same behind one to three literals, so that values taken four at a time meet each
    // length boundary at every place in a four.
    for (std::size_t shift = 1; shift < 4; ++shift) {
      Bytes shifted(shift, 9);
      shifted.insert(shifted.end(), once.begin(), once.end());
      AppendBlock(blocks, left, right, shifted);
    }
    Bytes mixed;
    for (int d = 0; d < 60; ++d)
      mixed.push_back(d % 3 == 0 ? static_cast<std::uint8_t>(rng() % 56) : rank(rng() % 70));
    AppendBlock(blocks, left, right, mixed);
    AppendPlainBlock(blocks, test::RandomBytes(400, 256, 3));
    // Long codes, expanded down to laid-out pieces: 201 and 151 bytes.
    AppendBlock(blocks, left, right, {rank(199), rank(149), 7, rank(62), rank(63)});
    SCOPED_TRACE(descending ? "descending" : "ascending");
    EXPECT_EQ(ExpectLikeModel(blocks), bpe::BlockStatus::kComplete);
    // All 200 codes at once expand past 5,000 bytes.
    Bytes all;
    for (std::size_t k = 0; k < 200; ++k) all.push_back(rank(k));
    Bytes too_long;
    AppendBlock(too_long, left, right, all);
    EXPECT_EQ(ExpectLikeModel(too_long), bpe::BlockStatus::kMalformed);
  }
}

// One expander over blocks whose tables set up different values as codes, some of them
// refused part way through their table: values that were codes before read as literals again.
TEST_F(BlockExpanderTest, ValuesThatWereCodesReadAsLiteralsInTheNextBlock) {
  std::array<std::uint8_t, 256> left{};
  std::array<std::uint8_t, 256> right{};
  for (unsigned v = 0; v < 256; ++v) left[v] = static_cast<std::uint8_t>(v);
  for (unsigned v = 0; v < 40; ++v) {
    left[v] = static_cast<std::uint8_t>(200 + v);
    right[v] = static_cast<std::uint8_t>(100 + v);
  }
  Bytes every_value;
  for (unsigned v = 0; v < 256; ++v) every_value.push_back(static_cast<std::uint8_t>(v));
  Bytes coded;  // values 0 to 39 are codes
  AppendBlock(coded, left, right, every_value);
  // The same table refused at its last group: a group that runs past the last value.
  Bytes refused(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(coded.size() - 256 - 2));
  refused.resize(refused.size() - 2);
  refused.push_back(3);
  Bytes one_code;  // only value 250 is a code
  std::array<std::uint8_t, 256> left2{};
  for (unsigned v = 0; v < 256; ++v) left2[v] = static_cast<std::uint8_t>(v);
  left2[250] = 'x';
  AppendBlock(one_code, left2, right, every_value);
  ASSERT_EQ(test::ExpandBlockModel(refused).status, bpe::BlockStatus::kMalformed);
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    const frame::ScopedCpuFeatures forced(level.allowed);
    bpe::BlockExpander expander(work_);
    for (const Bytes* block : {&coded, &one_code, &refused, &one_code, &coded, &refused}) {
      const test::ModelBlock model = test::ExpandBlockModel(*block);
      const bpe::BlockResult r = expander.Expand(*block);
      ASSERT_EQ(r.status, model.status);
      if (r.status == bpe::BlockStatus::kComplete) {
        ASSERT_TRUE(Bytes(r.bytes, r.bytes + r.produced) == model.bytes);
      }
      Bytes area(bpe::kMaxBlockInput);
      const bpe::RunResult run = expander.ExpandRun(*block, area);
      ASSERT_EQ(run.status, model.status);
      ASSERT_TRUE(Bytes(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(run.produced)) ==
                  model.bytes);
    }
  }
}

// A block of the longest kind of table (every value its own group, 200 of them codes) cut at
// every length, the rest of it still in memory past the cut: each cut is truncated, whatever
// lies beyond the end it was given.
TEST_F(BlockExpanderTest, ALongTableCutAnywhereIsTruncated) {
  std::array<std::uint8_t, 256> left{};
  std::array<std::uint8_t, 256> right{};
  for (unsigned v = 0; v < 256; ++v) left[v] = static_cast<std::uint8_t>(v);
  for (unsigned v = 56; v < 256; ++v) {
    left[v] = static_cast<std::uint8_t>(v % 50);
    right[v] = static_cast<std::uint8_t>(v % 7);
  }
  Bytes data;
  for (unsigned v = 0; v < 256; ++v) data.push_back(static_cast<std::uint8_t>(v));
  Bytes block;
  AppendBlock(block, left, right, data);
  ASSERT_GT(block.size(), bpe::kMaxPairTable);
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    const frame::ScopedCpuFeatures forced(level.allowed);
    bpe::BlockExpander expander(work_);
    Bytes area(bpe::kMaxBlockInput);
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
      const std::span<const std::uint8_t> given(block.data(), cut);
      ASSERT_EQ(expander.Expand(given).status, bpe::BlockStatus::kTruncated) << cut;
      ASSERT_EQ(expander.Measure(given).status, bpe::BlockStatus::kTruncated) << cut;
      const bpe::RunResult r = expander.ExpandRun(given, area);
      // (No input at all is a finished run.)
      ASSERT_EQ(r.status, cut == 0 ? bpe::BlockStatus::kComplete : bpe::BlockStatus::kTruncated)
          << cut;
      ASSERT_EQ(r.produced, 0u);
    }
    const bpe::BlockResult whole = expander.Expand(block);
    ASSERT_EQ(whole.status, bpe::BlockStatus::kComplete);
    EXPECT_TRUE(Bytes(whole.bytes, whole.bytes + whole.produced) ==
                test::ExpandBlockModel(block).bytes);
  }
}

// The run driver fills an area block by block and stops cleanly before the first block that
// does not fit; a call with room goes on from there.
TEST_F(BlockExpanderTest, RunStopsBeforeABlockThatDoesNotFit) {
  const std::string input = test::RandomBytes(6000, 256, 5);  // literal blocks of about 390
  const Bytes blocks = Blocks(input);
  bpe::BlockExpander expander(work_);
  Bytes area(1000, kUntouched);
  const bpe::RunResult first = expander.ExpandRun(blocks, area);
  EXPECT_EQ(first.status, bpe::BlockStatus::kComplete);
  ASSERT_GT(first.consumed, 0u);
  ASSERT_LT(first.consumed, blocks.size());
  EXPECT_LE(first.produced, 1000u);
  EXPECT_GT(first.produced, 500u);  // at least two blocks went in
  EXPECT_TRUE(std::equal(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(first.produced),
                         input.begin(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
  Bytes rest(input.size());
  const bpe::RunResult second =
      expander.ExpandRun(std::span<const std::uint8_t>(blocks).subspan(first.consumed), rest);
  EXPECT_EQ(second.status, bpe::BlockStatus::kComplete);
  EXPECT_EQ(first.consumed + second.consumed, blocks.size());
  EXPECT_EQ(first.produced + second.produced, input.size());
  // An empty input is a finished run; an empty area takes no block.
  EXPECT_EQ(expander.ExpandRun({}, rest).consumed, 0u);
  const bpe::RunResult none = expander.ExpandRun(blocks, {});
  EXPECT_EQ(none.status, bpe::BlockStatus::kComplete);
  EXPECT_EQ(none.consumed, 0u);
}

// The file routine feeds the run driver from a buffer of a few blocks and flushes its output
// buffer between runs: streams many buffers long come back whole, and a stream cut anywhere,
// inside a block or at the end of a buffer's worth, is refused.
TEST_F(BlockExpanderTest, FileRoutineExpandsLongStreamsAndRefusesCutOnes) {
  const std::string input = test::RandomBytes(90000, 256, 11) + test::TextLike(120000, 12) +
                            test::BinaryLike(60000, 13) + std::string(30000, 'z');
  const Bytes blocks = Blocks(input);
  const std::string stream = "ZQK" + std::string(blocks.begin(), blocks.end());
  auto expand = [&](std::string_view s) {
    WriteFile("IN.CMP", s);
    const std::int32_t r = CFILEEXPAND("C:\\IN.CMP", "C:\\OUT.BIN");
    return std::make_pair(r, r >= 0 ? ReadFile(drive_root() / "OUT.BIN") : std::string());
  };
  const auto [r, expanded] = expand(stream);
  EXPECT_EQ(r, static_cast<std::int32_t>(input.size()));
  EXPECT_TRUE(expanded == input);
  // Block boundaries of the stream, where a cut leaves a shorter sound stream.
  std::vector<std::size_t> boundaries;
  for (std::size_t at = 0; at < blocks.size();) {
    boundaries.push_back(at + 3);
    at += test::ExpandBlockModel(std::span<const std::uint8_t>(blocks).subspan(at)).consumed;
  }
  for (std::size_t cut : {std::size_t{4}, std::size_t{16384}, std::size_t{16385}, stream.size() / 2,
                          stream.size() - 1}) {
    if (std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end()) ++cut;
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_EQ(expand(stream.substr(0, cut)).first, -6);
  }
}

}  // namespace
}  // namespace orbeline
