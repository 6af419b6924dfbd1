#include "integrity/cipher_kernels.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/cpu_features.h"
#include "frame/unaligned.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_CIPHER_X86 1
#endif

namespace orbeline::integrity::cipher_kernels {

// ---- The key's layout ----

KeyLayout::KeyLayout(std::span<const std::uint8_t> key, std::size_t at,
                     std::size_t reach) noexcept {
  const std::size_t k = key.size();
  if (k == 0) {
    // No key: a stream of zero bytes keys nothing.
    std::memset(inline_, 0, 128);
    stream_ = {inline_, 64, 128};
    return;
  }
  at %= k;
  if (k >= 64 && reach <= k - at) {
    // Every byte keyed lies inside the key: full windows never pass its end, and the passes
    // mask what is left.
    stream_ = {key.data(), k, k};
    unwrapped_ = true;
    return;
  }
  // A period of at least 64 bytes, so that one step back by it follows any 64-byte stride,
  // and 64 bytes beyond it for the window that stands across the end.
  const std::size_t period = k >= 64 ? k : k * ((64 + k - 1) / k);
  const std::size_t size = period + 64;
  std::uint8_t* bytes = inline_;
  if (size > kInline) {
    heap_.reset(new (std::nothrow) std::uint8_t[size]);
    if (!heap_) {
      stream_ = {key.data(), k, k};
      return;
    }
    bytes = heap_.get();
  }
  std::memcpy(bytes, key.data(), k);
  // Doubling copies: a division per byte would cost more than a short call's whole work.
  for (std::size_t filled = k; filled < size; filled *= 2) {
    std::memcpy(bytes + filled, bytes, std::min(filled, size - filled));
  }
  stream_ = {bytes, period, size};
}

namespace {

// ---- Plain passes ----

using frame::Load64;
using frame::Store64;

inline std::uint64_t Translate64(const std::uint8_t* table, std::uint64_t w) noexcept {
  std::uint64_t r = 0;
  for (unsigned s = 0; s < 64; s += 8) r |= std::uint64_t{table[(w >> s) & 0xFF]} << s;
  return r;
}

template <bool kTable, bool kBefore>
inline std::uint64_t Step64(const std::uint8_t* table, std::uint64_t w,
                            std::uint64_t keyed) noexcept {
  if constexpr (!kTable) {
    return w ^ keyed;
  } else if constexpr (kBefore) {
    return Translate64(table, w ^ keyed);
  } else {
    return Translate64(table, w) ^ keyed;
  }
}

// Reads only bytes below the stream's period, so it takes any stream.
template <bool kTable, bool kBefore>
void ForwardPlainAs(const Pass& pass, const std::uint8_t* table, std::uint8_t* dst,
                    const std::uint8_t* src, std::size_t n, std::size_t at) noexcept {
  const KeyStream& key = *pass.key;
  const std::uint64_t mask = 0x0101010101010101ull * pass.mask;
  std::size_t p = at;
  while (n > 0) {
    const std::size_t run = std::min(n, key.period - p);
    const std::uint8_t* kp = key.bytes + p;
    std::size_t i = 0;
    for (; i + 8 <= run; i += 8) {
      Store64(dst + i, Step64<kTable, kBefore>(table, Load64(src + i), Load64(kp + i) ^ mask));
    }
    for (; i < run; ++i) {
      dst[i] = static_cast<std::uint8_t>(
          Step64<kTable, kBefore>(table, src[i], static_cast<std::uint8_t>(kp[i] ^ pass.mask)));
    }
    dst += run;
    src += run;
    n -= run;
    p += run;
    if (p == key.period) p = 0;
  }
}

void ForwardPlain(const Pass& pass, const ByteTable* table, std::uint8_t* dst,
                  const std::uint8_t* src, std::size_t n, std::size_t at) noexcept {
  if (table == nullptr) return ForwardPlainAs<false, true>(pass, nullptr, dst, src, n, at);
  if (pass.order == KeyOrder::kBeforeTable) {
    return ForwardPlainAs<true, true>(pass, table->data(), dst, src, n, at);
  }
  ForwardPlainAs<true, false>(pass, table->data(), dst, src, n, at);
}

// Eight pairs at a time from both ends where the key can be read in eights there, else one
// pair at a time; position at + x keys byte x. Periods are at least 64 bytes.
template <bool kBefore>
void MirroredPlainAs(const Pass& pass, const ByteTable& front, const ByteTable& back,
                     std::uint8_t* dst, const std::uint8_t* src, std::size_t n, std::size_t pairs,
                     std::size_t at) noexcept {
  const KeyStream& key = *pass.key;
  const std::uint64_t mask = 0x0101010101010101ull * pass.mask;
  std::size_t j = 0;
  if (pairs >= 8) {
    std::size_t pf = at;                         // position of byte j
    std::size_t pb = (at + n - 8) % key.period;  // position of byte n-8-j
    for (; j + 8 <= pairs; j += 8) {
      if (pf + 8 > key.readable || pb + 8 > key.readable) break;
      const std::uint64_t f = Load64(src + j);
      const std::uint64_t b = Load64(src + n - 8 - j);
      const std::uint64_t kf = Load64(key.bytes + pf) ^ mask;
      const std::uint64_t kb = Load64(key.bytes + pb) ^ mask;
      // Reversing the eight bytes of a word reverses their memory order on any machine.
      if constexpr (kBefore) {
        Store64(dst + j, Translate64(front.data(), __builtin_bswap64(b ^ kb)));
        Store64(dst + n - 8 - j, Translate64(back.data(), __builtin_bswap64(f ^ kf)));
      } else {
        Store64(dst + j, Translate64(front.data(), __builtin_bswap64(b)) ^ kf);
        Store64(dst + n - 8 - j, Translate64(back.data(), __builtin_bswap64(f)) ^ kb);
      }
      pf += 8;
      if (pf >= key.period) pf -= key.period;
      pb = pb >= 8 ? pb - 8 : pb + key.period - 8;
    }
  }
  std::size_t pf = (at + j) % key.period;
  std::size_t pb = (at + n - 1 - j) % key.period;
  for (; j < pairs; ++j) {
    const auto kf = static_cast<std::uint8_t>(key.bytes[pf] ^ pass.mask);
    const auto kb = static_cast<std::uint8_t>(key.bytes[pb] ^ pass.mask);
    const std::uint8_t f = src[j];
    const std::uint8_t b = src[n - 1 - j];
    if constexpr (kBefore) {
      dst[j] = front[b ^ kb];
      dst[n - 1 - j] = back[f ^ kf];
    } else {
      dst[j] = static_cast<std::uint8_t>(front[b] ^ kf);
      dst[n - 1 - j] = static_cast<std::uint8_t>(back[f] ^ kb);
    }
    if (++pf == key.period) pf = 0;
    pb = pb == 0 ? key.period - 1 : pb - 1;
  }
}

void MirroredPlain(const Pass& pass, const ByteTable& front, const ByteTable& back,
                   std::uint8_t* dst, const std::uint8_t* src, std::size_t n, std::size_t pairs,
                   std::size_t at) noexcept {
  if (pairs == 0) return;
  if (pass.order == KeyOrder::kBeforeTable) {
    return MirroredPlainAs<true>(pass, front, back, dst, src, n, pairs, at);
  }
  MirroredPlainAs<false>(pass, front, back, dst, src, n, pairs, at);
}

#ifdef ORB_CIPHER_X86

// ---- AVX2: the sixteen rows of the table as byte shuffles ----

// In each half of the byte values, the shuffle of row k's difference from row k-1 by x - 16k
// keeps its byte only when x lies at or above row k (below, x - 16k wraps to an index with its
// top bit set, which gives 0), so the XOR of the eight leaves row hi(x) at lo(x). The upper
// half runs on the same indices with their top bit flipped, and the top bit of x picks the half.
struct Rows {
  __m256i steps[16];
};

__attribute__((target("avx2"))) inline void LoadRows(const ByteTable& table, Rows& rows) noexcept {
  for (int k = 0; k < 16; ++k) {
    rows.steps[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * k)));
  }
  for (int k = 15; k > 0; --k) {
    if (k != 8) rows.steps[k] = _mm256_xor_si256(rows.steps[k], rows.steps[k - 1]);
  }
}

__attribute__((target("avx2"))) inline __m256i Lookup256(const Rows& rows, __m256i x) noexcept {
  const __m256i sixteen = _mm256_set1_epi8(16);
  const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80));
  __m256i index = x;
  __m256i low = _mm256_shuffle_epi8(rows.steps[0], index);
  __m256i high = _mm256_shuffle_epi8(rows.steps[8], _mm256_xor_si256(index, top));
  for (int k = 1; k < 8; ++k) {
    index = _mm256_sub_epi8(index, sixteen);
    low = _mm256_xor_si256(low, _mm256_shuffle_epi8(rows.steps[k], index));
    high = _mm256_xor_si256(high,
                            _mm256_shuffle_epi8(rows.steps[k + 8], _mm256_xor_si256(index, top)));
  }
  return _mm256_blendv_epi8(low, high, x);
}

__attribute__((target("avx2"))) inline __m256i Load256(const std::uint8_t* p) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline void Store256(std::uint8_t* p, __m256i v) noexcept {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The 32 bytes in reverse order.
__attribute__((target("avx2"))) inline __m256i Reverse256(__m256i x) noexcept {
  const __m256i within = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                          14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(x, within), 0x4E);
}

template <bool kTable, bool kBefore>
__attribute__((target("avx2"))) inline __m256i Step256(const Rows& rows, __m256i x,
                                                       __m256i keyed) noexcept {
  if constexpr (!kTable) {
    return _mm256_xor_si256(x, keyed);
  } else if constexpr (kBefore) {
    return Lookup256(rows, _mm256_xor_si256(x, keyed));
  } else {
    return _mm256_xor_si256(Lookup256(rows, x), keyed);
  }
}

template <bool kTable, bool kBefore>
__attribute__((target("avx2"))) void ForwardAvx2(const Pass& pass, const ByteTable* table,
                                                 std::uint8_t* dst, const std::uint8_t* src,
                                                 std::size_t n, std::size_t at) noexcept {
  Rows rows;
  if constexpr (kTable) LoadRows(*table, rows);
  const KeyStream& key = *pass.key;
  const __m256i mask = _mm256_set1_epi8(static_cast<char>(pass.mask));
  std::size_t p = at;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i keyed = _mm256_xor_si256(Load256(key.bytes + p), mask);
    Store256(dst + i, Step256<kTable, kBefore>(rows, Load256(src + i), keyed));
    p += 32;
    if (p >= key.period) p -= key.period;
  }
  if (i < n) ForwardPlain(pass, table, dst + i, src + i, n - i, p);
}

template <bool kBefore>
__attribute__((target("avx2"))) void MirroredAvx2(const Pass& pass, const ByteTable& front,
                                                  const ByteTable& back, std::uint8_t* dst,
                                                  const std::uint8_t* src, std::size_t n,
                                                  std::size_t pairs, std::size_t at) noexcept {
  const KeyStream& key = *pass.key;
  std::size_t i = 0;
  if (pairs >= 32) {
    Rows front_rows;
    Rows back_rows;
    LoadRows(front, front_rows);
    LoadRows(back, back_rows);
    const __m256i mask = _mm256_set1_epi8(static_cast<char>(pass.mask));
    std::size_t pf = at;
    std::size_t pb = (at + n - 32) % key.period;
    for (; i + 32 <= pairs; i += 32) {
      // Both ends are read before either is written: the windows never overlap.
      const __m256i f = Load256(src + i);
      const __m256i b = Load256(src + n - i - 32);
      const __m256i kf = _mm256_xor_si256(Load256(key.bytes + pf), mask);
      const __m256i kb = _mm256_xor_si256(Load256(key.bytes + pb), mask);
      __m256i to_front;
      __m256i to_back;
      if constexpr (kBefore) {
        to_front = Lookup256(front_rows, Reverse256(_mm256_xor_si256(b, kb)));
        to_back = Lookup256(back_rows, Reverse256(_mm256_xor_si256(f, kf)));
      } else {
        to_front = _mm256_xor_si256(Lookup256(front_rows, Reverse256(b)), kf);
        to_back = _mm256_xor_si256(Lookup256(back_rows, Reverse256(f)), kb);
      }
      Store256(dst + i, to_front);
      Store256(dst + n - i - 32, to_back);
      pf += 32;
      if (pf >= key.period) pf -= key.period;
      pb = pb >= 32 ? pb - 32 : pb + key.period - 32;
    }
  }
  // The pairs left: the inner part of the buffer, as a buffer of its own.
  if (i < pairs) {
    MirroredPlain(pass, front, back, dst + i, src + i, n - 2 * i, pairs - i, (at + i) % key.period);
  }
}

// ---- AVX-512 VBMI: the table as four 64-byte vectors ----

#define ORB_CIPHER_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

struct Table512 {
  __m512i q0, q1, q2, q3;
};

ORB_CIPHER_AVX512 inline Table512 LoadTable512(const ByteTable& t) noexcept {
  return {_mm512_loadu_si512(t.data()), _mm512_loadu_si512(t.data() + 64),
          _mm512_loadu_si512(t.data() + 128), _mm512_loadu_si512(t.data() + 192)};
}

// Two permutes of 128 entries each (the index's bit 6 picks the vector), the top bit the half.
ORB_CIPHER_AVX512 inline __m512i Lookup512(const Table512& t, __m512i x) noexcept {
  const __m512i low = _mm512_permutex2var_epi8(t.q0, x, t.q1);
  const __m512i high = _mm512_permutex2var_epi8(t.q2, x, t.q3);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// The bytes of x in the order index gives (the zero-masked form: the plain one trips the
// compiler's uninitialised-value warning in its own header).
ORB_CIPHER_AVX512 inline __m512i Permute512(__m512i index, __m512i x) noexcept {
  return _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, x);
}

// a ^ b ^ c in one instruction.
ORB_CIPHER_AVX512 inline __m512i Xor3(__m512i a, __m512i b, __m512i c) noexcept {
  return _mm512_ternarylogic_epi32(a, b, c, 0x96);
}

ORB_CIPHER_AVX512 inline __mmask64 FirstLanes(std::size_t count) noexcept {
  return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

template <bool kTable, bool kBefore>
ORB_CIPHER_AVX512 inline __m512i Step512(const Table512& t, __m512i x, __m512i k,
                                         __m512i mask) noexcept {
  if constexpr (!kTable) {
    return Xor3(x, k, mask);
  } else if constexpr (kBefore) {
    return Lookup512(t, Xor3(x, k, mask));
  } else {
    return Xor3(Lookup512(t, x), k, mask);
  }
}

template <bool kTable, bool kBefore>
ORB_CIPHER_AVX512 void ForwardAvx512(const Pass& pass, const ByteTable* table, std::uint8_t* dst,
                                     const std::uint8_t* src, std::size_t n,
                                     std::size_t at) noexcept {
  Table512 t{};
  if constexpr (kTable) t = LoadTable512(*table);
  const KeyStream& key = *pass.key;
  const __m512i mask = _mm512_set1_epi8(static_cast<char>(pass.mask));
  std::size_t p = at;
  std::size_t i = 0;
  if (n >= 256) {
    // A head of up to 63 bytes, so that the stores that follow each fill one cache line.
    const std::size_t head = (64 - reinterpret_cast<std::uintptr_t>(dst) % 64) % 64;
    if (head != 0) {
      const __mmask64 lanes = FirstLanes(head);
      const __m512i x = _mm512_maskz_loadu_epi8(lanes, src);
      const __m512i k = _mm512_maskz_loadu_epi8(lanes, key.bytes + p);
      _mm512_mask_storeu_epi8(dst, lanes, Step512<kTable, kBefore>(t, x, k, mask));
      i = head;
      p += head;
      if (p >= key.period) p -= key.period;
    }
  }
  for (; i + 64 <= n; i += 64) {
    const __m512i x = _mm512_loadu_si512(src + i);
    const __m512i k = _mm512_loadu_si512(key.bytes + p);
    _mm512_storeu_si512(dst + i, Step512<kTable, kBefore>(t, x, k, mask));
    p += 64;
    if (p >= key.period) p -= key.period;
  }
  if (i < n) {
    // Masked lanes are neither read nor written.
    const __mmask64 lanes = FirstLanes(n - i);
    const __m512i x = _mm512_maskz_loadu_epi8(lanes, src + i);
    const __m512i k = _mm512_maskz_loadu_epi8(lanes, key.bytes + p);
    _mm512_mask_storeu_epi8(dst + i, lanes, Step512<kTable, kBefore>(t, x, k, mask));
  }
}

template <bool kBefore>
ORB_CIPHER_AVX512 inline void MirroredStep512(const Table512& tf, const Table512& tb,
                                              __m512i reverse, __m512i mask, __m512i f, __m512i b,
                                              __m512i kf, __m512i kb, __m512i& to_front,
                                              __m512i& to_back) noexcept {
  if constexpr (kBefore) {
    to_front = Lookup512(tf, Permute512(reverse, Xor3(b, kb, mask)));
    to_back = Lookup512(tb, Permute512(reverse, Xor3(f, kf, mask)));
  } else {
    to_front = Xor3(Lookup512(tf, Permute512(reverse, b)), kf, mask);
    to_back = Xor3(Lookup512(tb, Permute512(reverse, f)), kb, mask);
  }
}

template <bool kBefore>
ORB_CIPHER_AVX512 void MirroredAvx512(const Pass& pass, const ByteTable& front,
                                      const ByteTable& back, std::uint8_t* dst,
                                      const std::uint8_t* src, std::size_t n, std::size_t pairs,
                                      std::size_t at) noexcept {
  if (pairs == 0) return;
  const KeyStream& key = *pass.key;
  const Table512 tf = LoadTable512(front);
  const Table512 tb = LoadTable512(back);
  const __m512i mask = _mm512_set1_epi8(static_cast<char>(pass.mask));
  // Lane j takes lane 63 - j; for r lanes, lane j takes lane r - 1 - j.
  const __m512i lanes_up = _mm512_set_epi8(
      63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
      40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
      17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  std::size_t i = 0;
  if (pairs >= 64) {
    const __m512i reverse = _mm512_sub_epi8(_mm512_set1_epi8(63), lanes_up);
    std::size_t pf = at;
    std::size_t pb = (at + n - 64) % key.period;
    for (; i + 64 <= pairs; i += 64) {
      // Both ends are read before either is written: the windows never overlap.
      const __m512i f = _mm512_loadu_si512(src + i);
      const __m512i b = _mm512_loadu_si512(src + n - i - 64);
      const __m512i kf = _mm512_loadu_si512(key.bytes + pf);
      const __m512i kb = _mm512_loadu_si512(key.bytes + pb);
      __m512i to_front;
      __m512i to_back;
      MirroredStep512<kBefore>(tf, tb, reverse, mask, f, b, kf, kb, to_front, to_back);
      _mm512_storeu_si512(dst + i, to_front);
      _mm512_storeu_si512(dst + n - i - 64, to_back);
      pf += 64;
      if (pf >= key.period) pf -= key.period;
      pb = pb >= 64 ? pb - 64 : pb + key.period - 64;
    }
  }
  if (i < pairs) {
    // The last r pairs: r lanes from each end, reversed among themselves.
    const std::size_t r = pairs - i;
    const __mmask64 lanes = FirstLanes(r);
    const std::size_t back_at = n - i - r;
    const __m512i reverse = _mm512_sub_epi8(_mm512_set1_epi8(static_cast<char>(r - 1)), lanes_up);
    const __m512i f = _mm512_maskz_loadu_epi8(lanes, src + i);
    const __m512i b = _mm512_maskz_loadu_epi8(lanes, src + back_at);
    const __m512i kf = _mm512_maskz_loadu_epi8(lanes, key.bytes + (at + i) % key.period);
    const __m512i kb = _mm512_maskz_loadu_epi8(lanes, key.bytes + (at + back_at) % key.period);
    __m512i to_front;
    __m512i to_back;
    MirroredStep512<kBefore>(tf, tb, reverse, mask, f, b, kf, kb, to_front, to_back);
    _mm512_mask_storeu_epi8(dst + i, lanes, to_front);
    _mm512_mask_storeu_epi8(dst + back_at, lanes, to_back);
  }
}

#endif  // ORB_CIPHER_X86

}  // namespace

bool MethodAvailable(Method method) noexcept {
  switch (method) {
    case Method::kPlain:
      return true;
    case Method::kAvx2:
#ifdef ORB_CIPHER_X86
      return frame::CpuHas(frame::cpu::kAvx2);
#else
      return false;
#endif
    case Method::kAvx512:
#ifdef ORB_CIPHER_X86
      return frame::CpuHas(frame::cpu::kAvx2 | frame::cpu::kAvx512 | frame::cpu::kAvx512Vbmi);
#else
      return false;
#endif
  }
  return false;
}

Method BestMethod() noexcept {
  if (MethodAvailable(Method::kAvx512)) return Method::kAvx512;
  if (MethodAvailable(Method::kAvx2)) return Method::kAvx2;
  return Method::kPlain;
}

void Forward(const Pass& pass, const ByteTable* table, std::uint8_t* dst, const std::uint8_t* src,
             std::size_t n, std::size_t at) noexcept {
  if (n == 0) return;
#ifdef ORB_CIPHER_X86
  const bool before = pass.order == KeyOrder::kBeforeTable;
  if (pass.method == Method::kAvx512 && MethodAvailable(Method::kAvx512)) {
    if (table == nullptr) return ForwardAvx512<false, true>(pass, table, dst, src, n, at);
    return before ? ForwardAvx512<true, true>(pass, table, dst, src, n, at)
                  : ForwardAvx512<true, false>(pass, table, dst, src, n, at);
  }
  if (pass.method == Method::kAvx2 && MethodAvailable(Method::kAvx2)) {
    if (table == nullptr) return ForwardAvx2<false, true>(pass, table, dst, src, n, at);
    return before ? ForwardAvx2<true, true>(pass, table, dst, src, n, at)
                  : ForwardAvx2<true, false>(pass, table, dst, src, n, at);
  }
#endif
  ForwardPlain(pass, table, dst, src, n, at);
}

void Mirrored(const Pass& pass, const ByteTable& front, const ByteTable& back, std::uint8_t* dst,
              const std::uint8_t* src, std::size_t n, std::size_t pairs, std::size_t at) noexcept {
  if (pairs == 0) return;
#ifdef ORB_CIPHER_X86
  const bool before = pass.order == KeyOrder::kBeforeTable;
  if (pass.method == Method::kAvx512 && MethodAvailable(Method::kAvx512)) {
    return before ? MirroredAvx512<true>(pass, front, back, dst, src, n, pairs, at)
                  : MirroredAvx512<false>(pass, front, back, dst, src, n, pairs, at);
  }
  if (pass.method == Method::kAvx2 && MethodAvailable(Method::kAvx2)) {
    return before ? MirroredAvx2<true>(pass, front, back, dst, src, n, pairs, at)
                  : MirroredAvx2<false>(pass, front, back, dst, src, n, pairs, at);
  }
#endif
  MirroredPlain(pass, front, back, dst, src, n, pairs, at);
}

}  // namespace orbeline::integrity::cipher_kernels
