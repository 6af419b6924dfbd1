// The scans of the file content routines against plain byte loops: line ends, lines and words,
// the byte filter and the comparison that folds letters, over arbitrary bytes cut into blocks of
// arbitrary sizes (so that the state carried from one block to the next is exercised).
//
// Input: one byte of block size (1 to 256; 0 takes everything as one block), one byte of set
// length and the set, then the text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/content_scans.h"

namespace {

using orbeline::files::ByteSet;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsSpace(std::uint8_t b) {
  return b == ' ' || (b >= 9 && b <= 13);
}

std::uint8_t Fold(std::uint8_t b) {
  return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t block = data[0] == 0 ? size : data[0];
  const std::size_t set_length = std::min<std::size_t>(data[1], size - 2);
  const std::span<const std::uint8_t> set(data + 2, set_length);
  const std::span<const std::uint8_t> text(data + 2 + set_length, size - 2 - set_length);

  // The plain loops.
  std::uint64_t ends = 0, lines = 0, words = 0;
  bool after_cr = false, in_word = false;
  ByteSet keep{};
  for (const std::uint8_t b : set) keep[b] = true;
  std::vector<std::uint8_t> kept;
  for (const std::uint8_t b : text) {
    if (b == '\r' || (b == '\n' && !after_cr)) ++ends;
    after_cr = b == '\r';
    lines += b == '\n';
    if (!IsSpace(b) && !in_word) ++words;
    in_word = !IsSpace(b);
    if (keep[b]) kept.push_back(b);
  }

  // The scans, block by block.
  orbeline::files::LineEndCount line_ends;
  orbeline::files::TextCount count;
  std::vector<std::uint8_t> filtered;
  std::vector<std::uint8_t> out(block);
  for (std::size_t at = 0; at < text.size(); at += block) {
    const auto piece = text.subspan(at, std::min(block, text.size() - at));
    orbeline::files::CountLineEnds(piece, line_ends);
    orbeline::files::CountText(piece, count);
    const std::size_t n = orbeline::files::FilterBytes(piece, keep, out.data());
    filtered.insert(filtered.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n));
  }
  Check(line_ends.ends == ends && line_ends.after_cr == after_cr);
  Check(count.lines == lines && count.words == words && count.in_word == in_word);
  Check(filtered == kept);

  // The text against itself with the letters' case changed where the set says, and against a
  // copy with one byte changed.
  std::vector<std::uint8_t> other(text.begin(), text.end());
  for (std::size_t i = 0; i < other.size(); ++i) {
    const std::uint8_t b = other[i];
    if (set_length > 0 && (set[i % set_length] & 1) != 0) {
      if (b >= 'a' && b <= 'z') other[i] = static_cast<std::uint8_t>(b - 32);
      if (b >= 'A' && b <= 'Z') other[i] = static_cast<std::uint8_t>(b + 32);
    }
  }
  if (!other.empty() && set_length > 0) {
    other[set[0] % other.size()] ^= static_cast<std::uint8_t>(set_length);
  }
  bool equal = true;
  for (std::size_t i = 0; i < text.size(); ++i) equal = equal && Fold(text[i]) == Fold(other[i]);
  Check(orbeline::files::EqualFoldingLetters(text, other) == equal);
  return 0;
}
