#include "strings/proper_names.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/cpu_features.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "strings/byte_set.h"
#include "strings/classes.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ORB_PROPER_X86 1
#endif

namespace orbeline::strings {
namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kEntrySeparator = '/';
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
// Texts up to this length are first looked over for the letters the entries start with.
constexpr std::size_t kShortNameText = 256;

constexpr bool IsUpper(std::uint8_t b) noexcept {
  return b >= 'A' && b <= 'Z';
}
constexpr bool IsLower(std::uint8_t b) noexcept {
  return b >= 'a' && b <= 'z';
}
constexpr std::uint8_t ToUpper(std::uint8_t b) noexcept {
  return IsLower(b) ? static_cast<std::uint8_t>(b - 0x20) : b;
}
constexpr std::uint8_t ToLower(std::uint8_t b) noexcept {
  return IsUpper(b) ? static_cast<std::uint8_t>(b + 0x20) : b;
}

// Whether count bytes at a and b are equal. A byte loop: the entry area and the working text
// were just written byte by byte, and memcmp's wide loads of them wait for those stores, where
// most comparisons end at the first byte anyway.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The first byte equal to b in [p, end), or null. A short stretch is walked byte by byte: the
// texts of names are short, and a call of memchr costs more than walking them.
const std::uint8_t* FindByte(const std::uint8_t* p, const std::uint8_t* end,
                             std::uint8_t b) noexcept {
  const auto n = static_cast<std::size_t>(end - p);
  if (n > 32) return static_cast<const std::uint8_t*>(std::memchr(p, b, n));
  for (; p < end; ++p) {
    if (*p == b) return p;
  }
  return nullptr;
}

// Search for one pattern (a blank and an entry, perhaps a blank after it). Candidates are found
// by a vectorised scan for the entry's first byte, so each entry costs one fast pass over the
// text and the whole rewrite stays linear in the text's length times the list's length.
class PatternFinder {
 public:
  explicit PatternFinder(Bytes pattern) noexcept : pattern_(pattern) {}

  // The first position at or after from where the pattern stands in hay, or kNotFound.
  // Patterns have at least two bytes.
  std::size_t Find(Bytes hay, std::size_t from) const noexcept {
    const std::size_t m = pattern_.size();
    if (hay.size() < m || from > hay.size() - m) return kNotFound;
    const std::uint8_t* const base = hay.data();
    // Anchors are the second byte of a candidate; the last candidate starts at size - m.
    const std::uint8_t* const last = base + (hay.size() - m) + 2;
    const std::uint8_t* p = base + from + 1;
    while (p < last) {
      const std::uint8_t* anchor = FindByte(p, last, pattern_[1]);
      if (anchor == nullptr) return kNotFound;
      if (anchor[-1] == pattern_[0] && SameBytes(anchor + 1, pattern_.data() + 2, m - 2)) {
        return static_cast<std::size_t>(anchor - 1 - base);
      }
      p = anchor + 1;
    }
    return kNotFound;
  }

 private:
  Bytes pattern_;
};

bool Unmarked(Bytes marks, std::size_t from, std::size_t count) noexcept {
  const auto span = marks.subspan(from, count);
  return std::all_of(span.begin(), span.end(), [](std::uint8_t m) { return m == kUnmarked; });
}

void Mark(MutableBytes marks, std::size_t from, std::size_t count, std::uint8_t mark) noexcept {
  std::fill_n(marks.begin() + static_cast<std::ptrdiff_t>(from), count, mark);
}

// Calls visit(entry) for every non-empty "/"-separated entry of list, in order.
template <typename Visit>
void ForEachEntry(Bytes list, Visit visit) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == kEntrySeparator) ++i;
    const std::size_t start = i;
    while (i < list.size() && list[i] != kEntrySeparator) ++i;
    if (i > start) visit(list.subspan(start, i - start));
  }
}

// Lays blank, the lower-cased entry, blank and a zero into area; the entry itself is at
// area[1 .. 1 + size).
void FillEntryArea(Bytes entry, MutableBytes area) noexcept {
  area[0] = kBlank;
  for (std::size_t i = 0; i < entry.size(); ++i) area[1 + i] = ToLower(entry[i]);
  area[1 + entry.size()] = kBlank;
  area[2 + entry.size()] = 0;
}

// Every unmarked occurrence of blank, entry, blank in the working text (whose leading blank is
// implied) gets its entry's positions marked as exception letters. The search resumes after the
// closing blank, so that blank never opens the next occurrence. Answers whether it marked any.
bool MarkExceptions(Bytes work, MutableBytes marks, Bytes area, std::size_t entry_length) noexcept {
  const std::size_t n = work.size();
  const Bytes entry = area.subspan(1, entry_length);
  std::size_t from = 0;
  bool marked = false;
  // An occurrence opened by the implied blank.
  if (entry_length < n && SameBytes(entry.data(), work.data(), entry_length) &&
      work[entry_length] == kBlank && Unmarked(marks, 0, entry_length + 1)) {
    Mark(marks, 0, entry_length, kExceptionMark);
    marked = true;
    from = entry_length + 1;
  }
  const Bytes pattern = area.subspan(0, entry_length + 2);
  const PatternFinder finder(pattern);
  while (from < n) {
    const std::size_t at = finder.Find(work, from);
    if (at == kNotFound) return marked;
    if (Unmarked(marks, at, pattern.size())) {
      Mark(marks, at + 1, entry_length, kExceptionMark);
      marked = true;
      from = at + pattern.size();
    } else {
      from = at + 1;
    }
  }
  return marked;
}

// Every unmarked occurrence of blank, entry (nothing required after it) gets its entry's
// positions marked as prefix letters; the search resumes right after them. Answers whether it
// marked any.
bool MarkPrefixes(Bytes work, MutableBytes marks, Bytes area, std::size_t entry_length) noexcept {
  const std::size_t n = work.size();
  const Bytes entry = area.subspan(1, entry_length);
  std::size_t from = 0;
  bool marked = false;
  if (entry_length <= n && SameBytes(entry.data(), work.data(), entry_length) &&
      Unmarked(marks, 0, entry_length)) {
    Mark(marks, 0, entry_length, kPrefixMark);
    marked = true;
    from = entry_length;
  }
  const Bytes pattern = area.subspan(0, entry_length + 1);
  const PatternFinder finder(pattern);
  while (from < n) {
    const std::size_t at = finder.Find(work, from);
    if (at == kNotFound) return marked;
    if (Unmarked(marks, at, pattern.size())) {
      Mark(marks, at + 1, entry_length, kPrefixMark);
      marked = true;
      from = at + pattern.size();
    } else {
      from = at + 1;
    }
  }
  return marked;
}

}  // namespace

#if ORB_PROPER_X86
namespace {

constexpr std::uint32_t kShortCaseFeatures = frame::cpu::kAvx512 | frame::cpu::kAvx512Vbmi;

// For each lane, the lane before it; lane 0 takes the first lane of the second source.
constexpr std::array<std::uint8_t, 64> MakeLaneBefore() noexcept {
  std::array<std::uint8_t, 64> index{};
  index[0] = 64;
  for (std::size_t i = 1; i < 64; ++i) index[i] = static_cast<std::uint8_t>(i - 1);
  return index;
}
alignas(64) constexpr std::array<std::uint8_t, 64> kLaneBefore = MakeLaneBefore();

// Whether each byte of v lies in [low, low + span], as unsigned bytes.
[[gnu::target("avx512f,avx512bw")]] inline __mmask64 InRange(__m512i v, char low,
                                                             char span) noexcept {
  return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(low)), _mm512_set1_epi8(span));
}

// Whether text (1 to 64 bytes) holds the byte a or the byte b.
[[gnu::target("avx512f,avx512bw")]] bool HoldsEither(Bytes text, std::uint8_t a,
                                                     std::uint8_t b) noexcept {
  const std::size_t n = text.size();
  const __mmask64 lanes = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
  const __m512i t = _mm512_maskz_loadu_epi8(lanes, text.data());
  return (_mm512_mask_cmpeq_epi8_mask(lanes, t, _mm512_set1_epi8(static_cast<char>(a))) |
          _mm512_mask_cmpeq_epi8_mask(lanes, t, _mm512_set1_epi8(static_cast<char>(b)))) != 0;
}

// ProperCase of 1 to 64 bytes in one vector: each byte beside the one before it (a blank before
// the first), every case change under a mask at once.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void ProperCaseShort(Bytes text, std::uint16_t flags,
                                                                    MutableBytes out) noexcept {
  const std::size_t n = text.size();
  const __mmask64 lanes = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
  const __m512i t = _mm512_maskz_loadu_epi8(lanes, text.data());
  const __m512i blanks = _mm512_set1_epi8(static_cast<char>(kBlank));
  const __m512i before = _mm512_permutex2var_epi8(
      t, _mm512_load_si512(reinterpret_cast<const void*>(kLaneBefore.data())), blanks);
  __mmask64 starts = _mm512_cmpeq_epi8_mask(before, blanks);
  if (flags & kPunctuationStartsWord) {
    // Printable, neither a digit nor a letter (a letter of either case is a lower-case one
    // with the 0x20 bit set).
    const __mmask64 printable = InRange(before, 0x21, 0x7E - 0x21);
    const __mmask64 digit = InRange(before, '0', 9);
    const __mmask64 letter =
        InRange(_mm512_or_si512(before, _mm512_set1_epi8(0x20)), 'a', 'z' - 'a');
    starts |= printable & ~digit & ~letter;
  }
  const __mmask64 lower = InRange(t, 'a', 'z' - 'a');
  const __mmask64 upper = InRange(t, 'A', 'Z' - 'A');
  const __m512i case_bit = _mm512_set1_epi8(0x20);
  __m512i r = _mm512_mask_sub_epi8(t, starts & lower, t, case_bit);
  r = _mm512_mask_add_epi8(r, ~starts & upper, r, case_bit);
  _mm512_mask_storeu_epi8(out.data(), lanes, r);
}

}  // namespace
#endif

EntryFilter::EntryFilter(Bytes text, std::uint16_t flags) noexcept
    : text_(text),
      every_(text.size() > kShortNameText),
      fold_((flags & kFoldBeforeMatching) != 0),
#if ORB_PROPER_X86
      in_vector_(text.size() <= 64 && frame::CpuHas(frame::cpu::kAvx512)),
#else
      in_vector_(false),
#endif
      present_(every_ || in_vector_ ? Bytes() : text) {
}

bool EntryFilter::MayOccur(Bytes entry) const noexcept {
  if (entry.size() > kMaxEntryLength) return false;
  if (every_) return true;
  // Entries are matched lower-cased; a folded text holds a lower-case letter wherever the
  // caller's text holds it in either case.
  const std::uint8_t first = ToLower(entry[0]);
  const auto other = fold_ && IsLower(first) ? static_cast<std::uint8_t>(first - 0x20) : first;
#if ORB_PROPER_X86
  if (in_vector_) return HoldsEither(text_, first, other);
#endif
  return present_[first] != 0 || present_[other] != 0;
}

bool EntryFilter::AnyMayOccur(Bytes list) const noexcept {
  bool any = false;
  ForEachEntry(list, [&](Bytes entry) { any = any || MayOccur(entry); });
  return any;
}

void ProperCase(Bytes text, std::uint16_t flags, MutableBytes out) noexcept {
#if ORB_PROPER_X86
  if (!text.empty() && text.size() <= 64 && frame::CpuHas(kShortCaseFeatures)) {
    ProperCaseShort(text, flags, out);
    return;
  }
#endif
  // Case changes never turn a byte into or out of a blank or punctuation, so judging the byte
  // before as it was is the same as judging it rewritten (out may be text).
  const bool punctuation_starts = (flags & kPunctuationStartsWord) != 0;
  std::uint8_t before = kBlank;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    const bool starts = before == kBlank || (punctuation_starts && IsPunctuationByte(before));
    out[i] = starts ? ToUpper(b) : ToLower(b);
    before = b;
  }
}

void ProperName(Bytes text, MutableBytes out) noexcept {
  std::uint8_t before = kBlank;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    out[i] = before == kBlank ? ToUpper(b) : b;
    before = b;
  }
}

void ProperName2(Bytes text, Bytes list, std::uint16_t flags, const EntryFilter& filter,
                 const ProperNameWork& blocks) noexcept {
  const std::size_t n = text.size();
  const MutableBytes work = blocks.work;
  const MutableBytes marks = blocks.marks;

  if (flags & kFoldBeforeMatching) {
    for (std::size_t i = 0; i < n; ++i) work[i] = ToLower(text[i]);
  } else {
    std::copy(text.begin(), text.end(), work.begin());
  }

  bool marked = false;  // marks start zero-filled: nothing to restore while none is set
  if (!list.empty()) {
    // In a short text most entries cannot occur at all: they are passed over without a search.
    const MutableBytes area = blocks.entry_area;
    ForEachEntry(list, [&](Bytes entry) {
      if (!filter.MayOccur(entry)) return;
      FillEntryArea(entry, area);
      marked |= MarkExceptions(work, marks, area, entry.size());
    });
    if (flags & kEntriesArePrefixes) {
      ForEachEntry(list, [&](Bytes entry) {
        if (!filter.MayOccur(entry)) return;
        FillEntryArea(entry, area);
        marked |= MarkPrefixes(work, marks, area, entry.size());
      });
    }
  }

  ProperCase(work, flags, work);

  // Restore pass: listed words and prefixes take the caller's bytes back.
  if (!marked) return;
  const bool keep_case = (flags & kKeepExceptionCase) != 0;
  std::size_t i = 0;
  while (i < n) {
    if (marks[i] == kExceptionMark) {
      for (; i < n && marks[i] == kExceptionMark; ++i)
        work[i] = keep_case ? text[i] : ToLower(text[i]);
    } else if (marks[i] == kPrefixMark) {
      work[i] = ToUpper(text[i]);
      for (++i; i < n && marks[i] == kPrefixMark; ++i) work[i] = ToLower(text[i]);
      // The letter after a prefix is a capital too; a run that starts there is still restored.
      if (i < n) work[i] = ToUpper(text[i]);
    } else {
      ++i;
    }
  }
}

}  // namespace orbeline::strings

// ---- Exported routines ----

namespace {
namespace frame = orbeline::frame;
namespace strings = orbeline::strings;
}  // namespace

extern "C" {

HostString CPROPERNAME(HostString* text) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  return frame::ResultInBlock(in.size(), [&](frame::MutableBytes out) noexcept {
    strings::ProperName(in, out);
    return out.size();
  });
}

HostString CPROPERNAME2(HostString* text, const char* list, int16_t flags) noexcept {
  const frame::Bytes in = frame::StringView(text);
  if (in.empty()) return frame::EmptyString();
  const frame::Bytes entries = frame::TextBytes(list);
  const std::uint16_t options = frame::AsUnsigned(flags);
  // The working text and its marks are each exactly as long as the text (the blank before the
  // first word is implied), so every text a host string can hold is handled alike. The routine
  // answers as if it held both and, for a list, the entry area, under any budget; marks and area
  // are taken only when an entry may occur in the text.
  const std::size_t area_size = entries.empty() ? 0 : strings::kEntryAreaSize;
  if (!frame::ScratchRoomFor(2 * in.size() + area_size)) return frame::EmptyString();
  frame::ScratchBlock work(in.size());
  if (!work) return frame::EmptyString();
  const auto length = static_cast<std::uint16_t>(in.size());
  if (!entries.empty()) {
    const strings::EntryFilter filter(in, options);
    if (filter.AnyMayOccur(entries)) {
      frame::ScratchBlock marks(in.size());
      if (!marks) return frame::EmptyString();
      frame::ScratchBlock area(strings::kEntryAreaSize);
      if (!area) return frame::EmptyString();
      strings::ProperName2(in, entries, options, filter,
                           {work.bytes(), marks.bytes(), area.bytes()});
      return frame::MakeResultString(work.data(), length);
    }
  }
  strings::ProperCase(in, options, work.bytes());
  return frame::MakeResultString(work.data(), length);
}

}  // extern "C"
