#include "arrays/sorting_vector.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "frame/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define ORB_VECTOR_SORT 1
#endif

// GCC 12's AVX-512 intrinsics fill unused operands from an unset value and then warn of it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace orbeline::arrays {

#ifdef ORB_VECTOR_SORT

namespace {

#define ORB_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,popcnt,bmi,bmi2")))
#define ORB_AVX512_INLINE ORB_AVX512 __attribute__((always_inline)) inline

// Keys are read and written through types that may alias the elements they were made from.
using AliasKey32 = std::uint32_t __attribute__((may_alias));
using AliasKey64 = std::uint64_t __attribute__((may_alias));

// 32-bit keys, sixteen to a vector.
struct Keys32 {
  using Key = AliasKey32;
  using Mask = __mmask16;
  static constexpr int kLanes = 16;
  static constexpr std::uint32_t kMax = 0xFFFFFFFFu;
  ORB_AVX512_INLINE static __m512i Load(const Key* p) { return _mm512_loadu_si512(p); }
  ORB_AVX512_INLINE static __m512i LoadOr(__m512i fill, Mask m, const Key* p) {
    return _mm512_mask_loadu_epi32(fill, m, p);
  }
  ORB_AVX512_INLINE static void Store(Key* p, __m512i v) { _mm512_storeu_si512(p, v); }
  ORB_AVX512_INLINE static void StoreMasked(Key* p, Mask m, __m512i v) {
    _mm512_mask_storeu_epi32(p, m, v);
  }
  ORB_AVX512_INLINE static __m512i Splat(std::uint64_t k) {
    return _mm512_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(k)));
  }
  ORB_AVX512_INLINE static Mask Less(__m512i a, __m512i b) { return _mm512_cmplt_epu32_mask(a, b); }
  ORB_AVX512_INLINE static Mask LessOrEqual(__m512i a, __m512i b) {
    return _mm512_cmple_epu32_mask(a, b);
  }
  ORB_AVX512_INLINE static __m512i Compress(Mask m, __m512i v) {
    return _mm512_maskz_compress_epi32(m, v);
  }
  ORB_AVX512_INLINE static __m512i Min(__m512i a, __m512i b) { return _mm512_min_epu32(a, b); }
  ORB_AVX512_INLINE static __m512i Max(__m512i a, __m512i b) { return _mm512_max_epu32(a, b); }
  ORB_AVX512_INLINE static __m512i Blend(Mask m, __m512i a, __m512i b) {
    return _mm512_mask_blend_epi32(m, a, b);
  }
  // The lanes exchanged with the lane j apart (j a power of two below 16).
  ORB_AVX512_INLINE static __m512i Partner(__m512i v, int j) {
    switch (j) {
      case 1:
        return _mm512_shuffle_epi32(v, _MM_PERM_CDAB);
      case 2:
        return _mm512_shuffle_epi32(v, _MM_PERM_BADC);
      case 4:
        return _mm512_shuffle_i32x4(v, v, 0xB1);
      default:
        return _mm512_shuffle_i32x4(v, v, 0x4E);
    }
  }
  static Mask Low(unsigned count) { return static_cast<Mask>((1u << count) - 1u); }
  static Mask FromBits(unsigned bits) { return static_cast<Mask>(bits); }
};

// 64-bit keys, eight to a vector.
struct Keys64 {
  using Key = AliasKey64;
  using Mask = __mmask8;
  static constexpr int kLanes = 8;
  static constexpr std::uint64_t kMax = ~std::uint64_t{0};
  ORB_AVX512_INLINE static __m512i Load(const Key* p) { return _mm512_loadu_si512(p); }
  ORB_AVX512_INLINE static __m512i LoadOr(__m512i fill, Mask m, const Key* p) {
    return _mm512_mask_loadu_epi64(fill, m, p);
  }
  ORB_AVX512_INLINE static void Store(Key* p, __m512i v) { _mm512_storeu_si512(p, v); }
  ORB_AVX512_INLINE static void StoreMasked(Key* p, Mask m, __m512i v) {
    _mm512_mask_storeu_epi64(p, m, v);
  }
  ORB_AVX512_INLINE static __m512i Splat(std::uint64_t k) {
    return _mm512_set1_epi64(static_cast<long long>(k));
  }
  ORB_AVX512_INLINE static Mask Less(__m512i a, __m512i b) { return _mm512_cmplt_epu64_mask(a, b); }
  ORB_AVX512_INLINE static Mask LessOrEqual(__m512i a, __m512i b) {
    return _mm512_cmple_epu64_mask(a, b);
  }
  ORB_AVX512_INLINE static __m512i Compress(Mask m, __m512i v) {
    return _mm512_maskz_compress_epi64(m, v);
  }
  ORB_AVX512_INLINE static __m512i Min(__m512i a, __m512i b) { return _mm512_min_epu64(a, b); }
  ORB_AVX512_INLINE static __m512i Max(__m512i a, __m512i b) { return _mm512_max_epu64(a, b); }
  ORB_AVX512_INLINE static __m512i Blend(Mask m, __m512i a, __m512i b) {
    return _mm512_mask_blend_epi64(m, a, b);
  }
  ORB_AVX512_INLINE static __m512i Partner(__m512i v, int j) {
    switch (j) {
      case 1:
        return _mm512_shuffle_epi32(v, _MM_PERM_BADC);
      case 2:
        return _mm512_shuffle_i64x2(v, v, 0xB1);
      default:
        return _mm512_shuffle_i64x2(v, v, 0x4E);
    }
  }
  static Mask Low(unsigned count) { return static_cast<Mask>((1u << count) - 1u); }
  static Mask FromBits(unsigned bits) { return static_cast<Mask>(bits); }
};

// The lanes of vector a that keep the smaller of each pair at step (k, j) of the bitonic
// network over the flattened index i = a * lanes + lane: the lower index of a pair keeps the
// smaller one where i & k is clear (an ascending run), the larger one where it is set.
template <class K>
constexpr unsigned MinLanes(int k, int j, int a) {
  unsigned bits = 0;
  for (int lane = 0; lane < K::kLanes; ++lane) {
    const int i = a * K::kLanes + lane;
    if (((lane & j) == 0) == ((i & k) == 0)) bits |= 1u << lane;
  }
  return bits;
}

// One compare-exchange of step (k, j) for vector a, all of it fixed at compile time: across
// vectors (j of a vector or more) or within one, against its lanes j apart.
template <class K, int V, int k, int j, int a>
ORB_AVX512_INLINE void Exchange(__m512i* v) {
  if constexpr (j >= K::kLanes) {
    constexpr int b = a ^ (j / K::kLanes);
    if constexpr (b > a && b < V) {
      constexpr bool kAscending = ((a * K::kLanes) & k) == 0;
      const __m512i lo = K::Min(v[a], v[b]);
      const __m512i hi = K::Max(v[a], v[b]);
      v[a] = kAscending ? lo : hi;
      v[b] = kAscending ? hi : lo;
    }
  } else {
    const __m512i p = K::Partner(v[a], j);
    const __m512i lo = K::Min(v[a], p);
    const __m512i hi = K::Max(v[a], p);
    v[a] = K::Blend(K::FromBits(MinLanes<K>(k, j, a)), hi, lo);
  }
}

template <class K, int V, int k, int j, int... A>
ORB_AVX512_INLINE void ExchangeAll(__m512i* v, std::integer_sequence<int, A...>) {
  (Exchange<K, V, k, j, A>(v), ...);
}

template <class K, int V, int k, int j>
ORB_AVX512_INLINE void Stage(__m512i* v) {
  ExchangeAll<K, V, k, j>(v, std::make_integer_sequence<int, V>{});
  if constexpr (j > 1) Stage<K, V, k, j / 2>(v);
}

template <class K, int V, int k>
ORB_AVX512_INLINE void Merge(__m512i* v) {
  Stage<K, V, k, k / 2>(v);
  if constexpr (k < V * K::kLanes) Merge<K, V, 2 * k>(v);
}

// Sorts the V vectors (V * lanes keys) in registers, ascending through the flattened index.
template <class K, int V>
ORB_AVX512_INLINE void Network(__m512i* v) {
  Merge<K, V, 2>(v);
}

// Sorts n keys (1 to V * lanes) from src into dst (which may be src): the missing lanes are
// filled with the largest key, which sorts them after every real one.
template <class K, int V>
ORB_AVX512 void SortPiece(const typename K::Key* src, typename K::Key* dst, std::size_t n) {
  __m512i v[V];
  const __m512i top = K::Splat(K::kMax);
#pragma GCC unroll 16
  for (int a = 0; a < V; ++a) {
    const std::size_t at = static_cast<std::size_t>(a) * K::kLanes;
    if (at + K::kLanes <= n) {
      v[a] = K::Load(src + at);
    } else if (at < n) {
      v[a] = K::LoadOr(top, K::Low(static_cast<unsigned>(n - at)), src + at);
    } else {
      v[a] = top;
    }
  }
  Network<K, V>(v);
#pragma GCC unroll 16
  for (int a = 0; a < V; ++a) {
    const std::size_t at = static_cast<std::size_t>(a) * K::kLanes;
    if (at + K::kLanes <= n) {
      K::Store(dst + at, v[a]);
    } else if (at < n) {
      K::StoreMasked(dst + at, K::Low(static_cast<unsigned>(n - at)), v[a]);
    }
  }
}

// Pieces of up to this many vectors are sorted in registers (32 vectors are every register).
template <class K>
constexpr int kPieceVectors = 16;
template <class K>
constexpr std::size_t kPieceMost = static_cast<std::size_t>(kPieceVectors<K>) * K::kLanes;

template <class K>
ORB_AVX512 void SortSmall(const typename K::Key* src, typename K::Key* dst, std::size_t n) {
  const std::size_t vectors = (n + K::kLanes - 1) / K::kLanes;
  if (vectors <= 1) {
    SortPiece<K, 1>(src, dst, n);
  } else if (vectors <= 2) {
    SortPiece<K, 2>(src, dst, n);
  } else if (vectors <= 4) {
    SortPiece<K, 4>(src, dst, n);
  } else if (vectors <= 8) {
    SortPiece<K, 8>(src, dst, n);
  } else if (vectors <= 16 || kPieceVectors<K> == 16) {
    SortPiece<K, 16>(src, dst, n);
  } else {
    SortPiece<K, kPieceVectors<K>>(src, dst, n);
  }
}

// Deals the n keys of src into dst: those below the pivot (at or below, with or_equal) to the
// front in their order, the others to the back. Answers how many went to the front. The front
// is written a whole vector at a time: what lies past its count is room not yet dealt.
template <class K>
ORB_AVX512 std::size_t Partition(const typename K::Key* src, typename K::Key* dst, std::size_t n,
                                 std::uint64_t pivot, bool or_equal) {
  const __m512i p = K::Splat(pivot);
  std::size_t left = 0;
  std::size_t right = n;
  std::size_t i = 0;
  // Two vectors a step: their compares and compressions overlap, and only the counts chain.
  for (; i + 2 * K::kLanes <= n; i += 2 * K::kLanes) {
    const __m512i v0 = K::Load(src + i);
    const __m512i v1 = K::Load(src + i + K::kLanes);
    const auto m0 = or_equal ? K::LessOrEqual(v0, p) : K::Less(v0, p);
    const auto m1 = or_equal ? K::LessOrEqual(v1, p) : K::Less(v1, p);
    const auto front0 = static_cast<unsigned>(std::popcount(static_cast<unsigned>(m0)));
    const auto front1 = static_cast<unsigned>(std::popcount(static_cast<unsigned>(m1)));
    const __m512i l0 = K::Compress(m0, v0);
    const __m512i l1 = K::Compress(m1, v1);
    const __m512i r0 = K::Compress(static_cast<typename K::Mask>(~m0), v0);
    const __m512i r1 = K::Compress(static_cast<typename K::Mask>(~m1), v1);
    K::Store(dst + left, l0);
    left += front0;
    K::Store(dst + left, l1);
    left += front1;
    right -= K::kLanes - front0;
    K::StoreMasked(dst + right, K::Low(K::kLanes - front0), r0);
    right -= K::kLanes - front1;
    K::StoreMasked(dst + right, K::Low(K::kLanes - front1), r1);
  }
  for (; i + K::kLanes <= n; i += K::kLanes) {
    const __m512i v = K::Load(src + i);
    const auto m = or_equal ? K::LessOrEqual(v, p) : K::Less(v, p);
    const auto front = static_cast<unsigned>(std::popcount(static_cast<unsigned>(m)));
    K::Store(dst + left, K::Compress(m, v));
    left += front;
    const unsigned back = K::kLanes - front;
    right -= back;
    K::StoreMasked(dst + right, K::Low(back), K::Compress(static_cast<typename K::Mask>(~m), v));
  }
  if (i < n) {
    const auto rest = static_cast<unsigned>(n - i);
    const auto all = K::Low(rest);
    const __m512i v = K::LoadOr(K::Splat(0), all, src + i);
    const auto m =
        static_cast<typename K::Mask>((or_equal ? K::LessOrEqual(v, p) : K::Less(v, p)) & all);
    const auto front = static_cast<unsigned>(std::popcount(static_cast<unsigned>(m)));
    K::StoreMasked(dst + left, K::Low(front), K::Compress(m, v));
    left += front;
    const unsigned back = rest - front;
    right -= back;
    K::StoreMasked(dst + right, K::Low(back),
                   K::Compress(static_cast<typename K::Mask>(~m & all), v));
  }
  return left;
}

// The median of sixteen keys spread over the run.
template <class K>
ORB_AVX512 std::uint64_t ChoosePivot(const typename K::Key* keys, std::size_t n) {
  alignas(64) typename K::Key sample[16];
  for (std::size_t s = 0; s < 16; ++s) sample[s] = keys[(n / 16) * s + (n / 32)];
  SortPiece<K, 16 / K::kLanes>(sample, sample, 16);
  return sample[8];
}

// Sorts the keys of a run into a. The run lies at a in the elements and at b in the room, at
// the same place; its keys are at b when in_b, else at a. Each partition deals them from one to
// the other.
template <class K>
ORB_AVX512 void QuickSort(typename K::Key* a, typename K::Key* b, std::size_t n, bool in_b,
                          int depth) {
  using Key = typename K::Key;
  for (;;) {
    Key* const at = in_b ? b : a;
    Key* const other = in_b ? a : b;
    if (n <= kPieceMost<K>) {
      if (n > 0) SortSmall<K>(at, a, n);
      return;
    }
    if (depth-- == 0) {  // pivots that keep missing: sort the rest by comparison
      if (in_b) std::memcpy(a, b, n * sizeof(Key));
      std::sort(a, a + n);
      return;
    }
    const std::uint64_t pivot = ChoosePivot<K>(at, n);
    const std::size_t below = Partition<K>(at, other, n, pivot, false);
    if (below == 0) {
      // The pivot is the least key: its copies go to the front, then the rest goes on.
      const std::size_t equal = Partition<K>(other, at, n, pivot, true);
      std::fill(a, a + equal, static_cast<Key>(pivot));
      a += equal;
      b += equal;
      n -= equal;
      continue;
    }
    QuickSort<K>(a, b, below, !in_b, depth);
    a += below;
    b += below;
    n -= below;
    in_b = !in_b;
  }
}

// Order-preserving keys made in place and taken back: signed integers flip the sign bit;
// floats flip every bit when the sign is set and only the sign bit otherwise; descending order
// complements the key.
template <class K, bool Float>
ORB_AVX512_INLINE __m512i ToKey(__m512i x, __m512i sign, bool descending) {
  __m512i mask = sign;
  if constexpr (Float) {
    if constexpr (K::kLanes == 16) {
      mask = _mm512_or_si512(_mm512_srai_epi32(x, 31), sign);
    } else {
      mask = _mm512_or_si512(_mm512_srai_epi64(x, 63), sign);
    }
  }
  const __m512i k = _mm512_xor_si512(x, mask);
  return descending ? _mm512_ternarylogic_epi64(k, k, k, 0x55) : k;
}

template <class K, bool Float>
ORB_AVX512_INLINE __m512i FromKey(__m512i k, __m512i sign, bool descending) {
  if (descending) k = _mm512_ternarylogic_epi64(k, k, k, 0x55);
  __m512i mask = sign;
  if constexpr (Float) {
    const __m512i inverted = _mm512_ternarylogic_epi64(k, k, k, 0x55);
    if constexpr (K::kLanes == 16) {
      mask = _mm512_or_si512(_mm512_srai_epi32(inverted, 31), sign);
    } else {
      mask = _mm512_or_si512(_mm512_srai_epi64(inverted, 63), sign);
    }
  }
  return _mm512_xor_si512(k, mask);
}

template <class K, bool Float>
ORB_AVX512 void Transform(typename K::Key* p, std::size_t n, bool descending, bool to_keys) {
  const __m512i sign = K::Splat(std::uint64_t{1} << (K::kLanes == 16 ? 31 : 63));
  std::size_t i = 0;
  for (; i + K::kLanes <= n; i += K::kLanes) {
    const __m512i x = K::Load(p + i);
    K::Store(p + i, to_keys ? ToKey<K, Float>(x, sign, descending)
                            : FromKey<K, Float>(x, sign, descending));
  }
  if (i < n) {
    const auto m = K::Low(static_cast<unsigned>(n - i));
    const __m512i x = K::LoadOr(K::Splat(0), m, p + i);
    K::StoreMasked(
        p + i, m,
        to_keys ? ToKey<K, Float>(x, sign, descending) : FromKey<K, Float>(x, sign, descending));
  }
}

template <class K, bool Float>
ORB_AVX512 void SortAs(void* data, void* spare, std::size_t n, bool descending, int depth) {
  auto* a = static_cast<typename K::Key*>(data);
  auto* b = static_cast<typename K::Key*>(spare);
  Transform<K, Float>(a, n, descending, true);
  QuickSort<K>(a, b, n, false, depth);
  Transform<K, Float>(a, n, descending, false);
}

}  // namespace

bool VectorSortAvailable() noexcept {
  return frame::CpuHas(frame::cpu::kAvx512 | frame::cpu::kPopcnt | frame::cpu::kBmi1 |
                       frame::cpu::kBmi2);
}

void VectorSort(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                int depth) noexcept {
  if (n < 2) return;
  // Pivots from samples split evenly but for contrived data; past twice the levels an even
  // split needs, the rest goes by comparison.
  if (depth < 0) depth = 2 * static_cast<int>(std::bit_width(n)) + 4;
  switch (kind) {
    case VectorKind::kLong:
      SortAs<Keys32, false>(data, spare, n, descending, depth);
      return;
    case VectorKind::kSingle:
      SortAs<Keys32, true>(data, spare, n, descending, depth);
      return;
    case VectorKind::kDouble:
      SortAs<Keys64, true>(data, spare, n, descending, depth);
      return;
  }
}

#else

bool VectorSortAvailable() noexcept {
  return false;
}
void VectorSort(VectorKind, void*, void*, std::size_t, bool, int) noexcept {}

#endif

}  // namespace orbeline::arrays
