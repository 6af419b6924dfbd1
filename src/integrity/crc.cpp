#include "integrity/crc.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_CRC_X86 1
#endif

#include "frame/call_conventions.h"
#include "frame/cpu_features.h"
#include "frame/crc_table.h"
#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/environment.h"
#include "platform/file_transfer.h"

namespace orbeline::integrity {
namespace {

// Slice k answers the register contribution of a byte that still has k bytes to travel; slice 0
// is the library's one table.
constexpr std::array<std::array<std::uint32_t, 256>, 8> BuildSlices() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  t[0] = frame::kCrcTable;
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
  }
  return t;
}
constexpr auto kSlices = BuildSlices();

std::uint32_t SliceBy8(std::uint32_t crc, const std::uint8_t* p, std::size_t n) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    while (n >= 8) {
      std::uint32_t lo;
      std::uint32_t hi;
      std::memcpy(&lo, p, 4);
      std::memcpy(&hi, p + 4, 4);
      lo ^= crc;
      crc = kSlices[7][lo & 0xFFu] ^ kSlices[6][(lo >> 8) & 0xFFu] ^
            kSlices[5][(lo >> 16) & 0xFFu] ^ kSlices[4][lo >> 24] ^ kSlices[3][hi & 0xFFu] ^
            kSlices[2][(hi >> 8) & 0xFFu] ^ kSlices[1][(hi >> 16) & 0xFFu] ^ kSlices[0][hi >> 24];
      p += 8;
      n -= 8;
    }
  }
  while (n-- > 0) crc = (crc >> 8) ^ kSlices[0][(crc ^ *p++) & 0xFFu];
  return crc;
}

#ifdef ORB_CRC_X86

// x^n modulo the polynomial, bit-reflected and shifted left by one: the multiplier that moves a
// 64-bit lane n - 32 bits further along the message (n + 32 for the lane that comes first).
constexpr std::uint64_t FoldConstant(unsigned n) {
  std::uint64_t r = 1;
  for (unsigned i = 0; i < n; ++i) {
    r <<= 1;
    if (r >> 32) r ^= 0x104C11DB7ull;
  }
  std::uint64_t reflected = 0;
  for (int bit = 0; bit < 32; ++bit) {
    if (r & (1ull << bit)) reflected |= 1ull << (31 - bit);
  }
  return reflected << 1;
}
// Folding distances: 4 x 128 bits for the four-lane loop, 8 x 128 for the wide loop, 16 x 128
// for the 512-bit loop, and those that gather accumulators and lanes into one.
constexpr std::uint64_t kFold512Lo = FoldConstant(512 + 32);
constexpr std::uint64_t kFold512Hi = FoldConstant(512 - 32);
constexpr std::uint64_t kFold1024Lo = FoldConstant(1024 + 32);
constexpr std::uint64_t kFold1024Hi = FoldConstant(1024 - 32);
constexpr std::uint64_t kFold384Lo = FoldConstant(384 + 32);
constexpr std::uint64_t kFold384Hi = FoldConstant(384 - 32);
constexpr std::uint64_t kFold256Lo = FoldConstant(256 + 32);
constexpr std::uint64_t kFold256Hi = FoldConstant(256 - 32);
constexpr std::uint64_t kFold128Lo = FoldConstant(128 + 32);
constexpr std::uint64_t kFold128Hi = FoldConstant(128 - 32);
constexpr std::uint64_t kFold192Lo = FoldConstant(192 + 32);
constexpr std::uint64_t kFold192Hi = FoldConstant(192 - 32);
constexpr std::uint64_t kFold320Lo = FoldConstant(320 + 32);
constexpr std::uint64_t kFold320Hi = FoldConstant(320 - 32);
constexpr std::uint64_t kFold448Lo = FoldConstant(448 + 32);
constexpr std::uint64_t kFold448Hi = FoldConstant(448 - 32);

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k,
                                                             __m128i next) noexcept {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load128(const std::uint8_t* p) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The register after 16 bytes of message from a zero register (the folded remainder has the
// preset applied already): 128 bits folded to 96, then one Barrett reduction of all 96, where a
// table would take sixteen dependent look-ups.
//
// floor(x^96 / P) has 65 terms, x^64 to x^0. The quotient of a 96-bit value V by P is
// floor(floor(V / x^32) * floor(x^96 / P) / x^64); the x^0 term's share has degree below 64 and
// falls away, so the other 64 terms make the multiplier, bit-reflected with bit i standing for
// x^(64 - i) (the x^64 term, bit 0, puts V's first 64 bits into the quotient as they are).
constexpr std::uint64_t BarrettQuotient96() {
  constexpr std::uint64_t kP = 0x104C11DB7ull;
  // Long division of x^96 by P, one quotient bit at a time from x^64 down, the remainder kept
  // in its top 33 bits.
  std::uint64_t quotient = 0;      // its x^64 .. x^1 terms, bit k - 1 standing for x^k
  std::uint64_t rem = 1ull << 32;  // the remainder's top 33 coefficients, x^96 at the start
  for (int k = 64; k >= 0; --k) {
    const bool bit = (rem >> 32) & 1u;
    if (bit) rem ^= kP;
    if (bit && k >= 1) quotient |= 1ull << (k - 1);
    rem <<= 1;
  }
  std::uint64_t reflected = 0;
  for (int i = 0; i < 64; ++i) {
    if (quotient & (1ull << (63 - i))) reflected |= 1ull << i;  // x^(64 - i) is bit 63 - i
  }
  return reflected;
}
constexpr std::uint64_t kBarrettQuotient96 = BarrettQuotient96();
static_assert(kBarrettQuotient96 == 0xB4E5B025F7011641ull);
constexpr std::uint64_t kBarrettPolynomial = 0x1DB710641ull;  // P, reflected, shifted by one

// The last step alone, for a remainder already folded to 96 bits (the 512-bit path does the
// first step in a lane that is otherwise idle): the quotient of its first 64 bits, times P,
// cancels them, and the last 32 are the remainder. Two dependent multiplications, where the
// classic way (96 to 64, then a Barrett step on 64) takes three.
__attribute__((target("pclmul,sse4.1"))) inline std::uint32_t Reduce96(__m128i x) noexcept {
  const __m128i k = _mm_set_epi64x(static_cast<long long>(kBarrettPolynomial),
                                   static_cast<long long>(kBarrettQuotient96));
  const __m128i quotient = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i product = _mm_clmulepi64_si128(quotient, k, 0x10);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(product, x), 2));
}

__attribute__((target("pclmul,sse4.1"))) inline std::uint32_t Reduce128(__m128i x) noexcept {
  const __m128i k96 = _mm_set_epi64x(static_cast<long long>(kFold128Hi), 0);
  return Reduce96(_mm_xor_si128(_mm_clmulepi64_si128(x, k96, 0x10), _mm_srli_si128(x, 8)));
}

// Byte-shuffle controls (0x80 makes a zero byte) for a remainder followed by r more bytes, read
// 16 from r: the remainder's first r bytes placed at the end of a lane of their own; read 16
// from 16 + r: its other bytes moved r places to the front, the r places left at the end marked
// (the top bit) for the new bytes.
constexpr std::uint8_t kShiftShuffle[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// Folds what is left in steps of 16 bytes; the last 1 to 15 bytes join the remainder as one more
// 16-byte step (the remainder's first bytes folded on as a lane of their own, the rest followed
// by the new bytes, read as the data's last 16 bytes), where a table would take a dependent
// look-up per byte. Needs the 16 bytes before p + n to be data.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FinishLanes(__m128i x, const std::uint8_t* p,
                                                                   std::size_t n) noexcept {
  const __m128i k128 =
      _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
  while (n >= 16) {
    x = Fold(x, k128, Load128(p));
    p += 16;
    n -= 16;
  }
  if (n > 0) {
    const __m128i front = Load128(kShiftShuffle + n);
    const __m128i back = Load128(kShiftShuffle + 16 + n);
    const __m128i moved_on = _mm_shuffle_epi8(x, front);
    const __m128i rest = _mm_blendv_epi8(_mm_shuffle_epi8(x, back), Load128(p + n - 16), back);
    x = Fold(moved_on, k128, rest);
  }
  return Reduce128(x);
}

// Loads asked for this far ahead keep memory streaming under the folds of the wide loops, only
// while the data goes on that far (asking beyond its end fetches lines no one reads). Measured
// on 256 MB: the 512-bit loop reads memory fastest 3 to 4 KB ahead, the 256-bit loop (bound by
// its multiplications) at 2 KB.
constexpr std::size_t kWideAhead = 2048;
constexpr std::size_t kAvx512Ahead = 4096;

// Needs n >= 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldBy4(std::uint32_t crc,
                                                               const std::uint8_t* p,
                                                               std::size_t n) noexcept {
  const __m128i k512 =
      _mm_set_epi64x(static_cast<long long>(kFold512Hi), static_cast<long long>(kFold512Lo));
  const __m128i k128 =
      _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
  __m128i x0 = _mm_xor_si128(Load128(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load128(p + 16);
  __m128i x2 = Load128(p + 32);
  __m128i x3 = Load128(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    x0 = Fold(x0, k512, Load128(p));
    x1 = Fold(x1, k512, Load128(p + 16));
    x2 = Fold(x2, k512, Load128(p + 32));
    x3 = Fold(x3, k512, Load128(p + 48));
    p += 64;
    n -= 64;
  }
  __m128i x = Fold(x0, k128, x1);
  x = Fold(x, k128, x2);
  x = Fold(x, k128, x3);
  return FinishLanes(x, p, n);
}

// Needs n >= 128: four 256-bit accumulators, eight 128-bit lanes in message order. Written
// without helpers taking or giving 256-bit values, which would cross an ABI boundary.
__attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1"))) std::uint32_t FoldWide(
    std::uint32_t crc, const std::uint8_t* p, std::size_t n) noexcept {
  const __m256i k1024 =
      _mm256_set_epi64x(static_cast<long long>(kFold1024Hi), static_cast<long long>(kFold1024Lo),
                        static_cast<long long>(kFold1024Hi), static_cast<long long>(kFold1024Lo));
#define ORB_LOAD256(q) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q))
#define ORB_FOLD256(y, q)                                                          \
  y = _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(y, k1024, 0x00),  \
                                        _mm256_clmulepi64_epi128(y, k1024, 0x11)), \
                       ORB_LOAD256(q))
  __m256i y0 = _mm256_xor_si256(ORB_LOAD256(p),
                                _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m256i y1 = ORB_LOAD256(p + 32);
  __m256i y2 = ORB_LOAD256(p + 64);
  __m256i y3 = ORB_LOAD256(p + 96);
  p += 128;
  n -= 128;
  while (n >= 128 + kWideAhead) {
    const char* ahead = reinterpret_cast<const char*>(p) + kWideAhead;
    _mm_prefetch(ahead, _MM_HINT_T0);
    _mm_prefetch(ahead + 64, _MM_HINT_T0);
    ORB_FOLD256(y0, p);
    ORB_FOLD256(y1, p + 32);
    ORB_FOLD256(y2, p + 64);
    ORB_FOLD256(y3, p + 96);
    p += 128;
    n -= 128;
  }
  while (n >= 128) {
    ORB_FOLD256(y0, p);
    ORB_FOLD256(y1, p + 32);
    ORB_FOLD256(y2, p + 64);
    ORB_FOLD256(y3, p + 96);
    p += 128;
    n -= 128;
  }
#undef ORB_FOLD256
#undef ORB_LOAD256
  const __m128i k128 =
      _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
  __m128i x = _mm256_castsi256_si128(y0);
  x = Fold(x, k128, _mm256_extracti128_si256(y0, 1));
  x = Fold(x, k128, _mm256_castsi256_si128(y1));
  x = Fold(x, k128, _mm256_extracti128_si256(y1, 1));
  x = Fold(x, k128, _mm256_castsi256_si128(y2));
  x = Fold(x, k128, _mm256_extracti128_si256(y2, 1));
  x = Fold(x, k128, _mm256_castsi256_si128(y3));
  x = Fold(x, k128, _mm256_extracti128_si256(y3, 1));
  return FinishLanes(x, p, n);
}

// GCC 12's casts and extractions of 512-bit values pass an "undefined" operand that it then
// warns of; the operand is never read.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define ORB_AVX512_TARGET \
  __attribute__((target("avx512f,avx512vl,avx512dq,avx512bw,vpclmulqdq,avx2,pclmul,sse4.1")))

// A fold's two multipliers (moving 128-bit lanes on by kBits) in each lane of a 512-bit vector.
template <unsigned kBits>
ORB_AVX512_TARGET __attribute__((always_inline)) inline __m512i FoldBy512() noexcept {
  constexpr auto lo = static_cast<long long>(FoldConstant(kBits + 32));
  constexpr auto hi = static_cast<long long>(FoldConstant(kBits - 32));
  return _mm512_set_epi64(hi, lo, hi, lo, hi, lo, hi, lo);
}

#define ORB_LOAD512(q) _mm512_loadu_si512(reinterpret_cast<const void*>(q))
#define ORB_FOLD512(z, k, next)                                       \
  z = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, k, 0x00), \
                                _mm512_clmulepi64_epi128(z, k, 0x11), next, 0x96)
#define ORB_PREFETCH(q) _mm_prefetch(reinterpret_cast<const char*>(q), _MM_HINT_T0)

// The end of the 512-bit paths: z0 holds the message so far as four 128-bit lanes in message
// order, and n more bytes follow at p (the 16 bytes before p + n being data).
ORB_AVX512_TARGET __attribute__((always_inline)) inline std::uint32_t FinishAvx512(
    __m512i z0, const std::uint8_t* p, std::size_t n) noexcept {
  const __m512i k512 = FoldBy512<512>();
  while (n >= 64) {
    ORB_FOLD512(z0, k512, ORB_LOAD512(p));
    p += 64;
    n -= 64;
  }
  // The four lanes into one the same way, their XOR taken in registers (a trip through memory
  // waits on the store): the upper half onto the lower, then lane 1 onto lane 0.
  if (n == 0) {
    // Nothing left to fold: the last lane takes the reduction's first step (to 96 bits) in the
    // place of the product it does not need, and the first three are moved on by 64 bits more
    // (448, 320 and 192) to meet it there.
    const __m512i last_k =
        _mm512_set_epi64(0, static_cast<long long>(kFold128Hi), static_cast<long long>(kFold192Hi),
                         static_cast<long long>(kFold192Lo), static_cast<long long>(kFold320Hi),
                         static_cast<long long>(kFold320Lo), static_cast<long long>(kFold448Hi),
                         static_cast<long long>(kFold448Lo));
    z0 = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z0, last_k, 0x00),
                                   _mm512_clmulepi64_epi128(z0, last_k, 0x11),
                                   _mm512_maskz_mov_epi64(0x40, _mm512_bsrli_epi128(z0, 8)), 0x96);
    const __m256i y =
        _mm256_xor_si256(_mm512_castsi512_si256(z0), _mm512_extracti64x4_epi64(z0, 1));
    return Reduce96(_mm_xor_si128(_mm256_castsi256_si128(y), _mm256_extracti128_si256(y, 1)));
  }
  // Otherwise the first three are moved on by 384, 256 and 128 bits onto the last.
  const __m512i lanes_k =
      _mm512_set_epi64(0, 0, static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo),
                       static_cast<long long>(kFold256Hi), static_cast<long long>(kFold256Lo),
                       static_cast<long long>(kFold384Hi), static_cast<long long>(kFold384Lo));
  z0 = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z0, lanes_k, 0x00),
                                 _mm512_clmulepi64_epi128(z0, lanes_k, 0x11),
                                 _mm512_maskz_mov_epi64(0xC0, z0), 0x96);
  const __m256i y = _mm256_xor_si256(_mm512_castsi512_si256(z0), _mm512_extracti64x4_epi64(z0, 1));
  const __m128i x = _mm_xor_si128(_mm256_castsi256_si128(y), _mm256_extracti128_si256(y, 1));
  return FinishLanes(x, p, n);
}

// Needs n >= 256: four 512-bit accumulators, sixteen 128-bit lanes in message order, 256 bytes
// a step; each fold's three-way XOR is one ternary-logic instruction.
ORB_AVX512_TARGET std::uint32_t FoldAvx512(std::uint32_t crc, const std::uint8_t* p,
                                           std::size_t n) noexcept {
  const __m512i k2048 = FoldBy512<2048>();
  const __m512i k512 = FoldBy512<512>();
  __m512i z0 = _mm512_xor_si512(ORB_LOAD512(p),
                                _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m512i z1 = ORB_LOAD512(p + 64);
  __m512i z2 = ORB_LOAD512(p + 128);
  __m512i z3 = ORB_LOAD512(p + 192);
  p += 256;
  n -= 256;
  while (n >= 256 + kAvx512Ahead) {
    ORB_PREFETCH(p + kAvx512Ahead);
    ORB_PREFETCH(p + kAvx512Ahead + 64);
    ORB_PREFETCH(p + kAvx512Ahead + 128);
    ORB_PREFETCH(p + kAvx512Ahead + 192);
    ORB_FOLD512(z0, k2048, ORB_LOAD512(p));
    ORB_FOLD512(z1, k2048, ORB_LOAD512(p + 64));
    ORB_FOLD512(z2, k2048, ORB_LOAD512(p + 128));
    ORB_FOLD512(z3, k2048, ORB_LOAD512(p + 192));
    p += 256;
    n -= 256;
  }
  while (n >= 256) {
    ORB_FOLD512(z0, k2048, ORB_LOAD512(p));
    ORB_FOLD512(z1, k2048, ORB_LOAD512(p + 64));
    ORB_FOLD512(z2, k2048, ORB_LOAD512(p + 128));
    ORB_FOLD512(z3, k2048, ORB_LOAD512(p + 192));
    p += 256;
    n -= 256;
  }
  // The four accumulators into one, each moved on by its own distance at once (the chain of
  // dependent folds is what short data waits on), then what is left in steps of 64 bytes.
  const __m512i k1536 = FoldBy512<1536>();
  const __m512i k1024 = FoldBy512<1024>();
  const __m512i a = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z0, k1536, 0x00),
                                              _mm512_clmulepi64_epi128(z0, k1536, 0x11), z3, 0x96);
  const __m512i b = _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z1, k1024, 0x00),
                                              _mm512_clmulepi64_epi128(z1, k1024, 0x11),
                                              _mm512_clmulepi64_epi128(z2, k512, 0x00), 0x96);
  z0 = _mm512_ternarylogic_epi64(a, b, _mm512_clmulepi64_epi128(z2, k512, 0x11), 0x96);
  return FinishAvx512(z0, p, n);
}

// The affine path. The affine instruction applies one 8 x 8 bit matrix to every byte of a 64-bit
// lane, while a CRC needs a different map for each byte's distance from the end. So each of the
// 64 offsets within a 64-byte line is taken as a stream of its own: all 64 bytes of one line are
// then the same number of lines from the end of their streams, and one matrix per line (and
// output byte) serves the whole line. Four such products and the XORs are about half the work
// of the multiplier's fold for a line, and the multiplier, which alone bounds folding, is left
// to join the blocks.
//
// In a block of up to kAffineLines lines, the register of byte b on the line with d lines after
// it, at offset i, is b's register moved on by 64 d + 64 - i zero bytes. That is split into b
// moved on by 64 d - 3 bytes (the matrices, four output bytes each) and then by 67 - i, which is
// what a register laid as four message bytes ending at offset i of the last line does, followed
// by the rest of that line. So the block's register is that of one line (and three bytes before
// it) built from the streams' registers, which the folds then take as data.
constexpr std::size_t kAffineLines = 128;
// Below these the folds' shorter set-up wins (measured with the paired benchmark): from 1 KB
// when the data starts on a 64-byte boundary, from 1.5 KB when the first line is part data.
constexpr std::size_t kAffineFromBoundary = 1024;
constexpr std::size_t kAffineFrom = 1536;

constexpr std::uint32_t ZeroByteOn(std::uint32_t r) {
  return (r >> 8) ^ kSlices[0][r & 0xFFu];
}

// The register one zero byte before r: the table's entries differ in their top byte, which
// names the entry a step added.
constexpr std::uint32_t ZeroByteBack(std::uint32_t r) {
  for (std::uint32_t i = 0; i < 256; ++i) {
    if ((kSlices[0][i] >> 24) == (r >> 24)) return ((r ^ kSlices[0][i]) << 8) | i;
  }
  return 0;
}

struct AffineMatrices {
  // [d][k]: output byte k of the register of a byte on a line with d lines after it in the block;
  // row i of a matrix (output bit i) in byte 7 - i, as the instruction reads it.
  std::uint64_t m[kAffineLines][4];
};

constexpr AffineMatrices BuildAffineMatrices() {
  AffineMatrices a{};
  std::uint32_t basis[8] = {};  // the register of each single bit, moved on 64 d - 3 bytes
  for (unsigned j = 0; j < 8; ++j) {
    basis[j] = ZeroByteBack(ZeroByteBack(ZeroByteBack(1u << j)));
  }
  for (std::size_t d = 0; d < kAffineLines; ++d) {
    if (d > 0) {
      for (auto& v : basis) {
        for (int step = 0; step < 64; ++step) v = ZeroByteOn(v);
      }
    }
    for (unsigned k = 0; k < 4; ++k) {
      std::uint64_t matrix = 0;
      for (unsigned i = 0; i < 8; ++i) {
        std::uint64_t row = 0;
        for (unsigned j = 0; j < 8; ++j)
          row |= static_cast<std::uint64_t>((basis[j] >> (8 * k + i)) & 1u) << j;
        matrix |= row << (8 * (7 - i));
      }
      a.m[d][k] = matrix;
    }
  }
  return a;
}
constexpr AffineMatrices kAffine = BuildAffineMatrices();
static_assert(ZeroByteBack(ZeroByteOn(0x12345678u)) == 0x12345678u);

#define ORB_AFFINE_TARGET                                                          \
  __attribute__((                                                                  \
      target("avx512f,avx512vl,avx512dq,avx512bw,avx512vbmi,gfni,vpclmulqdq,avx2," \
             "pclmul,sse4.1")))

// 0 to 63, byte i holding i.
ORB_AFFINE_TARGET __attribute__((always_inline)) inline __m512i ByteIndices() noexcept {
  return _mm512_set_epi64(0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928,
                          0x2726252423222120, 0x1F1E1D1C1B1A1918, 0x1716151413121110,
                          0x0F0E0D0C0B0A0908, 0x0706050403020100);
}

// Matrix k of a row in every lane. Clang 14 writes the displacement of this instruction's
// broadcast operand unscaled (the processor then reads eight times as far), so there the
// broadcast stays an instruction of its own, as GCC makes it anyway.
ORB_AFFINE_TARGET __attribute__((always_inline)) inline __m512i AffineMatrix(
    const std::uint64_t* row, int k) noexcept {
  __m512i m = _mm512_set1_epi64(static_cast<long long>(row[k]));
#if defined(__clang__)
  __asm__("" : "+v"(m));
#endif
  return m;
}

#define ORB_AFFINE(x, row, k) _mm512_gf2p8affine_epi64_epi8(x, AffineMatrix(row, k), 0)

// One block of `lines` lines (at least one) at p, whose first line is x: its register as the
// last line of a message (four 128-bit lanes, as the folds hold it).
template <bool kAsk>
ORB_AFFINE_TARGET __attribute__((always_inline)) inline __m512i AffineBlock(const std::uint8_t* p,
                                                                            std::size_t lines,
                                                                            __m512i x) noexcept {
  // Row d serves the line with d lines after it in the block.
  std::size_t d = lines - 1;
  const std::uint64_t* row = kAffine.m[d];
  __m512i v0 = ORB_AFFINE(x, row, 0);
  __m512i v1 = ORB_AFFINE(x, row, 1);
  __m512i v2 = ORB_AFFINE(x, row, 2);
  __m512i v3 = ORB_AFFINE(x, row, 3);
  p += 64;
  if ((d & 1) != 0) {
    row = kAffine.m[--d];
    const __m512i y = ORB_LOAD512(p);
    v0 = _mm512_xor_si512(v0, ORB_AFFINE(y, row, 0));
    v1 = _mm512_xor_si512(v1, ORB_AFFINE(y, row, 1));
    v2 = _mm512_xor_si512(v2, ORB_AFFINE(y, row, 2));
    v3 = _mm512_xor_si512(v3, ORB_AFFINE(y, row, 3));
    p += 64;
  }
  while (d != 0) {
    if constexpr (kAsk) {
      ORB_PREFETCH(p + kAvx512Ahead);
      ORB_PREFETCH(p + kAvx512Ahead + 64);
    }
    row = kAffine.m[d - 1];
    const std::uint64_t* next = kAffine.m[d - 2];
    const __m512i y = ORB_LOAD512(p);
    const __m512i z = ORB_LOAD512(p + 64);
    v0 = _mm512_ternarylogic_epi64(v0, ORB_AFFINE(y, row, 0), ORB_AFFINE(z, next, 0), 0x96);
    v1 = _mm512_ternarylogic_epi64(v1, ORB_AFFINE(y, row, 1), ORB_AFFINE(z, next, 1), 0x96);
    v2 = _mm512_ternarylogic_epi64(v2, ORB_AFFINE(y, row, 2), ORB_AFFINE(z, next, 2), 0x96);
    v3 = _mm512_ternarylogic_epi64(v3, ORB_AFFINE(y, row, 3), ORB_AFFINE(z, next, 3), 0x96);
    p += 128;
    d -= 2;
  }
  // Byte i of vk is byte k of stream i's register, which goes to offset i - 3 + k: vk rotated
  // down by 3 - k, the bytes that pass offset 0 landing at the end of the line before.
  const __m512i step = _mm512_set1_epi8(1);
  const __m512i down1 =
      _mm512_and_si512(_mm512_add_epi8(ByteIndices(), step), _mm512_set1_epi8(0x3F));
  const __m512i down2 = _mm512_and_si512(_mm512_add_epi8(down1, step), _mm512_set1_epi8(0x3F));
  const __m512i down3 = _mm512_and_si512(_mm512_add_epi8(down2, step), _mm512_set1_epi8(0x3F));
  const __m512i r1 = _mm512_permutexvar_epi8(down1, v2);
  const __m512i r2 = _mm512_permutexvar_epi8(down2, v1);
  const __m512i r3 = _mm512_permutexvar_epi8(down3, v0);
  const __m512i last = _mm512_ternarylogic_epi64(
      _mm512_xor_si512(v3, _mm512_maskz_mov_epi8(~(__mmask64{1} << 63), r1)),
      _mm512_maskz_mov_epi8(~(__mmask64{3} << 62), r2),
      _mm512_maskz_mov_epi8(~(__mmask64{7} << 61), r3), 0x96);
  const __m512i before = _mm512_ternarylogic_epi64(
      _mm512_maskz_mov_epi8(__mmask64{1} << 63, r1), _mm512_maskz_mov_epi8(__mmask64{3} << 62, r2),
      _mm512_maskz_mov_epi8(__mmask64{7} << 61, r3), 0x96);
  const __m512i k512 = FoldBy512<512>();
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(before, k512, 0x00),
                                   _mm512_clmulepi64_epi128(before, k512, 0x11), last, 0x96);
}

bool AffinePays(const std::uint8_t* p, std::size_t n) noexcept {
  return n >= kAffineFrom ||
         (n >= kAffineFromBoundary && (reinterpret_cast<std::uintptr_t>(p) & 63u) == 0);
}

// Needs n >= 128: the lines in blocks, the odd-sized one first so that every later fold moves
// the register on by one whole block; then the last bytes as the 512-bit path ends. Lines are
// read from 64-byte boundaries: the message is taken from the boundary before it, the bytes
// before it as zeros (which leave a zero register as it is) and the register in its first four.
ORB_AFFINE_TARGET std::uint32_t AffineAvx512(std::uint32_t crc, const std::uint8_t* p,
                                             std::size_t n) noexcept {
  constexpr std::size_t kBlock = 64 * kAffineLines;
  std::size_t before = reinterpret_cast<std::uintptr_t>(p) & 63u;
  if (before > 60) {
    // The register would reach into the next line: the one to three bytes first.
    const std::size_t up_to_line = 64 - before;
    crc = SliceBy8(crc, p, up_to_line);
    p += up_to_line;
    n -= up_to_line;
    before = 0;
  }
  p -= before;
  n += before;
  const __m512i up_by_before =
      _mm512_and_si512(_mm512_sub_epi8(ByteIndices(), _mm512_set1_epi8(static_cast<char>(before))),
                       _mm512_set1_epi8(0x3F));
  const __m512i start = _mm512_maskz_permutexvar_epi8(
      __mmask64{0xF} << before, up_by_before,
      _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
  const __m512i first_line =
      _mm512_xor_si512(_mm512_maskz_loadu_epi8(~__mmask64{0} << before, p), start);
  const std::size_t first = (n / 64 - 1) % kAffineLines + 1;
  __m512i z = n >= 64 * first + kAvx512Ahead ? AffineBlock<true>(p, first, first_line)
                                             : AffineBlock<false>(p, first, first_line);
  p += 64 * first;
  n -= 64 * first;
  const __m512i k_block = FoldBy512<8 * kBlock>();
  while (n >= kBlock + kAvx512Ahead) {
    ORB_FOLD512(z, k_block, AffineBlock<true>(p, kAffineLines, ORB_LOAD512(p)));
    p += kBlock;
    n -= kBlock;
  }
  while (n >= kBlock) {
    ORB_FOLD512(z, k_block, AffineBlock<false>(p, kAffineLines, ORB_LOAD512(p)));
    p += kBlock;
    n -= kBlock;
  }
  return FinishAvx512(z, p, n);
}

#undef ORB_AFFINE
#undef ORB_AFFINE_TARGET
#undef ORB_PREFETCH
#undef ORB_FOLD512
#undef ORB_LOAD512

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#undef ORB_AVX512_TARGET

// The features each level was compiled for, asked on every call so that a test can withhold a
// level; each level is one question, so the best path costs one.
constexpr std::uint32_t kFoldingNeeds = frame::cpu::kPclmul | frame::cpu::kSse41;
constexpr std::uint32_t kWideNeeds = kFoldingNeeds | frame::cpu::kAvx2 | frame::cpu::kVpclmulqdq;
constexpr std::uint32_t kAvx512Needs = kWideNeeds | frame::cpu::kAvx512;
constexpr std::uint32_t kAffineNeeds = kAvx512Needs | frame::cpu::kAvx512Vbmi | frame::cpu::kGfni;

struct CpuLevels {
  bool folding;
  bool wide;
  bool avx512;
  bool affine;
};

CpuLevels Cpu() noexcept {
  return {frame::CpuHas(kFoldingNeeds), frame::CpuHas(kWideNeeds), frame::CpuHas(kAvx512Needs),
          frame::CpuHas(kAffineNeeds)};
}

#endif  // ORB_CRC_X86

}  // namespace

std::uint32_t Crc32UpdateByTable(const std::array<std::uint32_t, 256>& table, std::uint32_t crc,
                                 std::span<const std::uint8_t> bytes) noexcept {
  for (std::uint8_t b : bytes) crc = (crc >> 8) ^ table[(crc ^ b) & 0xFFu];
  return crc;
}

bool CrcMethodAvailable(CrcMethod method) noexcept {
  switch (method) {
    case CrcMethod::kSlicing:
      return true;
#ifdef ORB_CRC_X86
    case CrcMethod::kFolding:
      return Cpu().folding;
    case CrcMethod::kWideFolding:
      return Cpu().wide;
    case CrcMethod::kAvx512Folding:
      return Cpu().avx512;
    case CrcMethod::kAvx512Affine:
      return Cpu().affine;
#endif
    default:
      return false;
  }
}

std::uint32_t Crc32UpdateUsing(CrcMethod method, std::uint32_t crc,
                               std::span<const std::uint8_t> bytes) noexcept {
  const std::uint8_t* p = bytes.data();
  const std::size_t n = bytes.size();
#ifdef ORB_CRC_X86
  if (method == CrcMethod::kAvx512Affine && Cpu().affine && AffinePays(p, n)) {
    return AffineAvx512(crc, p, n);
  }
  if ((method == CrcMethod::kAvx512Folding || method == CrcMethod::kAvx512Affine) && Cpu().avx512 &&
      n >= 256) {
    return FoldAvx512(crc, p, n);
  }
  if (method != CrcMethod::kSlicing && method != CrcMethod::kFolding && Cpu().wide && n >= 128) {
    return FoldWide(crc, p, n);
  }
  if (method != CrcMethod::kSlicing && Cpu().folding && n >= 64) return FoldBy4(crc, p, n);
#else
  (void)method;
#endif
  return SliceBy8(crc, p, n);
}

std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept {
#ifdef ORB_CRC_X86
  // Short data is quicker through the tables than through the set-up of the lanes.
  const std::size_t n = bytes.size();
  if (AffinePays(bytes.data(), n) && frame::CpuHas(kAffineNeeds)) {
    return AffineAvx512(crc, bytes.data(), n);
  }
  if (n >= 256 && frame::CpuHas(kAvx512Needs)) return FoldAvx512(crc, bytes.data(), n);
  if (n >= 256 && frame::CpuHas(kWideNeeds)) return FoldWide(crc, bytes.data(), n);
  if (n >= 64 && frame::CpuHas(kFoldingNeeds)) return FoldBy4(crc, bytes.data(), n);
#endif
  return SliceBy8(crc, bytes.data(), bytes.size());
}

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCtrlZ = 0x1A;

// The first CR or Ctrl-Z at or after p, or end.
const std::uint8_t* FindCrOrCtrlZ(const std::uint8_t* p, const std::uint8_t* end) noexcept {
#ifdef ORB_CRC_X86
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
  const __m128i ctrl_z = _mm_set1_epi8(static_cast<char>(kCtrlZ));
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, ctrl_z)));
    if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && *p != kCr && *p != kCtrlZ) ++p;
  return p;
}

}  // namespace

bool TextModeCrc::Update(std::span<const std::uint8_t> piece) noexcept {
  if (ended_) return false;
  const std::uint8_t* p = piece.data();
  const std::uint8_t* const end = p + piece.size();
  if (p == end) return true;
  if (pending_cr_) {
    pending_cr_ = false;
    // A held CR followed by LF disappears; before anything else (Ctrl-Z included) it stays.
    if (*p != kLf) crc_ = Crc32Update(crc_, std::span<const std::uint8_t>(&kCr, 1));
  }
  const std::uint8_t* run = p;  // start of the bytes delivered unchanged
  while (true) {
    const std::uint8_t* hit = FindCrOrCtrlZ(p, end);
    if (hit == end) break;
    if (*hit == kCtrlZ) {
      crc_ = Crc32Update(crc_, {run, static_cast<std::size_t>(hit - run)});
      ended_ = true;
      return false;
    }
    if (hit + 1 == end) {
      crc_ = Crc32Update(crc_, {run, static_cast<std::size_t>(hit - run)});
      pending_cr_ = true;
      return true;
    }
    if (hit[1] == kLf) {
      crc_ = Crc32Update(crc_, {run, static_cast<std::size_t>(hit - run)});
      run = hit + 1;  // the LF starts the next run
    }
    p = hit + 1;
  }
  crc_ = Crc32Update(crc_, {run, static_cast<std::size_t>(end - run)});
  return true;
}

std::uint32_t TextModeCrc::Finish() noexcept {
  if (pending_cr_) {
    pending_cr_ = false;
    crc_ = Crc32Update(crc_, std::span<const std::uint8_t>(&kCr, 1));
  }
  return crc_;
}

std::uint8_t Lrc(std::span<const std::uint8_t> bytes) noexcept {
  std::uint64_t wide = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, bytes.data() + i, 8);
    wide ^= v;
  }
  wide ^= wide >> 32;
  wide ^= wide >> 16;
  wide ^= wide >> 8;
  auto x = static_cast<std::uint8_t>(wide);
  for (; i < bytes.size(); ++i) x = static_cast<std::uint8_t>(x ^ bytes[i]);
  return x;
}

}  // namespace orbeline::integrity

namespace {

using orbeline::frame::ScratchBlock;
namespace integrity = orbeline::integrity;
namespace platform = orbeline::platform;

// The read buffer; reads go in the driver's larger pieces where it has them (fewer calls into
// the system, and a piece that stays in the processor's cache).
constexpr std::size_t kFileReadBuffer = 0x4000;
// Names are held in 128-byte buffers with their terminator.
constexpr std::size_t kMaxNameLength = 127;

std::int32_t AsLong(std::uint32_t v) noexcept {
  return static_cast<std::int32_t>(v);
}

// Every failure of the file routine answers -1.
constexpr platform::TransferCodes kFileCodes = {.max_name_length = kMaxNameLength};

// a x b modulo the polynomial, both bit-reflected (bit 31 is x^0).
std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) noexcept {
  std::uint32_t product = 0;
  for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if ((a & m) != 0) product ^= b;
    b = (b & 1u) != 0 ? (b >> 1) ^ 0xEDB88320u : b >> 1;
  }
  return product;
}

// x^(8n) modulo the polynomial, bit-reflected: what the register is multiplied by over n zero
// bytes. The update is affine in the register, so the CRC of A then B is the register after A
// times ZerosFactor(|B|), XOR the register of B run from 0.
std::uint32_t ZerosFactor(std::uint64_t n) noexcept {
  std::uint32_t power = 1u << 23;   // x^8
  std::uint32_t factor = 1u << 31;  // x^0
  for (; n != 0; n >>= 1) {
    if ((n & 1u) != 0) factor = MultiplyModulo(factor, power);
    power = MultiplyModulo(power, power);
  }
  return factor;
}

// A large file in binary mode is cut into chunks that two threads take in turn, whoever is free
// taking the next, each through a buffer of its own; each chunk's register is run from 0 and the
// registers are joined in file order. The copy out of the page cache costs as much as the CRC,
// so two processors halve the time; a second thread that starts late, or shares its processor
// with other work, only takes fewer chunks (a fixed half would wait for it). A file shorter
// than this, a text-mode read (its Ctrl-Z and CR LF run in order), or no second thread: one
// thread does it all.
constexpr std::int64_t kSharedFrom = std::int64_t{4} << 20;
// Chunks of 4 MB (a 256 MB file is 64), more for very large files so that their registers stay
// few; each is read in pieces of the buffer's size, which stay in the processor's cache.
constexpr std::int64_t kChunkBytes = std::int64_t{4} << 20;
constexpr std::int64_t kMostChunks = 4096;

struct Range {
  std::uint32_t crc = 0;  // the register over the bytes read, from the given start
  std::int64_t read = 0;
  bool failed = false;
};

Range CrcOfRange(const platform::FileTransfer& file, std::int64_t from, std::int64_t to,
                 std::uint32_t crc, std::span<std::uint8_t> buffer) noexcept {
  Range r{crc, 0, false};
  while (from + r.read < to) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), to - from - r.read));
    const std::ptrdiff_t got = file.ReadAt(0, from + r.read, buffer.first(want));
    if (got < 0) {
      r.failed = true;
      return r;
    }
    if (got == 0) break;
    r.crc = integrity::Crc32Update(r.crc, buffer.first(static_cast<std::size_t>(got)));
    r.read += got;
  }
  return r;
}

class SharedChunks {
 public:
  SharedChunks(const platform::FileTransfer& file, std::int64_t size, std::int64_t chunk,
               std::vector<Range>& ranges) noexcept
      : file_(file), size_(size), chunk_(chunk), ranges_(ranges) {}

  // Takes chunks until none is left or a read has failed.
  void Work(std::span<std::uint8_t> buffer) noexcept {
    while (!failed_.load(std::memory_order_relaxed)) {
      const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= ranges_.size()) return;
      const std::int64_t from = static_cast<std::int64_t>(k) * chunk_;
      ranges_[k] = CrcOfRange(file_, from, std::min(from + chunk_, size_), 0, buffer);
      if (ranges_[k].failed) failed_.store(true, std::memory_order_relaxed);
    }
  }

 private:
  const platform::FileTransfer& file_;
  const std::int64_t size_;
  const std::int64_t chunk_;
  std::vector<Range>& ranges_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> failed_{false};
};

std::optional<std::int32_t> CrcInChunks(const platform::FileTransfer& file,
                                        std::span<std::uint8_t> buffer) noexcept {
  try {
    const std::int64_t size = file.SourceSize(0);
    const std::int64_t wanted = std::max(kChunkBytes, size / kMostChunks + 1);
    const std::int64_t chunk = (wanted + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
    std::vector<Range> ranges(static_cast<std::size_t>((size + chunk - 1) / chunk));
    SharedChunks chunks(file, size, chunk, ranges);
    {
      // A process held to one processor gains nothing from a second thread but the hand-offs.
      std::unique_ptr<std::uint8_t[]> second;
      if (platform::Env().ProcessorsAvailable() > 1) {
        second.reset(new (std::nothrow) std::uint8_t[buffer.size()]);
      }
      std::thread helper;
      if (second) {
        try {
          helper = std::thread([&] { chunks.Work({second.get(), buffer.size()}); });
        } catch (...) {
          // No second thread: this one takes every chunk.
        }
      }
      chunks.Work(buffer);
      if (helper.joinable()) helper.join();
    }
    const std::uint32_t full_chunk = ZerosFactor(static_cast<std::uint64_t>(chunk));
    std::uint32_t crc = integrity::kCrcInitial;
    std::int64_t at = 0;
    // Every chunk before a failed one was read to its end (chunks are taken in order, and a
    // chunk taken is finished); a chunk cut short means the file ended there.
    for (const Range& r : ranges) {
      if (r.failed) return -1;
      const std::int64_t expected = std::min(chunk, size - at);
      const std::uint32_t factor =
          r.read == chunk ? full_chunk : ZerosFactor(static_cast<std::uint64_t>(r.read));
      crc = MultiplyModulo(crc, factor) ^ r.crc;
      at += r.read;
      if (r.read < expected) break;
    }
    if (at == size) {
      // Whatever the file gained meanwhile counts, as a reading to the end would see it.
      const Range rest =
          CrcOfRange(file, at, std::numeric_limits<std::int64_t>::max(), crc, buffer);
      if (rest.failed) return -1;
      crc = rest.crc;
    }
    return AsLong(~crc);
  } catch (...) {
    return std::nullopt;  // no memory for the chunks' registers: nothing was read yet
  }
}

std::int32_t FileCrc32(const char* file_name, std::int16_t mode) {
  ScratchBlock buffer(kFileReadBuffer);
  if (!buffer) return -1;
  platform::FileTransfer file(kFileCodes);
  if (file.OpenSource(platform::DosName(file_name)) != 0) return -1;
  const std::span<std::uint8_t> pieces = file.StreamBuffer(kFileReadBuffer, buffer.bytes());
  const bool text = mode == 1;
  if (!text && file.SourceSize(0) >= kSharedFrom) {
    if (const auto result = CrcInChunks(file, pieces)) return *result;
  }
  integrity::TextModeCrc text_crc;
  std::uint32_t crc = integrity::kCrcInitial;
  while (true) {
    const std::ptrdiff_t got = file.Read(0, pieces);
    if (got < 0) {
      // A Ctrl-Z before the error ended the text, and with it the reading.
      const bool ended = text && !text_crc.Update(pieces.first(file.read_before_error()));
      if (!ended) return -1;
      break;
    }
    if (got == 0) break;
    const std::span<const std::uint8_t> piece(pieces.data(), static_cast<std::size_t>(got));
    if (text) {
      if (!text_crc.Update(piece)) break;  // a Ctrl-Z ended the data
    } else {
      crc = integrity::Crc32Update(crc, piece);
    }
  }
  if (text) crc = text_crc.Finish();
  return AsLong(~crc);
}

}  // namespace

extern "C" {

int32_t CSTRINGCRC32(HostString* data) noexcept {
  const auto bytes = orbeline::frame::StringView(data);
  if (bytes.empty()) return -1;
  return AsLong(~integrity::Crc32Update(integrity::kCrcInitial, bytes));
}

int32_t CFILECRC32(const char* file_name, int16_t mode) noexcept {
  try {
    return FileCrc32(file_name, mode);
  } catch (...) {
    return -1;
  }
}

HostString CLRC(HostString* data) noexcept {
  const auto bytes = orbeline::frame::StringView(data);
  if (bytes.size() < 2) return orbeline::frame::EmptyString();
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint8_t x = integrity::Lrc(bytes);
  const char text[2] = {kDigits[x >> 4], kDigits[x & 0x0F]};
  return orbeline::frame::NewString(text, 2);
}

}  // extern "C"
