// The expander in its plainest form: the pair table parsed value by value, each block's data
// expanded with a stack of pending bytes, left half before right. Slow on purpose; tests and fuzz
// targets hold the block expander and its run driver to its bytes and to its verdicts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "integrity/bpe_codec.h"

namespace orbeline::test {

struct ModelBlock {
  integrity::bpe::BlockStatus status = integrity::bpe::BlockStatus::kMalformed;
  std::size_t consumed = 0;
  std::vector<std::uint8_t> bytes;
};

// The block at the front of input. A block is malformed when its table runs past the last
// value, its length is above 5,000, or its data expands to more than 5,000 bytes (a code that
// refers back to itself expands without end, so it is caught by one of the two bounds).
inline ModelBlock ExpandBlockModel(std::span<const std::uint8_t> in) {
  using integrity::bpe::BlockStatus;
  const ModelBlock truncated{BlockStatus::kTruncated, 0, {}};
  const ModelBlock malformed{BlockStatus::kMalformed, 0, {}};
  std::array<unsigned, 256> left{};
  std::array<unsigned, 256> right{};
  for (unsigned v = 0; v < 256; ++v) left[v] = v;
  const std::size_t n = in.size();
  std::size_t i = 0;
  unsigned v = 0;
  while (true) {
    if (i >= n) return truncated;
    unsigned k = in[i++];
    if (k > 127) {
      v += k - 127;
      if (v == 256) break;
      if (v > 256) return malformed;
      k = 0;
    }
    if (v + k + 1 > 256) return malformed;
    for (unsigned e = 0; e <= k; ++e, ++v) {
      if (i >= n) return truncated;
      const unsigned l = in[i++];
      if (l == v) continue;
      if (i >= n) return truncated;
      left[v] = l;
      right[v] = in[i++];
    }
    if (v == 256) break;
  }
  if (n - i < 2) return truncated;
  const std::size_t count = (static_cast<std::size_t>(in[i]) << 8) | in[i + 1];
  i += 2;
  if (count > integrity::bpe::kMaxBlockInput) return malformed;
  if (n - i < count) return truncated;

  ModelBlock block{BlockStatus::kComplete, i + count, {}};
  std::vector<unsigned> stack;
  std::size_t taken = 0;
  while (true) {
    unsigned b = 0;
    if (!stack.empty()) {
      b = stack.back();
      stack.pop_back();
    } else if (taken == count) {
      break;
    } else {
      b = in[i + taken++];
    }
    if (left[b] == b) {
      block.bytes.push_back(static_cast<std::uint8_t>(b));
      if (block.bytes.size() > integrity::bpe::kMaxBlockInput) return malformed;
    } else {
      stack.push_back(right[b]);
      stack.push_back(left[b]);
      // A sound table never needs more than one entry per code and one more.
      if (stack.size() > 600) return malformed;
    }
  }
  return block;
}

struct ModelRun {
  integrity::bpe::BlockStatus status = integrity::bpe::BlockStatus::kComplete;
  std::size_t consumed = 0;  // bytes of the sound blocks
  std::vector<std::uint8_t> bytes;
};

// Blocks back to back until the input ends or a block is not sound.
inline ModelRun ExpandBlocksModel(std::span<const std::uint8_t> in) {
  ModelRun run;
  while (run.consumed < in.size()) {
    const ModelBlock b = ExpandBlockModel(in.subspan(run.consumed));
    if (b.status != integrity::bpe::BlockStatus::kComplete) {
      run.status = b.status;
      break;
    }
    run.consumed += b.consumed;
    run.bytes.insert(run.bytes.end(), b.bytes.begin(), b.bytes.end());
  }
  return run;
}

}  // namespace orbeline::test
