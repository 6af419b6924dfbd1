// The block compressor. It gives exactly the bytes of the plain algorithm (pair counts kept by
// hashing with linear probing, the highest count in the lowest slot chosen, one left-to-right
// rewrite per substitution), but orders the work differently.
//
// With the index from pairs to slots, the reading counts each pair in the index itself and notes
// the pairs in the order they first come; only a block where some pair can win then gives them
// their slots, in that order, which is the order the plain lookups would have taken them; a
// block after one where nothing could win is only screened for a pair that comes three times.
// Each substitution finds all its matches first (vector compares into a bit map of the block),
// makes the four count changes of each match in order from that list (the pairs holding the new
// code apart, placed at the end of the pass in the order they first came), and closes up the
// block: with the byte compress in one sweep afterwards, below it stretch by stretch into a
// second buffer while the changes are made. The highest count is looked for only under the highest
// of the bounds kept for each 64 slots. Without the index (its blocks could not be had) the reading
// and the count changes walk the probe paths: slower, but the same slots and so the same bytes.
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

// GCC 12's AVX-512 intrinsics fill unused operands from an unset value and then warn of it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace orbeline::integrity::bpe {

namespace {
// Vector loads may run this far past the end of the block buffer and the count table.
constexpr std::size_t kPadding = 64;
// The index from pair to slot: a row of 256 entries per left byte.
constexpr std::size_t kRowsPerPart = 256 / BlockCompressor::kIndexParts;
constexpr std::size_t kPartBytes = kRowsPerPart * 256 * sizeof(std::uint16_t);
constexpr std::size_t kScreenWords = 65536 / 64;
constexpr unsigned kAgainWords = 32;
// One bit per position of the block where a match may start, and a spare zero word after.
constexpr std::size_t kMatchWords = (kMaxBlockInput + 63) / 64 + 1;
// Matches never overlap, so a pass has at most half the block's positions; the list is written
// up to thirty-two entries at a time.
constexpr std::size_t kMaxMatches = kMaxBlockInput / 2 + 32;
}  // namespace

struct BlockCompressor::Work {
  // The counts of the slots, after one spare byte (the count "before slot 0"), which the index
  // path lowers in place of an absent pair's count: entry e of the index is counts - 1 + e.
  std::uint8_t count_area[64 + kPairSlots + kPadding];
  std::uint8_t* count;  // count_area + 64
  // While substituting: at least the highest count of each sixty-four slots.
  std::uint8_t bound[kPairSlots / 64];
  std::uint16_t pair[kPairSlots];  // left byte | right byte << 8, valid where count > 0
  // rows[a][b], with the index: while reading the block, how often the pair (a, b) came; once
  // the pairs have their slots, the slot + 1 of the pair in use, or 0.
  std::uint16_t* rows[256];
  // With the index, the pairs that have entries in it: while reading, in the order they first
  // came (one spare entry, written before it is known to be needed); then those with a slot.
  std::uint16_t keys[kMaxBlockInput + 1];
  unsigned indexed;  // entries of keys
  bool has_index;    // false: rows unused, pairs found along their probe paths
  // With the index, how this block is read: with counts in the index, or screened (only
  // whether some pair comes three times; if one does, the pairs are counted from the block
  // afterwards). Most blocks where nothing can win come after another such block (random or
  // packed data), and the screen takes them without a branch and without the index, which is
  // not at hand in the cache. Guessed from the block before; either way gives the same counts.
  bool screening;
  bool screened;         // the screen holds bits of this block's pairs
  bool substituted;      // the last block had a pair that could win
  std::uint64_t thrice;  // the screen met a pair a third time (some bit set)
  bool counted;          // some count is above 0
  unsigned peak;         // highest count raised while reading the block (not capped)
  std::uint8_t left[256];
  std::uint8_t right[256];
  std::uint8_t present[256];
  std::uint64_t filled[kPairSlots / 64];  // with the index: bit s set when slot s is in use
  std::uint64_t full;                     // bit k set when word k of filled is full
  // The screen: bit (a | b << 8) of the first half set when the pair (a, b) came, of the second
  // half when it came again.
  std::uint64_t screen[2 * kScreenWords];
  // The words of the second half written in this block (while they are few), to clear them.
  std::uint16_t again_words[kAgainWords];
  unsigned agains;
  std::uint64_t matches[kMatchWords];
  std::uint16_t at[kMaxMatches];
  // With the index, during one substitution: the counts of the pairs (x, code) by x and
  // (code, y) by y, which are new in it, and the order in which they first came.
  std::uint8_t with_code[512];
  std::uint16_t with_code_order[512 + 1];
  // The block is one of two buffers: below the byte compress each substitution closes it up
  // into the other, which then holds the block.
  std::uint8_t buffers[2][kMaxBlockInput + kPadding];
  std::uint8_t* block;  // the buffer that holds the block
  std::uint8_t* spare;  // the other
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
  work_->substituted = true;
  work_->indexed = 0;
  work_->counted = true;
  std::memset(work_->buffers, 0, sizeof work_->buffers);
  work_->block = work_->buffers[0];
  work_->spare = work_->buffers[1];
  std::memset(work_->count_area, 0, sizeof work_->count_area);
  std::memset(work_->bound, 0, sizeof work_->bound);
  work_->count = work_->count_area + 64;
  std::memset(work_->pair, 0, sizeof work_->pair);
  std::memset(work_->matches, 0, sizeof work_->matches);
  std::memset(work_->with_code, 0, sizeof work_->with_code);
  std::memset(work_->screen, 0, sizeof work_->screen);
  work_->screened = false;
  work_->agains = 0;
  Begin();
}

namespace {

// An identity table, copied in as the code table of a new block.
struct Identity {
  std::uint8_t v[256];
  constexpr Identity() : v() {
    for (unsigned i = 0; i < 256; ++i) v[i] = static_cast<std::uint8_t>(i);
  }
};
constexpr Identity kIdentity;

}  // namespace

// Clears the screen: its first half whole (less work than finding each pair's bit again), its
// second half word by word where few words were written.
namespace {
void ClearScreen(std::uint64_t* screen, const std::uint16_t* again_words,
                 unsigned& agains) noexcept {
  std::memset(screen, 0, kScreenWords * sizeof screen[0]);
  if (agains <= kAgainWords) {
    for (unsigned i = 0; i < agains; ++i) screen[kScreenWords + again_words[i]] = 0;
  } else {
    std::memset(screen + kScreenWords, 0, kScreenWords * sizeof screen[0]);
  }
  agains = 0;
}
}  // namespace

void BlockCompressor::Begin() noexcept {
  Work& w = *work_;
  // Clearing it whole costs less than finding each pair's bit again.
  if (w.screened) ClearScreen(w.screen, w.again_words, w.agains);
  w.screened = false;
  w.thrice = 0;
  if (w.counted) {
    std::memset(w.count, 0, kPairSlots);
    std::memset(w.bound, 0, sizeof w.bound);
    std::memset(w.filled, 0, sizeof w.filled);
    w.full = 0;
  }
  w.counted = false;
  for (unsigned i = 0; i < w.indexed; ++i) w.rows[w.keys[i] & 0xFFu][w.keys[i] >> 8] = 0;
  w.indexed = 0;
  w.screening = w.has_index && !w.substituted;
  w.peak = 0;
  std::memset(w.present, 0, sizeof w.present);
  std::memcpy(w.left, kIdentity.v, sizeof w.left);
  std::memset(w.right, 0, sizeof w.right);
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

// The vector level of this block's passes, asked once per block.
enum class Level { kPlain, kSse2, kAvx2, kAvx512, kVbmi2 };

#ifdef ORB_BPE_SSE2
#define ORB_BPE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,popcnt,bmi")))
#define ORB_BPE_VBMI2 \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi2,popcnt,bmi")))
#define ORB_BPE_AVX2 __attribute__((target("avx2")))
constexpr std::uint32_t kAvx512Features =
    frame::cpu::kAvx512 | frame::cpu::kPopcnt | frame::cpu::kBmi1;
#endif

Level CurrentLevel() noexcept {
#ifdef ORB_BPE_SSE2
  if (frame::CpuHas(kAvx512Features | frame::cpu::kAvx512Vbmi2)) return Level::kVbmi2;
  if (frame::CpuHas(kAvx512Features)) return Level::kAvx512;
  constexpr std::uint32_t kBits = frame::cpu::kPopcnt | frame::cpu::kBmi1;
  if (frame::CpuHas(frame::cpu::kAvx2 | kBits)) return Level::kAvx2;
  // SSE2 is the base of the 64-bit instruction set; withheld (or the bit counts), the plain
  // loops stand in (as off x86), so that tests can hold them to the same bytes.
  if (frame::CpuHas(frame::cpu::kSse2 | kBits)) return Level::kSse2;
  return Level::kPlain;
#else
  return Level::kPlain;
#endif
}

}  // namespace

// The pair-count table as the hot loops use it: its arrays and its tallies held in locals, so
// that stores into the byte arrays do not force them to be read again.
struct BlockCompressor::Counts {
  std::uint8_t* count;
  std::uint16_t* pair;
  std::uint16_t* const* rows;
  std::uint16_t* keys;
  std::uint64_t* filled;
  std::uint64_t* full;
  std::uint8_t* bound;
  unsigned occupied;
  unsigned indexed;
  bool has_index;
  Level level;

  Counts(Work& w, unsigned occupied_slots) noexcept
      : count(w.count),
        pair(w.pair),
        rows(w.rows),
        keys(w.keys),
        filled(w.filled),
        full(&w.full),
        bound(w.bound),
        occupied(occupied_slots),
        indexed(w.indexed),
        has_index(w.has_index),
        level(CurrentLevel()) {}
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
    // One slot of the walk: whether it ends there, at the pair or at an empty slot.
    auto ends_at = [this, key, &found](unsigned at) {
      found = count[at] != 0 && pair[at] == key;
      return found || count[at] == 0;
    };
    for (std::size_t probed = 0; probed < kPairSlots;) {
#ifdef ORB_BPE_SSE2
      // Sixteen slots at a time where they do not wrap around. A wide step may look again at a
      // few slots already passed; they hold other pairs, so they change nothing.
      if (s <= kPairSlots - 16) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(count + s));
        const auto empty =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_setzero_si128())));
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
#endif
      if (ends_at(s)) return s;
      s = (s + 1) & (kPairSlots - 1);
      ++probed;
    }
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

  // ---- With the index ----

  // The first slot from s on that is not in use; there must be one. Past the word of s, the
  // summary of full words gives the next word with room at once.
  static unsigned FirstEmptyFrom(const std::uint64_t* filled_slots, std::uint64_t full_words,
                                 unsigned s) noexcept {
    const unsigned k = s / 64;
    const std::uint64_t room = ~filled_slots[k] & (~std::uint64_t{0} << (s % 64));
    if (room != 0) [[likely]]
      return k * 64 + static_cast<unsigned>(std::countr_zero(room));
    // Words after k with room, else (wrapping around) any word with room, k's own lower part
    // included.
    const std::uint64_t open = ~full_words;
    const std::uint64_t after = k == 63 ? 0 : open & (~std::uint64_t{0} << (k + 1));
    const unsigned next = static_cast<unsigned>(std::countr_zero(after != 0 ? after : open));
    return next * 64 + static_cast<unsigned>(std::countr_zero(~filled_slots[next]));
  }

  // The listed pairs, none of them in the table, take their slots in order: each the first
  // empty slot from its home, with the count take(key) answers (which also clears it where it
  // was kept). Once the table is full the rest go uncounted. The tallies and arrays are held in
  // locals: the stores into the counts could otherwise be taken to change them.
  template <typename Take>
  void PlaceInOrder(const std::uint16_t* list, std::size_t n, Take take) noexcept {
    std::uint8_t* const counts_of = count;
    std::uint8_t* const bounds_of = bound;
    std::uint16_t* const pairs = pair;
    std::uint16_t* const* const index = rows;
    std::uint16_t* const placed = keys;
    std::uint64_t* const in_use = filled;
    std::uint64_t full_words = *full;
    unsigned slots_used = occupied;
    unsigned listed = indexed;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint16_t key = list[i];
      const unsigned c = take(key);
      if (slots_used == kPairSlots) continue;
      // Mostly the home's own word has room: the word read for the search is the one written
      // back, without a second read of it (new pairs of a pass often share a word, and each
      // read would wait for the store before).
      const unsigned home = HomeSlot(key);
      unsigned k = home / 64;
      std::uint64_t word = in_use[k];
      const std::uint64_t room = ~word & (~std::uint64_t{0} << (home % 64));
      unsigned s;
      if (room != 0) [[likely]] {
        s = k * 64 + static_cast<unsigned>(std::countr_zero(room));
        word |= room & (0 - room);
      } else {
        s = FirstEmptyFrom(in_use, full_words, home);
        k = s / 64;
        word = in_use[k] | std::uint64_t{1} << (s % 64);
      }
      in_use[k] = word;
      // Rarely: the summary, kept in memory, is not read and written at every placement.
      if (word == ~std::uint64_t{0}) [[unlikely]]
        full_words |= std::uint64_t{1} << k;
      pairs[s] = key;
      counts_of[s] = static_cast<std::uint8_t>(c);
      bounds_of[k] = std::max(bounds_of[k], static_cast<std::uint8_t>(c));
      index[key & 0xFFu][key >> 8] = static_cast<std::uint16_t>(s + 1);
      placed[listed++] = key;
      ++slots_used;
    }
    occupied = slots_used;
    indexed = listed;
    *full = full_words;
  }

  // After a reading that can give a winner: the pairs take their slots in the order they first
  // came, as the plain reading's lookups took them. The index then holds slots. (The list is
  // rewritten as it is read: a pair is kept at or before its place in it.)
  void PlacePairs(unsigned listed) noexcept {
    indexed = 0;
    std::uint16_t* const* const index = rows;
    PlaceInOrder(keys, listed, [index](std::uint16_t key) {
      std::uint16_t& entry = index[key & 0xFFu][key >> 8];
      const unsigned c = std::min<unsigned>(entry, 255);
      entry = 0;
      return c;
    });
  }

  // ---- Without the index ----

  // Raises the pair's count by 1 unless it is 255, and answers the count it has then (0 when it
  // was not counted: the table is full and the pair is not in it).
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
    bound[s / 64] = std::max(bound[s / 64], static_cast<std::uint8_t>(c));
    return c;
  }

  // The reading's raise for a pair whose home slot holds another pair.
  [[gnu::noinline]] unsigned RaiseAwayReading(unsigned a, unsigned b) noexcept {
    return RaiseProbing(a, b);
  }

  void LowerProbing(unsigned a, unsigned b) noexcept {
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
  std::uint8_t* const buffer = w.block;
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
    if (w.screening) {
      std::uint64_t* const screen = w.screen;
      std::uint64_t thrice = w.thrice;
      const std::uint8_t* const from = p;
      w.screened = true;
      while (used < kDistinctLimit && p < stop) {
        const unsigned b = *p++;
        const unsigned key = last | b << 8;
        const std::uint64_t bit = std::uint64_t{1} << (key % 64);
        const std::size_t word = key / 64;
        const std::uint64_t seen = screen[word];
        screen[word] = seen | bit;
        // Rare in the blocks screened: a pair that comes again.
        if ((seen & bit) != 0) [[unlikely]] {
          const std::uint64_t again = screen[kScreenWords + word];
          thrice |= again & bit;
          screen[kScreenWords + word] = again | bit;
          if (w.agains < kAgainWords) w.again_words[w.agains] = static_cast<std::uint16_t>(word);
          ++w.agains;
        }
        last = b;
        used += present[b] ^ 1u;
        present[b] = 1;
      }
      std::memcpy(q, from, static_cast<std::size_t>(p - from));
      q += p - from;
      w.thrice = thrice;
    } else if (w.has_index) {
      // Counts in the index, and each pair noted when it first comes (the note is written every
      // time and kept only then, without a branch). Counts are not capped here: a block has
      // fewer pairs than a 16-bit entry holds.
      std::uint16_t* const* const rows = w.rows;
      std::uint16_t* const keys = w.keys;
      unsigned listed = w.indexed;
      while (used < kDistinctLimit && p < stop) {
        const unsigned b = *p++;
        if (b == last) [[unlikely]] {
          // A run of one value repeats one pair: counted at once, not byte by byte through the
          // same entry. The value is in the block already.
          const std::uint8_t* r = p;
          while (r < stop && *r == b) ++r;
          const auto run = static_cast<unsigned>(r - p) + 1;
          std::uint16_t* const entry = rows[b] + b;
          const unsigned had = *entry;
          *entry = static_cast<std::uint16_t>(had + run);
          keys[listed] = Key(b, b);
          listed += had == 0 ? 1u : 0u;
          peak = had + run > peak ? had + run : peak;
          std::memset(q, static_cast<int>(b), run);
          q += run;
          p = r;
          continue;
        }
        std::uint16_t* const entry = rows[last] + b;
        const unsigned c = *entry + 1u;
        *entry = static_cast<std::uint16_t>(c);
        keys[listed] = Key(last, b);
        listed += c == 1 ? 1u : 0u;
        peak = c > peak ? c : peak;
        *q++ = static_cast<std::uint8_t>(b);
        last = b;
        used += present[b] ^ 1u;
        present[b] = 1;
      }
      w.indexed = listed;
    } else {
      Counts counts(w, occupied_);
      // The table's arrays in locals of this loop: nothing else sees them, so the stores into
      // the bytes of the block do not make the compiler read them again.
      std::uint8_t* const count = counts.count;
      std::uint16_t* const pair = counts.pair;
      w.counted = true;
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
      counts.Save(w, occupied_);
    }
    size = static_cast<std::size_t>(q - buffer);
    complete = size == kMaxBlockInput;
  }
  w.peak = peak;
  complete_ = complete || used >= kDistinctLimit;
  size_ = size;
  used_ = used;
  return static_cast<std::size_t>(p - input.data());
}

namespace {

// ---- Finding the matches of a pair ----
//
// Bit p % 64 of words[p / 64] is set where the rewrite takes a match at p (buffer[p] = a and
// buffer[p + 1] = b, for p < limit, overlapping ones of an equal pair left out); the words up to
// (limit + 63) / 64 are written, bits from limit on clear. The loads may run 65 bytes past the
// start of the last word's positions.

inline std::uint64_t TailMask(std::size_t limit) noexcept {
  const std::size_t bits = limit % 64;
  return bits == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// The matches of a word when the pair is two equal bytes, where they may overlap: taken from
// left to right, a position is a match when the one before it is not (carry: the last position
// of the word before was). In each run of candidate positions that is every other one from the
// run's start: adding a run's lowest bit clears the run when it starts at an even position,
// which tells the runs of the two kinds apart without a loop.
inline std::uint64_t TakeLeftToRight(std::uint64_t m, std::uint64_t carry) noexcept {
  constexpr std::uint64_t kEven = 0x5555555555555555u;
  m &= ~carry;
  const std::uint64_t starts = m & ~(m << 1);
  const std::uint64_t even_runs = m & ~(m + (starts & kEven));
  return (even_runs & kEven) | (m & ~even_runs & ~kEven);
}

// Per level: the candidate bits of the sixty-four positions from p on (Match64), and the
// highest of sixty-four counts and where they equal a value (Highest64, Equal64).
struct PlainLanes {
  static std::uint64_t Match64(const std::uint8_t* p, std::uint8_t a, std::uint8_t b) noexcept {
    std::uint64_t m = 0;
    for (unsigned j = 0; j < 64; ++j)
      m |= static_cast<std::uint64_t>(p[j] == a && p[j + 1] == b) << j;
    return m;
  }
  static unsigned Highest64(const std::uint8_t* p) noexcept {
    unsigned m = 0;
    for (unsigned j = 0; j < 64; ++j) m = std::max<unsigned>(m, p[j]);
    return m;
  }
  static std::uint64_t Equal64(const std::uint8_t* p, unsigned v) noexcept {
    std::uint64_t m = 0;
    for (unsigned j = 0; j < 64; ++j) m |= static_cast<std::uint64_t>(p[j] == v) << j;
    return m;
  }
};

#ifdef ORB_BPE_SSE2
#define ORB_BPE_AVX2_LIST __attribute__((target("avx2,popcnt,bmi")))
#define ORB_BPE_SSE2_LIST __attribute__((target("popcnt,bmi")))

// The highest byte of a vector's lanes.
inline unsigned HighestLane(__m128i m) noexcept {
  m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(m) & 0xFF);
}

struct Sse2Lanes {
  static std::uint64_t Match64(const std::uint8_t* p, std::uint8_t a, std::uint8_t b) noexcept {
    const __m128i va = _mm_set1_epi8(static_cast<char>(a));
    const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
    std::uint64_t m = 0;
    for (unsigned j = 0; j < 4; ++j) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j + 1));
      const auto bits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
      m |= static_cast<std::uint64_t>(bits) << (16 * j);
    }
    return m;
  }
  static __m128i Load(const std::uint8_t* p) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static unsigned Highest64(const std::uint8_t* p) noexcept {
    return HighestLane(_mm_max_epu8(_mm_max_epu8(Load(p), Load(p + 16)),
                                    _mm_max_epu8(Load(p + 32), Load(p + 48))));
  }
  static std::uint64_t Equal64(const std::uint8_t* p, unsigned v) noexcept {
    const __m128i vv = _mm_set1_epi8(static_cast<char>(v));
    std::uint64_t m = 0;
    for (unsigned j = 0; j < 4; ++j) {
      const auto bits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(p + 16 * j), vv)));
      m |= static_cast<std::uint64_t>(bits) << (16 * j);
    }
    return m;
  }
};

struct Avx2Lanes {
  ORB_BPE_AVX2 static std::uint32_t Half(const std::uint8_t* p, __m256i va, __m256i vb) noexcept {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb))));
  }
  ORB_BPE_AVX2 static std::uint64_t Match64(const std::uint8_t* p, std::uint8_t a,
                                            std::uint8_t b) noexcept {
    const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
    const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
    return Half(p, va, vb) | static_cast<std::uint64_t>(Half(p + 32, va, vb)) << 32;
  }
  ORB_BPE_AVX2 static __m256i Load(const std::uint8_t* p) noexcept {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  ORB_BPE_AVX2 static unsigned Highest64(const std::uint8_t* p) noexcept {
    const __m256i m = _mm256_max_epu8(Load(p), Load(p + 32));
    return HighestLane(_mm_max_epu8(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1)));
  }
  ORB_BPE_AVX2 static std::uint64_t Equal64(const std::uint8_t* p, unsigned v) noexcept {
    const __m256i vv = _mm256_set1_epi8(static_cast<char>(v));
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load(p), vv)));
    const auto high =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Load(p + 32), vv)));
    return low | static_cast<std::uint64_t>(high) << 32;
  }
};

struct Avx512Lanes {
  ORB_BPE_AVX512 static std::uint64_t Match64(const std::uint8_t* p, std::uint8_t a,
                                              std::uint8_t b) noexcept {
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(static_cast<char>(a))) &
           _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + 1),
                                  _mm512_set1_epi8(static_cast<char>(b)));
  }
  ORB_BPE_AVX512 static unsigned Highest64(const std::uint8_t* p) noexcept {
    const __m512i x = _mm512_loadu_si512(p);
    const __m256i m = _mm256_max_epu8(_mm512_castsi512_si256(x), _mm512_extracti64x4_epi64(x, 1));
    return HighestLane(_mm_max_epu8(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1)));
  }
  ORB_BPE_AVX512 static std::uint64_t Equal64(const std::uint8_t* p, unsigned v) noexcept {
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(static_cast<char>(v)));
  }
};
#endif

// One bit per word of the map, set where the word has a match: the list is made from these
// words only, and a block has far fewer of them than words where the pair is rare.
constexpr std::size_t kSummaryWords = 2;
static_assert(kMatchWords <= 64 * kSummaryWords);

// Writes the bit map of the matches and its summary; answers how many matches there are.
template <class Lanes, bool kEqualBytes>
[[gnu::always_inline]] inline void ScanBody(const std::uint8_t* buffer, std::size_t limit,
                                            std::uint8_t a, std::uint8_t b, std::uint64_t* words,
                                            std::uint64_t* summary) noexcept {
  std::uint64_t carry = 0;
  std::size_t i = 0;
  for (std::size_t s = 0; s < kSummaryWords; ++s) {
    // The marks of sixty-four words, held in a register.
    std::uint64_t marks = 0;
    for (unsigned k = 0; k < 64 && i < limit; ++k, i += 64) {
      const std::uint64_t valid = limit - i >= 64 ? ~std::uint64_t{0} : TailMask(limit);
      std::uint64_t m = Lanes::Match64(buffer + i, a, b) & valid;
      if constexpr (kEqualBytes) {
        m = TakeLeftToRight(m, carry);
        carry = m >> 63;
      }
      words[i / 64] = m;
      marks |= std::uint64_t{m != 0} << k;
    }
    summary[s] = marks;
  }
}

// Lists the positions of the matches in order, from the words the summary marks; answers how
// many there are. Eight entries a word without a branch, some past the word's matches (the next
// word writes over them, and the list has room for them): the count of a word's matches is hard
// to foresee, and most words have at most eight.
[[gnu::always_inline]] inline std::size_t ListBody(const std::uint64_t* words,
                                                   const std::uint64_t* summary,
                                                   std::uint16_t* at) noexcept {
  std::size_t n = 0;
  for (std::size_t s = 0; s < kSummaryWords; ++s) {
    for (std::uint64_t marked = summary[s]; marked != 0; marked &= marked - 1) {
      const std::size_t k = s * 64 + static_cast<std::size_t>(std::countr_zero(marked));
      std::uint64_t m = words[k];
      const auto base = static_cast<unsigned>(k * 64);
      std::uint16_t* o = at + n;
      n += static_cast<std::size_t>(std::popcount(m));
      while (true) {
        for (unsigned j = 0; j < 8; ++j) {
          o[j] = static_cast<std::uint16_t>(base + static_cast<unsigned>(std::countr_zero(m)));
          m &= m - 1;
#if defined(__GNUC__)
          // Keeps the compiler from branching out once m is empty: the rest are stores alike.
          __asm__("" : "+r"(m));
#endif
        }
        if (m == 0) break;
        o += 8;
      }
    }
  }
  return n;
}

template <class Lanes>
[[gnu::always_inline]] inline std::size_t FindMatchesBody(const std::uint8_t* buffer,
                                                          std::size_t limit, std::uint8_t a,
                                                          std::uint8_t b, std::uint64_t* words,
                                                          std::uint16_t* at) noexcept {
  std::uint64_t summary[kSummaryWords];
  if (a == b) {
    ScanBody<Lanes, true>(buffer, limit, a, b, words, summary);
  } else {
    ScanBody<Lanes, false>(buffer, limit, a, b, words, summary);
  }
  return ListBody(words, summary, at);
}

std::size_t FindMatchesPlain(const std::uint8_t* buffer, std::size_t limit, std::uint8_t a,
                             std::uint8_t b, std::uint64_t* words, std::uint16_t* at) noexcept {
  return FindMatchesBody<PlainLanes>(buffer, limit, a, b, words, at);
}

#ifdef ORB_BPE_SSE2
ORB_BPE_SSE2_LIST std::size_t FindMatchesSse2(const std::uint8_t* buffer, std::size_t limit,
                                              std::uint8_t a, std::uint8_t b, std::uint64_t* words,
                                              std::uint16_t* at) noexcept {
  return FindMatchesBody<Sse2Lanes>(buffer, limit, a, b, words, at);
}

ORB_BPE_AVX2_LIST std::size_t FindMatchesAvx2(const std::uint8_t* buffer, std::size_t limit,
                                              std::uint8_t a, std::uint8_t b, std::uint64_t* words,
                                              std::uint16_t* at) noexcept {
  return FindMatchesBody<Avx2Lanes>(buffer, limit, a, b, words, at);
}

ORB_BPE_AVX512 std::size_t FindMatchesAvx512(const std::uint8_t* buffer, std::size_t limit,
                                             std::uint8_t a, std::uint8_t b, std::uint64_t* words,
                                             std::uint16_t* at) noexcept {
  return FindMatchesBody<Avx512Lanes>(buffer, limit, a, b, words, at);
}

// The scan and the list in one sweep, with the positions of each word's matches packed into the
// list thirty-two at a time.
ORB_BPE_VBMI2 std::size_t FindMatchesVbmi2(const std::uint8_t* buffer, std::size_t limit,
                                           std::uint8_t a, std::uint8_t b, bool equal_bytes,
                                           std::uint64_t* words, std::uint16_t* at) noexcept {
  const __m512i va = _mm512_set1_epi8(static_cast<char>(a));
  const __m512i vb = _mm512_set1_epi8(static_cast<char>(b));
  const __m512i step = _mm512_set1_epi16(64);
  __m512i low = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  __m512i high = _mm512_add_epi16(low, _mm512_set1_epi16(32));
  std::size_t n = 0;
  std::uint64_t carry = 0;
  std::size_t k = 0;
  for (std::size_t i = 0; i < limit; i += 64, ++k) {
    const __m512i x = _mm512_loadu_si512(buffer + i);
    const __m512i y = _mm512_loadu_si512(buffer + i + 1);
    const std::uint64_t valid = limit - i >= 64 ? ~std::uint64_t{0} : TailMask(limit);
    std::uint64_t m = _mm512_cmpeq_epi8_mask(x, va) & _mm512_cmpeq_epi8_mask(y, vb) & valid;
    if (equal_bytes) m = TakeLeftToRight(m, carry);
    carry = m >> 63;
    words[k] = m;
    const auto m_low = static_cast<std::uint32_t>(m);
    const auto m_high = static_cast<std::uint32_t>(m >> 32);
    _mm512_storeu_si512(at + n, _mm512_maskz_compress_epi16(m_low, low));
    n += static_cast<std::size_t>(std::popcount(m_low));
    _mm512_storeu_si512(at + n, _mm512_maskz_compress_epi16(m_high, high));
    n += static_cast<std::size_t>(std::popcount(m_high));
    low = _mm512_add_epi16(low, step);
    high = _mm512_add_epi16(high, step);
  }
  return n;
}
#endif

// ---- Closing up the block ----
//
// Each match becomes its code and the byte after it goes; everything else moves down.

// Below the byte compress the block is closed up into the spare buffer while the count changes
// are made: the stretches between matches are moved over sixty-four bytes a step (one vector at
// AVX-512, two at AVX2). A move may run past its stretch (the next one writes over the excess),
// and most stretches take one step, without a branch on their length. Both buffers have
// sixty-four bytes of room past their ends.
#if defined(__GNUC__)
// Two vectors a step, as wide as the level the moves are compiled for gives (a 64-byte vector
// type below AVX-512 goes through the stack).
typedef std::uint8_t Bytes32 __attribute__((vector_size(32), aligned(1), may_alias));
typedef std::uint8_t Bytes64 __attribute__((vector_size(64), aligned(1), may_alias));
struct Move64 {
  [[gnu::always_inline]] static void Step(std::uint8_t* to, const std::uint8_t* from) noexcept {
    const Bytes32 x = *reinterpret_cast<const Bytes32*>(from);
    const Bytes32 y = *reinterpret_cast<const Bytes32*>(from + 32);
    *reinterpret_cast<Bytes32*>(to) = x;
    *reinterpret_cast<Bytes32*>(to + 32) = y;
  }
};
// One vector a step: only inside functions compiled for AVX-512.
struct Move64Wide {
  [[gnu::always_inline]] static void Step(std::uint8_t* to, const std::uint8_t* from) noexcept {
    *reinterpret_cast<Bytes64*>(to) = *reinterpret_cast<const Bytes64*>(from);
  }
};
#else
struct Move64 {
  static void Step(std::uint8_t* to, const std::uint8_t* from) noexcept {
    std::memcpy(to, from, 64);
  }
};
#endif

// The moves are told where the stretch starts (the end of the match before, 0 at first): the
// count changes keep that position anyway, and one register less is one spill less there.
template <class Mover = Move64>
struct StretchMoves {
  std::uint8_t* to;  // where the next stretch goes

  [[gnu::always_inline]] void Stretch(const std::uint8_t* from, std::size_t start,
                                      std::size_t end) noexcept {
    const std::size_t length = end - start;
    std::size_t i = 0;
    do {
      Mover::Step(to + i, from + start + i);
      i += 64;
    } while (i < length);
    to += length;
  }
  // The stretch before the match at p, then its code.
  [[gnu::always_inline]] void Match(const std::uint8_t* from, std::size_t start, std::size_t p,
                                    unsigned code) noexcept {
    Stretch(from, start, p);
    *to++ = static_cast<std::uint8_t>(code);
  }
  [[gnu::always_inline]] void End(const std::uint8_t* from, std::size_t start,
                                  std::size_t size) noexcept {
    Stretch(from, start, size);
  }
};

// Where the block is closed up apart, after the count changes.
struct NoMoves {
  void Match(const std::uint8_t*, std::size_t, std::size_t, unsigned) noexcept {}
  void End(const std::uint8_t*, std::size_t, std::size_t) noexcept {}
};

#ifdef ORB_BPE_SSE2
// From the bit map, sixty-four bytes at a time: the codes blended in and the kept bytes packed
// down in one move. Every store lands below the next sixty-four bytes to be read.
ORB_BPE_VBMI2 void CloseUpVbmi2(std::uint8_t* buffer, std::size_t size, const std::uint64_t* words,
                                std::size_t first, std::uint8_t code) noexcept {
  const __m512i vcode = _mm512_set1_epi8(static_cast<char>(code));
  std::size_t w = first * 64;
  std::uint64_t carry = 0;  // the byte after a match at the end of the word before
  for (std::size_t k = first, i = first * 64; i < size; ++k, i += 64) {
    const std::uint64_t m = words[k];
    const std::uint64_t drop = (m << 1) | carry;
    carry = m >> 63;
    const __m512i x = _mm512_mask_mov_epi8(_mm512_loadu_si512(buffer + i), m, vcode);
    _mm512_storeu_si512(buffer + w, _mm512_maskz_compress_epi8(~drop, x));
    w += 64 - static_cast<std::size_t>(std::popcount(drop));
  }
}
#endif

// ---- The highest count ----

// The highest count and the lowest slot holding it.
struct Best {
  unsigned count;
  std::size_t slot;
};

// Found from an upper bound of the counts of each sixty-four slots: counts are only lowered
// within a pass, and the few raised (pairs placed) raise their bound, so only the sixty-four
// counts under the highest bound are looked at, until a bound is met. A bound found too high is
// lowered to the true highest count of its slots on the way.
template <class Lanes>
[[gnu::always_inline]] inline Best HighestCountBody(const std::uint8_t* count,
                                                    std::uint8_t* bound) noexcept {
  while (true) {
    const unsigned top = Lanes::Highest64(bound);
    if (top < 3) return {top, 0};
    std::uint64_t under_top = Lanes::Equal64(bound, top);
    do {
      const auto k = static_cast<std::size_t>(std::countr_zero(under_top));
      const std::uint64_t held = Lanes::Equal64(count + 64 * k, top);
      if (held != 0) return {top, 64 * k + static_cast<std::size_t>(std::countr_zero(held))};
      bound[k] = static_cast<std::uint8_t>(Lanes::Highest64(count + 64 * k));
      under_top &= under_top - 1;
    } while (under_top != 0);
  }
}

Best HighestCountPlain(const std::uint8_t* count, std::uint8_t* bound) noexcept {
  return HighestCountBody<PlainLanes>(count, bound);
}

#ifdef ORB_BPE_SSE2
ORB_BPE_SSE2_LIST Best HighestCountSse2(const std::uint8_t* count, std::uint8_t* bound) noexcept {
  return HighestCountBody<Sse2Lanes>(count, bound);
}

ORB_BPE_AVX2_LIST Best HighestCountAvx2(const std::uint8_t* count, std::uint8_t* bound) noexcept {
  return HighestCountBody<Avx2Lanes>(count, bound);
}

ORB_BPE_AVX512 Best HighestCountAvx512(const std::uint8_t* count, std::uint8_t* bound) noexcept {
  return HighestCountBody<Avx512Lanes>(count, bound);
}
#endif

Best HighestCount(Level level, const std::uint8_t* count, std::uint8_t* bound) noexcept {
  switch (level) {
#ifdef ORB_BPE_SSE2
    case Level::kVbmi2:
    case Level::kAvx512:
      return HighestCountAvx512(count, bound);
    case Level::kAvx2:
      return HighestCountAvx2(count, bound);
    case Level::kSse2:
      return HighestCountSse2(count, bound);
#endif
    default:
      return HighestCountPlain(count, bound);
  }
}

// The bounds of a table just read: the highest count of each sixty-four slots.
void FindBounds(const std::uint8_t* count, std::uint8_t* bound) noexcept {
  for (std::size_t k = 0; k < kPairSlots / 64; ++k) {
    unsigned m = 0;
    for (std::size_t j = 0; j < 64; ++j) m = std::max<unsigned>(m, count[64 * k + j]);
    bound[k] = static_cast<std::uint8_t>(m);
  }
}

// The count changes of one substitution with the index, in the plain rewrite's order. The
// pairs that hold the code are new in it: they are counted apart in with_code, (x, code) at x
// and (code, y) at 256 + y, and listed in the order they first come (each noted every time and
// kept only the first time, without a branch); answers how many are listed. The other pairs
// are only lowered; an absent one (entry 0) lowers the spare byte before the counts.
template <class Moves>
[[gnu::always_inline]] inline std::size_t CountChangesBody(
    const std::uint8_t* buf, const std::uint16_t* at, std::size_t n, std::size_t oldsize,
    unsigned a, unsigned b, unsigned code, std::uint8_t* count, std::uint16_t* const* rows,
    std::uint8_t* with_code, std::uint16_t* order, Moves& moves) noexcept {
  auto lower = [](std::uint8_t* c) { *c = static_cast<std::uint8_t>(*c - (*c > 1 ? 1 : 0)); };
  auto raise = [](std::uint8_t* c) {
    const unsigned before = *c;
    *c = static_cast<std::uint8_t>(before + (before != 255 ? 1 : 0));
    return before;
  };
  std::uint8_t* const by_entry = count - 1;
  std::uint8_t* const code_right = with_code + 256;
  const std::uint16_t* const row_b = rows[b];
  std::size_t listed = 0;
  std::size_t end_of_last = 0;  // no match ends at 0
  // The left neighbour in the rewritten block: the code when the match before ends right at
  // the match, and otherwise the byte before it, not yet moved.
  auto left = [&](std::size_t r) {
    const bool after_code = r == end_of_last;
    const unsigned before = after_code ? code : buf[r - 1];
    std::uint8_t* const old_pair = by_entry + rows[before][a];
    lower(after_code ? code_right + a : old_pair);
    const unsigned c = raise(with_code + before);
    order[listed] = static_cast<std::uint16_t>(before | code << 8);
    listed += c == 0 ? 1 : 0;
  };
  auto right = [&](std::size_t r) {
    const unsigned after = buf[r + 2];
    lower(by_entry + row_b[after]);
    const unsigned c = raise(code_right + after);
    order[listed] = static_cast<std::uint16_t>(code | after << 8);
    listed += c == 0 ? 1 : 0;
  };
  // Only the first match can start the block and only the last can end it: they are taken
  // apart, and the others have both neighbours.
  const bool last_ends_block = at[n - 1] + std::size_t{1} == oldsize;
  const std::size_t stop = last_ends_block ? n - 1 : n;
  std::size_t k = 0;
  if (stop > 0 && at[0] == 0) {
    right(0);
    moves.Match(buf, 0, 0, code);
    end_of_last = 2;
    k = 1;
  }
  for (; k < stop; ++k) {
    const std::size_t r = at[k];
    left(r);
    right(r);
    moves.Match(buf, end_of_last, r, code);
    end_of_last = r + 2;
  }
  if (last_ends_block) {
    const std::size_t r = at[n - 1];
    if (r > 0) left(r);
    moves.Match(buf, end_of_last, r, code);
    end_of_last = r + 2;
  }
  moves.End(buf, end_of_last, oldsize + 1);
  return listed;
}

// The count changes with the block closed up at once (into the spare buffer), or apart.
struct CountChangesArgs {
  const std::uint8_t* buf;
  const std::uint16_t* at;
  std::size_t n;
  std::size_t oldsize;
  unsigned a;
  unsigned b;
  unsigned code;
  std::uint8_t* count;
  std::uint16_t* const* rows;
  std::uint8_t* with_code;
  std::uint16_t* order;
};

template <class Moves>
[[gnu::always_inline]] inline std::size_t CountChangesWith(const CountChangesArgs& x,
                                                           Moves moves) noexcept {
  return CountChangesBody(x.buf, x.at, x.n, x.oldsize, x.a, x.b, x.code, x.count, x.rows,
                          x.with_code, x.order, moves);
}

[[gnu::noinline]] std::size_t CountChangesApart(const CountChangesArgs& x) noexcept {
  return CountChangesWith(x, NoMoves{});
}

[[gnu::noinline]] std::size_t CountChangesClosingUp(const CountChangesArgs& x,
                                                    std::uint8_t* into) noexcept {
  return CountChangesWith(x, StretchMoves<>{into});
}

#ifdef ORB_BPE_SSE2
ORB_BPE_AVX2 std::size_t CountChangesClosingUpAvx2(const CountChangesArgs& x,
                                                   std::uint8_t* into) noexcept {
  return CountChangesWith(x, StretchMoves<>{into});
}

ORB_BPE_AVX512 std::size_t CountChangesClosingUpAvx512(const CountChangesArgs& x,
                                                       std::uint8_t* into) noexcept {
  return CountChangesWith(x, StretchMoves<Move64Wide>{into});
}
#endif

}  // namespace

void BlockCompressor::Rewrite(Counts& table, unsigned a, unsigned b, unsigned code) noexcept {
  // A copy of its own, which no store into the block or the counts can be taken to change.
  Counts counts = table;
  struct SaveOnExit {
    Counts& to;
    const Counts& from;
    ~SaveOnExit() { to = from; }
  } save{table, counts};
  Work& work = *work_;
  std::uint8_t* const buf = work.block;
  const std::size_t original = size_;
  if (original < 2) return;
  const std::size_t oldsize = original - 1;
  const auto la = static_cast<std::uint8_t>(a);
  const auto lb = static_cast<std::uint8_t>(b);

  // 1. Every match, from the bit map of the pair's positions.
  std::uint64_t* const words = work.matches;
  const std::size_t word_count = (oldsize + 63) / 64;
  std::size_t n = 0;
  switch (counts.level) {
#ifdef ORB_BPE_SSE2
    case Level::kVbmi2:
      n = FindMatchesVbmi2(buf, oldsize, la, lb, a == b, words, work.at);
      break;
    case Level::kAvx512:
      n = FindMatchesAvx512(buf, oldsize, la, lb, words, work.at);
      break;
    case Level::kAvx2:
      n = FindMatchesAvx2(buf, oldsize, la, lb, words, work.at);
      break;
    case Level::kSse2:
      n = FindMatchesSse2(buf, oldsize, la, lb, words, work.at);
      break;
#endif
    default:
      n = FindMatchesPlain(buf, oldsize, la, lb, words, work.at);
  }
  words[word_count] = 0;  // the closing up may look one word further
  const std::uint16_t* const at = work.at;
  if (n == 0) return;

    // 2. The count changes of each match, in the plain rewrite's order, from the bytes as they
    // stand: the left neighbour in the rewritten block is the code when the match before ends
    // right there, and otherwise the byte before the match, not yet moved. Below the byte
    // compress the block is closed up into the spare buffer as they go.
#ifdef ORB_BPE_SSE2
  const bool apart = counts.level == Level::kVbmi2;
#else
  const bool apart = false;
#endif
  std::uint8_t* const into = work.spare;
  const std::uint8_t* const old = buf;
  if (counts.has_index) {
    std::uint8_t* const with_code = work.with_code;
    std::uint16_t* const order = work.with_code_order;
    const CountChangesArgs args{old,  at,           n,           oldsize,   a,    b,
                                code, counts.count, counts.rows, with_code, order};
    std::size_t listed = 0;
#ifdef ORB_BPE_SSE2
    if (apart) {
      listed = CountChangesApart(args);
    } else if (counts.level == Level::kAvx512) {
      listed = CountChangesClosingUpAvx512(args, into);
    } else if (counts.level == Level::kAvx2) {
      listed = CountChangesClosingUpAvx2(args, into);
    } else {
      listed = CountChangesClosingUp(args, into);
    }
#else
    listed = CountChangesClosingUp(args, into);
#endif
    // The new pairs take their slots in the order they first came, as the plain rewrite's
    // lookups took them: only these placements change which slots are in use.
    counts.PlaceInOrder(order, listed, [with_code, code](std::uint16_t key) {
      const unsigned x = key & 0xFFu;
      const unsigned y = key >> 8u;
      std::uint8_t& kept = y == code ? with_code[x] : with_code[256 + y];
      const unsigned c = kept;
      kept = 0;
      return c;
    });
  } else {
    StretchMoves<> moves{into};
    std::size_t end_of_last = 0;  // no match ends at 0
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t r = at[k];
      if (r > 0) {
        const unsigned before = r == end_of_last ? code : old[r - 1];
        counts.LowerProbing(before, a);
        counts.RaiseProbing(before, code);
      }
      if (r + 1 < oldsize) {
        const unsigned after = old[r + 2];
        counts.LowerProbing(b, after);
        counts.RaiseProbing(code, after);
      }
      if (!apart) moves.Match(old, end_of_last, r, code);
      end_of_last = r + 2;
    }
    if (!apart) moves.End(old, end_of_last, original);
  }

  // 3. With the byte compress, the block closed up in place from the first match on; else the
  // spare buffer holds it now.
#ifdef ORB_BPE_SSE2
  if (apart) CloseUpVbmi2(buf, original, words, at[0] / 64, static_cast<std::uint8_t>(code));
#endif
  if (!apart) std::swap(work.block, work.spare);
  size_ = original - n;
}

void BlockCompressor::Substitute() noexcept {
  Work& w = *work_;
  if (w.screened) {
    ClearScreen(w.screen, w.again_words, w.agains);
    w.screened = false;
    // A pair that came three times: the block's pairs counted into the index, as the reading
    // into the index counts them.
    if (w.thrice != 0) {
      std::uint16_t* const* const rows = w.rows;
      std::uint16_t* const keys = w.keys;
      const std::uint8_t* const buffer = w.block;
      unsigned listed = 0;
      unsigned peak = 0;
      for (std::size_t i = 1; i < size_; ++i) {
        const unsigned last = buffer[i - 1];
        const unsigned b = buffer[i];
        std::uint16_t* const entry = rows[last] + b;
        const unsigned c = *entry + 1u;
        *entry = static_cast<std::uint16_t>(c);
        keys[listed] = Key(last, b);
        listed += c == 1 ? 1u : 0u;
        peak = c > peak ? c : peak;
      }
      w.indexed = listed;
      w.peak = peak;
    }
  }
  // Reading only raises counts: with none above 2 no pair can win.
  w.substituted = w.peak >= 3;
  if (w.peak < 3) return;
  Counts counts(w, occupied_);
  // Placing the pairs raises the bounds from 0; the reading without the index counts in the
  // table itself.
  if (w.has_index) {
    counts.PlacePairs(w.indexed);
    w.counted = true;
  } else {
    FindBounds(w.count, w.bound);
  }
  int code = 256;
  while (true) {
    do {
      --code;
    } while (code >= 0 && (w.present[code] != 0 || w.left[code] != code));
    if (code < 0) break;
    const Best best = HighestCount(counts.level, w.count, w.bound);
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
    std::memcpy(o, w.block, size_);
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
  std::memcpy(o, w.block, size_);
  return static_cast<std::size_t>(o - out) + size_;
}

std::size_t BlockCompressor::Finish(std::uint8_t* out) noexcept {
  Substitute();
  return WriteBlock(out);
}

}  // namespace orbeline::integrity::bpe
