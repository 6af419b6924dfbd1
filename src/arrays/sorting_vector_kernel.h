// The vector quicksort written once over a set of vector operations K, for each processor level's
// unit to include after it has chosen its target (so every function here is compiled for it).
// Nothing here may use a standard-library template: an instance of one compiled for a higher
// level could be linked in place of the plain one and run on a processor without it.
//
// Keys are signed and order-preserving: Longs are their own keys; floats flip their magnitude
// bits when the sign is set (its own inverse); descending order complements the key. The keys
// are made as the first partition reads the elements and taken back as the pieces are written,
// so no pass of its own goes over the run for either.
//
// K gives: Vec, Key (a signed integer that may alias the elements), kLanes, kTop (the largest
// key), Load, Store, LoadTail (the first count lanes, the rest from a fill), StoreTail, Splat,
// Min, Max, Blend<bits> (lanes in bits from the second operand), Partner<g> (lanes g apart
// exchanged), Mirror<G> (each group of G lanes reversed), RiffleLow/RiffleHigh (the lanes of
// two vectors interleaved, from their low or high halves), ShiftRightSigned (the sign spread
// over the lane) and Deal (the vector a partition deals by, below: K itself, or narrower).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "arrays/sorting_vector_levels.h"

namespace orbeline::arrays {

// The comparison sort that finishes runs whose pivots keep missing (compiled for every
// processor, outside the levels' units).
void SortKeysByComparison(std::int32_t* keys, std::size_t n) noexcept;
void SortKeysByComparison(std::int64_t* keys, std::size_t n) noexcept;

namespace {

#define ORB_SORT_INLINE __attribute__((always_inline)) inline

// ---- A level's vector of keys ----

// Keys may alias the elements they are made from.
using Key32 = std::int32_t __attribute__((may_alias));
using Key64 = std::int64_t __attribute__((may_alias));

// The key of B bytes (a template argument would drop its may_alias).
template <int B>
struct KeyOf {
  using Type = Key32;
};
template <>
struct KeyOf<8> {
  using Type = Key64;
};

// What every level's set of operations K starts from: keys of B bytes in vectors of VB bytes
// (the vector type itself would lose its attributes as an argument), pieces of up to P vectors
// sorted in registers.
template <int VB, int B, int P>
struct VectorOfKeys {
  using Key = typename KeyOf<B>::Type;
  static constexpr int kLanes = VB / B;
  static constexpr int kPieceVectors = P;
  static constexpr Key kTop = static_cast<Key>(~(Key{1} << (B * 8 - 1)));
};

// ---- Keys ----

// Float keys are made and taken back by the same exchange: the magnitude bits flip where the
// sign is set. F: the elements are floats; D: descending.
template <class K, bool F, bool D>
ORB_SORT_INLINE typename K::Vec ToKeys(typename K::Vec x) {
  if constexpr (F) x = K::Xor(x, K::AndMagnitude(K::ShiftRightSigned(x)));
  if constexpr (D) x = K::Not(x);
  return x;
}

template <class K, bool F, bool D>
ORB_SORT_INLINE typename K::Vec FromKeys(typename K::Vec k) {
  if constexpr (D) k = K::Not(k);
  if constexpr (F) k = K::Xor(k, K::AndMagnitude(K::ShiftRightSigned(k)));
  return k;
}

template <class Key, bool F, bool D>
ORB_SORT_INLINE Key ToKey(Key x) {
  constexpr int kBits = static_cast<int>(sizeof(Key) * 8);
  constexpr Key kMagnitude = static_cast<Key>(~(Key{1} << (kBits - 1)));
  if constexpr (F) x = static_cast<Key>(x ^ ((x >> (kBits - 1)) & kMagnitude));
  if constexpr (D) x = static_cast<Key>(~x);
  return x;
}

template <class Key, bool F, bool D>
ORB_SORT_INLINE Key FromKey(Key k) {
  constexpr int kBits = static_cast<int>(sizeof(Key) * 8);
  constexpr Key kMagnitude = static_cast<Key>(~(Key{1} << (kBits - 1)));
  if constexpr (D) k = static_cast<Key>(~k);
  if constexpr (F) k = static_cast<Key>(k ^ ((k >> (kBits - 1)) & kMagnitude));
  return k;
}

// A vector of keys from src, made from elements when In.
template <class K, bool F, bool D, bool In>
ORB_SORT_INLINE typename K::Vec LoadKeys(const typename K::Key* src) {
  const typename K::Vec v = K::Load(src);
  if constexpr (In) {
    return ToKeys<K, F, D>(v);
  } else {
    return v;
  }
}

// ---- Deals by one permutation a vector ----

// W gives a vector of keys for a deal: Vec, Key, kLanes, Load, Store, Splat, the key operations,
// Below(v, pivot, or_equal) (one bit for each lane that goes to the front) and Arrange(v, bits)
// (the front lanes first, the others after them, by one permutation).

// A deal's store: the level's own where it has one (halves that cross fewer cache lines).
template <class W>
ORB_SORT_INLINE void DealStore(typename W::Key* at, typename W::Vec v) {
  if constexpr (requires { W::DealStore(at, v); }) {
    W::DealStore(at, v);
  } else {
    W::Store(at, v);
  }
}

// Deals one vector: stored whole at the front and whole ending at the back, each side's keys
// where they belong and the others in room not yet dealt (so at least a vector's room must be
// left at each end, and at the back beyond the front's count).
template <class W>
ORB_SORT_INLINE void DealVector(typename W::Key* dst, std::size_t& left, std::size_t& right,
                                typename W::Vec v, typename W::Vec p, bool or_equal) {
  const unsigned m = W::Below(v, p, or_equal);
  const typename W::Vec w = W::Arrange(v, m);
  const auto front = static_cast<std::size_t>(__builtin_popcount(m));
  DealStore<W>(dst + left, w);
  DealStore<W>(dst + right - W::kLanes, w);
  left += front;
  right -= W::kLanes - front;
}

// Deals of eight 64-bit keys a vector take four vectors a turn of the loop (fewer instructions a
// vector on the loop itself); the others measured faster at two.
template <class W>
constexpr bool kFourATurn = sizeof(typename W::Key) == 8 && W::kLanes >= 8;

// Deals the n keys of src into dst: those below the pivot (at or below, with or_equal) to the
// front, the others to the back; answers how many went to the front. In: src holds elements,
// made into keys as they are read. Whole vectors while two vectors' room is left, then the
// last keys one by one, each written at both ends of the room while the end it belongs to
// moves on.
template <class W, bool F, bool D, bool In>
ORB_SORT_INLINE std::size_t DealOut(const typename W::Key* src, typename W::Key* dst, std::size_t n,
                                    typename W::Key pivot, bool or_equal) {
  using Key = typename W::Key;
  constexpr std::size_t kLanes = W::kLanes;
  const typename W::Vec p = W::Splat(pivot);
  std::size_t left = 0;
  std::size_t right = n;
  std::size_t i = 0;
  if constexpr (kFourATurn<W>) {
    for (; n - i >= 5 * kLanes; i += 4 * kLanes) {
      const typename W::Vec v0 = LoadKeys<W, F, D, In>(src + i);
      const typename W::Vec v1 = LoadKeys<W, F, D, In>(src + i + kLanes);
      const typename W::Vec v2 = LoadKeys<W, F, D, In>(src + i + 2 * kLanes);
      const typename W::Vec v3 = LoadKeys<W, F, D, In>(src + i + 3 * kLanes);
      DealVector<W>(dst, left, right, v0, p, or_equal);
      DealVector<W>(dst, left, right, v1, p, or_equal);
      DealVector<W>(dst, left, right, v2, p, or_equal);
      DealVector<W>(dst, left, right, v3, p, or_equal);
    }
    for (; n - i >= 2 * kLanes; i += kLanes) {
      DealVector<W>(dst, left, right, LoadKeys<W, F, D, In>(src + i), p, or_equal);
    }
  } else {
    for (; n - i >= 3 * kLanes; i += 2 * kLanes) {
      const typename W::Vec v0 = LoadKeys<W, F, D, In>(src + i);
      const typename W::Vec v1 = LoadKeys<W, F, D, In>(src + i + kLanes);
      DealVector<W>(dst, left, right, v0, p, or_equal);
      DealVector<W>(dst, left, right, v1, p, or_equal);
    }
    if (n - i >= 2 * kLanes) {
      DealVector<W>(dst, left, right, LoadKeys<W, F, D, In>(src + i), p, or_equal);
      i += kLanes;
    }
  }
  for (; i < n; ++i) {
    Key x = src[i];
    if constexpr (In) x = ToKey<Key, F, D>(x);
    const bool front = or_equal ? x <= pivot : x < pivot;
    dst[left] = x;
    dst[right - 1] = x;
    left += front ? 1 : 0;
    right -= front ? 0 : 1;
  }
  return left;
}

// The same deal within the n keys (at least sixteen vectors) themselves: four vectors from each
// end are held in registers, which leaves their room to deal into; each step reads the next four
// vectors from the end with less room left, so both ends keep room for the four deals (choosing
// an end for four at a time keeps the loads off the chain of counts). The last keys and the
// vectors held then go through a small buffer into the room between the two sides.
template <class W, bool F, bool D, bool In>
ORB_SORT_INLINE std::size_t DealInPlace(typename W::Key* keys, std::size_t n, typename W::Key pivot,
                                        bool or_equal) {
  using Key = typename W::Key;
  using Vec = typename W::Vec;
  constexpr std::size_t kLanes = W::kLanes;
  constexpr std::size_t kStep = 4 * kLanes;
  const Vec p = W::Splat(pivot);
  Vec held[8];
  for (std::size_t h = 0; h < 4; ++h) {
    held[h] = LoadKeys<W, F, D, In>(keys + h * kLanes);
    held[4 + h] = LoadKeys<W, F, D, In>(keys + n - kStep + h * kLanes);
  }
  std::size_t read_left = kStep;
  std::size_t read_right = n - kStep;
  std::size_t left = 0;
  std::size_t right = n;
  while (read_right - read_left >= kStep) {
    const bool from_left = read_left - left <= right - read_right;
    const std::size_t at = from_left ? read_left : read_right - kStep;
    read_left += from_left ? kStep : 0;
    read_right -= from_left ? 0 : kStep;
    const Vec v0 = LoadKeys<W, F, D, In>(keys + at);
    const Vec v1 = LoadKeys<W, F, D, In>(keys + at + kLanes);
    const Vec v2 = LoadKeys<W, F, D, In>(keys + at + 2 * kLanes);
    const Vec v3 = LoadKeys<W, F, D, In>(keys + at + 3 * kLanes);
    DealVector<W>(keys, left, right, v0, p, or_equal);
    DealVector<W>(keys, left, right, v1, p, or_equal);
    DealVector<W>(keys, left, right, v2, p, or_equal);
    DealVector<W>(keys, left, right, v3, p, or_equal);
  }
  alignas(64) Key hold[3 * kStep];
  const std::size_t rest = read_right - read_left;
  for (std::size_t i = 0; i < rest; ++i) {
    Key x = keys[read_left + i];
    if constexpr (In) x = ToKey<Key, F, D>(x);
    hold[i] = x;
  }
  for (std::size_t h = 0; h < 8; ++h) W::Store(hold + rest + h * kLanes, held[h]);
  return left + DealOut<W, F, D, false>(hold, keys + left, rest + 2 * kStep, pivot, or_equal);
}

// One deal of a run, moved or in place, on the level's dealing vector (kept out of line: the
// quicksort calls each in two places).
template <class K, bool F, bool D, bool In>
std::size_t Partition(const typename K::Key* src, typename K::Key* dst, std::size_t n,
                      typename K::Key pivot, bool or_equal) {
  return DealOut<typename K::Deal, F, D, In>(src, dst, n, pivot, or_equal);
}

template <class K, bool F, bool D, bool In>
std::size_t PartitionInPlace(typename K::Key* keys, std::size_t n, typename K::Key pivot,
                             bool or_equal) {
  return DealInPlace<typename K::Deal, F, D, In>(keys, n, pivot, or_equal);
}

// ---- The network ----

// The piece of V vectors is sorted by a bitonic network over the rank i = lane * V + vector,
// so the first steps of every merge pair whole vectors (one min and one max), and only the
// last log2(lanes) steps of the larger merges exchange lanes within a vector. Each merge of
// blocks of k begins by pairing i with its mirror i ^ (k - 1), so every step keeps the smaller
// key at the lower rank and no step needs a direction per lane.

// The lanes t whose bit b is clear (they keep the smaller key of a pair).
template <class K>
constexpr unsigned LanesWithClear(int b) {
  unsigned bits = 0;
  for (int t = 0; t < K::kLanes; ++t) {
    if ((t & b) == 0) bits |= 1u << t;
  }
  return bits;
}

// The higher keys of a pair whose lower ones are lo. In pieces of 16 vectors and more the minima
// and maxima of the whole-vector steps queue for the few ports that run them; each higher key is
// also a ^ b ^ lo (lo holds one of the two bit for bit), which a level may give as one bitwise
// operation that every vector port runs (K::OtherOf). In smaller pieces that longer chain costs
// more than the queue.
template <class K, int V>
ORB_SORT_INLINE typename K::Vec HigherOf(typename K::Vec a, typename K::Vec b, typename K::Vec lo) {
  if constexpr (V >= 16 && requires { K::OtherOf(a, b, lo); }) {
    return K::OtherOf(a, b, lo);
  } else {
    return K::Max(a, b);
  }
}

// Leaves the lower keys lane by lane in a and the higher in b (in a piece of V vectors).
template <class K, int V>
ORB_SORT_INLINE void Exchange(typename K::Vec& a, typename K::Vec& b) {
  const typename K::Vec lo = K::Min(a, b);
  b = HigherOf<K, V>(a, b, lo);
  a = lo;
}

template <class K, int V, int k, int a>
ORB_SORT_INLINE void MirrorPair(typename K::Vec* v) {
  using Vec = typename K::Vec;
  if constexpr (k <= V) {
    constexpr int b = a ^ (k - 1);
    if constexpr (b > a) {
      Exchange<K, V>(v[a], v[b]);
    }
  } else {
    constexpr int G = k / V;
    constexpr int b = V - 1 - a;
    constexpr unsigned kLow = LanesWithClear<K>(G / 2);
    if constexpr (b > a) {
      const Vec p = K::template Mirror<G>(v[b]);
      const Vec lo = K::Min(v[a], p);
      const Vec hi = K::Max(v[a], p);
      v[a] = K::template Blend<kLow>(hi, lo);
      v[b] = K::template Mirror<G>(K::template Blend<kLow>(lo, hi));
    } else if constexpr (b == a) {
      const Vec p = K::template Mirror<G>(v[a]);
      v[a] = K::template Blend<kLow>(K::Max(v[a], p), K::Min(v[a], p));
    }
  }
}

template <class K, int V, int j, int a>
ORB_SORT_INLINE void HalfPair(typename K::Vec* v) {
  using Vec = typename K::Vec;
  if constexpr (j < V) {
    constexpr int b = a ^ j;
    if constexpr (b > a) {
      Exchange<K, V>(v[a], v[b]);
    }
  } else {
    constexpr int g = j / V;
    const Vec p = K::template Partner<g>(v[a]);
    v[a] = K::template Blend<LanesWithClear<K>(g)>(K::Max(v[a], p), K::Min(v[a], p));
  }
}

template <class K, int V, int k, int... A>
ORB_SORT_INLINE void MirrorStep(typename K::Vec* v, std::integer_sequence<int, A...>) {
  (MirrorPair<K, V, k, A>(v), ...);
}

template <class K, int V, int j, int... A>
ORB_SORT_INLINE void HalfStep(typename K::Vec* v, std::integer_sequence<int, A...>) {
  (HalfPair<K, V, j, A>(v), ...);
  if constexpr (j > 1) HalfStep<K, V, j / 2>(v, std::integer_sequence<int, A...>{});
}

// The merges of blocks of k to last ranks.
template <class K, int V, int k, int last = V* K::kLanes>
ORB_SORT_INLINE void MergeBlocks(typename K::Vec* v) {
  MirrorStep<K, V, k>(v, std::make_integer_sequence<int, V>{});
  if constexpr (k >= 4) HalfStep<K, V, k / 4>(v, std::make_integer_sequence<int, V>{});
  if constexpr (k < last) MergeBlocks<K, V, 2 * k, last>(v);
}

// The merges of blocks up to V ranks pair whole vectors: they sort each lane across the V
// vectors. In pieces of more than 16 vectors those of blocks up to V/2 ranks stay within each
// half; run half by half (the same steps), fewer vectors are live at once, so fewer spill
// (for 64-bit keys: the pieces of 32-bit keys measured slower so).
template <class K, int V>
ORB_SORT_INLINE void SortColumns(typename K::Vec* v) {
  if constexpr (V > 16 && sizeof(typename K::Key) == 8) {
    SortColumns<K, V / 2>(v);
    SortColumns<K, V / 2>(v + V / 2);
    MergeBlocks<K, V, V, V>(v);
  } else if constexpr (V >= 2) {
    MergeBlocks<K, V, 2, V>(v);
  }
}

// After the network, rank lane * V + a sits at vector a, lane; each riffle round moves the top
// bit of a position to its bottom, so log2(V) rounds put rank r at position r.
template <class K, int V, int... C>
ORB_SORT_INLINE void Riffle(typename K::Vec* v, std::integer_sequence<int, C...>) {
  using Vec = typename K::Vec;
  Vec w[V];
  ((w[2 * C] = K::RiffleLow(v[C], v[C + V / 2]), w[2 * C + 1] = K::RiffleHigh(v[C], v[C + V / 2])),
   ...);
  ((v[2 * C] = w[2 * C], v[2 * C + 1] = w[2 * C + 1]), ...);
}

template <class K, int V, int rounds>
ORB_SORT_INLINE void Transpose(typename K::Vec* v) {
  if constexpr (rounds > 0) {
    Riffle<K, V>(v, std::make_integer_sequence<int, V / 2>{});
    Transpose<K, V, rounds - 1>(v);
  }
}

constexpr int Log2(int v) {
  int r = 0;
  while ((1 << r) < v) ++r;
  return r;
}

// Sorts n keys (1 to V * lanes) from src into dst (which may be src); missing lanes hold the
// largest key, which sorts after every real one. In: src holds elements, not keys; Out: dst
// receives elements.
template <class K, int V, bool F, bool D, bool In, bool Out>
void SortPiece(const typename K::Key* src, typename K::Key* dst, std::size_t n) {
  using Vec = typename K::Vec;
  Vec v[V];
  const Vec top = K::Splat(K::kTop);
#pragma GCC unroll 32
  for (int a = 0; a < V; ++a) {
    const std::size_t at = static_cast<std::size_t>(a) * K::kLanes;
    if (at + K::kLanes <= n) {
      v[a] = K::Load(src + at);
      if constexpr (In) v[a] = ToKeys<K, F, D>(v[a]);
    } else if (at < n) {
      const auto count = static_cast<unsigned>(n - at);
      v[a] = K::LoadTail(src + at, count, top);
      if constexpr (In) v[a] = K::TailFill(ToKeys<K, F, D>(v[a]), count, top);
    } else {
      v[a] = top;
    }
  }
  SortColumns<K, V>(v);
  if constexpr (K::kLanes > 1) MergeBlocks<K, V, 2 * V>(v);
  Transpose<K, V, Log2(V)>(v);
#pragma GCC unroll 32
  for (int a = 0; a < V; ++a) {
    const std::size_t at = static_cast<std::size_t>(a) * K::kLanes;
    Vec out = v[a];
    if constexpr (Out) out = FromKeys<K, F, D>(out);
    if (at + K::kLanes <= n) {
      K::Store(dst + at, out);
    } else if (at < n) {
      K::StoreTail(dst + at, static_cast<unsigned>(n - at), out);
    }
  }
}

template <class K>
constexpr std::size_t PieceMost() {
  return static_cast<std::size_t>(K::kPieceVectors) * K::kLanes;
}

template <class K, bool F, bool D, bool In, bool Out>
void SortSmall(const typename K::Key* src, typename K::Key* dst, std::size_t n) {
  const std::size_t vectors = (n + K::kLanes - 1) / K::kLanes;
  if (vectors <= 1) {
    SortPiece<K, 1, F, D, In, Out>(src, dst, n);
  } else if (vectors <= 2) {
    SortPiece<K, 2, F, D, In, Out>(src, dst, n);
  } else if (vectors <= 4) {
    SortPiece<K, 4, F, D, In, Out>(src, dst, n);
  } else if (vectors <= 8 || K::kPieceVectors == 8) {
    SortPiece<K, 8, F, D, In, Out>(src, dst, n);
  } else if (vectors <= 16 || K::kPieceVectors == 16) {
    SortPiece<K, 16, F, D, In, Out>(src, dst, n);
  } else {
    SortPiece<K, 32, F, D, In, Out>(src, dst, n);
  }
}

// ---- The quicksort ----

// Keys taken back into elements in place (after a run finished by comparison).
template <class K, bool F, bool D>
void ElementsFromKeys(typename K::Key* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + K::kLanes <= n; i += K::kLanes) K::Store(p + i, FromKeys<K, F, D>(K::Load(p + i)));
  for (; i < n; ++i) p[i] = FromKey<typename K::Key, F, D>(p[i]);
}

// The median of keys spread over the run: of sixteen, or of sixty-four in runs long enough that
// sorting them costs little beside the deal (the split nearer the middle saves more).
template <class K, int S, bool F, bool D, bool In>
typename K::Key MedianOf(const typename K::Key* at, std::size_t n) {
  using Key = typename K::Key;
  alignas(64) Key sample[S];
  const std::size_t stride = n / S;
  for (std::size_t s = 0; s < S; ++s) sample[s] = at[stride * s + stride / 2];
  SortPiece<K, S / K::kLanes, F, D, In, false>(sample, sample, S);
  return sample[S / 2];
}

// The key expected about rank r of the n: that rank of sixty-four keys spread evenly over the run.
template <class K, bool F, bool D, bool In>
typename K::Key NearRank(const typename K::Key* at, std::size_t n, std::size_t r) {
  using Key = typename K::Key;
  constexpr std::size_t kSample = 64;
  alignas(64) Key sample[kSample];
  for (std::size_t s = 0; s < kSample; ++s) sample[s] = at[(2 * s + 1) * n / (2 * kSample)];
  SortPiece<K, kSample / K::kLanes, F, D, In, false>(sample, sample, kSample);
  return sample[r * kSample / n];
}

// A run of up to one and a half pieces split in the middle leaves two pieces of more than half a
// piece each, and each pays for the whole network. Split nearer its front (the middle of the
// ranks that leave at most half a piece in front and at most a piece behind), the front goes
// through the network of half the vectors, about a third of the cost. A split that misses costs
// what the middle did, or a deal more. Only for 64-bit keys where the sample is at most a quarter
// of a piece (pieces of 256 keys and more): on smaller pieces sorting it costs about what the
// split saves, and the pieces of 32-bit keys measured slower with it.
template <class K, bool F, bool D, bool In>
typename K::Key ChoosePivot(const typename K::Key* at, std::size_t n) {
  constexpr std::size_t kPiece = PieceMost<K>();
  if (sizeof(typename K::Key) == 8 && kPiece >= 256 && n <= kPiece + kPiece / 2) {
    return NearRank<K, F, D, In>(at, n, (n - kPiece / 2) / 2);
  }
  if (n >= 64 * 64) return MedianOf<K, 64, F, D, In>(at, n);
  return MedianOf<K, 16, F, D, In>(at, n);
}

// Sorts a run into a. The run lies at a in the elements and at b in the room, at the same
// place; its keys are at b when in_b, else at a. Each partition deals them from one to the
// other. Raw: the run at a holds the elements themselves (the first call only).
// Runs longer than this are dealt in place, the rest between the elements and the room: in
// place the run alone must stay in cache, not the run and its room, but each step waits on the
// counts of the last (it reads from the end with less room).
constexpr std::size_t kInPlaceFromBytes = 256 * 1024;

template <class K, bool F, bool D, bool Raw>
void QuickSort(typename K::Key* a, typename K::Key* b, std::size_t n, bool in_b, int depth) {
  using Key = typename K::Key;
  for (;;) {
    Key* const at = in_b ? b : a;
    Key* const other = in_b ? a : b;
    if (n <= PieceMost<K>()) {
      if (n > 0) SortSmall<K, F, D, Raw, true>(at, a, n);
      return;
    }
    if (depth-- == 0) {  // pivots that keep missing: sort the rest by comparison
      if constexpr (Raw) {
        for (std::size_t i = 0; i < n; ++i) a[i] = ToKey<Key, F, D>(a[i]);
      } else if (in_b) {
        __builtin_memcpy(a, b, n * sizeof(Key));
      }
      SortKeysByComparison(a, n);
      ElementsFromKeys<K, F, D>(a, n);
      return;
    }
    const Key pivot = ChoosePivot<K, F, D, Raw>(at, n);
    const bool moved = n * sizeof(Key) <= kInPlaceFromBytes;
    const std::size_t below = moved ? Partition<K, F, D, Raw>(at, other, n, pivot, false)
                                    : PartitionInPlace<K, F, D, Raw>(at, n, pivot, false);
    if (moved) in_b = !in_b;
    Key* const now = in_b ? b : a;
    if (below == 0) {
      // The pivot is the least key: its copies go to the front, then the rest goes on.
      const std::size_t equal = moved ? Partition<K, F, D, false>(now, at, n, pivot, true)
                                      : PartitionInPlace<K, F, D, false>(at, n, pivot, true);
      if (moved) in_b = !in_b;
      const Key value = FromKey<Key, F, D>(pivot);
      for (std::size_t i = 0; i < equal; ++i) a[i] = value;
      if constexpr (Raw) {
        QuickSort<K, F, D, false>(a + equal, b + equal, n - equal, in_b, depth);
        return;
      } else {
        a += equal;
        b += equal;
        n -= equal;
        continue;
      }
    }
    if constexpr (Raw) {
      QuickSort<K, F, D, false>(a, b, below, in_b, depth);
      QuickSort<K, F, D, false>(a + below, b + below, n - below, in_b, depth);
      return;
    } else {
      QuickSort<K, F, D, false>(a, b, below, in_b, depth);
      a += below;
      b += below;
      n -= below;
    }
  }
}

template <class K, bool F, bool D>
void SortRun(void* data, void* spare, std::size_t n, int depth) {
  QuickSort<K, F, D, true>(static_cast<typename K::Key*>(data),
                           static_cast<typename K::Key*>(spare), n, false, depth);
}

template <class K, bool F>
void SortRunEitherWay(void* data, void* spare, std::size_t n, bool descending, int depth) {
  if (descending) {
    SortRun<K, F, true>(data, spare, n, depth);
  } else {
    SortRun<K, F, false>(data, spare, n, depth);
  }
}

// A run of one kind, on the level's 32-bit keys (Longs, Singles) or 64-bit keys (Doubles).
template <class K32, class K64>
void SortKind(VectorKind kind, void* data, void* spare, std::size_t n, bool descending, int depth) {
  switch (kind) {
    case VectorKind::kLong:
      SortRunEitherWay<K32, false>(data, spare, n, descending, depth);
      return;
    case VectorKind::kSingle:
      SortRunEitherWay<K32, true>(data, spare, n, descending, depth);
      return;
    case VectorKind::kDouble:
      SortRunEitherWay<K64, true>(data, spare, n, descending, depth);
      return;
  }
}

#undef ORB_SORT_INLINE

}  // namespace
}  // namespace orbeline::arrays
