// The vector sort on 512-bit vectors: pieces of up to 32 vectors (512 32-bit keys, 256 64-bit
// ones) sorted in the registers (and a few spills, which cost less than the partition level a
// smaller piece adds), partitions dealt eight lanes at a time by one permutation from a table.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arrays/sorting_vector_levels.h"

#if defined(__x86_64__)
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics fill unused operands from an unset value and then warn of it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Every function from here on is compiled for this level (the kernel's templates included).
#if defined(__clang__)
#pragma clang attribute push(                                                      \
    __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,popcnt,bmi,bmi2"))), \
    apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw,popcnt,bmi,bmi2")
#endif

#include "arrays/sorting_vector_kernel.h"

namespace orbeline::arrays {
namespace {

#define ORB_INLINE __attribute__((always_inline)) inline

// For each mask of eight lanes going to the front: the lanes to gather, those first and the
// others after them, one byte each. One permutation then deals a vector, where two compressions
// would (and they are slow on some of these processors); the indices are widened straight from
// memory, off the chain from the compare to the stores.
struct DealOrder {
  alignas(8) std::uint8_t of[256][8];
};

constexpr DealOrder MakeDealOrder() {
  DealOrder order{};
  for (int m = 0; m < 256; ++m) {
    int slot = 0;
    for (int pass = 0; pass < 2; ++pass) {
      for (int t = 0; t < 8; ++t) {
        if ((((m >> t) & 1) != 0) != (pass == 0)) continue;
        order.of[m][slot++] = static_cast<std::uint8_t>(t);
      }
    }
  }
  return order;
}

constexpr DealOrder kDeal = MakeDealOrder();

ORB_INLINE __m128i OrderBytes(unsigned m) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kDeal.of[m]));
}

ORB_INLINE __m512i Order512(unsigned m) {
  return _mm512_cvtepu8_epi64(OrderBytes(m));
}

ORB_INLINE __m256i Order256(unsigned m) {
  return _mm256_cvtepu8_epi32(OrderBytes(m));
}

// Sixteen lanes have too many masks for a table of orders: 32-bit keys are dealt eight at a
// time on 256-bit vectors by the same table (its indices name 32-bit lanes there).
struct Deal32 {
  using Vec = __m256i;
  using Key = Key32;
  static constexpr int kLanes = 8;
  ORB_INLINE static Vec Load(const Key* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  ORB_INLINE static void Store(Key* p, Vec v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  ORB_INLINE static Vec Splat(Key k) { return _mm256_set1_epi32(k); }
  ORB_INLINE static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
  ORB_INLINE static Vec Not(Vec a) { return _mm256_ternarylogic_epi32(a, a, a, 0x55); }
  ORB_INLINE static Vec ShiftRightSigned(Vec v) { return _mm256_srai_epi32(v, 31); }
  ORB_INLINE static Vec AndMagnitude(Vec v) {
    return _mm256_and_si256(v, _mm256_set1_epi32(INT32_MAX));
  }
  ORB_INLINE static unsigned Below(Vec v, Vec p, bool or_equal) {
    return or_equal ? _mm256_cmple_epi32_mask(v, p) : _mm256_cmplt_epi32_mask(v, p);
  }
  ORB_INLINE static Vec Arrange(Vec v, unsigned m) {
    return _mm256_permutevar8x32_epi32(v, Order256(m));
  }
};

// The parts both lane widths share; B is the bytes of a key (4 or 8), and operations whose lanes
// are wider than 32 bits are given in 32-bit lanes where the exchange is the same.
template <int B>
struct Common512 : VectorOfKeys<64, B, 32> {
  using Vec = __m512i;
  using Key = typename KeyOf<B>::Type;
  static constexpr Key kTop = VectorOfKeys<64, B, 32>::kTop;
  static constexpr bool kWide = B == 8;
  ORB_INLINE static Vec Load(const Key* p) { return _mm512_loadu_si512(p); }
  ORB_INLINE static void Store(Key* p, Vec v) { _mm512_storeu_si512(p, v); }
  ORB_INLINE static Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
  ORB_INLINE static Vec Not(Vec a) { return _mm512_ternarylogic_epi64(a, a, a, 0x55); }
  ORB_INLINE static __mmask16 Low(unsigned count) {
    return static_cast<__mmask16>((1u << count) - 1u);
  }
  ORB_INLINE static Vec Splat(Key k) {
    if constexpr (kWide) return _mm512_set1_epi64(k);
    if constexpr (!kWide) return _mm512_set1_epi32(k);
  }
  ORB_INLINE static Vec AndMagnitude(Vec v) { return _mm512_and_si512(v, Splat(kTop)); }
  ORB_INLINE static Vec LoadTail(const Key* p, unsigned count, Vec fill) {
    if constexpr (kWide) return _mm512_mask_loadu_epi64(fill, static_cast<__mmask8>(Low(count)), p);
    if constexpr (!kWide) return _mm512_mask_loadu_epi32(fill, Low(count), p);
  }
  ORB_INLINE static Vec TailFill(Vec v, unsigned count, Vec fill) {
    return Select(static_cast<unsigned>(Low(count)), fill, v);
  }
  ORB_INLINE static void StoreTail(Key* p, unsigned count, Vec v) {
    if constexpr (kWide) _mm512_mask_storeu_epi64(p, static_cast<__mmask8>(Low(count)), v);
    if constexpr (!kWide) _mm512_mask_storeu_epi32(p, Low(count), v);
  }
  ORB_INLINE static Vec Min(Vec a, Vec b) {
    if constexpr (kWide) return _mm512_min_epi64(a, b);
    if constexpr (!kWide) return _mm512_min_epi32(a, b);
  }
  ORB_INLINE static Vec Max(Vec a, Vec b) {
    if constexpr (kWide) return _mm512_max_epi64(a, b);
    if constexpr (!kWide) return _mm512_max_epi32(a, b);
  }
  ORB_INLINE static Vec ShiftRightSigned(Vec v) {
    if constexpr (kWide) return _mm512_srai_epi64(v, 63);
    if constexpr (!kWide) return _mm512_srai_epi32(v, 31);
  }
  // The lanes in bits from b, the others from a.
  ORB_INLINE static Vec Select(unsigned bits, Vec a, Vec b) {
    if constexpr (kWide) return _mm512_mask_blend_epi64(static_cast<__mmask8>(bits), a, b);
    if constexpr (!kWide) return _mm512_mask_blend_epi32(static_cast<__mmask16>(bits), a, b);
  }
  template <unsigned bits>
  ORB_INLINE static Vec Blend(Vec a, Vec b) {
    return Select(bits, a, b);
  }
  // Lanes g apart exchanged: the same exchange as of 32-bit lanes g * (32-bit lanes a lane) apart.
  template <int g>
  ORB_INLINE static Vec Partner(Vec v) {
    constexpr int g32 = g * (kWide ? 2 : 1);
    if constexpr (g32 == 1) return _mm512_shuffle_epi32(v, _MM_PERM_CDAB);
    if constexpr (g32 == 2) return _mm512_shuffle_epi32(v, _MM_PERM_BADC);
    if constexpr (g32 == 4) return _mm512_shuffle_i32x4(v, v, 0xB1);
    if constexpr (g32 == 8) return _mm512_shuffle_i32x4(v, v, 0x4E);
  }
};

struct Keys32 : Common512<4> {
  template <int G>
  ORB_INLINE static Vec Mirror(Vec v) {
    if constexpr (G == 2) return _mm512_shuffle_epi32(v, _MM_PERM_CDAB);
    if constexpr (G == 4) return _mm512_shuffle_epi32(v, _MM_PERM_ABCD);
    if constexpr (G == 8) {
      return _mm512_permutexvar_epi32(
          _mm512_set_epi32(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7), v);
    }
    if constexpr (G == 16) {
      return _mm512_permutexvar_epi32(
          _mm512_set_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), v);
    }
  }
  ORB_INLINE static Vec RiffleLow(Vec x, Vec y) {
    return _mm512_permutex2var_epi32(
        x, _mm512_set_epi32(23, 7, 22, 6, 21, 5, 20, 4, 19, 3, 18, 2, 17, 1, 16, 0), y);
  }
  ORB_INLINE static Vec RiffleHigh(Vec x, Vec y) {
    return _mm512_permutex2var_epi32(
        x, _mm512_set_epi32(31, 15, 30, 14, 29, 13, 28, 12, 27, 11, 26, 10, 25, 9, 24, 8), y);
  }
  using Deal = Deal32;
};

struct Keys64 : Common512<8> {
  // The one of a and b that is not c (c being one of them): a ^ b ^ c (the pieces of 32-bit
  // keys measured slower with it).
  ORB_INLINE static Vec OtherOf(Vec a, Vec b, Vec c) {
    return _mm512_ternarylogic_epi64(a, b, c, 0x96);
  }
  template <int G>
  ORB_INLINE static Vec Mirror(Vec v) {
    if constexpr (G == 2) return _mm512_shuffle_epi32(v, _MM_PERM_BADC);
    if constexpr (G == 4) return _mm512_permutex_epi64(v, 0x1B);
    if constexpr (G == 8)
      return _mm512_permutexvar_epi64(_mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7), v);
  }
  ORB_INLINE static Vec RiffleLow(Vec x, Vec y) {
    return _mm512_permutex2var_epi64(x, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), y);
  }
  ORB_INLINE static Vec RiffleHigh(Vec x, Vec y) {
    return _mm512_permutex2var_epi64(x, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), y);
  }
  ORB_INLINE static unsigned Below(Vec v, Vec p, bool or_equal) {
    return or_equal ? _mm512_cmple_epi64_mask(v, p) : _mm512_cmplt_epi64_mask(v, p);
  }
  ORB_INLINE static Vec Arrange(Vec v, unsigned m) {
    return _mm512_permutexvar_epi64(Order512(m), v);
  }
  ORB_INLINE static void DealStore(Key* p, Vec v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_castsi512_si256(v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 4), _mm512_extracti64x4_epi64(v, 1));
  }
  using Deal = Keys64;
};

#undef ORB_INLINE

}  // namespace

void VectorSortAvx512(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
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
