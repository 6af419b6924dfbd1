// Removing white space, and count-based conversion between tabs and runs of blanks: a tab always
// stands for the same number of blanks, wherever it is in the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Copies text into out without its blanks, tabs and zero bytes; answers the bytes written.
// out must hold text.size() bytes.
std::size_t RemoveBlanks(Bytes text, MutableBytes out) noexcept;

// The number of tab bytes in text.
std::size_t CountTabs(Bytes text) noexcept;

// The length of text with every tab replaced by width blanks.
inline constexpr std::uint64_t ExpandedLength(std::size_t length, std::size_t tabs,
                                              std::uint16_t width) noexcept {
  return static_cast<std::uint64_t>(length) - tabs + static_cast<std::uint64_t>(tabs) * width;
}

// Writes text into out with every tab replaced by width blanks; out must hold ExpandedLength
// bytes.
void ExpandTabs(Bytes text, std::uint16_t width, MutableBytes out) noexcept;

// Copies text into out with every maximal run of n blanks replaced by n / width tabs followed by
// n % width blanks (width 2 or more); answers the bytes written. out must hold text.size() bytes.
std::size_t CompressBlanks(Bytes text, std::uint16_t width, MutableBytes out) noexcept;

}  // namespace orbeline::strings
