/*
 * Cuts texts into separator-delimited fields, counts separators, and pads texts to a width, both
 * as library functions and as exported host routines. The scanning layer finds the n-th occurrence
 * of a byte from either end, or counts its occurrences, with AVX2 where the processor has it and
 * plain scalar code otherwise. Field functions turn those positions into views of the caller's
 * text without copying, and the exported routines check their arguments, call them and build a
 * result string from the view. Throughout the searches, an index equal to the text's length means
 * "not found", which cannot clash with a real hit. The only state shared between calls is the
 * default separator, stored by one exported routine and read by another.
 */
#include "strings/fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/cpu_features.h"
#include "frame/host_interface.h"
#include "frame/process_state.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "strings/byte_set.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Left undefined on other targets, where #if reads it as 0 and only the scalar scans are built.
#define ORB_FIELDS_X86 1
#endif

namespace orbeline::strings {
namespace scan {
namespace {

// ---- Scalar: memchr and memrchr jump from separator to separator, which is quick when
// separators are sparse and never wrong. ----

std::size_t NthFromStartScalar(const std::uint8_t* p, std::size_t n, std::uint8_t byte,
                               std::size_t count) {
  // count must be at least 1: it is decremented before the test, so 0 would wrap around and never
  // match. The public wrappers filter 0 out.
  std::size_t at = 0;
  while (at < n) {
    const void* hit = std::memchr(p + at, byte, n - at);
    if (hit == nullptr) return n;
    const auto index = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - p);
    if (--count == 0) return index;
    at = index + 1;
  }
  return n;
}

// Here end is exclusive, so setting it to the index of a hit drops that hit from the next search.
// As in the forward scan, count must be at least 1 and n is returned when there are too few
// matches.
std::size_t NthFromEndScalar(const std::uint8_t* p, std::size_t n, std::uint8_t byte,
                             std::size_t count) {
  std::size_t end = n;
  while (end > 0) {
    const void* hit = memrchr(p, byte, end);
    if (hit == nullptr) return n;
    const auto index = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - p);
    if (--count == 0) return index;
    end = index;
  }
  return n;
}

std::size_t CountScalar(const std::uint8_t* p, std::size_t n, std::uint8_t byte) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < n; ++i) total += p[i] == byte ? 1 : 0;
  return total;
}

#if ORB_FIELDS_X86
// ---- AVX2: 64-byte match masks, counted with popcnt, so a block without the wanted separator
// costs a few instructions whatever the density of separators. ----

#define ORB_AVX2 __attribute__((target("avx2,popcnt,lzcnt,bmi")))

// Bit i of the result is set when q[i] equals the needle, so bit order follows address order. The
// casts to 32 bits unsigned matter: movemask returns an int, and a match at byte 31 would
// otherwise sign-extend over the upper half of the mask.
ORB_AVX2 inline std::uint64_t MatchMask64(const std::uint8_t* q, __m256i needle) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
  const auto mlo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, needle)));
  const auto mhi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, needle)));
  return static_cast<std::uint64_t>(mlo) | (static_cast<std::uint64_t>(mhi) << 32);
}

// Bit index of the k-th (k >= 1) lowest set bit of mask, which has at least k set bits.
ORB_AVX2 inline std::size_t NthLowestBit(std::uint64_t mask, std::size_t k) {
  while (--k != 0) mask &= mask - 1;
  // The k - 1 lowest bits are gone by now. With fewer than k bits set the mask would be zero here,
  // for which the builtin has no defined result.
  return static_cast<std::size_t>(__builtin_ctzll(mask));
}

// Bit index of the k-th highest set bit of mask.
ORB_AVX2 inline std::size_t NthHighestBit(std::uint64_t mask, std::size_t k) {
  while (--k != 0) mask &= ~(std::uint64_t{1} << (63 - __builtin_clzll(mask)));
  // Each round above removed the top set bit: for mask 10110 in binary and k = 2, bit 4 goes and
  // the answer is 2. The mask must hold at least k set bits, since the builtin is undefined for
  // zero.
  return static_cast<std::size_t>(63 - __builtin_clzll(mask));
}

// Matches in the 256 bytes at q: each of 8 compares adds at most 1 to a byte lane, and one sum
// of absolute differences folds the lanes, which is cheaper than a mask and popcount per 64
// bytes. Blocks that cannot hold the wanted separator are skipped this way.
ORB_AVX2 inline std::size_t MatchCount256(const std::uint8_t* q, __m256i needle) {
  // A matching lane compares to 0xFF, that is -1, so subtracting the comparison adds 1 to that
  // lane.
  const auto* v = reinterpret_cast<const __m256i*>(q);
  __m256i lanes = _mm256_setzero_si256();
  for (int j = 0; j < 8; ++j) {
    lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(v + j), needle));
  }
  // The sum of differences against zero adds each group of eight byte lanes into a 64-bit sum; the
  // four sums are then folded to two and finally to one.
  const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  const __m128i folded =
      _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return static_cast<std::size_t>(_mm_cvtsi128_si64(folded)) +
         static_cast<std::size_t>(_mm_extract_epi64(folded, 1));
}

ORB_AVX2 std::size_t NthFromStartAvx2(const std::uint8_t* p, std::size_t n, std::uint8_t byte,
                                      std::size_t count) {
  // The scan narrows from 256-byte blocks to 64-byte blocks to single bytes, with count holding
  // the matches still wanted. For n = 400 and count = 5, a first block with 3 matches leaves count
  // = 2, the 64-byte steps cover 256 to 383, and the byte loop covers 384 to 399.
  const __m256i needle = _mm256_set1_epi8(static_cast<char>(byte));
  std::size_t i = 0;
  for (; i + 256 <= n; i += 256) {
    const std::size_t c = MatchCount256(p + i, needle);
    // Leaves i at the start of the block that holds the wanted match, so the 64-byte loop finds it
    // within its next four steps. Subtracting only when c is below count also keeps count at 1 or
    // more.
    if (c >= count) break;
    count -= c;
  }
  for (; i + 64 <= n; i += 64) {
    const std::uint64_t m = MatchMask64(p + i, needle);
    const auto c = static_cast<std::size_t>(__builtin_popcountll(m));
    if (c >= count) return i + NthLowestBit(m, count);
    count -= c;
  }
  for (; i < n; ++i) {
    if (p[i] == byte && --count == 0) return i;
  }
  return n;
}

ORB_AVX2 std::size_t NthFromEndAvx2(const std::uint8_t* p, std::size_t n, std::uint8_t byte,
                                    std::size_t count) {
  // Mirror of the forward scan: blocks are taken from the end of the text downwards, so the odd
  // bytes left for the last loop lie at its start.
  const __m256i needle = _mm256_set1_epi8(static_cast<char>(byte));
  std::size_t end = n;
  for (; end >= 256; end -= 256) {
    const std::size_t c = MatchCount256(p + end - 256, needle);
    if (c >= count) break;
    count -= c;
  }
  for (; end >= 64; end -= 64) {
    const std::uint64_t m = MatchMask64(p + end - 64, needle);
    const auto c = static_cast<std::size_t>(__builtin_popcountll(m));
    // The block starts at end - 64 and its highest bit is its last byte, so counting from the top
    // bit counts from the right.
    if (c >= count) return end - 64 + NthHighestBit(m, count);
    count -= c;
  }
  while (end > 0) {
    --end;
    if (p[end] == byte && --count == 0) return end;
  }
  return n;
}

ORB_AVX2 std::size_t CountAvx2(const std::uint8_t* p, std::size_t n, std::uint8_t byte) {
  const __m256i needle = _mm256_set1_epi8(static_cast<char>(byte));
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  std::uint64_t total = 0;
  // Each round adds at most 4 to a byte lane, so 63 rounds stay below 256.
  while (i + 128 <= n) {
    __m256i lanes = zero;
    // The lanes are emptied into total before they can overflow: 63 rounds of 4 give at most 252,
    // while a 64th could reach 256 and wrap to 0. For n = 10,000 there are 78 rounds, done as 63
    // and then 15, which leaves 16 bytes for the byte loop.
    const std::size_t rounds = std::min<std::size_t>((n - i) / 128, 63);
    for (std::size_t r = 0; r < rounds; ++r, i += 128) {
      const auto* q = reinterpret_cast<const __m256i*>(p + i);
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 1), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 2), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 3), needle));
    }
    const __m256i sums = _mm256_sad_epu8(lanes, zero);
    total += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
  // Fewer than 128 bytes remain, so this runs at most once.
  for (; i + 64 <= n; i += 64) {
    total += static_cast<std::uint64_t>(__builtin_popcountll(MatchMask64(p + i, needle)));
  }
  for (; i < n; ++i) total += p[i] == byte ? 1 : 0;
  return static_cast<std::size_t>(total);
}

#undef ORB_AVX2
#endif

}  // namespace

// Tells whether this build and this processor can run a level. All the instruction sets named in
// the target attribute of the AVX2 functions must be present, so a feature added there has to be
// added here too.
bool Supported(Level level) noexcept {
  switch (level) {
    case Level::kScalar:
      return true;
    case Level::kAvx2:
#if ORB_FIELDS_X86
      // The backward scan's bit search is compiled to the leading-zero count, which older
      // processors would run as a bit scan with another answer: it is asked for too.
      return frame::CpuHas(frame::cpu::kAvx2 | frame::cpu::kPopcnt | frame::cpu::kBmi1 |
                           frame::cpu::kLzcnt);
#else
      return false;
#endif
  }
  // Reached only for a value outside the enumeration.
  return false;
}

// Falls back to scalar, which is supported everywhere, so the result can be passed to any of the
// scans.
Level BestLevel() noexcept {
  return Supported(Level::kAvx2) ? Level::kAvx2 : Level::kScalar;
}

std::size_t NthFromStart(Bytes text, std::uint8_t byte, std::size_t count, Level level) noexcept {
  // Asking for the 0th match gives "not found", and this also protects the scans below from
  // decrementing a zero count.
  if (count == 0 || text.empty()) return text.size();
#if ORB_FIELDS_X86
  // The level comes from the caller, so support is checked again here; an unsupported request
  // falls through to the scalar scan, which gives the same answer.
  if (level == Level::kAvx2 && Supported(level))
    return NthFromStartAvx2(text.data(), text.size(), byte, count);
#endif
  (void)level;
  return NthFromStartScalar(text.data(), text.size(), byte, count);
}

std::size_t NthFromEnd(Bytes text, std::uint8_t byte, std::size_t count, Level level) noexcept {
  // The same guard as in the forward search; a count of 1 means the last match in the text.
  if (count == 0 || text.empty()) return text.size();
#if ORB_FIELDS_X86
  if (level == Level::kAvx2 && Supported(level))
    return NthFromEndAvx2(text.data(), text.size(), byte, count);
#endif
  (void)level;
  return NthFromEndScalar(text.data(), text.size(), byte, count);
}

std::size_t Count(Bytes text, std::uint8_t byte, Level level) noexcept {
  if (text.empty()) return 0;
#if ORB_FIELDS_X86
  if (level == Level::kAvx2 && Supported(level)) return CountAvx2(text.data(), text.size(), byte);
#endif
  (void)level;
  return CountScalar(text.data(), text.size(), byte);
}

}  // namespace scan

namespace {

// Index of the first byte equal to byte at or after from, or text.size().
std::size_t FindFrom(Bytes text, std::uint8_t byte, std::size_t from) {
  // from equals the length when a separator is the last byte of the text: the field after it is
  // empty, and there is nothing to search.
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, byte, text.size() - from);
  return hit == nullptr
             ? text.size()
             : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - text.data());
}

// Index of the last byte equal to byte before end, or text.size().
std::size_t FindLastBefore(Bytes text, std::uint8_t byte, std::size_t end) {
  // end is 0 when the separator found is the first byte of the text, so nothing lies before it.
  if (end == 0) return text.size();
  const void* hit = memrchr(text.data(), byte, end);
  return hit == nullptr
             ? text.size()
             : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - text.data());
}

}  // namespace

// Field k starts just after separator k - 1 and runs to the next one. In "a;b;;c", field 3 looks
// up the second separator at 3, starts at 4 and ends at the separator at 4, so it is empty; field
// 4 is "c"; field 5 finds no fourth separator and is empty too.
Bytes FieldFromLeft(Bytes text, std::uint8_t separator, int field) noexcept {
  if (field < 1 || text.empty()) return {};
  std::size_t start = 0;
  if (field > 1) {
    const std::size_t before =
        scan::NthFromStart(text, separator, static_cast<std::size_t>(field - 1), scan::BestLevel());
    if (before == text.size()) return {};
    start = before + 1;
  }
  // With no further separator this is the text's length, so the last field runs to the end.
  const std::size_t end = FindFrom(text, separator, start);
  return text.subspan(start, end - start);
}

// Counts fields from the right, with separator k - 1 from the end as the exclusive end of field k.
// In "a;b;;c", field 1 is "c", field 2 is empty, field 3 is "b" (its end is the separator at 3)
// and field 4 is "a".
Bytes FieldFromRight(Bytes text, std::uint8_t separator, int field) noexcept {
  if (field < 1 || text.empty()) return {};
  std::size_t end = text.size();
  if (field > 1) {
    end = scan::NthFromEnd(text, separator, static_cast<std::size_t>(field - 1), scan::BestLevel());
    if (end == text.size()) return {};
  }
  const std::size_t before = FindLastBefore(text, separator, end);
  // "Not found" means the field is the leftmost one and starts at 0.
  const std::size_t start = before == text.size() ? 0 : before + 1;
  return text.subspan(start, end - start);
}

namespace {

// The field of FieldInSet, separators told by is_separator(byte).
template <typename IsSeparator>
Bytes NthFieldInSet(Bytes text, std::size_t wanted, IsSeparator is_separator) noexcept {
  // Every separator closes a field, so neighbouring separators enclose empty fields rather than
  // being merged.
  std::size_t seen = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_separator(text[i])) continue;
    if (++seen == wanted) return text.subspan(start, i - start);
    start = i + 1;
  }
  // The last field has no separator to close it. For "a,b;c" with "," and ";" as separators, the
  // loop ends with seen = 2, so field 3 is "c" and field 4 does not exist.
  return seen + 1 == wanted ? text.subspan(start) : Bytes{};
}

}  // namespace

Bytes FieldInSet(Bytes text, Bytes separators, int field) noexcept {
  if (field < 1 || text.empty() || separators.empty()) return {};
  const auto wanted = static_cast<std::size_t>(field);
  if (text.size() <= 64) {
    // A short text: the set in four words, where a table's 256 bytes would cost more than the
    // text.
    const ByteSet set(separators);
    return NthFieldInSet(text, wanted, [&set](std::uint8_t b) { return set[b] != 0; });
  }
  // The table must start all false, since only the listed separators are set.
  std::array<bool, 256> separates{};
  for (const std::uint8_t b : separators) separates[b] = true;
  return NthFieldInSet(text, wanted, [&separates](std::uint8_t b) { return separates[b]; });
}

// Without a separator the whole text counts as the part after it and the part before is empty. For
// "a=b=c" and "=", the parts are "a" and "b=c"; the separator itself belongs to neither.
Bytes PartAtFirst(Bytes text, std::uint8_t separator, Side side) noexcept {
  const std::size_t at = FindFrom(text, separator, 0);
  if (at == text.size()) return side == Side::kBefore ? Bytes{} : text;
  return side == Side::kBefore ? text.first(at) : text.subspan(at + 1);
}

// Same rules as PartAtFirst, but split at the last separator: "a=b=c" gives "a=b" and "c".
Bytes PartAtLast(Bytes text, std::uint8_t separator, Side side) noexcept {
  const std::size_t at = FindLastBefore(text, separator, text.size());
  if (at == text.size()) return side == Side::kBefore ? Bytes{} : text;
  return side == Side::kBefore ? text.first(at) : text.subspan(at + 1);
}

std::size_t CountByte(Bytes text, std::uint8_t byte) noexcept {
  return scan::Count(text, byte, scan::BestLevel());
}

void PadInto(Bytes text, Alignment alignment, MutableBytes out) noexcept {
  // Without this the subtraction below would wrap around. The output is then left unwritten, so
  // callers must provide room for the whole text.
  if (out.size() < text.size()) return;
  const std::size_t pad = out.size() - text.size();
  std::size_t left = 0;
  switch (alignment) {
    case Alignment::kRight:
      left = pad;
      break;
    case Alignment::kCentre:
      // An odd blank goes to the left: a pad of 5 gives 3 blanks before the text and 2 after it.
      left = pad - pad / 2;
      break;
    case Alignment::kLeft:
      left = 0;
      break;
  }
  std::memset(out.data(), ' ', left);
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(out.data() + left, text.data(), text.size());
  std::memset(out.data() + left + text.size(), ' ', pad - left);
}

}  // namespace orbeline::strings

// ---- Exported routines ----

namespace {

namespace frame = orbeline::frame;
namespace strings = orbeline::strings;

strings::Bytes Read(HostString* variable) noexcept {
  return frame::StringView(variable);
}

// A part of an argument as a result string (the empty string for an empty part).
HostString Result(strings::Bytes part) noexcept {
  // Checked before the length is narrowed to 16 bits for the result string.
  if (part.size() > frame::kMaxScratchBlock) return frame::EmptyString();
  return frame::MakeResultString(part.data(), static_cast<std::uint16_t>(part.size()));
}

}  // namespace

// Reads the shared default separator at each call, so a change made through CSETDEFAULTSEPARATOR
// applies to the next call.
HostString CGET(HostString* text, int16_t field) noexcept {
  const strings::Bytes bytes = Read(text);
  if (bytes.empty() || field <= 0) return frame::EmptyString();
  const auto separator = static_cast<std::uint8_t>(frame::State().defaultSeparator.load());
  return Result(strings::FieldFromLeft(bytes, separator, field));
}

// Only the first byte of separator is used; CTOKENIN is the routine that treats each byte of its
// argument as a separator.
HostString CGETIN(HostString* text, HostString* separator, int16_t field) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes sep = Read(separator);
  if (bytes.empty() || field <= 0 || sep.empty()) return frame::EmptyString();
  return Result(strings::FieldFromLeft(bytes, sep[0], field));
}

HostString CGETINR(HostString* text, HostString* separator, int16_t field) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes sep = Read(separator);
  if (bytes.empty() || field <= 0 || sep.empty()) return frame::EmptyString();
  return Result(strings::FieldFromRight(bytes, sep[0], field));
}

HostString CTOKENIN(HostString* text, HostString* separators, int16_t field) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes set = Read(separators);
  if (bytes.empty() || field <= 0 || set.empty()) return frame::EmptyString();
  return Result(strings::FieldInSet(bytes, set, field));
}

// Only -1 selects the part before the first separator; any other value, 0 included, selects the
// part after it. When the separator does not occur, -1 therefore gives the empty string and the
// others the whole text.
HostString CGETINPART(HostString* text, HostString* separator, int16_t which) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes sep = Read(separator);
  if (bytes.empty() || sep.empty()) return frame::EmptyString();
  const auto side = which == -1 ? strings::Side::kBefore : strings::Side::kAfter;
  return Result(strings::PartAtFirst(bytes, sep[0], side));
}

// The sides are swapped against CGETINPART: -1 selects the part after the last separator, any
// other value the part before it. A missing separator thus gives the whole text for -1 and the
// empty string otherwise.
HostString CGETINPARTR(HostString* text, HostString* separator, int16_t which) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes sep = Read(separator);
  if (bytes.empty() || sep.empty()) return frame::EmptyString();
  const auto side = which == -1 ? strings::Side::kAfter : strings::Side::kBefore;
  return Result(strings::PartAtLast(bytes, sep[0], side));
}

// A count of 40,000, for instance, arrives in the signed result as -25,536.
int16_t CCOUNT(HostString* text, HostString* separator) noexcept {
  const strings::Bytes bytes = Read(text);
  const strings::Bytes sep = Read(separator);
  if (bytes.empty() || sep.empty()) return 0;
  // The count is an unsigned 16-bit figure (a text holds at most 65,535 bytes); callers read
  // counts above 32,767 as unsigned.
  return static_cast<int16_t>(static_cast<std::uint16_t>(strings::CountByte(bytes, sep[0])));
}

void CSETDEFAULTSEPARATOR(HostString* separator) noexcept {
  const strings::Bytes sep = Read(separator);
  // An empty argument leaves the current default separator in place.
  if (sep.empty()) return;
  frame::State().defaultSeparator.store(static_cast<char>(sep[0]));
}

HostString CALIGN(HostString* text, int16_t mode, int16_t width) noexcept {
  const strings::Bytes bytes = Read(text);
  if (bytes.empty() || width <= 0) return frame::EmptyString();
  // Widths of zero or less were turned away above; a negative one would become a huge size in this
  // cast.
  const auto w = static_cast<std::size_t>(width);
  // A width at or below the length keeps the first width bytes, whatever the mode.
  if (w <= bytes.size()) return frame::NewString(bytes.first(w));
  // Reached only when width exceeds the text's length, so PadInto has room and fills every byte of
  // the block.
  frame::ScratchBlock block(w);
  if (!block) return frame::EmptyString();
  strings::PadInto(bytes, strings::AlignmentOfMode(mode), block.bytes());
  return Result(block.bytes());
}
