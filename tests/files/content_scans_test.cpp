// The line-end count at each level the processor offers, beside a plain loop, over texts dense in
// CR and LF cut into blocks at every offset that matters (a CR LF pair split between blocks).
#include "files/content_scans.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "support/fixture.h"

namespace orbeline {
namespace {

using files::LineEndCount;

class LineEndScans : public test::LibraryTest {};

std::uint64_t PlainEnds(const std::vector<std::uint8_t>& text, bool& after_cr) {
  std::uint64_t ends = 0;
  after_cr = false;
  for (const std::uint8_t b : text) {
    if (b == '\r' || (b == '\n' && !after_cr)) ++ends;
    after_cr = b == '\r';
  }
  return ends;
}

TEST_F(LineEndScans, LineEndsAtEveryLevelMatchAPlainLoop) {
  std::mt19937 gen(2026);
  const std::uint8_t alphabet[] = {'\r', '\n', 'a', ' ', 0, 0xFF};
  for (const std::uint32_t allowed : {std::uint32_t{0}, frame::cpu::kAll}) {
    frame::ScopedCpuFeatures features(allowed);
    for (int round = 0; round < 200; ++round) {
      std::vector<std::uint8_t> text(gen() % 700);
      for (auto& b : text) b = alphabet[gen() % (round % 2 == 0 ? 2 : 6)];
      bool after_cr = false;
      const std::uint64_t expected = PlainEnds(text, after_cr);
      // Whole, and in blocks whose edges fall anywhere (on a CR LF pair too).
      for (const std::size_t block : {text.size() + 1, std::size_t{1} + gen() % 130}) {
        LineEndCount count;
        for (std::size_t at = 0; at < text.size(); at += block) {
          files::CountLineEnds(
              std::span<const std::uint8_t>(text).subspan(at, std::min(block, text.size() - at)),
              count);
        }
        ASSERT_EQ(count.ends, expected) << "allowed " << allowed << " block " << block;
        ASSERT_EQ(count.after_cr, after_cr);
      }
    }
  }
  // A CR LF pair across the 64-byte step and across calls.
  std::vector<std::uint8_t> text(128, 'x');
  text[63] = '\r';
  text[64] = '\n';
  text[127] = '\r';
  LineEndCount count;
  files::CountLineEnds(text, count);
  const std::uint8_t lf[] = {'\n'};
  files::CountLineEnds(lf, count);
  EXPECT_EQ(count.ends, 2u);
}

}  // namespace
}  // namespace orbeline
