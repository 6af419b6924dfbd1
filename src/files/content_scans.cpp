#include "files/content_scans.h"

#include <cstring>

#include "frame/cpu_features.h"
#include "frame/unaligned.h"

#if defined(__x86_64__) || defined(__i386__)
#define ORB_SCANS_X86 1
#include <immintrin.h>
#else
#define ORB_SCANS_X86 0
#endif

namespace orbeline::files {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

using frame::Load64;

// The high bit of each byte of v that equals c, and no other bit.
std::uint64_t BytesEqual(std::uint64_t v, std::uint8_t c) noexcept {
  const std::uint64_t x = v ^ (kOnes * c);
  return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// v with the letters A to Z of each byte folded to lower case.
std::uint64_t FoldLetters(std::uint64_t v) noexcept {
  const std::uint64_t low7 = v & ~kHighs;
  const std::uint64_t above_z = low7 + kOnes * (0x7F - 'Z');
  const std::uint64_t from_a = low7 + kOnes * (0x80 - 'A');
  const std::uint64_t upper = (from_a ^ above_z) & ~v & kHighs;
  return v | (upper >> 2);
}

bool IsSpace(std::uint8_t b) noexcept {
  return b == ' ' || (b >= 9 && b <= 13);
}

#if ORB_SCANS_X86
#define ORB_AVX2 __attribute__((target("avx2,popcnt")))

ORB_AVX2 inline std::uint64_t Mask64(const std::uint8_t* p, __m256i c) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto mlo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, c)));
  const auto mhi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, c)));
  return static_cast<std::uint64_t>(mlo) | (static_cast<std::uint64_t>(mhi) << 32);
}

// 64 bytes a step, as the eight-byte loop: every CR and LF is an end, less each LF after a CR.
// Answers the bytes done; the rest is left to the plain loop.
ORB_AVX2 std::size_t CountLineEndsAvx2(const std::uint8_t* p, std::size_t n, std::uint64_t& ends,
                                       bool& after_cr) noexcept {
  const __m256i cr_byte = _mm256_set1_epi8('\r');
  const __m256i lf_byte = _mm256_set1_epi8('\n');
  std::uint64_t total = 0;
  std::uint64_t carry = after_cr ? 1 : 0;
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const std::uint64_t cr = Mask64(p + i, cr_byte);
    const std::uint64_t lf = Mask64(p + i, lf_byte);
    const std::uint64_t cr_before = (cr << 1) | carry;
    total += static_cast<std::uint64_t>(_mm_popcnt_u64(cr | lf)) -
             static_cast<std::uint64_t>(_mm_popcnt_u64(cr_before & lf));
    carry = cr >> 63;
  }
  ends += total;
  after_cr = carry != 0;
  return i;
}
#endif

}  // namespace

ScanLevel BestScanLevel() noexcept {
#if ORB_SCANS_X86
  if (frame::CpuHas(frame::cpu::kAvx2 | frame::cpu::kPopcnt)) return ScanLevel::kAvx2;
#endif
  return ScanLevel::kPortable;
}

void CountLineEnds(std::span<const std::uint8_t> bytes, LineEndCount& count) noexcept {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  std::uint64_t ends = 0;
  bool after_cr = count.after_cr;
#if ORB_SCANS_X86
  if (n >= 64 && BestScanLevel() == ScanLevel::kAvx2) {
    const std::size_t done = CountLineEndsAvx2(p, n, ends, after_cr);
    p += done;
    n -= done;
  }
#endif
  // Eight bytes at a time: every CR and every LF is an end, less each LF that follows a CR.
  while (n >= 8) {
    const std::uint64_t v = Load64(p);
    const std::uint64_t cr = BytesEqual(v, '\r');
    const std::uint64_t lf = BytesEqual(v, '\n');
    const std::uint64_t cr_before = (cr << 8) | (after_cr ? 0x80u : 0u);
    ends += static_cast<std::uint64_t>(__builtin_popcountll(cr | lf)) -
            static_cast<std::uint64_t>(__builtin_popcountll(cr_before & lf));
    after_cr = (cr >> 63) != 0;
    p += 8;
    n -= 8;
  }
  for (; n > 0; --n, ++p) {
    if (*p == '\r') {
      ++ends;
      after_cr = true;
    } else {
      if (*p == '\n' && !after_cr) ++ends;
      after_cr = false;
    }
  }
  count.ends += ends;
  count.after_cr = after_cr;
}

void CountText(std::span<const std::uint8_t> bytes, TextCount& count) noexcept {
  std::uint64_t lines = 0;
  std::uint64_t words = 0;
  bool in_word = count.in_word;
  for (const std::uint8_t b : bytes) {
    const bool space = IsSpace(b);
    lines += b == '\n';
    words += !space && !in_word;
    in_word = !space;
  }
  count.lines += lines;
  count.words += words;
  count.in_word = in_word;
}

std::size_t FilterBytes(std::span<const std::uint8_t> bytes, const ByteSet& keep,
                        std::uint8_t* out) noexcept {
  std::size_t j = 0;
  for (const std::uint8_t b : bytes) {
    out[j] = b;  // written always, kept only when the set says so: no branch to mispredict
    j += keep[b];
  }
  return j;
}

bool EqualFoldingLetters(std::span<const std::uint8_t> a,
                         std::span<const std::uint8_t> b) noexcept {
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    if (FoldLetters(Load64(a.data() + i)) != FoldLetters(Load64(b.data() + i))) return false;
  }
  for (; i < a.size(); ++i) {
    std::uint8_t x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<std::uint8_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<std::uint8_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace orbeline::files
