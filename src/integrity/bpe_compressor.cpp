// The block compressor. It gives exactly the bytes of the plain algorithm (pair counts kept by
// hashing with linear probing, the highest count in the lowest slot chosen, one left-to-right
// rewrite per substitution). While reading it walks the probe paths sixteen slots at a time;
// when some pair can win, every pair in use goes into an index from pair to slot, so that the
// four count changes of each replacement find their slots in one step. It finds matches and the
// highest count with vector compares and moves the untouched stretches of the block in few
// copies. Without the index (its blocks could not be had) the substitution walks the probe paths
// too: slower, but the same slots and so the same bytes.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_BPE_SSE2 1
#endif

#include "frame/cpu_features.h"
#include "integrity/bpe_codec.h"

namespace orbeline::integrity::bpe {

namespace {
// Vector loads may run this far past the end of the block buffer and the count table.
constexpr std::size_t kPadding = 64;
// The index from pair to slot: a row of 256 entries (slot + 1, 0 for none) per left byte.
constexpr std::size_t kRowsPerPart = 256 / BlockCompressor::kIndexParts;
constexpr std::size_t kPartBytes = kRowsPerPart * 256 * sizeof(std::uint16_t);
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}  // namespace

struct BlockCompressor::Work {
  std::uint8_t count[kPairSlots + kPadding];
  std::uint16_t pair[kPairSlots];      // left byte | right byte << 8, valid where count > 0
  std::uint16_t* rows[256];            // rows[a][b]: slot + 1 of the pair (a, b) in use, or 0
  std::uint16_t keys[kPairSlots + 1];  // the pairs in the index, to clear them (and a spare)
  unsigned indexed;                    // entries of keys
  bool has_index;                      // false: rows unused, pairs found along their probe paths
  unsigned peak;                       // highest count raised while reading the block
  std::uint8_t sink;                   // lowered in place of an absent pair's count
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint8_t present[256];
  std::uint8_t buffer[kMaxBlockInput + kPadding];
};

std::size_t BlockCompressor::WorkBytes() noexcept {
  return sizeof(Work) + alignof(Work);
}

std::size_t BlockCompressor::IndexPartBytes() noexcept {
  return kPartBytes + alignof(std::uint16_t);
}

BlockCompressor::BlockCompressor(
    std::span<std::uint8_t> work,
    std::span<const std::span<std::uint8_t>, kIndexParts> index) noexcept {
  void* p = work.data();
  std::size_t space = work.size();
  work_ = static_cast<Work*>(std::align(alignof(Work), sizeof(Work), p, space));
  std::uint16_t* parts[kIndexParts] = {};
  bool has_index = true;
  for (std::size_t part = 0; part < kIndexParts; ++part) {
    void* q = index[part].data();
    std::size_t room = index[part].size();
    parts[part] =
        q == nullptr
            ? nullptr
            : static_cast<std::uint16_t*>(std::align(alignof(std::uint16_t), kPartBytes, q, room));
    has_index = has_index && parts[part] != nullptr;
  }
  for (std::size_t part = 0; part < kIndexParts; ++part) {
    if (has_index) std::memset(parts[part], 0, kPartBytes);
    for (std::size_t r = 0; r < kRowsPerPart; ++r)
      work_->rows[part * kRowsPerPart + r] = has_index ? parts[part] + r * 256 : nullptr;
  }
  work_->has_index = has_index;
  work_->indexed = 0;
  std::memset(work_->buffer, 0, sizeof work_->buffer);
  std::memset(work_->count, 0, sizeof work_->count);
  std::memset(work_->pair, 0, sizeof work_->pair);
  Begin();
}

void BlockCompressor::Begin() noexcept {
  Work& w = *work_;
  std::memset(w.count, 0, kPairSlots);
  for (unsigned i = 0; i < w.indexed; ++i) w.rows[w.keys[i] & 0xFFu][w.keys[i] >> 8] = 0;
  w.indexed = 0;
  w.peak = 0;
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

// The slot where the plain lookup starts probing for a pair.
inline unsigned HomeSlot(std::uint16_t key) noexcept {
  return (((static_cast<unsigned>(key) >> 8) << 5) ^ (key & 0xFFu)) & (kPairSlots - 1);
}

inline std::uint16_t Key(unsigned a, unsigned b) noexcept {
  return static_cast<std::uint16_t>(a | (b << 8));
}

}  // namespace

// The pair-count table as the hot loops use it: its arrays and its tallies held in locals, so
// that stores into the byte arrays do not force them to be read again.
struct BlockCompressor::Counts {
  std::uint8_t* count;
  std::uint16_t* pair;
  std::uint16_t* const* rows;
  std::uint16_t* keys;
  std::uint8_t* sink;
  unsigned occupied;
  unsigned indexed;
  bool has_index;

  Counts(Work& w, unsigned occupied_slots) noexcept
      : count(w.count),
        pair(w.pair),
        rows(w.rows),
        keys(w.keys),
        sink(&w.sink),
        occupied(occupied_slots),
        indexed(w.indexed),
        has_index(w.has_index) {}
  void Save(Work& w, unsigned& occupied_slots) const noexcept {
    occupied_slots = occupied;
    w.indexed = indexed;
  }

  // The plain lookup probes from the pair's home slot until it meets the pair or an empty slot.
  // Slots are never emptied within a block, so a pair, if it is there at all, is the first match
  // on that path, and a pair that is absent gets the first empty slot on it when first raised.
  // With the index every pair in use is found in one step; without it the path is walked.

  // From the slot s onward: the slot holding the pair, or else the first empty slot, or
  // kPairSlots when every slot holds another pair.
  unsigned Probe(unsigned s, std::uint16_t key, bool& found) const noexcept {
#ifdef ORB_BPE_SSE2
    // Sixteen slots at a time where they do not wrap around. A wide step may look again at a
    // few slots already passed; they hold other pairs, so they change nothing.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t probed = 0; probed < kPairSlots;) {
      if (s <= kPairSlots - 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + s));
        const auto empty = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)));
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair + s));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair + s + 8));
        const unsigned held = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(
                                  _mm_cmpeq_epi16(lo, k), _mm_cmpeq_epi16(hi, k)))) &
                              ~empty;
        const unsigned stop = empty | held;
        if (stop != 0) {
          const auto i = static_cast<unsigned>(std::countr_zero(stop));
          found = ((held >> i) & 1u) != 0;
          return s + i;
        }
        s = (s + 16) & (kPairSlots - 1);
        probed += 16;
        continue;
      }
      if (count[s] == 0) {
        found = false;
        return s;
      }
      if (pair[s] == key) {
        found = true;
        return s;
      }
      s = (s + 1) & (kPairSlots - 1);
      ++probed;
    }
#else
    for (std::size_t n = 0; n < kPairSlots; ++n) {
      if (count[s] == 0) {
        found = false;
        return s;
      }
      if (pair[s] == key) {
        found = true;
        return s;
      }
      s = (s + 1) & (kPairSlots - 1);
    }
#endif
    found = false;
    return kPairSlots;
  }

  // The slot holding the pair, or -1 when no slot holds it.
  int Find(unsigned a, unsigned b) const noexcept {
    if (has_index) return static_cast<int>(rows[a][b]) - 1;
    const std::uint16_t key = Key(a, b);
    const unsigned home = HomeSlot(key);
    if (count[home] == 0) return -1;
    if (pair[home] == key) return static_cast<int>(home);
    bool found = false;
    const unsigned s = Probe(home, key, found);
    return found ? static_cast<int>(s) : -1;
  }

  // Raises the pair's count by 1 unless it is 255, and answers the count it has then (0 when it
  // was not counted: the table is full and the pair is not in it).
  unsigned Raise(unsigned a, unsigned b) noexcept {
    if (has_index) {
      const unsigned s = rows[a][b];
      if (s == 0) return RaiseNew(a, b);
      unsigned c = count[s - 1];
      c += c != 255 ? 1u : 0u;
      count[s - 1] = static_cast<std::uint8_t>(c);
      return c;
    }
    return RaiseProbing(a, b);
  }

  // Raise for the reading (its common cases are in the reading loop), for a pair whose home
  // slot holds another pair: the path is walked, and the index is left for later (IndexPairs).
  [[gnu::noinline]] unsigned RaiseAwayReading(unsigned a, unsigned b) noexcept {
    return RaiseProbing(a, b);
  }

  // After the reading, which walks the probe paths: every pair in use goes into the index, so
  // that from now on it is found in one step. Blocks without a winning pair never need it.
  void IndexPairs() noexcept {
    if (!has_index) return;
    auto note = [this](unsigned s) {
      const std::uint16_t key = pair[s];
      rows[key & 0xFFu][key >> 8] = static_cast<std::uint16_t>(s + 1);
      keys[indexed++] = key;
    };
#ifdef ORB_BPE_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (unsigned base = 0; base < kPairSlots; base += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + base));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero))) ^ 0xFFFFu;
      for (; mask != 0; mask &= mask - 1)
        note(base + static_cast<unsigned>(std::countr_zero(mask)));
    }
#else
    for (unsigned s = 0; s < kPairSlots; ++s) {
      if (count[s] != 0) note(s);
    }
#endif
  }

  // A pair not yet in the table takes the first empty slot from its home.
  unsigned RaiseNew(unsigned a, unsigned b) noexcept {
    if (occupied == kPairSlots) return 0;
    const std::uint16_t key = Key(a, b);
    const unsigned home = HomeSlot(key);
    const unsigned s = count[home] == 0 ? home : FirstEmptyFrom(home);
    pair[s] = key;
    count[s] = 1;
    ++occupied;
    rows[a][b] = static_cast<std::uint16_t>(s + 1);
    keys[indexed++] = key;
    return 1;
  }

  unsigned RaiseProbing(unsigned a, unsigned b) noexcept {
    const std::uint16_t key = Key(a, b);
    bool found = false;
    const unsigned s = Probe(HomeSlot(key), key, found);
    if (s == kPairSlots) return 0;
    unsigned c = count[s];
    if (c == 0) {
      pair[s] = key;
      ++occupied;
    }
    if (c != 255) ++c;
    count[s] = static_cast<std::uint8_t>(c);
    return c;
  }

  unsigned FirstEmptyFrom(unsigned s) const noexcept {
#ifdef ORB_BPE_SSE2
    const __m128i zero = _mm_setzero_si128();
    while (true) {
      if (s > kPairSlots - 16) {
        // Near the end one at a time, up to the wrap-around.
        if (count[s] == 0) return s;
        s = (s + 1) & (kPairSlots - 1);
        continue;
      }
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + s));
      const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(c, zero));
      if (mask != 0)
        return s + static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(mask)));
      s = (s + 16) & (kPairSlots - 1);
    }
#else
    while (count[s] != 0) s = (s + 1) & (kPairSlots - 1);
    return s;
#endif
  }

  // Lowers the pair's count by 1 if it is above 1. An absent pair changes nothing (its count is
  // 0, not above 1); with the index it lowers a spare byte instead, without a branch.
  void Lower(unsigned a, unsigned b) noexcept {
    if (has_index) {
      const unsigned s = rows[a][b];
      std::uint8_t* const c = s != 0 ? count + (s - 1) : sink;
      *c = static_cast<std::uint8_t>(*c - (*c > 1 ? 1 : 0));
      return;
    }
    const int slot = Find(a, b);
    if (slot < 0) return;
    const unsigned c = count[slot];
    if (c > 1) count[slot] = static_cast<std::uint8_t>(c - 1);
  }

  void SetCount(unsigned slot, std::uint8_t value) noexcept {
    count[slot] = value;
  }
};

std::size_t BlockCompressor::Take(std::span<const std::uint8_t> input) noexcept {
  Work& w = *work_;
  Counts counts(w, occupied_);
  std::uint8_t* const buffer = w.buffer;
  std::uint8_t* const present = w.present;
  const std::uint8_t* p = input.data();
  const std::uint8_t* const end = p + input.size();
  std::size_t size = size_;
  unsigned used = used_;
  unsigned peak = w.peak;
  bool complete = false;
  if (size == 0 && used < kDistinctLimit && p < end) {
    const std::uint8_t b = *p++;
    buffer[size++] = b;
    used = 1;
    present[b] = 1;
  }
  if (size > 0) {
    // The last byte stays in a register: the store into the buffer need not be read back.
    unsigned last = buffer[size - 1];
    const std::uint8_t* const stop =
        p + std::min(static_cast<std::size_t>(end - p), kMaxBlockInput - size);
    std::uint8_t* q = buffer + size;
    // The table's arrays in locals of this loop: nothing else sees them, so the stores into the
    // bytes of the block do not make the compiler read them again.
    std::uint8_t* const count = counts.count;
    std::uint16_t* const pair = counts.pair;
    while (used < kDistinctLimit && p < stop) {
      const std::uint8_t b = *p++;
      // Most pairs are new or at home: the home slot, near at hand, is tried first.
      const unsigned home = ((static_cast<unsigned>(b) << 5) ^ last) & (kPairSlots - 1);
      const auto key = static_cast<std::uint16_t>(last | (static_cast<unsigned>(b) << 8));
      unsigned c = count[home];
      if (c == 0) {
        pair[home] = key;
        count[home] = 1;
        ++counts.occupied;
        c = 1;
      } else if (pair[home] == key) {
        c += c != 255 ? 1u : 0u;
        count[home] = static_cast<std::uint8_t>(c);
      } else {
        c = counts.RaiseAwayReading(last, b);
      }
      peak = c > peak ? c : peak;
      *q++ = b;
      last = b;
      used += present[b] ^ 1u;
      present[b] = 1;
    }
    size = static_cast<std::size_t>(q - buffer);
    complete = size == kMaxBlockInput;
  }
  counts.Save(w, occupied_);
  w.peak = peak;
  complete_ = complete || used >= kDistinctLimit;
  size_ = size;
  used_ = used;
  return static_cast<std::size_t>(p - input.data());
}

namespace {

#ifdef ORB_BPE_SSE2
// SSE2 is the base of the 64-bit instruction set; the wide level is the processor's to give.
bool HasAvx2() noexcept {
  return orbeline::frame::CpuHas(orbeline::frame::cpu::kAvx2);
}

__attribute__((target("avx2"))) std::size_t FindPairAvx2(const std::uint8_t* buffer,
                                                         std::size_t from, std::size_t limit,
                                                         std::uint8_t a, std::uint8_t b) noexcept {
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
  for (std::size_t p = from; p < limit; p += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buffer + p));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buffer + p + 1));
    const auto mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb))));
    if (mask != 0) {
      const std::size_t q = p + static_cast<std::size_t>(std::countr_zero(mask));
      return q < limit ? q : kNone;
    }
  }
  return kNone;
}
#endif

// The first position p in [from, limit) where buffer[p] = a and buffer[p + 1] = b, or kNone.
// May read up to 33 bytes past limit.
std::size_t FindPair(const std::uint8_t* buffer, std::size_t from, std::size_t limit,
                     std::uint8_t a, std::uint8_t b) noexcept {
#ifdef ORB_BPE_SSE2
  if (HasAvx2()) return FindPairAvx2(buffer, from, limit, a, b);
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  for (std::size_t p = from; p < limit; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer + p + 1));
    const int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb)));
    if (mask != 0) {
      const std::size_t q =
          p + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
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

#ifdef ORB_BPE_SSE2
__attribute__((target("avx2"))) Best HighestCountAvx2(const std::uint8_t* count) noexcept {
  __m256i m0 = _mm256_setzero_si256();
  __m256i m1 = _mm256_setzero_si256();
  __m256i m2 = _mm256_setzero_si256();
  __m256i m3 = _mm256_setzero_si256();
  for (std::size_t i = 0; i < kPairSlots; i += 128) {
    m0 = _mm256_max_epu8(m0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(count + i)));
    m1 = _mm256_max_epu8(m1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(count + i + 32)));
    m2 = _mm256_max_epu8(m2, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(count + i + 64)));
    m3 = _mm256_max_epu8(m3, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(count + i + 96)));
  }
  const __m256i m256 = _mm256_max_epu8(_mm256_max_epu8(m0, m1), _mm256_max_epu8(m2, m3));
  __m128i m = _mm_max_epu8(_mm256_castsi256_si128(m256), _mm256_extracti128_si256(m256, 1));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
  const auto best = static_cast<unsigned>(_mm_cvtsi128_si32(m) & 0xFF);
  if (best < 3) return {best, 0};
  const __m256i target = _mm256_set1_epi8(static_cast<char>(best));
  for (std::size_t i = 0; i < kPairSlots; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(count + i));
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, target)));
    if (mask != 0) return {best, i + static_cast<std::size_t>(std::countr_zero(mask))};
  }
  return {0, 0};
}
#endif

Best HighestCount(const std::uint8_t* count) noexcept {
#ifdef ORB_BPE_SSE2
  if (HasAvx2()) return HighestCountAvx2(count);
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

namespace {

// The matches of a pair in the block, found sixty-four positions at a time and handed out in
// order; a window's matches are kept between calls, so a pass reads each window once. Bytes at
// and after the pass's read position are never rewritten, so a kept window stays valid.
class MatchScanner {
 public:
  MatchScanner(const std::uint8_t* buffer, std::size_t limit, std::uint8_t a,
               std::uint8_t b) noexcept
      : buffer_(buffer), limit_(limit), a_(a), b_(b) {
#ifdef ORB_BPE_SSE2
    va_ = _mm_set1_epi8(static_cast<char>(a));
    vb_ = _mm_set1_epi8(static_cast<char>(b));
#endif
  }

  // The first p >= from, p < limit, where buffer[p] = a and buffer[p + 1] = b, or kNone.
  // Reads up to 65 bytes from the start of a window before limit.
  std::size_t Next(std::size_t from) noexcept {
#ifdef ORB_BPE_SSE2
    if (windowed_ && from < base_ + 64) {
      if (from > base_) mask_ &= ~std::uint64_t{0} << (from - base_);
      if (mask_ != 0) return Hit();
      base_ += 64;
    } else {
      base_ = from;
      windowed_ = true;
    }
    while (base_ < limit_) {
      mask_ = Window(buffer_ + base_);
      if (mask_ != 0) return Hit();
      base_ += 64;
    }
    return kNone;
#else
    for (std::size_t p = from; p < limit_; ++p) {
      if (buffer_[p] == a_ && buffer_[p + 1] == b_) return p;
    }
    return kNone;
#endif
  }

 private:
#ifdef ORB_BPE_SSE2
  std::uint64_t Window(const std::uint8_t* p) const noexcept {
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + 1));
      const auto m = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va_), _mm_cmpeq_epi8(y, vb_))));
      mask |= static_cast<std::uint64_t>(m) << (16 * k);
    }
    return mask;
  }
#endif

  std::size_t Hit() const noexcept {
    const std::size_t q = base_ + static_cast<std::size_t>(std::countr_zero(mask_));
    return q < limit_ ? q : kNone;
  }

  const std::uint8_t* buffer_;
  std::size_t limit_;
  [[maybe_unused]] std::uint8_t a_;
  [[maybe_unused]] std::uint8_t b_;
  std::size_t base_ = 0;
  std::uint64_t mask_ = 0;
  bool windowed_ = false;
#ifdef ORB_BPE_SSE2
  __m128i va_;
  __m128i vb_;
#endif
};

}  // namespace

void BlockCompressor::Rewrite(Counts& table, unsigned a, unsigned b, unsigned code) noexcept {
  // A copy of its own, which no store into the block or the counts can be taken to change.
  Counts counts = table;
  struct SaveOnExit {
    Counts& to;
    const Counts& from;
    ~SaveOnExit() { to = from; }
  } save{table, counts};
  std::uint8_t* buf = work_->buffer;
  const std::size_t original = size_;
  if (original < 2) return;
  const std::size_t oldsize = original - 1;
  const auto la = static_cast<std::uint8_t>(a);
  const auto lb = static_cast<std::uint8_t>(b);
  const auto lcode = static_cast<std::uint8_t>(code);
  // Most passes find their first match late or never: a wide scan gets there first.
  std::size_t r = FindPair(buf, 0, oldsize, la, lb);
  if (r == kNone) return;
  MatchScanner scanner(buf, oldsize, la, lb);
  std::size_t w = r;  // nothing before the first match moves
  std::size_t size = original;
  while (true) {
    if (r > 0) {
      const unsigned before = buf[w - 1];
      counts.Lower(before, a);
      counts.Raise(before, code);
    }
    if (r + 1 < oldsize) {
      const unsigned after = buf[r + 2];
      counts.Lower(b, after);
      counts.Raise(code, after);
    }
    buf[w++] = lcode;
    r += 2;
    --size;
    const std::size_t next = r < oldsize ? scanner.Next(r) : kNone;
    if (next == kNone) {
      if (r < original) std::memmove(buf + w, buf + r, original - r);
      break;
    }
    const std::size_t stretch = next - r;
#ifdef ORB_BPE_SSE2
    if (stretch <= 64 && r - w >= 16) {
      // A short stretch in sixteen-byte moves, front to back: none overwrites a byte still to
      // be read, and the bytes written past the stretch lie below next, in the part still to
      // be rewritten.
      for (std::size_t k = 0; k < stretch; k += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + w + k),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + r + k)));
      }
    } else {
      std::memmove(buf + w, buf + r, stretch);
    }
#else
    std::memmove(buf + w, buf + r, stretch);
#endif
    w += stretch;
    r = next;
  }
  size_ = size;
}

void BlockCompressor::Substitute() noexcept {
  Work& w = *work_;
  // Reading only raises counts: with none above 2 no pair can win.
  if (w.peak < 3) return;
  Counts counts(w, occupied_);
  counts.IndexPairs();
  int code = 256;
  while (true) {
    do {
      --code;
    } while (code >= 0 && (w.present[code] != 0 || w.left[code] != code));
    if (code < 0) break;
    const Best best = HighestCount(w.count);
    if (best.count < 3) break;
    const unsigned a = w.pair[best.slot] & 0xFFu;
    const unsigned b = w.pair[best.slot] >> 8;
    Rewrite(counts, a, b, static_cast<unsigned>(code));
    w.left[code] = static_cast<std::uint8_t>(a);
    w.right[code] = static_cast<std::uint8_t>(b);
    const int slot = counts.Find(a, b);
    if (slot >= 0) counts.SetCount(static_cast<unsigned>(slot), 1);  // occupied, cannot win
  }
  counts.Save(w, occupied_);
}

std::size_t BlockCompressor::WriteBlock(std::uint8_t* out) const noexcept {
  const Work& w = *work_;
  auto literal = [&w](unsigned v) { return w.left[v] == v; };
  std::uint8_t* o = out;
  if (w.peak < 3) {
    // No pair codes: the table of 256 literals.
    static constexpr std::uint8_t kLiterals[4] = {0xFE, 0x7F, 0xFE, 0xFF};
    std::memcpy(o, kLiterals, sizeof kLiterals);
    o += sizeof kLiterals;
    *o++ = static_cast<std::uint8_t>(size_ >> 8);
    *o++ = static_cast<std::uint8_t>(size_ & 0xFFu);
    std::memcpy(o, w.buffer, size_);
    return static_cast<std::size_t>(o - out) + size_;
  }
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
