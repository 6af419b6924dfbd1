// The block compressor. It gives exactly the bytes of the plain algorithm (pair counts kept by
// hashing with linear probing, the highest count in the lowest slot chosen, one left-to-right
// rewrite per substitution) but finds pairs and the highest count with vector compares and
// moves the untouched stretches of the block in one copy each.
#include <bit>
#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define ORB_BPE_SSE2 1
#endif

#include "integrity/bpe_codec.h"

namespace orbeline::integrity::bpe {

namespace {
// Vector loads may run this far past the end of the block buffer and the count table.
constexpr std::size_t kPadding = 64;
// The first counts are mirrored after the last, so a search for an empty slot can read sixteen
// at once across the wrap-around.
constexpr std::size_t kMirrored = 16;
// An index from pair to slot, so that finding a pair does not walk its probe path: open
// addressing, at most half full (at most 4,096 pairs are ever in use).
constexpr std::size_t kIndexSize = 2 * kPairSlots;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}  // namespace

struct BlockCompressor::Work {
  std::uint8_t count[kPairSlots + kPadding];
  std::uint16_t pair[kPairSlots];  // left byte | right byte << 8, valid where count > 0
  std::uint16_t index[kIndexSize];  // slot + 1 of a pair in use, 0 where free
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint8_t present[256];
  std::uint8_t buffer[kMaxBlockInput + kPadding];
};

std::size_t BlockCompressor::WorkBytes() noexcept { return sizeof(Work) + alignof(Work); }

BlockCompressor::BlockCompressor(std::span<std::uint8_t> work) noexcept {
  void* p = work.data();
  std::size_t space = work.size();
  work_ = static_cast<Work*>(std::align(alignof(Work), sizeof(Work), p, space));
  std::memset(work_->buffer, 0, sizeof work_->buffer);
  std::memset(work_->count, 0, sizeof work_->count);
  std::memset(work_->pair, 0, sizeof work_->pair);
  Begin();
}

void BlockCompressor::Begin() noexcept {
  Work& w = *work_;
  std::memset(w.count, 0, kPairSlots + kMirrored);
  std::memset(w.index, 0, sizeof w.index);
  std::memset(w.present, 0, sizeof w.present);
  for (unsigned v = 0; v < 256; ++v) {
    w.left[v] = static_cast<std::uint8_t>(v);
    w.right[v] = 0;
  }
  size_ = 0;
  used_ = 0;
  occupied_ = 0;
  complete_ = false;
}

namespace {

inline std::size_t IndexHome(std::uint16_t key) noexcept {
  return (static_cast<std::uint32_t>(key) * 0x9E3779B1u) >> (32 - 13);
}
static_assert(kIndexSize == 1u << 13);

}  // namespace

// The slot holding the pair, or -1 when no slot holds it. The plain lookup would probe from the
// pair's home slot until it meets the pair or an empty slot; slots are never emptied within a
// block, so the pair, if it is there at all, is the first match on that path, and the index
// gives the same slot at once.
inline int BlockCompressor::Find(std::uint16_t key) const noexcept {
  const Work& w = *work_;
  std::size_t i = IndexHome(key);
  while (true) {
    const unsigned e = w.index[i];
    if (e == 0) return -1;
    if (w.pair[e - 1] == key) return static_cast<int>(e - 1);
    i = (i + 1) & (kIndexSize - 1);
  }
}

// The slot whose count a raise of the pair changes: the pair's own slot, or else the first
// empty slot from its home (where the plain lookup would stop); -1 when the table is full and
// the pair is not in it.
inline int BlockCompressor::SlotForRaise(unsigned a, unsigned b) noexcept {
  const auto key = static_cast<std::uint16_t>(a | (b << 8));
  const int found = Find(key);
  if (found >= 0 || occupied_ == kPairSlots) return found;
  Work& w = *work_;
  unsigned s = ((b << 5) ^ a) & (kPairSlots - 1);
#ifdef ORB_BPE_SSE2
  const __m128i zero = _mm_setzero_si128();
  while (true) {
    const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.count + s));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(counts, zero));
    if (mask != 0) {
      s = (s + static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(mask)))) &
          (kPairSlots - 1);
      break;
    }
    s = (s + 16) & (kPairSlots - 1);
  }
#else
  while (w.count[s] != 0) s = (s + 1) & (kPairSlots - 1);
#endif
  w.pair[s] = key;
  return static_cast<int>(s);
}

inline void BlockCompressor::SetCount(int slot, std::uint8_t value) noexcept {
  work_->count[slot] = value;
  if (slot < static_cast<int>(kMirrored)) {
    work_->count[kPairSlots + static_cast<unsigned>(slot)] = value;
  }
}

inline void BlockCompressor::Raise(int slot) noexcept {
  if (slot < 0) return;
  Work& w = *work_;
  const std::uint8_t c = w.count[slot];
  if (c == 255) return;
  if (c == 0) {
    ++occupied_;
    const std::uint16_t key = w.pair[slot];
    std::size_t i = IndexHome(key);
    while (w.index[i] != 0) i = (i + 1) & (kIndexSize - 1);
    w.index[i] = static_cast<std::uint16_t>(slot + 1);
  }
  SetCount(slot, static_cast<std::uint8_t>(c + 1));
}

// Lowering an absent pair changes nothing (its count is 0, not above 1).
inline void BlockCompressor::Lower(unsigned a, unsigned b) noexcept {
  const int slot = Find(static_cast<std::uint16_t>(a | (b << 8)));
  if (slot < 0) return;
  const std::uint8_t c = work_->count[slot];
  if (c > 1) SetCount(slot, static_cast<std::uint8_t>(c - 1));
}

std::size_t BlockCompressor::Take(std::span<const std::uint8_t> input) noexcept {
  Work& w = *work_;
  const std::uint8_t* p = input.data();
  const std::uint8_t* const end = p + input.size();
  std::size_t size = size_;
  unsigned used = used_;
  while (used < kDistinctLimit && p < end) {
    const std::uint8_t b = *p++;
    if (size > 0) Raise(SlotForRaise(w.buffer[size - 1], b));
    w.buffer[size++] = b;
    if (w.present[b] == 0) {
      w.present[b] = 1;
      ++used;
    }
    if (size == kMaxBlockInput) {
      complete_ = true;
      break;
    }
  }
  if (used >= kDistinctLimit) complete_ = true;
  size_ = size;
  used_ = used;
  return static_cast<std::size_t>(p - input.data());
}

namespace {

// The first position p in [from, limit) where buffer[p] = a and buffer[p + 1] = b, or kNone.
// May read up to 16 bytes past limit.
std::size_t FindPair(const std::uint8_t* buffer, std::size_t from, std::size_t limit,
                     std::uint8_t a, std::uint8_t b) noexcept {
#ifdef ORB_BPE_SSE2
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  for (std::size_t p = from; p < limit; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p + 1));
    const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb)));
    if (mask != 0) {
      const std::size_t q = p + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
      return q < limit ? q : kNone;
    }
  }
  return kNone;
#else
  for (std::size_t p = from; p < limit; ++p) {
    if (buffer[p] == a && buffer[p + 1] == b) return p;
  }
  return kNone;
#endif
}

// The highest count and the lowest slot holding it.
struct Best {
  unsigned count;
  std::size_t slot;
};

Best HighestCount(const std::uint8_t* count) noexcept {
#ifdef ORB_BPE_SSE2
  __m128i m0 = _mm_setzero_si128();
  __m128i m1 = _mm_setzero_si128();
  __m128i m2 = _mm_setzero_si128();
  __m128i m3 = _mm_setzero_si128();
  for (std::size_t i = 0; i < kPairSlots; i += 64) {
    m0 = _mm_max_epu8(m0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + i)));
    m1 = _mm_max_epu8(m1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + i + 16)));
    m2 = _mm_max_epu8(m2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + i + 32)));
    m3 = _mm_max_epu8(m3, _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + i + 48)));
  }
  __m128i m = _mm_max_epu8(_mm_max_epu8(m0, m1), _mm_max_epu8(m2, m3));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
  const auto best = static_cast<unsigned>(_mm_cvtsi128_si32(m) & 0xFF);
  if (best < 3) return {best, 0};
  const __m128i target = _mm_set1_epi8(static_cast<char>(best));
  for (std::size_t i = 0; i < kPairSlots; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(x, target));
    if (mask != 0) {
      return {best, i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)))};
    }
  }
  return {0, 0};
#else
  Best best{2, 0};
  for (std::size_t i = 0; i < kPairSlots; ++i) {
    if (count[i] > best.count) best = {count[i], i};
  }
  return best;
#endif
}

}  // namespace

void BlockCompressor::Rewrite(unsigned a, unsigned b, unsigned code) noexcept {
  std::uint8_t* buf = work_->buffer;
  const std::size_t original = size_;
  if (original < 2) return;
  const std::size_t oldsize = original - 1;
  const auto la = static_cast<std::uint8_t>(a);
  const auto lb = static_cast<std::uint8_t>(b);
  const auto lcode = static_cast<std::uint8_t>(code);
  std::size_t r = FindPair(buf, 0, oldsize, la, lb);
  if (r == kNone) return;
  std::size_t w = r;  // nothing before the first match moves
  while (true) {
    if (r > 0) {
      const unsigned before = buf[w - 1];
      Lower(before, a);
      Raise(SlotForRaise(before, code));
    }
    if (r + 1 < oldsize) {
      const unsigned after = buf[r + 2];
      Lower(b, after);
      Raise(SlotForRaise(code, after));
    }
    buf[w++] = lcode;
    r += 2;
    --size_;
    const std::size_t next = r < oldsize ? FindPair(buf, r, oldsize, la, lb) : kNone;
    if (next == kNone) {
      if (r < original) std::memmove(buf + w, buf + r, original - r);
      return;
    }
    std::memmove(buf + w, buf + r, next - r);
    w += next - r;
    r = next;
  }
}

void BlockCompressor::Substitute() noexcept {
  Work& w = *work_;
  int code = 256;
  while (true) {
    do {
      --code;
    } while (code >= 0 && (w.present[code] != 0 || w.left[code] != code));
    if (code < 0) return;
    const Best best = HighestCount(w.count);
    if (best.count < 3) return;
    const unsigned a = w.pair[best.slot] & 0xFFu;
    const unsigned b = w.pair[best.slot] >> 8;
    const auto ucode = static_cast<unsigned>(code);
    Rewrite(a, b, ucode);
    w.left[code] = static_cast<std::uint8_t>(a);
    w.right[code] = static_cast<std::uint8_t>(b);
    const int slot = Find(static_cast<std::uint16_t>(a | (b << 8)));
    if (slot >= 0) SetCount(slot, 1);  // stays occupied, can no longer win
  }
}

std::size_t BlockCompressor::WriteBlock(std::uint8_t* out) const noexcept {
  const Work& w = *work_;
  auto literal = [&w](unsigned v) { return w.left[v] == v; };
  std::uint8_t* o = out;
  unsigned v = 0;
  while (v < 256) {
    unsigned first;
    unsigned entries;
    if (literal(v)) {
      unsigned run = 1;
      ++v;
      while (v < 256 && literal(v) && run < 127) {
        ++v;
        ++run;
      }
      *o++ = static_cast<std::uint8_t>(run + 127);
      if (v == 256) break;
      first = v;
      entries = 1;
    } else {
      unsigned n = 0;
      ++v;
      while ((n < 127 && v < 256 && !literal(v)) || (n < 125 && v < 254 && !literal(v + 1))) {
        ++n;
        ++v;
      }
      *o++ = static_cast<std::uint8_t>(n);
      v -= n + 1;
      first = v;
      entries = n + 1;
    }
    for (v = first; v < first + entries; ++v) {
      *o++ = w.left[v];
      if (!literal(v)) *o++ = w.right[v];
    }
  }
  *o++ = static_cast<std::uint8_t>(size_ >> 8);
  *o++ = static_cast<std::uint8_t>(size_ & 0xFFu);
  std::memcpy(o, w.buffer, size_);
  return static_cast<std::size_t>(o - out) + size_;
}

std::size_t BlockCompressor::Finish(std::uint8_t* out) noexcept {
  Substitute();
  return WriteBlock(out);
}

}  // namespace orbeline::integrity::bpe
