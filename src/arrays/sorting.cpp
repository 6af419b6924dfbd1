#include "arrays/sorting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "arrays/elements.h"
#include "arrays/sorting_vector.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::arrays {

namespace {

// ---- Order-preserving keys ----

template <class T>
struct KeyTraits;

template <>
struct KeyTraits<std::int16_t> {
  using Key = std::uint16_t;
  static Key ToKey(std::int16_t v) noexcept {
    return static_cast<Key>(static_cast<Key>(v) ^ 0x8000u);
  }
  static std::int16_t FromKey(Key k) noexcept {
    return static_cast<std::int16_t>(static_cast<Key>(k ^ 0x8000u));
  }
};

template <>
struct KeyTraits<std::int32_t> {
  using Key = std::uint32_t;
  static Key ToKey(std::int32_t v) noexcept { return static_cast<Key>(v) ^ 0x80000000u; }
  static std::int32_t FromKey(Key k) noexcept { return static_cast<std::int32_t>(k ^ 0x80000000u); }
};

template <>
struct KeyTraits<std::uint64_t> {
  using Key = std::uint64_t;
  static Key ToKey(std::uint64_t v) noexcept { return v; }
  static std::uint64_t FromKey(Key k) noexcept { return k; }
};

// Floats: a set sign bit flips every bit (so larger magnitudes come first), a clear one only the
// sign bit; the keys then order as the values do, -0.0 just below 0.0.
template <class F, class K>
struct FloatKeyTraits {
  using Key = K;
  static constexpr K kSign = K{1} << (sizeof(K) * 8 - 1);
  static Key ToKey(F v) noexcept {
    const K bits = std::bit_cast<K>(v);
    // Without a branch: the mask is all ones for a set sign bit, the sign bit alone otherwise.
    const K mask = static_cast<K>(static_cast<K>(0 - (bits >> (sizeof(K) * 8 - 1))) | kSign);
    return static_cast<K>(bits ^ mask);
  }
  static F FromKey(Key k) noexcept {
    const K bits = (k & kSign) != 0 ? static_cast<K>(k & ~kSign) : static_cast<K>(~k);
    return std::bit_cast<F>(bits);
  }
};
template <>
struct KeyTraits<float> : FloatKeyTraits<float, std::uint32_t> {};
template <>
struct KeyTraits<double> : FloatKeyTraits<double, std::uint64_t> {};

// Descending order is ascending order of the complemented key.
template <class T, bool Descending>
struct Keys {
  using Key = typename KeyTraits<T>::Key;
  static Key Of(T v) noexcept {
    const Key k = KeyTraits<T>::ToKey(v);
    return Descending ? static_cast<Key>(~k) : k;
  }
  static T Value(Key k) noexcept {
    return KeyTraits<T>::FromKey(Descending ? static_cast<Key>(~k) : k);
  }
};

// ---- Most-significant-digit radix sort, one byte per digit, in place or through spare room ----

constexpr std::size_t kInsertionLimit = 32;

template <class T, class K>
void InsertionSort(T* a, std::size_t n) noexcept {
  for (std::size_t i = 1; i < n; ++i) {
    const T v = a[i];
    const auto kv = K::Of(v);
    std::size_t j = i;
    while (j > 0 && K::Of(a[j - 1]) > kv) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = v;
  }
}

// Moves the n elements of a into buckets in bucket order, where bucket_of(v) gives each its
// bucket below buckets. On entry next[b] is where bucket b starts and end[b] where it ends.
template <class T, class BucketOf>
void Distribute(T* a, std::uint32_t* next, const std::uint32_t* end, unsigned buckets,
                BucketOf bucket_of) noexcept {
  for (unsigned b = 0; b < buckets; ++b) {
    while (next[b] < end[b]) {
      T v = a[next[b]];
      unsigned d = bucket_of(v);
      while (d != b) {
        std::swap(v, a[next[d]++]);
        d = bucket_of(v);
      }
      a[next[b]++] = v;
    }
  }
}

// Room to deal a run out of place: a run that fits is copied there and dealt back in one pass
// without the swap chains of the in-place deal.
template <class T>
struct Spare {
  T* data = nullptr;
  std::size_t capacity = 0;
};

template <class T, class K>
void RadixSort(T* a, std::size_t n, unsigned shift, Spare<T> spare) noexcept;

// Puts a and b in order without a branch.
template <class T, class K>
inline void Order(T& a, T& b) noexcept {
  const T x = a;
  const T y = b;
  const bool swap = K::Of(y) < K::Of(x);
  a = swap ? y : x;
  b = swap ? x : y;
}

// A bucket of a radix pass: the shortest (the most common) by a few compare-exchanges, short
// ones by insertion, long ones by the next digit.
template <class T, class K>
inline void SortBucket(T* a, std::size_t n, unsigned shift, Spare<T> spare) noexcept {
  switch (n) {
    case 0:
    case 1:
      return;
    case 2:
      Order<T, K>(a[0], a[1]);
      return;
    case 3:
      Order<T, K>(a[0], a[1]);
      Order<T, K>(a[1], a[2]);
      Order<T, K>(a[0], a[1]);
      return;
    case 4:
      Order<T, K>(a[0], a[1]);
      Order<T, K>(a[2], a[3]);
      Order<T, K>(a[0], a[2]);
      Order<T, K>(a[1], a[3]);
      Order<T, K>(a[1], a[2]);
      return;
    default:
      if (n <= kInsertionLimit) {
        InsertionSort<T, K>(a, n);
      } else {
        RadixSort<T, K>(a, n, shift, spare);
      }
  }
}

// Sorts a run by its keys one byte-wide digit at a time from the digit at shift down to bit 0;
// every key bit above shift + 8 must be the same throughout the run.
template <class T, class K>
void RadixSort(T* a, std::size_t n, unsigned shift, Spare<T> spare) noexcept {
  using Key = typename K::Key;
  const auto digit = [&shift](T v) noexcept {
    return static_cast<unsigned>((K::Of(v) >> shift) & 0xFFu);
  };
  for (;;) {
    if (n <= kInsertionLimit) {
      InsertionSort<T, K>(a, n);
      return;
    }
    std::array<std::uint32_t, 256> next{};
    for (std::size_t i = 0; i < n; ++i) ++next[digit(a[i])];
    if (next[digit(a[0])] == n) {  // every element shares this digit
      if (shift == 0) return;
      shift = shift >= 8 ? shift - 8 : 0;
      continue;
    }
    const bool dealt_out = spare.data != nullptr && n <= spare.capacity;
    if (shift == 0 && !dealt_out) {
      // Last digit: the elements of this run share every other bit of the key, so the counts
      // alone say what the run holds; write it out in order.
      const Key high = static_cast<Key>(K::Of(a[0]) & ~Key{0xFF});
      std::size_t at = 0;
      for (unsigned d = 0; d < 256; ++d) {
        const T v = K::Value(static_cast<Key>(high | d));
        for (std::uint32_t c = next[d]; c > 0; --c) a[at++] = v;
      }
      return;
    }
    std::array<std::uint32_t, 256> end;
    std::uint32_t sum = 0;
    for (unsigned d = 0; d < 256; ++d) {
      const std::uint32_t c = next[d];
      next[d] = sum;
      sum += c;
      end[d] = sum;
    }
    if (dealt_out) {
      std::memcpy(spare.data, a, n * sizeof(T));
      for (std::size_t i = 0; i < n; ++i) {
        const T v = spare.data[i];
        a[next[digit(v)]++] = v;
      }
      if (shift == 0) return;  // the last digit dealt: the run is in order
    } else {
      Distribute(a, next.data(), end.data(), 256, digit);
    }
    const unsigned lower = shift >= 8 ? shift - 8 : 0;
    std::uint32_t begin = 0;
    for (unsigned b = 0; b < 256; ++b) {
      SortBucket<T, K>(a + begin, end[b] - begin, lower, spare);
      begin = end[b];
    }
    return;
  }
}

// Radix sort of a run starting at the highest key bit in which its elements differ.
template <class T, class K>
void RadixSortRun(T* a, std::size_t n, Spare<T> spare) noexcept {
  using Key = typename K::Key;
  if (n <= kInsertionLimit) {
    InsertionSort<T, K>(a, n);
    return;
  }
  const Key first = K::Of(a[0]);
  Key differ = 0;
  for (std::size_t i = 1; i < n; ++i) differ |= static_cast<Key>(K::Of(a[i]) ^ first);
  if (differ == 0) return;
  const auto high = static_cast<unsigned>(std::bit_width(differ) - 1);
  RadixSort<T, K>(a, n, high >= 7 ? high - 7 : 0, spare);
}

// Doubles spread unevenly over their bit patterns (most values of a range share a few exponents),
// so a long run is dealt into buckets by value, (x - min) * scale: that rounds monotonically, so
// a smaller value never goes to a later bucket. A bucket is dealt again by its own range, then
// sorted by digit. Not-a-number values, which have no place by value, are first put at the end
// their keys sort them to.
constexpr std::size_t kValueBucketsFrom = 4096;
constexpr unsigned kValueBuckets = 512;  // two count arrays of 2 KB each on the stack
constexpr int kValueLevels = 2;

template <class T, class K>
void SortByValue(T* a, std::size_t n, Spare<T> spare, int level) noexcept {
  if (n <= kInsertionLimit) {
    SortBucket<T, K>(a, n, 0, spare);
    return;
  }
  if (level >= kValueLevels) {
    RadixSortRun<T, K>(a, n, spare);
    return;
  }
  double min = a[0];
  double max = a[0];
  for (std::size_t i = 1; i < n; ++i) {
    const double x = a[i];
    min = x < min ? x : min;
    max = x > max ? x : max;
  }
  const unsigned buckets = n < kValueBuckets ? static_cast<unsigned>(n) : kValueBuckets;
  const double scale = buckets / (max - min);
  if (!(max > min) || !std::isfinite(scale) || !std::isfinite(max - min)) {
    RadixSortRun<T, K>(a, n, spare);  // one value, infinities, or a range beyond Double
    return;
  }
  const bool descending = K::Of(T(1)) < K::Of(T(0));
  const auto bucket_of = [min, scale, buckets, descending](T v) noexcept {
    const double t = (static_cast<double>(v) - min) * scale;
    const unsigned b = t >= buckets - 1 ? buckets - 1 : static_cast<unsigned>(t);
    return descending ? buckets - 1 - b : b;
  };
  std::array<std::uint32_t, kValueBuckets> next{};
  for (std::size_t i = 0; i < n; ++i) ++next[bucket_of(a[i])];
  std::array<std::uint32_t, kValueBuckets> end;
  std::uint32_t sum = 0;
  for (unsigned b = 0; b < buckets; ++b) {
    const std::uint32_t c = next[b];
    next[b] = sum;
    sum += c;
    end[b] = sum;
  }
  if (spare.data != nullptr && n <= spare.capacity) {
    std::memcpy(spare.data, a, n * sizeof(T));
    for (std::size_t i = 0; i < n; ++i) {
      const T v = spare.data[i];
      a[next[bucket_of(v)]++] = v;
    }
  } else {
    Distribute(a, next.data(), end.data(), buckets, bucket_of);
  }
  std::uint32_t begin = 0;
  for (unsigned b = 0; b < buckets; ++b) {
    SortByValue<T, K>(a + begin, end[b] - begin, spare, level + 1);
    begin = end[b];
  }
}

template <class T, class K>
void SortFloats(T* a, std::size_t n, Spare<T> spare) noexcept {
  if (n < kValueBucketsFrom) {
    RadixSortRun<T, K>(a, n, spare);
    return;
  }
  using Key = typename K::Key;
  constexpr Key kTopBit = Key{1} << (sizeof(Key) * 8 - 1);
  // Not-a-number values whose keys lie below every number's to the front, the others to the back.
  std::size_t lo = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != a[i] && (K::Of(a[i]) & kTopBit) == 0) std::swap(a[i], a[lo++]);
  }
  std::size_t hi = n;
  for (std::size_t i = n; i-- > lo;) {
    if (a[i] != a[i]) std::swap(a[i], a[--hi]);
  }
  RadixSortRun<T, K>(a, lo, spare);
  RadixSortRun<T, K>(a + hi, n - hi, spare);
  SortByValue<T, K>(a + lo, hi - lo, spare, 0);
}

// ---- Integers by counting ----

// A run of Integers whose values span no more than this many times its length is counted: one
// pass counts every value, one walk of the counts writes the run out in order.
constexpr std::size_t kCountingSpanPerElement = 6;
constexpr std::size_t kCountingFrom = 64;
// The counts are 16-bit, so a run of at most 65,536 elements with two values or more fits them.
constexpr std::size_t kCountingUpTo = 65536;

// Writes count[k] copies of the value whose key is low + k, for k from 0 to span - 1 (from
// span - 1 down to 0, descending), to out, which holds exactly the total of the counts. Each
// value is stored as four copies in one 8-byte store and the position moves on by its count:
// copies beyond its count are overwritten by the values that follow, so the usual counts of 0 to
// 4 take no branch. The four copies are built from keys, which grow without wrapping in a lane.
// The last positions, where such a store would run past the end, are written one by one.
template <bool Descending>
void WriteCounted(std::int16_t* out, std::size_t n, const std::uint16_t* count, std::size_t span,
                  std::uint16_t low) noexcept {
  constexpr std::uint64_t kLanes = 0x0001000100010001ull;
  constexpr std::uint64_t kSigns = 0x8000800080008000ull;
  std::size_t at = 0;
  std::size_t step = 0;
  const std::size_t first = Descending ? span - 1 : 0;
  std::uint64_t keys = std::uint64_t{static_cast<std::uint16_t>(low + first)} * kLanes;
  // Counts are read four at a time, well ahead of the stores, which then never wait on them.
  const auto put = [&](std::uint32_t c) noexcept {
    const std::uint64_t copies = keys ^ kSigns;
    std::memcpy(out + at, &copies, 8);
    if (c > 4) std::fill_n(out + at + 4, c - 4, static_cast<std::int16_t>(copies & 0xFFFFu));
    at += c;
    keys = Descending ? keys - kLanes : keys + kLanes;
  };
  // Each group of four keys writes at most 4 + its counts positions past at.
  while (step + 4 <= span && n - at >= 16) {
    std::uint64_t four;
    std::memcpy(&four, count + (Descending ? span - step - 4 : step), 8);
    if (Descending)
      four = (four >> 48) | ((four >> 16) & 0xFFFF0000ull) | ((four << 16) & 0xFFFF00000000ull) |
             (four << 48);
    // Counts above 3 in the group could reach past the end: stop before it and go one by one.
    if (at + (four & 0xFFFFu) + ((four >> 16) & 0xFFFFu) + ((four >> 32) & 0xFFFFu) + (four >> 48) +
            4 >
        n) {
      break;
    }
    put(static_cast<std::uint32_t>(four & 0xFFFFu));
    put(static_cast<std::uint32_t>((four >> 16) & 0xFFFFu));
    put(static_cast<std::uint32_t>((four >> 32) & 0xFFFFu));
    put(static_cast<std::uint32_t>(four >> 48));
    step += 4;
  }
  for (; step < span; ++step) {
    const std::uint32_t c = count[Descending ? span - 1 - step : step];
    std::fill_n(out + at, c, static_cast<std::int16_t>((keys ^ kSigns) & 0xFFFFu));
    at += c;
    keys = Descending ? keys - kLanes : keys + kLanes;
  }
}

// Sorts the run by counting when its values span little enough; false (the run untouched) when
// they do not or the counts cannot be had.
bool CountIntegers(std::int16_t* a, std::size_t n, bool descending) noexcept {
  if (n < kCountingFrom || n > kCountingUpTo) return false;
  std::int16_t lo = a[0];
  std::int16_t hi = a[0];
  for (std::size_t i = 1; i < n; ++i) {
    lo = std::min(lo, a[i]);
    hi = std::max(hi, a[i]);
  }
  if (lo == hi) return true;  // one value: already in order
  const std::size_t span = static_cast<std::size_t>(hi - lo) + 1;
  if (span > n * kCountingSpanPerElement) return false;
  // A table of up to 128 KB, more than a scratch block holds; the sort needs none.
  std::unique_ptr<std::uint16_t[]> table(new (std::nothrow) std::uint16_t[span]);
  if (!table) return false;
  std::uint16_t* const count = table.get();
  std::memset(count, 0, span * sizeof(std::uint16_t));
  const int low = lo;
  for (std::size_t i = 0; i < n; ++i) ++count[static_cast<unsigned>(a[i] - low)];
  const auto low_key = KeyTraits<std::int16_t>::ToKey(lo);
  if (descending) {
    WriteCounted<true>(a, n, count, span, low_key);
  } else {
    WriteCounted<false>(a, n, count, span, low_key);
  }
  return true;
}

// Integers too spread out to count go through the vector sort as Longs, widened into ordinary
// memory beside a room as large; false (the run untouched) without the vectors or the memory.
bool WidenedVectorSort(std::int16_t* a, std::size_t n, bool descending) noexcept {
  if (n < kInsertionLimit || n > kCountingUpTo || !VectorSortAvailable()) return false;
  std::unique_ptr<std::int32_t[]> wide(new (std::nothrow) std::int32_t[2 * n]);
  if (!wide) return false;
  for (std::size_t i = 0; i < n; ++i) wide[i] = a[i];
  VectorSort(VectorKind::kLong, wide.get(), wide.get() + n, n, descending);
  for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<std::int16_t>(wide[i]);
  return true;
}

template <class T, bool Descending>
void SortElements(std::span<T> elements, std::span<std::uint8_t> work) noexcept {
  using K = Keys<T, Descending>;
  Spare<T> spare;
  if (reinterpret_cast<std::uintptr_t>(work.data()) % alignof(T) == 0) {
    spare = {reinterpret_cast<T*>(work.data()), work.size() / sizeof(T)};
  }
  // The radix sort counts in 32 bits (a host array holds at most 65,536 elements); a longer run,
  // which only a direct caller of the core can give, takes a comparison sort on the same keys.
  constexpr std::size_t kMaxRun = 0xFFFFFFFFu;
  if (elements.size() > kMaxRun) {
    const auto less = [](T x, T y) noexcept { return K::Of(x) < K::Of(y); };
    std::sort(elements.begin(), elements.end(), less);
    return;
  }
  if constexpr (std::is_same_v<T, std::int16_t>) {
    if (CountIntegers(elements.data(), elements.size(), Descending)) return;
    if (WidenedVectorSort(elements.data(), elements.size(), Descending)) return;
  } else {
    // With room for the whole run, where the processor has the vectors for it.
    if (spare.data != nullptr && spare.capacity >= elements.size() && VectorSortAvailable()) {
      constexpr VectorKind kind = std::is_same_v<T, std::int32_t> ? VectorKind::kLong
                                  : std::is_same_v<T, float>      ? VectorKind::kSingle
                                                                  : VectorKind::kDouble;
      VectorSort(kind, elements.data(), spare.data, elements.size(), Descending);
      return;
    }
  }
  // Doubles carry 64-bit keys, so a long run takes several in-place passes by digit before its
  // pieces are short; one pass by value first is cheaper. Singles' 32-bit keys do better by digit.
  if constexpr (std::is_same_v<T, double>) {
    SortFloats<T, K>(elements.data(), elements.size(), spare);
  } else {
    RadixSortRun<T, K>(elements.data(), elements.size(), spare);
  }
}

// ---- Record tables ----

inline std::uint8_t Fold(std::uint8_t c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c;
}

inline bool HasZeroByte(std::uint64_t w) noexcept {
  return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// Swaps two records of width bytes in pieces.
void SwapRecords(std::uint8_t* x, std::uint8_t* y, std::size_t width) noexcept {
  std::uint8_t piece[64];
  while (width > 0) {
    const std::size_t n = std::min(width, sizeof piece);
    std::memcpy(piece, x, n);
    std::memcpy(x, y, n);
    std::memcpy(y, piece, n);
    x += n;
    y += n;
    width -= n;
  }
}

// Heap sort of the records where they lie: no working memory, and it stays within the table
// whatever the comparisons answer (they read neighbours that move while it runs).
void HeapSortRecords(std::span<std::uint8_t> data, std::size_t count, std::size_t width,
                     bool descending) noexcept {
  const auto before = [&](std::size_t i, std::size_t j) noexcept {
    // Records with the same bytes may stand in either order, so there is no need to read on
    // past them (which, for a long run of them, reads to the end of the table).
    if (std::memcmp(data.data() + i * width, data.data() + j * width, width) == 0) return false;
    const int c = CompareRecordTexts(data, i * width, j * width);
    return descending ? c > 0 : c < 0;
  };
  const auto sift = [&](std::size_t root, std::size_t size) noexcept {
    for (;;) {
      std::size_t child = 2 * root + 1;
      if (child >= size) return;
      if (child + 1 < size && before(child, child + 1)) ++child;
      if (!before(root, child)) return;
      SwapRecords(data.data() + root * width, data.data() + child * width, width);
      root = child;
    }
  };
  for (std::size_t i = count / 2; i-- > 0;) sift(i, count);
  for (std::size_t size = count; size > 1; --size) {
    SwapRecords(data.data(), data.data() + (size - 1) * width, width);
    sift(0, size - 1);
  }
}

// Moves every record to its place: position i receives the record that stood at the index in
// the low 16 bits of order[i]. Each entry is marked done by setting it to its own position.
template <class Entry>
void ApplyOrder(std::span<std::uint8_t> data, std::size_t width, std::span<Entry> order,
                std::span<std::uint8_t> hold) noexcept {
  std::uint8_t* base = data.data();
  const auto from_of = [&order](std::size_t j) noexcept {
    return static_cast<std::size_t>(order[j] & 0xFFFFu);
  };
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (from_of(i) == i) continue;
    std::memcpy(hold.data(), base + i * width, width);
    std::size_t j = i;
    for (;;) {
      const std::size_t from = from_of(j);
      order[j] = static_cast<Entry>(j);
      if (from == i) {
        std::memcpy(base + j * width, hold.data(), width);
        break;
      }
      std::memcpy(base + j * width, base + from * width, width);
      j = from;
    }
  }
}

// True when the records numbered in the low 16 bits of the entries all hold the same bytes: their
// order then makes no difference.
template <class Entry>
bool SameRecords(std::span<const std::uint8_t> table, std::size_t width,
                 std::span<const Entry> entries) noexcept {
  const std::uint8_t* first = table.data() + (entries[0] & 0xFFFFu) * width;
  for (const Entry e : entries.subspan(1)) {
    if (std::memcmp(first, table.data() + (e & 0xFFFFu) * width, width) != 0) return false;
  }
  return true;
}

// Sorts a run of entries whose records agree up to where comparisons need the full texts.
template <class Entry>
void SettleRun(std::span<const std::uint8_t> table, std::size_t width, bool descending,
               std::span<Entry> run) noexcept {
  if (run.size() < 2 || SameRecords<Entry>(table, width, run)) return;
  std::sort(run.begin(), run.end(), [&](Entry x, Entry y) noexcept {
    const std::size_t a = (x & 0xFFFFu) * width;
    const std::size_t b = (y & 0xFFFFu) * width;
    return descending ? CompareRecordTexts(table, b, a) < 0 : CompareRecordTexts(table, a, b) < 0;
  });
}

// Compares two records over their width only, as texts ending at a zero byte; *ends tells
// whether a zero byte (or the end of data) ended them, so that nothing after them can count.
int CompareWithinWidth(std::span<const std::uint8_t> table, std::size_t a, std::size_t b,
                       std::size_t width, bool* ends) noexcept {
  for (std::size_t k = 0; k < width; ++k) {
    const std::uint8_t x = a + k < table.size() ? Fold(table[a + k]) : 0;
    const std::uint8_t y = b + k < table.size() ? Fold(table[b + k]) : 0;
    if (x != y) {
      *ends = true;
      return x < y ? -1 : 1;
    }
    if (x == 0) {
      *ends = true;
      return 0;
    }
  }
  *ends = false;
  return 0;
}

// The first six bytes of the text at offset, folded, as a big-endian number; every byte after a
// zero byte (or the end of data) reads as 0, so equal prefixes with a zero in them are equal texts.
std::uint64_t FoldedPrefix(std::span<const std::uint8_t> data, std::size_t offset,
                           bool* ends) noexcept {
  std::uint64_t prefix = 0;
  bool ended = false;
  for (std::size_t k = 0; k < 6; ++k) {
    std::uint8_t c = 0;
    if (!ended && offset + k < data.size()) c = Fold(data[offset + k]);
    if (c == 0) ended = true;
    prefix = (prefix << 8) | c;
  }
  *ends = ended;
  return prefix;
}

// Ranks by the folded prefix in the high 48 bits (complemented for descending order) with the
// record's number in the low 16, sorts those numbers, then settles each run that shares a prefix
// without a zero in it by full comparisons.
void RankRecords(std::span<const std::uint8_t> table, std::size_t width, bool descending,
                 std::span<std::uint64_t> entries) noexcept {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    bool ends = false;
    std::uint64_t prefix = FoldedPrefix(table, i * width, &ends);
    if (descending) prefix = ~prefix & 0xFFFFFFFFFFFFull;
    entries[i] = (prefix << 16) | i;
  }
  RadixSort<std::uint64_t, Keys<std::uint64_t, false>>(entries.data(), entries.size(), 56, {});
  std::size_t run = 0;
  while (run < entries.size()) {
    const std::uint64_t prefix = entries[run] >> 16;
    std::size_t end = run + 1;
    while (end < entries.size() && (entries[end] >> 16) == prefix) ++end;
    if (end - run > 1) {
      bool ends = false;
      FoldedPrefix(table, (entries[run] & 0xFFFFu) * width, &ends);
      if (!ends)
        SettleRun<std::uint64_t>(table, width, descending, entries.subspan(run, end - run));
    }
    run = end;
  }
}

}  // namespace

void SortAscending(std::span<std::int16_t> e, std::span<std::uint8_t> work) noexcept {
  SortElements<std::int16_t, false>(e, work);
}
void SortAscending(std::span<std::int32_t> e, std::span<std::uint8_t> work) noexcept {
  SortElements<std::int32_t, false>(e, work);
}
void SortAscending(std::span<float> e, std::span<std::uint8_t> work) noexcept {
  SortElements<float, false>(e, work);
}
void SortAscending(std::span<double> e, std::span<std::uint8_t> work) noexcept {
  SortElements<double, false>(e, work);
}
void SortDescending(std::span<std::int16_t> e, std::span<std::uint8_t> work) noexcept {
  SortElements<std::int16_t, true>(e, work);
}
void SortDescending(std::span<std::int32_t> e, std::span<std::uint8_t> work) noexcept {
  SortElements<std::int32_t, true>(e, work);
}
void SortDescending(std::span<float> e, std::span<std::uint8_t> work) noexcept {
  SortElements<float, true>(e, work);
}
void SortDescending(std::span<double> e, std::span<std::uint8_t> work) noexcept {
  SortElements<double, true>(e, work);
}

int CompareRecordTexts(std::span<const std::uint8_t> data, std::size_t a, std::size_t b) noexcept {
  const std::uint8_t* p = data.data();
  const std::size_t length = data.size();
  // Within the data no bound check is needed; past its end every byte reads as 0.
  const std::size_t far = std::max(a, b);
  std::size_t safe = far < length ? length - far : 0;
  while (safe > 0) {
    // Long runs of equal bytes (texts that go on past their width) pass a word at a time.
    if (safe >= 8) {
      std::uint64_t wx;
      std::uint64_t wy;
      std::memcpy(&wx, p + a, 8);
      std::memcpy(&wy, p + b, 8);
      if (wx == wy && !HasZeroByte(wx)) {
        a += 8;
        b += 8;
        safe -= 8;
        continue;
      }
    }
    --safe;
    const std::uint8_t x = p[a++];
    const std::uint8_t y = p[b++];
    if (x == y) {
      if (x == 0) return 0;
      continue;
    }
    const std::uint8_t fx = Fold(x);
    const std::uint8_t fy = Fold(y);
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  for (;;) {
    const std::uint8_t x = a < length ? p[a] : 0;
    const std::uint8_t y = b < length ? p[b] : 0;
    ++a;
    ++b;
    if (x == y) {
      if (x == 0) return 0;
      continue;
    }
    const std::uint8_t fx = Fold(x);
    const std::uint8_t fy = Fold(y);
    if (fx != fy) return fx < fy ? -1 : 1;
  }
}

bool RecordSortRefused(std::size_t length, std::uint16_t count, std::uint16_t width) noexcept {
  return length == 0 || count < 2 || width == 0 || std::size_t{count} * std::size_t{width} > length;
}

void SortRecords(std::span<std::uint8_t> data, std::size_t count, std::size_t width,
                 bool descending, std::span<std::uint8_t> work,
                 std::span<std::uint8_t> hold) noexcept {
  const bool aligned = reinterpret_cast<std::uintptr_t>(work.data()) % alignof(std::uint64_t) == 0;
  const std::span<const std::uint8_t> table = data;
  // The records do not move while they are ranked, so every comparison sees the table as it
  // stood and the order is a consistent one.
  if (count <= kMaxIndexedRecords && hold.size() >= width && aligned &&
      work.size() >= count * kRankedEntryBytes) {
    const std::span<std::uint64_t> entries(reinterpret_cast<std::uint64_t*>(work.data()), count);
    RankRecords(table, width, descending, entries);
    ApplyOrder(data, width, entries, hold);
    return;
  }
  if (count <= kMaxIndexedRecords && hold.size() >= width && aligned &&
      work.size() >= count * kIndexEntryBytes) {
    const std::span<std::uint16_t> order(reinterpret_cast<std::uint16_t*>(work.data()), count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint16_t>(i);
    // First by what lies within the width; only records that agree over it all read on.
    std::sort(order.begin(), order.end(), [&](std::uint16_t x, std::uint16_t y) noexcept {
      bool ends = false;
      const int c = CompareWithinWidth(table, x * width, y * width, width, &ends);
      return descending ? c > 0 : c < 0;
    });
    std::size_t run = 0;
    while (run < count) {
      std::size_t end = run + 1;
      bool ends = false;
      while (end < count &&
             CompareWithinWidth(table, order[run] * width, order[end] * width, width, &ends) == 0 &&
             !ends) {
        ++end;
      }
      SettleRun<std::uint16_t>(table, width, descending, order.subspan(run, end - run));
      run = end;
    }
    ApplyOrder(data, width, order, hold);
    return;
  }
  HeapSortRecords(data, count, width, descending);
}

}  // namespace orbeline::arrays

namespace arrays = orbeline::arrays;
using orbeline::frame::kFalse;
using orbeline::frame::kTrue;

namespace {

template <class T>
int16_t SortArray(HostArray array, bool descending) noexcept {
  const std::span<T> elements = arrays::CoveredElements<T>(array);
  // Room to deal every run out of place: as many elements again, in ordinary memory (more than
  // a scratch block holds); failing that, as much as one block holds. The sort needs none.
  std::unique_ptr<T[]> room;
  orbeline::frame::ScratchBlock spare;
  std::span<std::uint8_t> work;
  if (elements.size() > 32 && !std::is_same_v<T, std::int16_t>) {
    room.reset(new (std::nothrow) T[elements.size()]);
  }
  if (room) {
    work = {reinterpret_cast<std::uint8_t*>(room.get()), elements.size_bytes()};
  } else if (elements.size() > 1) {
    spare = orbeline::frame::ScratchBlock(
        std::min(elements.size_bytes(), orbeline::frame::kMaxScratchBlock / sizeof(T) * sizeof(T)));
    if (spare) work = spare.bytes();
  }
  if (descending) {
    arrays::SortDescending(elements, work);
  } else {
    arrays::SortAscending(elements, work);
  }
  return kTrue;
}

int16_t SortTable(HostString* data, int16_t count, int16_t width, bool descending) noexcept {
  const orbeline::frame::MutableBytes bytes = orbeline::frame::InPlaceBytes(data);
  const std::uint16_t n = orbeline::frame::AsUnsigned(count);
  const std::uint16_t w = orbeline::frame::AsUnsigned(width);
  if (arrays::RecordSortRefused(bytes.size(), n, w)) return kFalse;
  // Working memory for ranking the records (the most that one block holds); without it the
  // records are sorted where they lie.
  const std::size_t ranked = std::size_t{n} * arrays::kRankedEntryBytes;
  const std::size_t indexed = std::size_t{n} * arrays::kIndexEntryBytes;
  orbeline::frame::ScratchBlock work_block(ranked <= orbeline::frame::kMaxScratchBlock ? ranked
                                                                                       : indexed);
  orbeline::frame::ScratchBlock hold_block;
  if (work_block) hold_block = orbeline::frame::ScratchBlock(w);
  std::span<std::uint8_t> work;
  std::span<std::uint8_t> hold;
  if (work_block && hold_block) {
    work = work_block.bytes();
    hold = hold_block.bytes();
  }
  arrays::SortRecords(bytes, n, w, descending, work, hold);
  return kTrue;
}

}  // namespace

extern "C" {

int16_t CSORTI(HostArray array) noexcept {
  return SortArray<int16_t>(array, false);
}
int16_t CSORTL(HostArray array) noexcept {
  return SortArray<int32_t>(array, false);
}
int16_t CSORTS(HostArray array) noexcept {
  return SortArray<float>(array, false);
}
int16_t CSORTD(HostArray array) noexcept {
  return SortArray<double>(array, false);
}
int16_t CREVERSESORTI(HostArray array) noexcept {
  return SortArray<int16_t>(array, true);
}
int16_t CREVERSESORTL(HostArray array) noexcept {
  return SortArray<int32_t>(array, true);
}
int16_t CREVERSESORTS(HostArray array) noexcept {
  return SortArray<float>(array, true);
}
int16_t CREVERSESORTD(HostArray array) noexcept {
  return SortArray<double>(array, true);
}

int16_t CSORTSTR(HostString* data, int16_t count, int16_t width) noexcept {
  return SortTable(data, count, width, false);
}
int16_t CREVERSESORTSTR(HostString* data, int16_t count, int16_t width) noexcept {
  return SortTable(data, count, width, true);
}

}  // extern "C"
