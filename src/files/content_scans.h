// The scans the file content routines run over each block they read: line ends, the words and
// lines of a text, a byte filter and a comparison that folds letters. Plain functions over
// spans, carrying what one block leaves to the next in a small state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::files {

// The fastest form of the scans this processor runs (the portable one unless a test withholds
// features); every form gives the same counts.
enum class ScanLevel { kPortable, kAvx2 };
ScanLevel BestScanLevel() noexcept;

// Line ends of a host text file: a CR LF pair is one, a lone CR or a lone LF one each.
struct LineEndCount {
  std::uint64_t ends = 0;
  bool after_cr = false;  // the last byte seen was a CR (a LF next completes its pair)
};
void CountLineEnds(std::span<const std::uint8_t> bytes, LineEndCount& count) noexcept;

// Lines (line feeds) and words: a word is a run of bytes that are not white space (9 to 13 and
// 32); a line feed is white space too, so a text with bare LF line ends counts as with CR LF.
struct TextCount {
  std::uint64_t lines = 0;
  std::uint64_t words = 0;
  bool in_word = false;
};
void CountText(std::span<const std::uint8_t> bytes, TextCount& count) noexcept;

// Copies to out the bytes whose keep entry is true, in order; answers their count. out holds at
// least bytes.size() bytes; it may be bytes.data() itself (each byte is read before its place is
// written).
using ByteSet = std::array<bool, 256>;
std::size_t FilterBytes(std::span<const std::uint8_t> bytes, const ByteSet& keep,
                        std::uint8_t* out) noexcept;

// True when a and b (of one length) hold the same bytes once the letters A to Z are folded to
// lower case.
bool EqualFoldingLetters(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept;

}  // namespace orbeline::files
