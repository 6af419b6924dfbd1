// Arbitrary bytes as a run of blocks, through the run driver with an output area whose size the
// input chooses (exactly that large, so a write past it is caught), emptied after each call the
// way the file routine flushes it: the bytes and the verdict must be the plain model's, and block
// by block expansion must agree, at every vector level.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"
#include "support/bpe_expand_model.h"

namespace bpe = orbeline::integrity::bpe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 200000) return 0;
  // Areas from one byte to well past a block.
  const std::size_t room = 1 + ((static_cast<std::size_t>(data[0]) << 8) | data[1]) % 12000;
  const std::span<const std::uint8_t> blocks(data + 2, size - 2);
  const orbeline::test::ModelRun model = orbeline::test::ExpandBlocksModel(blocks);
  // Every level in turn: whole rows and line moves (AVX-512 byte permutes), line moves alone,
  // AVX2 slots, the base instruction set.
  namespace cpu = orbeline::frame::cpu;
  static constexpr std::uint32_t kLevels[] = {cpu::kAll, cpu::kAll & ~cpu::kAvx512Vbmi,
                                              cpu::kAll & ~cpu::kAvx512, cpu::kAll & ~cpu::kAvx2};
  const orbeline::frame::ScopedCpuFeatures level(kLevels[data[1] % 4]);

  static std::vector<std::uint8_t> work(bpe::BlockExpander::WorkBytes());
  bpe::BlockExpander expander(work);
  std::vector<std::uint8_t> made;
  std::size_t at = 0;
  bpe::BlockStatus status = bpe::BlockStatus::kComplete;
  while (at < blocks.size()) {
    std::vector<std::uint8_t> area(room, 0xA5);
    const bpe::RunResult r = expander.ExpandRun(blocks.subspan(at), area);
    if (r.produced > room) std::abort();
    for (std::size_t i = r.produced; i < room; ++i) {
      if (area[i] != 0xA5) std::abort();  // wrote past what it produced
    }
    made.insert(made.end(), area.begin(), area.begin() + static_cast<std::ptrdiff_t>(r.produced));
    at += r.consumed;
    status = r.status;
    if (status != bpe::BlockStatus::kComplete) break;
    if (r.consumed == 0) {
      // Only an area smaller than a block may stop short; what came out is the model's start.
      if (room >= bpe::kMaxBlockInput || r.produced != 0) std::abort();
      if (made.size() > model.bytes.size() ||
          !std::equal(made.begin(), made.end(), model.bytes.begin())) {
        std::abort();
      }
      return 0;
    }
  }
  if (status != model.status || at != model.consumed || made != model.bytes) std::abort();

  // Block by block: the same verdicts and bytes.
  std::size_t pos = 0;
  std::size_t out = 0;
  while (pos < blocks.size()) {
    const bpe::BlockResult b = expander.Expand(blocks.subspan(pos));
    const bpe::BlockResult m = expander.Measure(blocks.subspan(pos));
    if (b.status != m.status) std::abort();
    if (b.status != bpe::BlockStatus::kComplete) break;
    if (b.produced != m.produced || b.consumed != m.consumed) std::abort();
    if (out + b.produced > made.size() ||
        !std::equal(b.bytes, b.bytes + b.produced,
                    made.begin() + static_cast<std::ptrdiff_t>(out))) {
      std::abort();
    }
    pos += b.consumed;
    out += b.produced;
  }
  if (pos != model.consumed || out != made.size()) std::abort();
  return 0;
}
