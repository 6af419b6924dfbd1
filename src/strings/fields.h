// Fields of delimited strings: the n-th field from the left or the right, the parts around the
// first or last separator, separator counts, and padding a text to a width.
//
// Every core works on byte spans and returns a view into its input (or fills a caller's span);
// none allocates. A field number below 1, a missing field and an empty field all give the empty
// view, which callers turn into the empty string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Field `field` (from 1) of text, counted from the left, separated by the byte separator.
Bytes FieldFromLeft(Bytes text, std::uint8_t separator, int field) noexcept;
// Field `field` counted from the right (field 1 follows the last separator), in its own order.
Bytes FieldFromRight(Bytes text, std::uint8_t separator, int field) noexcept;
// Field `field` from the left where every byte of separators separates; an empty set gives the
// empty view.
Bytes FieldInSet(Bytes text, Bytes separators, int field) noexcept;

enum class Side { kBefore, kAfter };
// The part before or after the first separator. Without one, "before" is empty and "after" is
// the whole text.
Bytes PartAtFirst(Bytes text, std::uint8_t separator, Side side) noexcept;
// The part before or after the last separator, with the same answers when there is none.
Bytes PartAtLast(Bytes text, std::uint8_t separator, Side side) noexcept;

// How many bytes of text equal byte.
std::size_t CountByte(Bytes text, std::uint8_t byte) noexcept;

enum class Alignment { kRight, kCentre, kLeft };
// The alignment a mode stands for: negative right, zero centred, positive left.
constexpr Alignment AlignmentOfMode(int mode) noexcept {
  return mode < 0 ? Alignment::kRight : (mode == 0 ? Alignment::kCentre : Alignment::kLeft);
}
// Fills out with text and blanks (0x20) placed by alignment; when centred the odd blank goes to
// the left. out must be at least as long as text.
void PadInto(Bytes text, Alignment alignment, MutableBytes out) noexcept;

// Byte scans behind the field cores, one variant per instruction set so each can be tested on
// the machine that runs the tests. The cores use BestLevel().
namespace scan {

enum class Level { kScalar, kAvx2 };
Level BestLevel() noexcept;
bool Supported(Level level) noexcept;

// Index of the count-th (count >= 1) byte equal to byte, counted from the start; text.size()
// when there are fewer.
std::size_t NthFromStart(Bytes text, std::uint8_t byte, std::size_t count, Level level) noexcept;
// Index of the count-th byte equal to byte counted from the end; text.size() when fewer.
std::size_t NthFromEnd(Bytes text, std::uint8_t byte, std::size_t count, Level level) noexcept;
// How many bytes equal byte.
std::size_t Count(Bytes text, std::uint8_t byte, Level level) noexcept;

}  // namespace scan

}  // namespace orbeline::strings
