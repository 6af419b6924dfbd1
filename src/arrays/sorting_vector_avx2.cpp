// The vector sort on 256-bit vectors, for processors without AVX-512: eight 32-bit or four
// 64-bit keys to a register. Without a compress instruction a partition puts each vector's keys
// in order of their side by one permutation from a table, then stores the whole vector at both
// ends. Pieces of up to sixteen vectors are sorted in registers, more than the sixteen registers
// hold: the spills cost less than the partition level that a smaller piece would add.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arrays/sorting_vector_levels.h"

#if defined(__x86_64__)
#include <immintrin.h>

// Every function from here on is compiled for this level (the kernel's templates included).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt,bmi,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi,bmi2")
#endif

#include "arrays/sorting_vector_kernel.h"

namespace orbeline::arrays {
namespace {

#define ORB_INLINE __attribute__((always_inline)) inline

// For each mask of the lanes going to the front: the 32-bit lanes to gather, those lanes first
// and the others after them, as eight 4-bit indices (lane j in bits 4j to 4j + 3). Lanes of
// 64-bit keys (four to a vector, masks below 16) are named by their two 32-bit halves.
struct DealOrder {
  std::uint32_t of[256];
};

constexpr DealOrder MakeDealOrder(int lanes) {
  DealOrder order{};
  const int halves = 8 / lanes;
  for (int m = 0; m < (1 << lanes); ++m) {
    std::uint32_t entry = 0;
    int slot = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (int t = 0; t < lanes; ++t) {
        if ((((m >> t) & 1) != 0) != (pass == 0)) continue;
        for (int h = 0; h < halves; ++h) {
          entry |= static_cast<std::uint32_t>(t * halves + h) << (4 * slot);
          ++slot;
        }
      }
    }
    order.of[m] = entry;
  }
  return order;
}

template <int L>
constexpr DealOrder kDeal = MakeDealOrder(L);

ORB_INLINE __m256i DealPermutation(std::uint32_t entry) {
  return _mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(entry)),
                           _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28));
}

// The parts both lane widths share; B is the bytes of a key (4 or 8). Masks, blends and exchanges
// of 64-bit lanes are given in 32-bit lanes, each 64-bit lane as its two halves.
template <int B>
struct Common256 : VectorOfKeys<32, B, 16> {
  using Vec = __m256i;
  using Key = typename KeyOf<B>::Type;
  static constexpr int kLanes = 32 / B;
  static constexpr Key kTop = VectorOfKeys<32, B, 16>::kTop;
  static constexpr int kHalves = B / 4;  // 32-bit lanes to a lane
  ORB_INLINE static Vec Load(const Key* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  ORB_INLINE static void Store(Key* p, Vec v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  ORB_INLINE static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
  ORB_INLINE static Vec Not(Vec a) { return _mm256_xor_si256(a, _mm256_set1_epi32(-1)); }
  ORB_INLINE static Vec Splat(Key k) {
    if constexpr (kHalves == 2) return _mm256_set1_epi64x(k);
    if constexpr (kHalves == 1) return _mm256_set1_epi32(k);
  }
  ORB_INLINE static Vec AndMagnitude(Vec v) { return _mm256_and_si256(v, Splat(kTop)); }
  // All ones in the first count lanes (32-bit half h belongs to lane h / kHalves).
  ORB_INLINE static Vec FirstLanes(unsigned count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count) * kHalves),
                              _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  ORB_INLINE static Vec LoadTail(const Key* p, unsigned count, Vec fill) {
    const Vec m = FirstLanes(count);
    return _mm256_blendv_epi8(fill, _mm256_maskload_epi32(reinterpret_cast<const int*>(p), m), m);
  }
  ORB_INLINE static Vec TailFill(Vec v, unsigned count, Vec fill) {
    return _mm256_blendv_epi8(fill, v, FirstLanes(count));
  }
  ORB_INLINE static void StoreTail(Key* p, unsigned count, Vec v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(count), v);
  }
  // The 32-bit lanes of the lanes in bits.
  static constexpr int Halves(unsigned bits) {
    int wide = 0;
    for (int t = 0; t < kLanes; ++t) {
      if ((bits >> t) & 1u) wide |= ((1 << kHalves) - 1) << (kHalves * t);
    }
    return wide;
  }
  template <unsigned bits>
  ORB_INLINE static Vec Blend(Vec a, Vec b) {
    return _mm256_blend_epi32(a, b, Halves(bits));
  }
  template <int g>
  ORB_INLINE static Vec Partner(Vec v) {
    constexpr int g32 = g * kHalves;
    if constexpr (g32 == 1) return _mm256_shuffle_epi32(v, 0xB1);
    if constexpr (g32 == 2) return _mm256_shuffle_epi32(v, 0x4E);
    if constexpr (g32 == 4) return _mm256_permute4x64_epi64(v, 0x4E);
  }
  ORB_INLINE static Vec Arrange(Vec v, unsigned m) {
    return _mm256_permutevar8x32_epi32(v, DealPermutation(kDeal<kLanes>.of[m]));
  }
};

struct Keys32 : Common256<4> {
  ORB_INLINE static Vec Min(Vec a, Vec b) { return _mm256_min_epi32(a, b); }
  ORB_INLINE static Vec Max(Vec a, Vec b) { return _mm256_max_epi32(a, b); }
  ORB_INLINE static Vec ShiftRightSigned(Vec v) { return _mm256_srai_epi32(v, 31); }
  template <int G>
  ORB_INLINE static Vec Mirror(Vec v) {
    if constexpr (G == 2) return _mm256_shuffle_epi32(v, 0xB1);
    if constexpr (G == 4) return _mm256_shuffle_epi32(v, 0x1B);
    if constexpr (G == 8) {
      return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
  }
  ORB_INLINE static Vec RiffleLow(Vec x, Vec y) {
    return _mm256_permute2x128_si256(_mm256_unpacklo_epi32(x, y), _mm256_unpackhi_epi32(x, y),
                                     0x20);
  }
  ORB_INLINE static Vec RiffleHigh(Vec x, Vec y) {
    return _mm256_permute2x128_si256(_mm256_unpacklo_epi32(x, y), _mm256_unpackhi_epi32(x, y),
                                     0x31);
  }
  // The lanes below the pivot (at or below, with or_equal), one bit each.
  ORB_INLINE static unsigned Below(Vec v, Vec p, bool or_equal) {
    if (or_equal) {
      return ~static_cast<unsigned>(
                 _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(v, p)))) &
             0xFFu;
    }
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(p, v))));
  }
  using Deal = Keys32;
};

struct Keys64 : Common256<8> {
  ORB_INLINE static Vec Min(Vec a, Vec b) {
    return _mm256_blendv_epi8(a, b, _mm256_cmpgt_epi64(a, b));
  }
  ORB_INLINE static Vec Max(Vec a, Vec b) {
    return _mm256_blendv_epi8(b, a, _mm256_cmpgt_epi64(a, b));
  }
  ORB_INLINE static Vec ShiftRightSigned(Vec v) {
    return _mm256_cmpgt_epi64(_mm256_setzero_si256(), v);
  }
  template <int G>
  ORB_INLINE static Vec Mirror(Vec v) {
    if constexpr (G == 2) return _mm256_shuffle_epi32(v, 0x4E);
    if constexpr (G == 4) return _mm256_permute4x64_epi64(v, 0x1B);
  }
  ORB_INLINE static Vec RiffleLow(Vec x, Vec y) {
    return _mm256_permute2x128_si256(_mm256_unpacklo_epi64(x, y), _mm256_unpackhi_epi64(x, y),
                                     0x20);
  }
  ORB_INLINE static Vec RiffleHigh(Vec x, Vec y) {
    return _mm256_permute2x128_si256(_mm256_unpacklo_epi64(x, y), _mm256_unpackhi_epi64(x, y),
                                     0x31);
  }
  ORB_INLINE static unsigned Below(Vec v, Vec p, bool or_equal) {
    if (or_equal) {
      return ~static_cast<unsigned>(
                 _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(v, p)))) &
             0xFu;
    }
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(p, v))));
  }
  using Deal = Keys64;
};

#undef ORB_INLINE

}  // namespace

void VectorSortAvx2(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                    int depth) noexcept {
  SortKind<Keys32, Keys64>(kind, data, spare, n, descending, depth);
}

}  // namespace orbeline::arrays

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
