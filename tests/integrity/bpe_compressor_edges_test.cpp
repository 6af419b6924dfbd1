// The block compressor on inputs made for its edges, against the plain transcription: every
// short string over three letters (matches at the first and last positions of a block, codes
// that pair with codes), and pair tables that fill at exactly their last slot.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "support/bpe_library_driver.h"
#include "support/bpe_oracle.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace bpe = integrity::bpe;
using test::AsBytes;
using test::Hex;

// One block compressor kept across inputs, as the file routine keeps it across blocks: how it
// reads a block depends on the block before, so a run of inputs also switches between its ways.
class OneCompressor {
 public:
  explicit OneCompressor(bool with_index) : work_(bpe::BlockCompressor::WorkBytes()) {
    test::IndexSpans index{};
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      parts_[i].resize(bpe::BlockCompressor::IndexPartBytes());
      if (with_index) index[i] = parts_[i];
    }
    compressor_.emplace(work_, index);
  }

  // The one block of an input that fits one: its table, length and data.
  std::string Block(std::string_view input) {
    compressor_->Begin();
    EXPECT_EQ(compressor_->Take(AsBytes(input)), input.size());
    std::string out(bpe::kMaxEncodedBlock, '\0');
    out.resize(compressor_->Finish(reinterpret_cast<std::uint8_t*>(out.data())));
    return out;
  }

 private:
  std::vector<std::uint8_t> work_;
  std::array<std::vector<std::uint8_t>, bpe::BlockCompressor::kIndexParts> parts_;
  std::optional<bpe::BlockCompressor> compressor_;
};

// The oracle's block for an input of one block (under 5,000 bytes and 200 values).
std::string OracleBlock(std::string_view input, bool* filled = nullptr) {
  const auto v = test::oracle::BpeOracle::CompressFile(AsBytes(input), filled);
  return std::string(v.begin() + 3, v.end());
}

class CompressorEdges : public test::LibraryTest {};

TEST_F(CompressorEdges, EveryStringOfUpToNineOfThreeLetters) {
  // The plain loops and the best level the machine has, with and without the index.
  for (const std::uint32_t allowed : {frame::cpu::kAll, 0u}) {
    const frame::ScopedCpuFeatures forced(allowed);
    OneCompressor indexed(true);
    OneCompressor probing(false);
    std::string s;
    for (std::size_t length = 1; length <= 9; ++length) {
      std::size_t total = 1;
      for (std::size_t i = 0; i < length; ++i) total *= 3;
      for (std::size_t k = 0; k < total; ++k) {
        s.assign(length, 'a');
        for (std::size_t i = 0, x = k; i < length; ++i, x /= 3)
          s[i] = static_cast<char>('a' + x % 3);
        const std::string expected = OracleBlock(s);
        ASSERT_EQ(Hex(indexed.Block(s)), Hex(expected)) << s << " features " << allowed;
        ASSERT_EQ(Hex(probing.Block(s)), Hex(expected)) << s << " features " << allowed;
      }
    }
  }
}

// Each pair of the values 0 to 63 once (a de Bruijn sequence of order 2): 4,096 pairs in
// 4,097 bytes, the last new pair at the end.
std::string EveryPairOfSixtyFour() {
  std::string s;
  std::vector<int> a(3, 0);
  // The standard construction by Lyndon words.
  auto db = [&](auto&& self, int t, int p) -> void {
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) s += static_cast<char>(a[static_cast<std::size_t>(j)]);
      return;
    }
    a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
    self(self, t + 1, p);
    for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < 64; ++j) {
      a[static_cast<std::size_t>(t)] = j;
      self(self, t + 1, t);
    }
  };
  db(db, 1, 1);
  s += s[0];  // the cycle closed: its last pair
  return s;
}

TEST_F(CompressorEdges, TablesThatFillAtTheirLastSlot) {
  const std::string every = EveryPairOfSixtyFour();
  ASSERT_EQ(every.size(), 4097u);
  const std::string last_pair = every.substr(every.size() - 2);
  struct Case {
    const char* label;
    std::string input;
  };
  const Case cases[] = {
      // The 4,096th pair takes the last slot and then wins.
      {"last pair repeated", every + last_pair + last_pair + last_pair},
      // Fewer pairs than slots from the reading; the substitutions' new pairs fill the rest.
      {"filled by substitutions",
       every.substr(0, 4000) + test::RandomBytes(900, 8, 5) + std::string(60, every[3999])},
      {"one slot left", every.substr(0, 4095) + last_pair + last_pair + last_pair},
  };
  for (const std::uint32_t allowed : {frame::cpu::kAll, 0u}) {
    const frame::ScopedCpuFeatures forced(allowed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " features " + std::to_string(allowed));
      const std::string expected = OracleBlock(c.input);
      // Read in the index (the first block) and screened (after a block where nothing wins).
      for (const bool with_index : {true, false}) {
        OneCompressor one(with_index);
        EXPECT_EQ(Hex(one.Block(c.input)), Hex(expected)) << "first, index " << with_index;
        one.Block("abc");
        EXPECT_EQ(Hex(one.Block(c.input)), Hex(expected)) << "screened, index " << with_index;
      }
    }
  }
}

}  // namespace
}  // namespace orbeline
