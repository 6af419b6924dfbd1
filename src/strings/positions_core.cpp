#include "strings/positions_core.h"

#include <cstring>

#include "frame/unaligned.h"

namespace orbeline::strings {

namespace {

// count copies of value (1 to 64) in whole-word stores, without a call.
void FillShort(std::uint8_t* dst, std::uint8_t value, std::size_t count) noexcept {
  const std::uint64_t word = 0x0101010101010101u * value;
  if (count >= 8) {
    for (std::size_t i = 0; i + 8 <= count; i += 8) frame::Store64(dst + i, word);
    frame::Store64(dst + count - 8, word);
  } else if (count >= 4) {
    const auto half = static_cast<std::uint32_t>(word);
    std::memcpy(dst, &half, sizeof half);
    std::memcpy(dst + count - 4, &half, sizeof half);
  } else {
    for (std::size_t i = 0; i < count; ++i) dst[i] = value;
  }
}

}  // namespace

void Splice::WriteTo(std::uint8_t* dst) const noexcept {
  // Runs of short results (the common case) are copied inline: a library call's dispatch on the
  // size costs a few-byte run more than the copy.
  for (std::size_t i = 0; i < used_; ++i) {
    const Run& run = runs_[i];
    const bool short_run = run.count <= 64;
    if (run.data != nullptr) {
      if (short_run) {
        frame::CopyShort(dst, run.data, run.count);
      } else {
        std::memcpy(dst, run.data, run.count);
      }
    } else if (short_run) {
      FillShort(dst, run.fill, run.count);
    } else {
      std::memset(dst, run.fill, run.count);
    }
    dst += run.count;
  }
}

void ReverseBytes(Bytes src, std::uint8_t* dst) noexcept {
  // Eight bytes at a time: a byte swap of the last word is the first word of the result.
  const std::uint8_t* end = src.data() + src.size();
  std::size_t left = src.size();
  while (left >= 8) {
    std::uint64_t word;
    std::memcpy(&word, end - 8, 8);
    word = __builtin_bswap64(word);
    std::memcpy(dst, &word, 8);
    dst += 8;
    end -= 8;
    left -= 8;
  }
  while (left-- != 0) *dst++ = *--end;
}

bool IsPalindrome(Bytes text) noexcept {
  if (text.empty()) return false;
  const std::uint8_t* front = text.data();
  const std::uint8_t* back = text.data() + text.size();
  std::size_t pairs = text.size() / 2;
  while (pairs >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, front, 8);
    std::memcpy(&tail, back - 8, 8);
    if (head != __builtin_bswap64(tail)) return false;
    front += 8;
    back -= 8;
    pairs -= 8;
  }
  while (pairs-- != 0) {
    if (*front++ != *--back) return false;
  }
  return true;
}

Splice OneCharFromLeft(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (position == 0 || position > text.size()) return out;
  return out.Add(text.subspan(position - 1u, 1));
}

Splice OneCharFromRight(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (position == 0 || position > text.size()) return out;
  return out.Add(text.subspan(text.size() - position, 1));
}

Splice BlockCharFromLeft(Bytes text, std::uint16_t count) noexcept {
  Splice out;
  if (count == 0 || count >= text.size()) return out;
  return out.Add(text.first(text.size() - count));
}

Splice BlockCharFromRight(Bytes text, std::uint16_t count) noexcept {
  Splice out;
  if (count == 0 || count >= text.size()) return out;
  return out.Add(text.subspan(count));
}

Splice ScrollLeft(Bytes text) noexcept {
  Splice out;
  if (text.empty()) return out;
  return out.Add(text.subspan(1)).Add(text.first(1));
}

Splice ScrollRight(Bytes text) noexcept {
  Splice out;
  if (text.empty()) return out;
  return out.Add(text.last(1)).Add(text.first(text.size() - 1));
}

Splice GetBlock(Bytes text, std::uint16_t number, std::uint16_t size) noexcept {
  Splice out;
  if (text.empty() || number == 0 || size == 0) return out;
  const std::uint64_t start = std::uint64_t{size} * (number - 1u);
  if (start >= text.size()) return out;
  const std::size_t offset = static_cast<std::size_t>(start);
  const std::size_t count = std::min<std::size_t>(size, text.size() - offset);
  return out.Add(text.subspan(offset, count));
}

Splice ResizeString(Bytes text, std::uint16_t length, std::uint8_t fill) noexcept {
  Splice out;
  if (text.empty() || length == 0) return out;
  if (length <= text.size()) return out.Add(text.first(length));
  return out.Add(text).AddFill(fill, length - text.size());
}

Splice RemoveOneChar(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (position == 0 || position > text.size()) return out.Add(text);
  return out.Add(text.first(position - 1u)).Add(text.subspan(position));
}

Splice RemoveBlockChar(Bytes text, std::uint16_t position, std::uint16_t count) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (position > text.size() || count == 0) return out.Add(text);
  if (count >= text.size()) return out;
  const std::size_t first = position == 0 ? 0 : position - 1u;
  const std::size_t past = first + count;
  if (past > text.size()) return out.Add(text.first(first));
  return out.Add(text.first(first)).Add(text.subspan(past));
}

Splice InsertChars(Bytes text, std::uint16_t position, Bytes insert) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (insert.empty()) return out.Add(text);
  if (text.size() + insert.size() > frame::kMaxHostString) return out;
  const std::size_t kept = std::min<std::size_t>(position, text.size());
  return out.Add(text.first(kept)).Add(insert).Add(text.subspan(kept));
}

void FillPattern(Bytes pattern, MutableBytes dst) noexcept {
  if (pattern.empty() || dst.empty()) return;
  // Lay down the pattern once, then copy the filled part after itself: the filled part is always
  // a whole number of patterns, so the copies stay aligned and the last is cut where the target
  // ends. The copied stretch stops growing at 16 KB to stay in cache.
  std::size_t filled = std::min(pattern.size(), dst.size());
  std::memmove(dst.data(), pattern.data(), filled);
  std::size_t block = filled;
  while (filled < dst.size()) {
    const std::size_t step = std::min(block, dst.size() - filled);
    std::memcpy(dst.data() + filled, dst.data(), step);
    filled += step;
    if (block < (std::size_t{1} << 14)) block = filled;
  }
}

#if ORB_POSITIONS_X86
namespace {

// The multipliers and addends that take the state to each of the next 64 draws' states, laid
// out as vector lanes: lane k holds those of draw k + 1.
struct alignas(64) DrawSteps {
  std::uint32_t a[64];
  std::uint32_t c[64];
};
constexpr DrawSteps MakeDrawSteps() noexcept {
  DrawSteps steps{};
  for (std::size_t k = 0; k < 64; ++k) {
    steps.a[k] = frame::random_detail::kSteps[k + 1].a;
    steps.c[k] = frame::random_detail::kSteps[k + 1].c;
  }
  return steps;
}
constexpr DrawSteps kDrawSteps = MakeDrawSteps();

#define ORB_SHORT_MIX [[gnu::target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi2,bmi,bmi2")]]

// Whole-vector shifts written as their zero-masked forms under a full mask (the same
// instructions): the plain forms' undefined pass-through makes g++ 12 warn.
constexpr __mmask16 kAll32 = 0xFFFF;
constexpr __mmask8 kAll64 = 0xFF;

// Pairs 8 * chunk to 8 * chunk + 7, from draws 16 * chunk + 1 to 16 * chunk + 16: the exchange
// pattern index (i * 16 + j) of each in a byte, and a mask of those that meet (i = j).
struct PairChunk {
  __m128i patterns;  // eight bytes
  std::uint32_t meets;
};
ORB_SHORT_MIX inline PairChunk DrawPairs(__m512i state, std::size_t chunk, __m512i m, __m128i shift,
                                         __m512i size) noexcept {
  const __m512i a = _mm512_load_si512(kDrawSteps.a + 16 * chunk);
  const __m512i c = _mm512_load_si512(kDrawSteps.c + 16 * chunk);
  const __m512i x = _mm512_add_epi32(_mm512_mullo_epi32(state, a), c);
  const __m512i d =
      _mm512_and_si512(_mm512_maskz_srli_epi32(kAll32, x, 16), _mm512_set1_epi32(0x7FFF));
  const __m512i q = _mm512_maskz_srl_epi32(kAll32, _mm512_mullo_epi32(d, m), shift);
  const __m512i r = _mm512_sub_epi32(d, _mm512_mullo_epi32(q, size));
  // Each 64-bit lane holds one pair: i (the first draw's offset) low, j high.
  const __m512i pattern = _mm512_or_si512(_mm512_maskz_slli_epi64(kAll64, r, 4),
                                          _mm512_maskz_srli_epi64(kAll64, r, 32));
  const __mmask8 meets = _mm512_cmpeq_epi64_mask(r, _mm512_maskz_ror_epi64(kAll64, r, 32));
  return {_mm512_maskz_cvtepi64_epi8(kAll64, pattern), meets};
}

template <std::size_t kChunks>
ORB_SHORT_MIX inline void MixShort(Bytes text, MutableBytes out,
                                   frame::RandomSession& random) noexcept {
  const std::size_t n = text.size();
  const auto lanes = static_cast<__mmask16>((1u << n) - 1);
  __m128i v = _mm_maskz_loadu_epi8(lanes, text.data());

  const DrawDivisor divisor = kDrawDivisors[n];
  const __m512i state = _mm512_set1_epi32(static_cast<int>(random.State()));
  const __m512i m = _mm512_set1_epi32(static_cast<int>(divisor.m));
  const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(divisor.shift));
  const __m512i size = _mm512_set1_epi32(static_cast<int>(n));
  const PairChunk c0 = DrawPairs(state, 0, m, shift, size);
  const PairChunk c1 = DrawPairs(state, 1, m, shift, size);
  __m256i patterns = _mm256_castsi128_si256(_mm_unpacklo_epi64(c0.patterns, c1.patterns));
  std::uint64_t meets = c0.meets | (c1.meets << 8);
  if constexpr (kChunks == 4) {
    const PairChunk c2 = DrawPairs(state, 2, m, shift, size);
    const PairChunk c3 = DrawPairs(state, 3, m, shift, size);
    patterns = _mm256_inserti128_si256(patterns, _mm_unpacklo_epi64(c2.patterns, c3.patterns), 1);
    meets |= (std::uint64_t{c2.meets} << 16) | (std::uint64_t{c3.meets} << 24);
  }

  // Round by round, a round starts at the pair after the ones the round before used, and uses
  // the next pair as well when its own meets. Every run of meeting pairs therefore opens at a
  // starting pair, and the pairs taken in place of a meeting one are those at odd distances from
  // the run's opening, up to one past its end: found with one carry through the runs that open
  // at even positions.
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  constexpr std::uint64_t kOdd = ~kEven;
  const std::uint64_t opens = meets & ~(meets << 1);
  const std::uint64_t odd_runs = meets & (meets + (opens & kEven));
  const std::uint64_t even_runs = meets & ~odd_runs;
  const std::uint64_t instead = ((even_runs << 1) & kOdd) | ((odd_runs << 1) & kEven);
  constexpr std::uint64_t kComputed = (std::uint64_t{1} << (8 * kChunks)) - 1;
  const std::uint64_t used = (~meets | instead) & kComputed;
  // The pair of the last round: 2n pairs are computed, and n rounds never use more.
  const std::uint64_t last = _pdep_u64(std::uint64_t{1} << (n - 1), used);
  const std::uint64_t taken = used & (last | (last - 1));

  // The rounds' pattern indexes in order, at most 16 of them, taken from two words rather than
  // stored and loaded back byte by byte (loads that wait for a vector store to land).
  const __m128i order =
      _mm256_castsi256_si128(_mm256_maskz_compress_epi8(static_cast<__mmask32>(taken), patterns));
  std::uint64_t word = static_cast<std::uint64_t>(_mm_cvtsi128_si64(order));
  const auto later = static_cast<std::uint64_t>(_mm_extract_epi64(order, 1));
  for (std::size_t round = 0; round < n; ++round) {
    if (round == 8) word = later;
    const ExchangePattern& pattern = kExchangePatterns[word & 0xFF];
    v = _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(pattern.data())));
    word >>= 8;
  }
  _mm_mask_storeu_epi8(out.data(), lanes, v);
  random.Skip(2 * (static_cast<std::size_t>(__builtin_ctzll(last)) + 1));
}

}  // namespace

ORB_SHORT_MIX void MixShortBytesAvx512(Bytes text, MutableBytes out,
                                       frame::RandomSession& random) noexcept {
  if (text.size() <= 8) {
    MixShort<2>(text, out, random);
  } else {
    MixShort<4>(text, out, random);
  }
}
#undef ORB_SHORT_MIX
#endif

}  // namespace orbeline::strings
