// Character classes of single bytes, whole-text class tests, and the decimal-digit routines
// (check digits, digit sums, complements) built on them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::strings {

using Bytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Flag bits of the class table: the "C" classification of the 7-bit range. Bytes 0x80 to 0xFF
// carry no flag, so no class ever holds them.
inline constexpr std::uint8_t kUpperFlag = 0x01;
inline constexpr std::uint8_t kLowerFlag = 0x02;
inline constexpr std::uint8_t kDigitFlag = 0x04;
inline constexpr std::uint8_t kSpaceFlag = 0x08;
inline constexpr std::uint8_t kPunctFlag = 0x10;
inline constexpr std::uint8_t kControlFlag = 0x20;
inline constexpr std::uint8_t kBlankFlag = 0x40;
inline constexpr std::uint8_t kHexFlag = 0x80;

namespace detail {
constexpr std::array<std::uint8_t, 256> BuildClassTable() {
  std::array<std::uint8_t, 256> t{};
  for (unsigned c = 0; c < 0x80; ++c) {
    std::uint8_t f = 0;
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    if (upper) f |= kUpperFlag;
    if (lower) f |= kLowerFlag;
    if (digit) f |= kDigitFlag;
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) f |= kSpaceFlag;
    if (c >= 0x21 && c <= 0x7E && !upper && !lower && !digit) f |= kPunctFlag;
    if (c < 0x20 || c == 0x7F) f |= kControlFlag;
    if (c == 0x20) f |= kBlankFlag;
    if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) f |= kHexFlag;
    t[c] = f;
  }
  return t;
}
}  // namespace detail

// One entry of flags per byte value; constant data, built by the compiler.
inline constexpr std::array<std::uint8_t, 256> kClassTable = detail::BuildClassTable();

inline constexpr std::uint8_t ClassFlags(std::uint8_t b) noexcept {
  return kClassTable[b];
}
inline constexpr bool IsDigitByte(std::uint8_t b) noexcept {
  return (kClassTable[b] & kDigitFlag) != 0;
}
inline constexpr bool IsPunctuationByte(std::uint8_t b) noexcept {
  return (kClassTable[b] & kPunctFlag) != 0;
}

// Class numbers of the whole-text class test. The ISBN-10 check shares the numbering although it
// is not a per-byte class.
enum class CharClass : std::uint8_t {
  kDigit = 1,
  kAlpha = 2,
  kLower = 3,
  kUpper = 4,
  kHexDigit = 5,
  kAlnum = 6,
  kCSymbol = 7,       // letter, digit or underscore
  kCSymbolFirst = 8,  // letter or underscore
  kPunct = 9,
  kSpace = 10,
  kAscii = 11,
  kIsbn = 12,
};

// Whether byte b belongs to class c (classes 1 to 11; false for any other number).
bool InClass(std::uint8_t b, CharClass c) noexcept;

// True when text is not empty and every byte belongs to class c; for kIsbn, the ISBN-10 check.
// Unknown class numbers give false.
bool ClassTest(Bytes text, CharClass c) noexcept;

// True when exactly ten decimal digits appear in text (other bytes are skipped) and the sum of
// k x digit over the k-th digit is a multiple of 11. An "X" check character is not accepted.
bool IsIsbn10(Bytes text) noexcept;

// The sum of the decimal digits of text, kept to 16 bits as the Integer result holds it.
std::uint16_t DigitSum(Bytes text) noexcept;

// The digital root (0 to 9) of the decimal digits of text; 0 when there are none.
std::uint8_t DigitalRoot(Bytes text) noexcept;

// out[i] = nines' complement of text[i] for a decimal digit, text[i] otherwise.
// out.size() must equal text.size().
void ComplementDigits(Bytes text, MutableBytes out) noexcept;

// out[i] = 0xFF - text[i]. out.size() must equal text.size().
void ComplementBytes(Bytes text, MutableBytes out) noexcept;

}  // namespace orbeline::strings
