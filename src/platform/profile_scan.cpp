/*
 * Finds the next place in a text where a "[" stands or a name may begin, testing three bytes of
 * the name per place. NextNameOrHeader folds those bytes into a Probe once, then hands over to the
 * AVX2 loop or the scalar one; the AVX2 loop leaves its tail to the scalar one, so both give the
 * same answer. A hit is only a candidate, which the caller must still compare in full.
 */
#include "platform/profile_scan.h"

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORB_PROFILE_X86 1
#endif

namespace orbeline::platform {
namespace {

// The three bytes of the name that a place must match.
struct Probe {
  std::size_t mid;
  std::size_t last;
  unsigned char first_byte;
  unsigned char mid_byte;
  unsigned char last_byte;
  explicit Probe(std::string_view name)
      : mid(name.size() / 2),
        last(name.size() - 1),
        first_byte(LooseFold(name.front())),
        mid_byte(LooseFold(name[name.size() / 2])),
        last_byte(LooseFold(name.back())) {}
};

// The length test comes before the reads at mid and last, so a name that would run past the end is
// rejected unread; subtracting from n keeps the sum from overflowing.
std::size_t NextScalar(std::string_view text, std::size_t from, const Probe& probe) {
  const std::size_t n = text.size();
  for (std::size_t i = from; i < n; ++i) {
    if (text[i] == '[') return i;
    if (LooseFold(text[i]) == probe.first_byte && probe.last < n - i &&
        LooseFold(text[i + probe.mid]) == probe.mid_byte &&
        LooseFold(text[i + probe.last]) == probe.last_byte) {
      return i;
    }
  }
  return n;
}

#if ORB_PROFILE_X86
// Functions marked so may hold AVX2 and BMI instructions whatever the build's flags, so they must
// run only where ScanLevelSupported agrees.
#define ORB_AVX2 __attribute__((target("avx2,bmi")))

struct Wanted {
  __m256i first;
  __m256i mid;
  __m256i last;
};

ORB_AVX2 inline __m256i Matches(const char* q, __m256i wanted) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  return _mm256_cmpeq_epi8(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), wanted);
}

// 32 places at once: the three bytes of each, folded by one OR and compared with the name's,
// and the brackets added.
ORB_AVX2 inline std::uint32_t Hits32(const char* q, const Probe& probe, const Wanted& w) {
  const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  const __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(at, _mm256_set1_epi8(0x20)), w.first);
  const __m256i names = _mm256_and_si256(
      first, _mm256_and_si256(Matches(q + probe.mid, w.mid), Matches(q + probe.last, w.last)));
  // The bracket is compared with the unfolded bytes: "[" is 0x5B and folds to 0x7B, which is "{",
  // so a folded test would stop at both.
  const __m256i hits = _mm256_or_si256(names, _mm256_cmpeq_epi8(at, _mm256_set1_epi8('[')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

// 64 places a step, so that a long run without a hit costs a few instructions per 32 bytes; the
// first set bit is the answer.
ORB_AVX2 std::size_t NextAvx2(std::string_view text, std::size_t from, const Probe& probe) {
  const char* p = text.data();
  const std::size_t n = text.size();
  const Wanted w{_mm256_set1_epi8(static_cast<char>(probe.first_byte)),
                 _mm256_set1_epi8(static_cast<char>(probe.mid_byte)),
                 _mm256_set1_epi8(static_cast<char>(probe.last_byte))};
  std::size_t i = from;
  // Every load stays inside the text: the last one of a step starts at i + 32 + probe.last.
  if (probe.last < n) {
    // With 100 bytes and a 5-byte name, last is 4 and stop is 96: the block at 64 loads bytes 68
    // to 99 for the last byte, and the scalar loop takes places 96 to 99.
    const std::size_t stop = n - probe.last;
    for (; i + 64 <= stop; i += 64) {
      const std::uint64_t mask = Hits32(p + i, probe, w) |
                                 (static_cast<std::uint64_t>(Hits32(p + i + 32, probe, w)) << 32);
      if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctzll(mask));
    }
    for (; i + 32 <= stop; i += 32) {
      const std::uint32_t mask = Hits32(p + i, probe, w);
      if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
  return NextScalar(text, i, probe);
}

#undef ORB_AVX2
#endif

}  // namespace

bool ScanLevelSupported(ScanLevel level) noexcept {
  switch (level) {
    case ScanLevel::kScalar:
      return true;
    case ScanLevel::kAvx2:
#if ORB_PROFILE_X86
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
#else
      return false;
#endif
  }
  return false;
}

ScanLevel BestScanLevel() noexcept {
  static const ScanLevel best =
      ScanLevelSupported(ScanLevel::kAvx2) ? ScanLevel::kAvx2 : ScanLevel::kScalar;
  return best;
}

std::size_t NextNameOrHeader(std::string_view text, std::size_t from, std::string_view name,
                             ScanLevel level) noexcept {
  // Probe needs a name of at least one byte, as it reads the front and subtracts 1 from the size.
  if (from >= text.size() || name.empty()) return text.size();
  const Probe probe(name);
#if ORB_PROFILE_X86
  // The level is taken as given, without asking the processor again.
  if (level == ScanLevel::kAvx2) return NextAvx2(text, from, probe);
#endif
  (void)level;
  return NextScalar(text, from, probe);
}

}  // namespace orbeline::platform
