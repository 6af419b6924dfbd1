// Binary images of host numbers: little-endian memory forms, and the 80-bit extended image of a
// decimal text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::encodings {

// The first min(size, N) bytes of image, the rest zero: a short image never reads past its end.
template <std::size_t N>
std::array<std::uint8_t, N> ImagePrefix(std::span<const std::uint8_t> image) noexcept {
  std::array<std::uint8_t, N> out{};
  for (std::size_t i = 0; i < N && i < image.size(); ++i) out[i] = image[i];
  return out;
}

// A decimal text as the reader takes it: value = digits x 10^exponent. Digits hold no leading
// zeros; past kMaxDigits significant digits, one sticky digit 1 stands for any non-zero rest
// (enough to round any extended value correctly).
struct DecimalNumber {
  static constexpr std::size_t kMaxDigits = 12000;
  bool negative = false;
  std::size_t count = 0;  // 0: the value is zero
  std::int64_t exponent = 0;
  std::array<char, kMaxDigits + 1> digits{};
};

// Reads blanks (space, tab, line feed, carriage return), an optional sign, digits with at most
// one decimal point, and an optional exponent (E, e, D or d, optional sign, digits); stops at the
// first character that does not fit. A text with no digits reads as zero (not negative).
void ReadDecimal(std::span<const std::uint8_t> text, DecimalNumber& number) noexcept;

using ExtendedImage = std::array<std::uint8_t, 10>;

// The 80-bit extended image (64-bit significand with explicit leading bit, 15-bit exponent biased
// by 16,383, sign) of the number correctly rounded to nearest, ties to even; overflow gives
// infinity, underflow subnormals or zero.
ExtendedImage ExtendedFromDecimal(const DecimalNumber& number) noexcept;
// The same by exact integer arithmetic, for machines whose long double is not the 80-bit format
// (and as a check of the native conversion where it is).
ExtendedImage ExtendedFromDecimalPortable(const DecimalNumber& number) noexcept;
// Whether ExtendedFromDecimal uses the machine's own extended conversion.
bool NativeExtendedAvailable() noexcept;

}  // namespace orbeline::encodings
