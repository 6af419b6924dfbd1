// A set of byte values in four words, for short texts and lists: made in registers (a table of
// 256 bytes costs more to clear than a short text costs to walk, and setting bits of words in
// memory one byte after another chains every update on the store before it).
#pragma once

#include <cstdint>
#include <span>

namespace orbeline::strings {

class ByteSet {
 public:
  explicit ByteSet(std::span<const std::uint8_t> bytes) noexcept {
    std::uint64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    for (const std::uint8_t b : bytes) {
      const std::uint64_t bit = std::uint64_t{1} << (b & 63);
      const unsigned word = b >> 6;
      w0 |= word == 0 ? bit : 0;
      w1 |= word == 1 ? bit : 0;
      w2 |= word == 2 ? bit : 0;
      w3 |= word == 3 ? bit : 0;
    }
    words_[0] = w0;
    words_[1] = w1;
    words_[2] = w2;
    words_[3] = w3;
  }
  // 1 when b is in the set, else 0.
  std::uint64_t operator[](std::uint8_t b) const noexcept {
    return (words_[b >> 6] >> (b & 63)) & 1;
  }

 private:
  std::uint64_t words_[4];
};

}  // namespace orbeline::strings
