#include "strings/positions_core.h"

#include <cstring>

namespace orbeline::strings {

void Splice::WriteTo(std::uint8_t* dst) const noexcept {
  for (std::size_t i = 0; i < used_; ++i) {
    const Run& run = runs_[i];
    if (run.data != nullptr) {
      std::memcpy(dst, run.data, run.count);
    } else {
      std::memset(dst, run.fill, run.count);
    }
    dst += run.count;
  }
}

void ReverseBytes(Bytes src, std::uint8_t* dst) noexcept {
  // Eight bytes at a time: a byte swap of the last word is the first word of the result.
  const std::uint8_t* end = src.data() + src.size();
  std::size_t left = src.size();
  while (left >= 8) {
    std::uint64_t word;
    std::memcpy(&word, end - 8, 8);
    word = __builtin_bswap64(word);
    std::memcpy(dst, &word, 8);
    dst += 8;
    end -= 8;
    left -= 8;
  }
  while (left-- != 0) *dst++ = *--end;
}

bool IsPalindrome(Bytes text) noexcept {
  if (text.empty()) return false;
  const std::uint8_t* front = text.data();
  const std::uint8_t* back = text.data() + text.size();
  std::size_t pairs = text.size() / 2;
  while (pairs >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, front, 8);
    std::memcpy(&tail, back - 8, 8);
    if (head != __builtin_bswap64(tail)) return false;
    front += 8;
    back -= 8;
    pairs -= 8;
  }
  while (pairs-- != 0) {
    if (*front++ != *--back) return false;
  }
  return true;
}

Splice OneCharFromLeft(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (position == 0 || position > text.size()) return out;
  return out.Add(text.subspan(position - 1u, 1));
}

Splice OneCharFromRight(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (position == 0 || position > text.size()) return out;
  return out.Add(text.subspan(text.size() - position, 1));
}

Splice BlockCharFromLeft(Bytes text, std::uint16_t count) noexcept {
  Splice out;
  if (count == 0 || count >= text.size()) return out;
  return out.Add(text.first(text.size() - count));
}

Splice BlockCharFromRight(Bytes text, std::uint16_t count) noexcept {
  Splice out;
  if (count == 0 || count >= text.size()) return out;
  return out.Add(text.subspan(count));
}

Splice ScrollLeft(Bytes text) noexcept {
  Splice out;
  if (text.empty()) return out;
  return out.Add(text.subspan(1)).Add(text.first(1));
}

Splice ScrollRight(Bytes text) noexcept {
  Splice out;
  if (text.empty()) return out;
  return out.Add(text.last(1)).Add(text.first(text.size() - 1));
}

Splice GetBlock(Bytes text, std::uint16_t number, std::uint16_t size) noexcept {
  Splice out;
  if (text.empty() || number == 0 || size == 0) return out;
  const std::uint64_t start = std::uint64_t{size} * (number - 1u);
  if (start >= text.size()) return out;
  const std::size_t offset = static_cast<std::size_t>(start);
  const std::size_t count = std::min<std::size_t>(size, text.size() - offset);
  return out.Add(text.subspan(offset, count));
}

Splice ResizeString(Bytes text, std::uint16_t length, std::uint8_t fill) noexcept {
  Splice out;
  if (text.empty() || length == 0) return out;
  if (length <= text.size()) return out.Add(text.first(length));
  return out.Add(text).AddFill(fill, length - text.size());
}

Splice RemoveOneChar(Bytes text, std::uint16_t position) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (position == 0 || position > text.size()) return out.Add(text);
  return out.Add(text.first(position - 1u)).Add(text.subspan(position));
}

Splice RemoveBlockChar(Bytes text, std::uint16_t position, std::uint16_t count) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (position > text.size() || count == 0) return out.Add(text);
  if (count >= text.size()) return out;
  const std::size_t first = position == 0 ? 0 : position - 1u;
  const std::size_t past = first + count;
  if (past > text.size()) return out.Add(text.first(first));
  return out.Add(text.first(first)).Add(text.subspan(past));
}

Splice InsertChars(Bytes text, std::uint16_t position, Bytes insert) noexcept {
  Splice out;
  if (text.empty()) return out;
  if (insert.empty()) return out.Add(text);
  if (text.size() + insert.size() > frame::kMaxHostString) return out;
  const std::size_t kept = std::min<std::size_t>(position, text.size());
  return out.Add(text.first(kept)).Add(insert).Add(text.subspan(kept));
}

void FillPattern(Bytes pattern, MutableBytes dst) noexcept {
  if (pattern.empty() || dst.empty()) return;
  // Lay down the pattern once, then copy the filled part after itself: the filled part is always
  // a whole number of patterns, so the copies stay aligned and the last is cut where the target
  // ends. The copied stretch stops growing at 16 KB to stay in cache.
  std::size_t filled = std::min(pattern.size(), dst.size());
  std::memmove(dst.data(), pattern.data(), filled);
  std::size_t block = filled;
  while (filled < dst.size()) {
    const std::size_t step = std::min(block, dst.size() - filled);
    std::memcpy(dst.data() + filled, dst.data(), step);
    filled += step;
    if (block < (std::size_t{1} << 14)) block = filled;
  }
}

}  // namespace orbeline::strings
