// Bit strings: the bytes of a string used as an array of flags, bit 0 being the 0x80 bit of the
// first byte. Bit numbers are 16-bit, so only the first 65,536 bits of a string are addressable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace orbeline::encodings {

// Whether bit lies inside bits (below 8 x size).
bool BitIsValid(std::span<const std::uint8_t> bits, std::uint16_t bit) noexcept;
// The bit's value; the bit must be valid.
bool ReadBit(std::span<const std::uint8_t> bits, std::uint16_t bit) noexcept;
// Sets or clears a valid bit.
void WriteBit(std::span<std::uint8_t> bits, std::uint16_t bit, bool value) noexcept;
// Flips a valid bit and answers its value before the flip.
bool FlipBit(std::span<std::uint8_t> bits, std::uint16_t bit) noexcept;

// The first bit from first to last (both included, last below 8 x size) whose value is value,
// skipping whole words that hold none; nothing when there is none.
std::optional<std::uint32_t> FindBit(std::span<const std::uint8_t> bits, std::uint32_t first,
                                     std::uint32_t last, bool value) noexcept;

// Whether bit i equals bit 8 x size - 1 - i for every i (false for an empty span).
bool IsBitPalindrome(std::span<const std::uint8_t> bits) noexcept;

// Writes the byte values whose eight bits read the same both ways, ascending, into out (room
// for 256); answers how many (16).
std::size_t BytePalindromes(std::span<std::uint8_t, 256> out) noexcept;

}  // namespace orbeline::encodings
