// Roman numerals in small letters, written greedily from a Long and read without validation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::encodings {

// The length of the numeral of value; 0 for 0 and less.
std::size_t RomanLength(std::int32_t value) noexcept;

// Writes the numeral of value (RomanLength(value) bytes) to out.
void WriteRoman(std::int32_t value, std::uint8_t* out) noexcept;

// The sum a numeral denotes: m d c l x v i with the pairs cm cd xc xl ix iv and vx (9); every
// other byte adds nothing.
std::int32_t ReadRoman(std::span<const std::uint8_t> numeral) noexcept;

}  // namespace orbeline::encodings
