// Proper capitalisation of names and titles: initial capitals by blank-separated word, and a
// rewrite that honours a caller's list of words kept as written (or in lower case) and of
// prefixes after which the next letter is also a capital.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "strings/byte_set.h"

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Upper-cases the first letter of the text and every letter that follows a blank (0x20).
// out.size() must equal text.size().
void ProperName(Bytes text, MutableBytes out) noexcept;

// Flags of the list-driven rewrite (they may be added).
inline constexpr std::uint16_t kFoldBeforeMatching = 1;     // entries match whatever the case
inline constexpr std::uint16_t kPunctuationStartsWord = 2;  // "jean-paul" gives "Jean-Paul"
inline constexpr std::uint16_t kKeepExceptionCase = 4;      // listed words keep the text's case
inline constexpr std::uint16_t kEntriesArePrefixes = 8;     // "mc" gives "McDonald"

// The matching area holds a blank, one entry, a blank and a terminating zero; longer entries are
// skipped.
inline constexpr std::size_t kEntryAreaSize = 256;
inline constexpr std::size_t kMaxEntryLength = kEntryAreaSize - 3;

// Position marks of the working text.
inline constexpr std::uint8_t kUnmarked = 0;
inline constexpr std::uint8_t kExceptionMark = 1;
inline constexpr std::uint8_t kPrefixMark = 2;

// The working blocks of ProperName2, all taken by the caller: work and marks of the text's size
// (marks zero-filled), entry_area of kEntryAreaSize bytes (needed only for a non-empty list).
struct ProperNameWork {
  MutableBytes work;
  MutableBytes marks;
  MutableBytes entry_area;
};

// Which entries of a list can occur in a text's working text at all. A short text is looked
// over for the bytes it holds (once, or in one vector per entry for up to 64 bytes where the
// processor allows it): an entry whose first letter (either case of it, when flag 1 folds the
// text) is not among them matches neither as a word nor as a prefix. A longer text lets every
// entry through. Entries too long for the matching area never occur.
class EntryFilter {
 public:
  EntryFilter(Bytes text, std::uint16_t flags) noexcept;
  bool MayOccur(Bytes entry) const noexcept;
  // Whether some entry of list may occur; when none may, ProperCase alone gives the rewrite.
  bool AnyMayOccur(Bytes list) const noexcept;

 private:
  Bytes text_;
  bool every_;
  bool fold_;
  bool in_vector_;
  ByteSet present_;
};

// The case pass of the rewrite alone, into out (text.size() bytes; it may be text itself):
// capitals where a word starts (after a blank, or after punctuation with flag 2), every other
// letter in lower case. It is the whole rewrite of a text in which no entry occurs: folding a
// letter first changes nothing that the pass then gives it.
void ProperCase(Bytes text, std::uint16_t flags, MutableBytes out) noexcept;

// Rewrites text into blocks.work: initial capitals, other letters lower-case, with the entries
// of list ("/"-separated, runs of "/" count as one) kept as words or used as prefixes according
// to flags. The blank that stands before the first word is implied rather than stored, so the
// working text is exactly as long as the result.
// filter is that of text and flags.
void ProperName2(Bytes text, Bytes list, std::uint16_t flags, const EntryFilter& filter,
                 const ProperNameWork& blocks) noexcept;

}  // namespace orbeline::strings
