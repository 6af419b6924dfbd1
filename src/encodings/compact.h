// Compact digit strings: hexadecimal digit text packed two digits to a byte, and bytes written
// out again as digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::encodings {

// Longest input whose two-digit text still fits a 65,535-byte string.
inline constexpr std::size_t kMaxUncompactInput = 32767;

// The packed length of a text: ceil(size / 2).
inline constexpr std::size_t PackedLength(std::size_t text_length) noexcept {
  return (text_length + 1) / 2;
}

// Packs digits two to a byte; an odd length puts the first digit alone in the first byte. A
// character's value is c - 0x30 for a decimal digit, else (c - 0x37) modulo 16, so none is
// rejected. out has room for PackedLength(text.size()).
void PackDigits(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;

}  // namespace orbeline::encodings
