// The block expander. Each block's table is checked before any of its data is produced: every
// code a data byte uses must expand to a finite string, and the block to at most 5,000 bytes (no
// compressor writes more), so malformed input can neither loop nor run over a buffer. Short
// expansions are laid out once per block and copied whole; a block without codes is its data.
#include <array>
#include <cstring>
#include <memory>

#include "integrity/bpe_codec.h"

namespace orbeline::integrity::bpe {

namespace {
// Expansions up to this length are kept laid out; a copy of a whole slot is one wide move.
// Rows are twice as wide, so that a row is built from two whole-slot copies.
constexpr std::size_t kShort = 32;
constexpr std::size_t kRow = 2 * kShort;
// Lengths saturate above the largest block; kCyclic marks a code that refers back to itself
// (and, while it is being resolved, a code on the current path).
constexpr std::uint16_t kTooLong = kMaxBlockInput + 1;
constexpr std::uint16_t kCyclic = 0xFFFF;

constexpr std::array<std::uint8_t, 256> Identity() {
  std::array<std::uint8_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>(v);
  return t;
}
constexpr std::array<std::uint8_t, 256> kIdentity = Identity();
constexpr std::array<std::uint16_t, 256> Ones() {
  std::array<std::uint16_t, 256> t{};
  for (auto& x : t) x = 1;
  return t;
}
constexpr std::array<std::uint16_t, 256> kOnes = Ones();
}  // namespace

struct BlockExpander::Work {
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint16_t length[256];  // 1 for a literal, 0 for a code not yet resolved
  // The expansion of every value of up to kShort bytes, a literal's being itself.
  std::uint8_t codes[256];  // the pair codes of the block, in table order
  std::uint8_t laid_out[256][kRow];
  std::uint8_t pending[512];  // codes waiting to be expanded, for the long ones
  std::uint8_t output[kMaxBlockInput + kShort];
};

std::size_t BlockExpander::WorkBytes() noexcept {
  return sizeof(Work) + alignof(Work);
}

BlockExpander::BlockExpander(std::span<std::uint8_t> work) noexcept {
  void* p = work.data();
  std::size_t space = work.size();
  work_ = static_cast<Work*>(std::align(alignof(Work), sizeof(Work), p, space));
}

BlockResult BlockExpander::Expand(std::span<const std::uint8_t> input) noexcept {
  return Read(input, true);
}

BlockResult BlockExpander::Measure(std::span<const std::uint8_t> input) noexcept {
  return Read(input, false);
}

// The expansion length of a value, laying out short ones. Depth is bounded by the 256 values:
// each level holds a different value marked as on the path.
std::uint16_t BlockExpander::Resolve(unsigned v, unsigned depth) noexcept {
  Work& w = *work_;
  if (w.length[v] != 0) return w.length[v];
  if (depth > 256) return kCyclic;
  w.length[v] = kCyclic;  // on the path: meeting it again is a cycle
  const unsigned l = w.left[v];
  const unsigned r = w.right[v];
  const std::uint16_t ll = Resolve(l, depth + 1);
  const std::uint16_t lr = ll == kCyclic ? kCyclic : Resolve(r, depth + 1);
  return Combine(v, ll, lr);
}

// Sets and answers the length of code v from the lengths of its halves, laying it out when
// short.
std::uint16_t BlockExpander::Combine(unsigned v, std::uint16_t ll, std::uint16_t lr) noexcept {
  Work& w = *work_;
  std::uint16_t total = kCyclic;
  if (ll != kCyclic && lr != kCyclic) {
    const unsigned sum = static_cast<unsigned>(ll) + lr;
    total = sum > kTooLong ? kTooLong : static_cast<std::uint16_t>(sum);
    if (total <= kShort) {
      std::memcpy(w.laid_out[v], w.laid_out[w.left[v]], kShort);
      std::memcpy(w.laid_out[v] + ll, w.laid_out[w.right[v]], kShort);
    }
  }
  w.length[v] = total;
  return total;
}

BlockResult BlockExpander::Read(std::span<const std::uint8_t> input, bool expand) noexcept {
  Work& w = *work_;
  const std::uint8_t* const in = input.data();
  const std::size_t n = input.size();
  constexpr BlockResult kMalformed{BlockStatus::kMalformed, 0, 0, nullptr};
  constexpr BlockResult kTruncated{BlockStatus::kTruncated, 0, 0, nullptr};

  // The pair table: groups, each opened by a count byte. Most blocks of incompressible data
  // have no codes at all: their table is FE 7F FE FF, taken here in one comparison.
  if (n >= 6 && in[0] == 0xFE && in[1] == 0x7F && in[2] == 0xFE && in[3] == 0xFF) {
    const std::size_t count = (static_cast<std::size_t>(in[4]) << 8) | in[5];
    if (count > kMaxBlockInput) return kMalformed;
    if (n - 6 < count) return kTruncated;
    return {BlockStatus::kComplete, 6 + count, count, in + 6};
  }
  std::size_t i = 0;
  unsigned code_count = 0;
  bool initialised = false;
  unsigned v = 0;
  while (true) {
    if (i >= n) return kTruncated;
    unsigned k = in[i++];
    if (k > 127) {
      v += k - 127;
      k = 0;
      if (v == 256) break;
      if (v > 256) return kMalformed;
    }
    if (v + k + 1 > 256) return kMalformed;
    for (unsigned e = 0; e <= k; ++e, ++v) {
      if (i >= n) return kTruncated;
      const std::uint8_t l = in[i++];
      if (l == v) continue;  // an explicit literal
      if (i >= n) return kTruncated;
      if (!initialised) {
        std::memcpy(w.left, kIdentity.data(), sizeof w.left);
        std::memcpy(w.length, kOnes.data(), sizeof w.length);
        for (unsigned x = 0; x < 256; ++x) w.laid_out[x][0] = static_cast<std::uint8_t>(x);
        initialised = true;
      }
      w.left[v] = l;
      w.right[v] = in[i++];
      w.length[v] = 0;
      w.codes[code_count++] = static_cast<std::uint8_t>(v);
    }
    if (v == 256) break;
  }

  if (n - i < 2) return kTruncated;
  const std::size_t count = (static_cast<std::size_t>(in[i]) << 8) | in[i + 1];
  i += 2;
  if (count > kMaxBlockInput) return kMalformed;
  if (n - i < count) return kTruncated;
  const std::uint8_t* const data = in + i;
  const std::size_t consumed = i + count;
  if (code_count == 0) return {BlockStatus::kComplete, consumed, count, data};

  // A compressor hands codes out from 255 downward, each made of values that exist already, so
  // in descending order every half is known by the time its code is; anything else takes the
  // careful road.
  for (unsigned c = code_count; c-- > 0;) {
    const unsigned code = w.codes[c];
    const std::uint16_t ll = w.length[w.left[code]];
    const std::uint16_t lr = w.length[w.right[code]];
    if (ll == 0 || lr == 0) {
      Resolve(code, 0);
    } else {
      Combine(code, ll, lr);
    }
  }
  if (!expand) {
    std::size_t total = 0;
    for (std::size_t d = 0; d < count; ++d) {
      const std::uint16_t len = w.length[data[d]];
      if (len > kMaxBlockInput) return kMalformed;
      total += len;
    }
    if (total > kMaxBlockInput) return kMalformed;
    return {BlockStatus::kComplete, consumed, total, nullptr};
  }

  std::uint8_t* out = w.output;
  const std::uint8_t* const end = w.output + kMaxBlockInput;
  for (std::size_t d = 0; d < count; ++d) {
    const unsigned first = data[d];
    const std::uint16_t len = w.length[first];
    if (len > static_cast<std::size_t>(end - out)) return kMalformed;  // cyclic or too long
    if (len <= kShort) {
      // Literals are laid out too, so every short value is one copy of a whole slot.
      std::memcpy(out, w.laid_out[first], kShort);
      out += len;
      continue;
    }
    // A long code: its halves in order, left before right, down to laid-out pieces. The stack
    // stays below one entry per value plus one, since lengths shrink along every path.
    std::size_t top = 0;
    w.pending[top++] = static_cast<std::uint8_t>(first);
    while (top > 0) {
      const unsigned c = w.pending[--top];
      const std::uint16_t lc = w.length[c];
      if (lc <= kShort) {
        std::memcpy(out, w.laid_out[c], kShort);
        out += lc;
      } else {
        w.pending[top++] = w.right[c];
        w.pending[top++] = w.left[c];
      }
    }
  }
  return {BlockStatus::kComplete, consumed, static_cast<std::size_t>(out - w.output), w.output};
}

}  // namespace orbeline::integrity::bpe
