#include "encodings/byte_transforms.h"

#include <cstring>

#include "frame/cpu_features.h"
#include "frame/unaligned.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_TRANSFORMS_X86 1
#endif

namespace orbeline::encodings {
namespace {

// The bit-moving transforms compute their span in 16 bits, as their callers always have.
constexpr std::size_t kSpanModulus = 8192;

constexpr std::array<std::uint8_t, 256> kA2E = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x4F, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0x4A, 0xE0, 0x5A, 0x5F, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x6A, 0xD0, 0xA1, 0x07,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x15, 0x06, 0x17, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x09, 0x0A, 0x1B,
    0x30, 0x31, 0x1A, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3A, 0x3B, 0x04, 0x14, 0x3E, 0xE1,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,
    0x58, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75,
    0x76, 0x77, 0x78, 0x80, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xA0, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
    0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xDA, 0xDB,
    0xDC, 0xDD, 0xDE, 0xDF, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

constexpr std::array<std::uint8_t, 256> Invert(const std::array<std::uint8_t, 256>& table) {
  std::array<std::uint8_t, 256> inverse{};
  for (std::size_t i = 0; i < 256; ++i) inverse[table[i]] = static_cast<std::uint8_t>(i);
  return inverse;
}

constexpr bool IsPermutation(const std::array<std::uint8_t, 256>& table) {
  std::array<bool, 256> seen{};
  for (std::uint8_t v : table) {
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(IsPermutation(kA2E), "the EBCDIC table must be a permutation to be invertible");

constexpr std::array<std::uint8_t, 256> kE2A = Invert(kA2E);

constexpr std::array<std::uint8_t, 256> BuildMirrorTable() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned m = 0;
    for (unsigned k = 0; k < 8; ++k) {
      if (v & (1u << k)) m |= 0x80u >> k;
    }
    table[v] = static_cast<std::uint8_t>(m);
  }
  return table;
}
constexpr std::array<std::uint8_t, 256> kMirror = BuildMirrorTable();

using frame::Load64;
using frame::Store64;

// Eight bytes in reverse memory order, each mirrored: the bit reversal of the 64-bit span.
// Mirroring inside each byte is lane-wise, so it does not depend on the machine's byte order.
inline std::uint64_t ReverseSpan64(std::uint64_t x) noexcept {
  x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
  x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
  return __builtin_bswap64(x);
}

// Swaps 0x80 with 0x01 and 0x10 with 0x08 in every byte lane.
inline std::uint64_t SwapOuterPairs64(std::uint64_t x) noexcept {
  std::uint64_t t = ((x >> 7) ^ x) & 0x0101010101010101ull;
  x ^= t | (t << 7);
  t = ((x >> 1) ^ x) & 0x0808080808080808ull;
  x ^= t | (t << 1);
  return x;
}

void TranslateByTable(const std::uint8_t* table, std::uint8_t* data, std::size_t length) noexcept {
  // One load and one store per eight bytes; the lookups then only compete with each other.
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const std::uint64_t w = Load64(data + i);
    std::uint64_t r = 0;
    for (unsigned k = 0; k < 64; k += 8) {
      r |= std::uint64_t{table[(w >> k) & 0xFF]} << k;
    }
    Store64(data + i, r);
  }
  for (; i < length; ++i) data[i] = table[data[i]];
}

void ReverseTranslateByTable(const std::uint8_t* table, std::uint8_t* data,
                             std::size_t length) noexcept {
  std::size_t front = 0;
  std::size_t back = length;
  for (; back - front >= 16; front += 8, back -= 8) {
    const std::uint64_t f = __builtin_bswap64(Load64(data + front));
    const std::uint64_t b = __builtin_bswap64(Load64(data + back - 8));
    std::uint64_t rf = 0;
    std::uint64_t rb = 0;
    for (unsigned k = 0; k < 64; k += 8) {
      rf |= std::uint64_t{table[(b >> k) & 0xFF]} << k;
      rb |= std::uint64_t{table[(f >> k) & 0xFF]} << k;
    }
    Store64(data + front, rf);
    Store64(data + back - 8, rb);
  }
  for (; back - front >= 2; ++front, --back) {
    const std::uint8_t f = data[front];
    data[front] = table[data[back - 1]];
    data[back - 1] = table[f];
  }
  if (back > front) data[front] = table[data[front]];
}

#ifdef ORB_TRANSFORMS_X86
bool HasAvx2() noexcept {
  return frame::CpuHas(frame::cpu::kAvx2);
}

// The table's rows as byte shuffles of the low nibble, for each half of the byte values apart.
// In a half, the shuffle of row k's difference from row k-1 by x - 16k keeps its byte only when
// x lies at or above row k (x - 16k wraps to an index with its top bit set, which gives 0,
// otherwise), so the XOR of the eight leaves row hi(x) at lo(x). The upper half runs on the same
// indices with their top bit flipped, and the top bit of x picks the half.
__attribute__((target("avx2"))) inline void LoadSteps(const std::uint8_t* table,
                                                      __m256i* steps) noexcept {
  for (int k = 0; k < 16; ++k) {
    steps[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
  }
  for (int k = 15; k > 0; --k) {
    if (k != 8) steps[k] = _mm256_xor_si256(steps[k], steps[k - 1]);
  }
}

__attribute__((target("avx2"))) inline __m256i TranslateVector(const __m256i* steps,
                                                               __m256i x) noexcept {
  const __m256i sixteen = _mm256_set1_epi8(16);
  const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i index = x;
  __m256i low = _mm256_shuffle_epi8(steps[0], index);
  __m256i high = _mm256_shuffle_epi8(steps[8], _mm256_xor_si256(index, top));
  for (int k = 1; k < 8; ++k) {
    index = _mm256_sub_epi8(index, sixteen);
    low = _mm256_xor_si256(low, _mm256_shuffle_epi8(steps[k], index));
    high = _mm256_xor_si256(high, _mm256_shuffle_epi8(steps[k + 8], _mm256_xor_si256(index, top)));
  }
  return _mm256_blendv_epi8(low, high, x);
}

__attribute__((target("avx2"))) void TranslateWide(const std::uint8_t* table, std::uint8_t* p,
                                                   std::size_t n) noexcept {
  __m256i steps[16];
  LoadSteps(table, steps);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), TranslateVector(steps, x));
  }
  TranslateByTable(table, p + i, n - i);
}

// The 32 bytes in reverse order.
__attribute__((target("avx2"))) inline __m256i ReverseVector(__m256i x) noexcept {
  const __m256i within = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                          14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(x, within), 0x4E);
}

// Vectors from both ends trade places, each reversed and translated; the windows never overlap
// (i + 32 <= n - i - 32), and what is left in the middle goes byte by byte.
__attribute__((target("avx2"))) void ReverseTranslateWide(const std::uint8_t* table,
                                                          std::uint8_t* p, std::size_t n) noexcept {
  __m256i steps[16];
  LoadSteps(table, steps);
  std::size_t i = 0;
  for (; i + 64 <= n - i; i += 32) {
    std::uint8_t* front = p + i;
    std::uint8_t* back = p + n - i - 32;
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(front));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(back));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(front),
                        TranslateVector(steps, ReverseVector(b)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(back), TranslateVector(steps, ReverseVector(f)));
  }
  ReverseTranslateByTable(table, p + i, n - 2 * i);
}
#endif

void Translate(const std::array<std::uint8_t, 256>& table, std::uint8_t* data,
               std::size_t length) noexcept {
  if (data == nullptr) return;
#ifdef ORB_TRANSFORMS_X86
  // Below two vectors the set-up of the rows costs more than it saves.
  if (length >= 64 && HasAvx2()) return TranslateWide(table.data(), data, length);
#endif
  TranslateByTable(table.data(), data, length);
}

}  // namespace

const std::array<std::uint8_t, 256> kAsciiToEbcdic = kA2E;
const std::array<std::uint8_t, 256> kEbcdicToAscii = kE2A;

std::uint8_t MirrorByte(std::uint8_t value) noexcept {
  return kMirror[value];
}

void ToggleAllBits(std::uint8_t* data, std::size_t length) noexcept {
  if (data == nullptr) return;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) Store64(data + i, ~Load64(data + i));
  for (; i < length; ++i) data[i] = static_cast<std::uint8_t>(~data[i]);
}

void ReverseAllBits(std::uint8_t* data, std::size_t length) noexcept {
  if (data == nullptr || length == 0) return;
  const std::size_t span = length % kSpanModulus;  // P = 4 x span bits: span / 2 whole bytes
  const std::size_t whole = span / 2;
  // Pair byte k with byte length-1-k, each taking the other's mirror. The two 8-byte windows
  // never overlap: k + 8 <= whole <= length / 2.
  std::size_t k = 0;
  for (; k + 8 <= whole; k += 8) {
    std::uint8_t* front = data + k;
    std::uint8_t* back = data + length - k - 8;
    const std::uint64_t f = Load64(front);
    const std::uint64_t b = Load64(back);
    Store64(front, ReverseSpan64(b));
    Store64(back, ReverseSpan64(f));
  }
  for (; k < whole; ++k) {
    const std::uint8_t f = data[k];
    data[k] = kMirror[data[length - 1 - k]];
    data[length - 1 - k] = kMirror[f];
  }
  if (span % 2 != 0) {
    // Four more bits: the high half of byte k against the low half of its mirror byte.
    std::uint8_t& front = data[k];
    std::uint8_t& back = data[length - 1 - k];
    if (&front == &back) {
      front = kMirror[front];  // the middle byte of an odd buffer mirrors in itself
    } else {
      const std::uint8_t f = front;
      front = static_cast<std::uint8_t>((f & 0x0F) | (kMirror[back] & 0xF0));
      back = static_cast<std::uint8_t>((back & 0xF0) | (kMirror[f] & 0x0F));
    }
  }
}

void ReverseAllBitsByChar(std::uint8_t* data, std::size_t length) noexcept {
  if (data == nullptr) return;
  const std::size_t count = length % kSpanModulus;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store64(data + i, SwapOuterPairs64(Load64(data + i)));
  for (; i < count; ++i) {
    unsigned b = data[i];
    unsigned t = ((b >> 7) ^ b) & 0x01u;
    b ^= t | (t << 7);
    t = ((b >> 1) ^ b) & 0x08u;
    b ^= t | (t << 1);
    data[i] = static_cast<std::uint8_t>(b);
  }
}

void AsciiToEbcdic(std::uint8_t* data, std::size_t length) noexcept {
  Translate(kA2E, data, length);
}

void EbcdicToAscii(std::uint8_t* data, std::size_t length) noexcept {
  Translate(kE2A, data, length);
}

void ReverseAndTranslate(const std::array<std::uint8_t, 256>& table, std::uint8_t* data,
                         std::size_t length) noexcept {
  if (data == nullptr) return;
#ifdef ORB_TRANSFORMS_X86
  if (length >= 64 && HasAvx2()) return ReverseTranslateWide(table.data(), data, length);
#endif
  ReverseTranslateByTable(table.data(), data, length);
}

void ReverseAndTranslateUsing(TranslateMethod method, const std::array<std::uint8_t, 256>& table,
                              std::uint8_t* data, std::size_t length) noexcept {
  if (data == nullptr) return;
#ifdef ORB_TRANSFORMS_X86
  if (method == TranslateMethod::kWide && HasAvx2()) {
    return ReverseTranslateWide(table.data(), data, length);
  }
#else
  (void)method;
#endif
  ReverseTranslateByTable(table.data(), data, length);
}

bool TranslateMethodAvailable(TranslateMethod method) noexcept {
  switch (method) {
    case TranslateMethod::kTable:
      return true;
    case TranslateMethod::kWide:
#ifdef ORB_TRANSFORMS_X86
      return HasAvx2();
#else
      return false;
#endif
  }
  return false;
}

void TranslateUsing(TranslateMethod method, const std::array<std::uint8_t, 256>& table,
                    std::uint8_t* data, std::size_t length) noexcept {
  if (data == nullptr) return;
#ifdef ORB_TRANSFORMS_X86
  if (method == TranslateMethod::kWide && HasAvx2()) {
    return TranslateWide(table.data(), data, length);
  }
#else
  (void)method;
#endif
  TranslateByTable(table.data(), data, length);
}

}  // namespace orbeline::encodings
