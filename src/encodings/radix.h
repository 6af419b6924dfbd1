// Radix texts: bytes as hexadecimal or binary digit text and back, and 32-bit numbers between
// bases 2 to 36.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::encodings {

// Longest inputs whose digit text still fits a 65,535-byte string.
inline constexpr std::size_t kMaxHexInput = 32767;
inline constexpr std::size_t kMaxBinaryInput = 8191;

// Two capital digits per byte, high half first; out has room for 2 x data.size().
void WriteHex(std::span<const std::uint8_t> data, std::uint8_t* out) noexcept;

// One byte per pair of characters (a last odd character ignored), reading every character by
// the lenient rule: codes 97 to 127 less 87, 65 to 96 less 55, others less 48, all modulo 256.
// out has room for text.size() / 2.
void ReadHexPairs(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;

// Eight characters per byte, most significant bit first; out has room for 8 x data.size().
void WriteBinary(std::span<const std::uint8_t> data, std::uint8_t set, std::uint8_t clear,
                 std::uint8_t* out) noexcept;

// One byte per full group of eight characters; only the set character marks a set bit. out has
// room for text.size() / 8.
void ReadBinary(std::span<const std::uint8_t> text, std::uint8_t set, std::uint8_t* out) noexcept;

// Reads a number in base 2 to 36 (0: chosen by its prefix) the way strtol does, except that a
// magnitude above 2,147,483,647 gives 2,147,483,647 with the text's sign. Other bases read 0.
std::int32_t ReadInBase(std::span<const std::uint8_t> text, int base) noexcept;

// Room for the longest text WriteInBase writes: 32 binary digits.
inline constexpr std::size_t kBaseTextRoom = 33;

// Writes value in base 2 to 36, small letters above 9, no leading zeros: signed in base 10,
// as unsigned 32 bits in every other base. Answers the length; 0 for the value 0 or another base.
std::size_t WriteInBase(std::int32_t value, int base, std::span<char, kBaseTextRoom> out) noexcept;

}  // namespace orbeline::encodings
