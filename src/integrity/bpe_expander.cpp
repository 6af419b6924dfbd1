// The block expander. Each block's table is checked before any of its data is produced: every
// code a data byte uses must expand to a finite string, and the block to at most 5,000 bytes (no
// compressor writes more), so malformed input can neither loop nor run over a buffer. Short
// expansions are laid out once per block and copied whole.
#include <cstring>
#include <memory>

#include "integrity/bpe_codec.h"

namespace orbeline::integrity::bpe {

namespace {
// Expansions up to this length are kept laid out; a copy of a whole slot is one wide move.
constexpr std::size_t kShort = 32;
// Lengths saturate above the largest block; kCyclic marks a code that refers back to itself.
constexpr std::uint16_t kTooLong = kMaxBlockInput + 1;
constexpr std::uint16_t kCyclic = 0xFFFF;
enum : std::uint8_t { kUnresolved = 0, kResolving = 1, kResolved = 2 };
}  // namespace

struct BlockExpander::Work {
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint8_t state[256];
  std::uint16_t length[256];
  std::uint8_t laid_out[256][kShort];
  std::uint8_t pending[512];  // codes waiting to be expanded, for the long ones
  std::uint8_t output[kMaxBlockInput + kShort];
};

std::size_t BlockExpander::WorkBytes() noexcept { return sizeof(Work) + alignof(Work); }

BlockExpander::BlockExpander(std::span<std::uint8_t> work) noexcept {
  void* p = work.data();
  std::size_t space = work.size();
  work_ = static_cast<Work*>(std::align(alignof(Work), sizeof(Work), p, space));
}

const std::uint8_t* BlockExpander::output() const noexcept { return work_->output; }

BlockResult BlockExpander::Expand(std::span<const std::uint8_t> input) noexcept {
  return Read(input, true);
}

BlockResult BlockExpander::Measure(std::span<const std::uint8_t> input) noexcept {
  return Read(input, false);
}

// The expansion length of a value, laying out short ones. Depth is bounded by the 256 values:
// each level holds a different value in the resolving state.
std::uint16_t BlockExpander::Resolve(unsigned v, unsigned depth) noexcept {
  Work& w = *work_;
  if (w.state[v] == kResolved) return w.length[v];
  if (w.state[v] == kResolving || depth > 256) return kCyclic;
  w.state[v] = kResolving;
  const unsigned l = w.left[v];
  const unsigned r = w.right[v];
  const std::uint16_t ll = Resolve(l, depth + 1);
  const std::uint16_t lr = ll == kCyclic ? kCyclic : Resolve(r, depth + 1);
  std::uint16_t total;
  if (ll == kCyclic || lr == kCyclic) {
    total = kCyclic;
  } else {
    const unsigned sum = static_cast<unsigned>(ll) + lr;
    total = sum > kTooLong ? kTooLong : static_cast<std::uint16_t>(sum);
    if (total <= kShort) {
      std::memcpy(w.laid_out[v], w.laid_out[l], ll);
      std::memcpy(w.laid_out[v] + ll, w.laid_out[r], lr);
    }
  }
  w.length[v] = total;
  w.state[v] = kResolved;
  return total;
}

BlockResult BlockExpander::Read(std::span<const std::uint8_t> input, bool expand) noexcept {
  Work& w = *work_;
  const std::uint8_t* const in = input.data();
  const std::size_t n = input.size();
  BlockResult result;
  for (unsigned v = 0; v < 256; ++v) {
    w.left[v] = static_cast<std::uint8_t>(v);
    w.state[v] = kResolved;
    w.length[v] = 1;
    w.laid_out[v][0] = static_cast<std::uint8_t>(v);
  }

  // The pair table: groups, each opened by a count byte.
  std::size_t i = 0;
  unsigned v = 0;
  while (true) {
    if (i >= n) return {BlockStatus::kTruncated, 0, 0};
    unsigned k = in[i++];
    if (k > 127) {
      v += k - 127;
      k = 0;
      if (v == 256) break;
      if (v > 256) return result;
    }
    if (v + k + 1 > 256) return result;
    for (unsigned e = 0; e <= k; ++e, ++v) {
      if (i >= n) return {BlockStatus::kTruncated, 0, 0};
      const std::uint8_t l = in[i++];
      w.left[v] = l;
      if (l != v) {
        if (i >= n) return {BlockStatus::kTruncated, 0, 0};
        w.right[v] = in[i++];
        w.state[v] = kUnresolved;
      }
    }
    if (v == 256) break;
  }

  if (n - i < 2) return {BlockStatus::kTruncated, 0, 0};
  const std::size_t count = (static_cast<std::size_t>(in[i]) << 8) | in[i + 1];
  i += 2;
  if (count > kMaxBlockInput) return result;
  if (n - i < count) return {BlockStatus::kTruncated, 0, 0};
  const std::uint8_t* const data = in + i;

  std::size_t total = 0;
  for (std::size_t d = 0; d < count; ++d) {
    const std::uint16_t len = Resolve(data[d], 0);
    if (len == kCyclic) return result;
    total += len;
  }
  if (total > kMaxBlockInput) return result;

  if (expand) {
    std::uint8_t* out = w.output;
    for (std::size_t d = 0; d < count; ++d) {
      const unsigned first = data[d];
      if (w.length[first] <= kShort) {
        std::memcpy(out, w.laid_out[first], kShort);
        out += w.length[first];
        continue;
      }
      // A long code: its halves in order, left before right, down to laid-out pieces. The stack
      // stays below one entry per value plus one, since lengths shrink along every path.
      std::size_t top = 0;
      w.pending[top++] = static_cast<std::uint8_t>(first);
      while (top > 0) {
        const unsigned c = w.pending[--top];
        if (w.length[c] <= kShort) {
          std::memcpy(out, w.laid_out[c], kShort);
          out += w.length[c];
        } else {
          w.pending[top++] = w.right[c];
          w.pending[top++] = w.left[c];
        }
      }
    }
  }
  return {BlockStatus::kComplete, i + count, total};
}

}  // namespace orbeline::integrity::bpe
