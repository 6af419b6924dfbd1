// Cores of the position routines: picking, cutting, rotating, filling, resizing, removing,
// inserting and shuffling the bytes of a counted string. Plain functions over byte spans; the
// exported adapters in positions.cpp only read arguments, take the result block and make the
// host string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "frame/cpu_features.h"
#include "frame/limits.h"
#include "frame/random.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORB_POSITIONS_X86 1
#endif

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// A result described as up to three runs, each a slice of an argument or a run of one byte
// value, so that a routine that only cuts and pads never copies before the result block exists.
class Splice {
 public:
  Splice() = default;

  Splice& Add(Bytes slice) noexcept {
    if (!slice.empty()) runs_[used_++] = Run{slice.data(), slice.size(), 0};
    return *this;
  }
  Splice& AddFill(std::uint8_t value, std::size_t count) noexcept {
    if (count != 0) runs_[used_++] = Run{nullptr, count, value};
    return *this;
  }

  std::size_t size() const noexcept {
    std::size_t total = 0;
    for (std::size_t i = 0; i < used_; ++i) total += runs_[i].count;
    return total;
  }
  bool empty() const noexcept { return used_ == 0; }

  // Writes the runs in order to dst, which holds at least size() bytes.
  void WriteTo(std::uint8_t* dst) const noexcept;

 private:
  struct Run {
    const std::uint8_t* data;  // null: count copies of fill
    std::size_t count;
    std::uint8_t fill;
  };
  std::array<Run, 3> runs_{};
  std::size_t used_ = 0;
};

// dst[i] = src[size - 1 - i]; dst holds src.size() bytes and does not overlap src.
void ReverseBytes(Bytes src, std::uint8_t* dst) noexcept;

// True when the text reads the same backwards; the empty text is not a palindrome.
bool IsPalindrome(Bytes text) noexcept;

// The one byte at 1-based position from the left or the right; empty for 0 or beyond the end.
Splice OneCharFromLeft(Bytes text, std::uint16_t position) noexcept;
Splice OneCharFromRight(Bytes text, std::uint16_t position) noexcept;

// The text without its last (left) or first (right) count bytes; empty when the count is 0 or
// not below the length.
Splice BlockCharFromLeft(Bytes text, std::uint16_t count) noexcept;
Splice BlockCharFromRight(Bytes text, std::uint16_t count) noexcept;

// The text rotated by one byte to the left ("abcd" to "bcda") or to the right ("dabc").
Splice ScrollLeft(Bytes text) noexcept;
Splice ScrollRight(Bytes text) noexcept;

// Block number (from 1) of the text cut into blocks of size bytes; the last may be short. The
// start is computed in full width, so a large block number never wraps back into the text.
Splice GetBlock(Bytes text, std::uint16_t number, std::uint16_t size) noexcept;

// The text cut or padded with fill to length bytes; empty for an empty text or length 0.
Splice ResizeString(Bytes text, std::uint16_t length, std::uint8_t fill) noexcept;

// The text without the byte at 1-based position; the whole text when the position is 0 or
// beyond the end.
Splice RemoveOneChar(Bytes text, std::uint16_t position) noexcept;

// The text without count bytes from 1-based position on (0 counts as 1). A copy when the
// position is beyond the end or the count is 0; empty when the count is not below the length. A
// block that runs past the end keeps only the text before the position.
Splice RemoveBlockChar(Bytes text, std::uint16_t position, std::uint16_t count) noexcept;

// The text with insert placed after its first position bytes (at the end when position is not
// below the length). Empty for an empty text, and when the result would not fit a host string.
Splice InsertChars(Bytes text, std::uint16_t position, Bytes insert) noexcept;

// Fills dst with pattern repeated whole, then its first dst.size() % pattern.size() bytes.
// pattern is not empty; it may be the very bytes of dst (a pattern as long as its target).
void FillPattern(Bytes pattern, MutableBytes dst) noexcept;

// x % d for any 32-bit x and a divisor d above 0, by a multiplication with a reciprocal worked
// out once (exact for every 32-bit x); a shuffle takes two or four of these per exchange.
class FastModulo {
 public:
  explicit FastModulo(std::uint32_t d) noexcept : d_(d), m_(~std::uint64_t{0} / d + 1) {}
  std::uint32_t operator()(std::uint32_t x) const noexcept {
    const std::uint64_t low = m_ * x;
    __extension__ using Wide = unsigned __int128;
    return static_cast<std::uint32_t>((static_cast<Wide>(low) * d_) >> 64);
  }

 private:
  std::uint64_t d_;
  std::uint64_t m_;
};

// x % d for x and d below 2^16 (d above 0), with one 32-bit and one 64-bit multiplication by a
// reciprocal worked out once; the draws of a short shuffle are such numbers.
class SmallModulo {
 public:
  explicit SmallModulo(std::uint32_t d) noexcept : d_(d), m_(0xFFFFFFFFu / d + 1) {}
  std::uint32_t operator()(std::uint32_t x) const noexcept {
    const std::uint32_t low = m_ * x;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(low) * d_) >> 32);
  }

 private:
  std::uint64_t d_;
  std::uint32_t m_;  // 0 for d = 1, which then gives 0 as it should
};

// The two offsets of one round of MixBytes: two draws modulo the size, drawn once again when
// they meet.
template <typename Modulo, typename Draw>
std::pair<std::uint32_t, std::uint32_t> MixOffsets(const Modulo& mod, Draw& draw_pair) {
  auto [a, b] = draw_pair();
  std::uint32_t i = mod(a);
  std::uint32_t j = mod(b);
  if (i == j) {
    auto [c, d] = draw_pair();
    i = mod(c);
    j = mod(d);
  }
  return {i, j};
}

#if ORB_POSITIONS_X86
// Byte shuffle patterns that exchange lanes i and j (entry i * 16 + j): lane i reads lane j,
// lane j reads lane i, every other lane reads itself.
struct alignas(16) ExchangePattern : std::array<std::uint8_t, 16> {};
constexpr std::array<ExchangePattern, 256> MakeExchangePatterns() noexcept {
  std::array<ExchangePattern, 256> patterns{};
  for (std::size_t i = 0; i < 16; ++i) {
    for (std::size_t j = 0; j < 16; ++j) {
      ExchangePattern& p = patterns[i * 16 + j];
      for (std::size_t lane = 0; lane < 16; ++lane) p[lane] = static_cast<std::uint8_t>(lane);
      p[i] = static_cast<std::uint8_t>(j);
      p[j] = static_cast<std::uint8_t>(i);
    }
  }
  return patterns;
}
inline constexpr std::array<ExchangePattern, 256> kExchangePatterns = MakeExchangePatterns();

// MixBytes for 1 to 16 bytes held in one vector register, drawing from random eight draws at a
// time: each exchange is a byte shuffle whose pattern depends on the draws alone. In memory,
// every exchange's loads wait on, or are replayed behind, the stores of the one before (the
// offsets meet often in a short text). random is left where the draws taken leave it.
[[gnu::target("sse4.1")]] inline void MixBytesInRegister(MutableBytes bytes,
                                                         frame::RandomSession& random) noexcept {
  const std::size_t n = bytes.size();
  // The bytes gathered in two words held in registers: a vector load of bytes just copied to
  // the stack would wait for the copy's stores to land.
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  const std::size_t low_count = n < 8 ? n : 8;
  for (std::size_t k = 0; k < low_count; ++k) low |= std::uint64_t{bytes[k]} << (8 * k);
  for (std::size_t k = 8; k < n; ++k) high |= std::uint64_t{bytes[k]} << (8 * (k - 8));
  __m128i v = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  std::uint16_t draws[8];
  std::size_t next = 8;  // a local, so that it stays in a register
  auto draw_pair = [&]() noexcept {
    if (next == 8) {
      random.DrawEight(draws);
      next = 0;
    }
    next += 2;
    return std::pair<std::uint16_t, std::uint16_t>(draws[next - 2], draws[next - 1]);
  };
  const SmallModulo mod(static_cast<std::uint32_t>(n));
  for (std::size_t round = 0; round < n; ++round) {
    const auto [i, j] = MixOffsets(mod, draw_pair);
    const __m128i pattern =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kExchangePatterns[i * 16 + j].data()));
    v = _mm_shuffle_epi8(v, pattern);
  }
  random.Rewind(8 - next);
  alignas(16) std::uint8_t lanes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
  std::memcpy(bytes.data(), lanes, n);
}
#endif

// x % d for draws x below 2^15 and sizes d from 1 to 16, as x - d * ((x * m) >> shift): with
// shift = 16 + floor(log2 d) and m = ceil(2^shift / d) the quotient is exact, and x * m stays
// below 2^32, so one 32-bit lane holds it.
struct DrawDivisor {
  std::uint32_t m;
  std::uint32_t shift;
};
constexpr std::array<DrawDivisor, 17> MakeDrawDivisors() noexcept {
  std::array<DrawDivisor, 17> divisors{};
  for (std::uint32_t d = 1; d <= 16; ++d) {
    std::uint32_t shift = 16;
    for (std::uint32_t v = d; v > 1; v >>= 1) ++shift;
    divisors[d] = {static_cast<std::uint32_t>(((std::uint64_t{1} << shift) + d - 1) / d), shift};
  }
  return divisors;
}
inline constexpr std::array<DrawDivisor, 17> kDrawDivisors = MakeDrawDivisors();

#if ORB_POSITIONS_X86
// MixBytes of 1 to 16 bytes from text into out (as many bytes; they may be the same) with
// AVX-512 (VBMI2, BMI2): all the draws a shuffle of that size can need (at most two pairs a
// round) are worked out at once from the state and reduced modulo the size, the pair each round
// uses follows from the mask of meeting pairs by carries rather than branches, and the rounds'
// exchanges run as byte shuffles. random is left where the draws used leave it.
void MixShortBytesAvx512(Bytes text, MutableBytes out, frame::RandomSession& random) noexcept;
#endif

// Shuffles bytes (1 to 65,535 of them) in place with draws (0 to 32767), taken two at a time
// from draw_pair(): for each of the size() rounds two draws pick offsets modulo the size; when
// they meet, two more draws pick them once again; the two bytes are exchanged.
template <typename Draw>
void MixBytes(MutableBytes bytes, Draw&& draw_pair) {
  const std::size_t n = bytes.size();
  if (n == 0) return;
  const FastModulo mod(static_cast<std::uint32_t>(n));
  for (std::size_t round = 0; round < n; ++round) {
    const auto [i, j] = MixOffsets(mod, draw_pair);
    std::swap(bytes[i], bytes[j]);
  }
}

#if ORB_POSITIONS_X86
inline constexpr std::uint32_t kShortMixFeatures =
    frame::cpu::kAvx512 | frame::cpu::kAvx512Vbmi2 | frame::cpu::kBmi2 | frame::cpu::kBmi1;
#endif

// MixBytes with the draws of random, which is left where the draws taken leave it: texts of up
// to 16 bytes in a vector register where the processor allows it.
inline void MixBytesFrom(MutableBytes bytes, frame::RandomSession& random) noexcept {
#if ORB_POSITIONS_X86
  if (!bytes.empty() && bytes.size() <= 16 && frame::CpuHas(kShortMixFeatures)) {
    MixShortBytesAvx512(bytes, bytes, random);
    return;
  }
  if (!bytes.empty() && bytes.size() <= 16 && frame::CpuHas(frame::cpu::kSse41)) {
    MixBytesInRegister(bytes, random);
    return;
  }
#endif
  MixBytes(bytes, [&random]() noexcept {
    const frame::RandomSession::Pair p = random.DrawPair();
    return std::pair<std::uint16_t, std::uint16_t>(p.first, p.second);
  });
}

// The same shuffle of text written into out (as many bytes, not overlapping text), without
// copying a short text first where the processor allows it.
inline void MixBytesFrom(Bytes text, MutableBytes out, frame::RandomSession& random) noexcept {
#if ORB_POSITIONS_X86
  if (!text.empty() && text.size() <= 16 && frame::CpuHas(kShortMixFeatures)) {
    MixShortBytesAvx512(text, out, random);
    return;
  }
#endif
  std::memcpy(out.data(), text.data(), text.size());
  MixBytesFrom(out, random);
}

}  // namespace orbeline::strings
