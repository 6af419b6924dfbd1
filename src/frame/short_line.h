// A short text of up to 16 bytes held in two words, for results that are built in registers and
// then written where a caller reads them back at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/unaligned.h"

namespace orbeline::frame {

// A short text (up to 16 bytes) held in two words, byte k at bits 8k of the pair, built by
// appending at its end. Written out in the moves of frame::CopyShort's shape (two overlapping
// ones of one size), which the host's copy of the result then reads exactly as they were
// stored: byte stores read back by wider loads cannot be forwarded and stall.
class ShortLine {
 public:
  // Appends the low count bytes (1 to 8) of bytes; the text stays within 16 bytes.
  void Append(std::uint64_t bytes, std::size_t count) noexcept {
    const std::size_t at = length_;
    length_ += count;
    if (count < 8) bytes &= (std::uint64_t{1} << (8 * count)) - 1;
    if (at < 8) {
      low_ |= bytes << (8 * at);
      if (at != 0 && at + count > 8) high_ |= bytes >> (8 * (8 - at));
    } else {
      high_ |= bytes << (8 * (at - 8));
    }
  }
  // The text becomes count (0 to 16) copies of byte.
  void Fill(std::uint8_t byte, std::size_t count) noexcept {
    const std::uint64_t word = 0x0101010101010101u * byte;
    low_ = word;
    high_ = word;
    length_ = count;
  }
  std::size_t size() const noexcept { return length_; }
  // Writes the length_ bytes to out.
  void WriteTo(std::uint8_t* out) const noexcept {
    const std::size_t n = length_;
    if (n == 0) return;
    if (n >= 8) {
      Store64(out, low_);
      Store64(out + n - 8, Bytes8At(n - 8));
    } else if (n >= 4) {
      Store(out, static_cast<std::uint32_t>(low_));
      Store(out + n - 4, static_cast<std::uint32_t>(low_ >> (8 * (n - 4))));
    } else if (n >= 2) {
      Store(out, static_cast<std::uint16_t>(low_));
      Store(out + n - 2, static_cast<std::uint16_t>(low_ >> (8 * (n - 2))));
    } else {
      out[0] = static_cast<std::uint8_t>(low_);
    }
  }

 private:
  std::uint64_t Bytes8At(std::size_t k) const noexcept {  // bytes k to k + 7, k 0 to 8
    if (k == 0) return low_;
    if (k == 8) return high_;
    return (low_ >> (8 * k)) | (high_ << (8 * (8 - k)));
  }
  template <typename T>
  static void Store(std::uint8_t* out, T v) noexcept {
    std::memcpy(out, &v, sizeof v);
  }

  std::uint64_t low_ = 0;
  std::uint64_t high_ = 0;
  std::size_t length_ = 0;
};

// The count bytes (1 to 8) at p as the low bytes of a word, read in at most two overlapping
// loads without reading past them.
inline std::uint64_t LoadShort(const std::uint8_t* p, std::size_t count) noexcept {
  if (count == 8) return Load64(p);
  if (count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, sizeof head);
    std::memcpy(&tail, p + count - 4, sizeof tail);
    return head | (std::uint64_t{tail} << (8 * (count - 4)));
  }
  if (count >= 2) {
    std::uint16_t head, tail;
    std::memcpy(&head, p, sizeof head);
    std::memcpy(&tail, p + count - 2, sizeof tail);
    return head | (std::uint64_t{tail} << (8 * (count - 2)));
  }
  return p[0];
}

}  // namespace orbeline::frame
