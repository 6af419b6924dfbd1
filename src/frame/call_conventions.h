// The conventions every exported routine answers in: truth values, unsigned reading of Integers,
// result strings, and the one shared conversion of a variant to a Long.
#pragma once

#include <cstdint>

#include "frame/host_interface.h"
#include "orbeline/host.h"

namespace orbeline::frame {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t Truth(bool b) noexcept { return b ? kTrue : kFalse; }

// An Integer position, count or length read as the unsigned 16-bit number it stands for.
inline constexpr std::uint16_t AsUnsigned(std::int16_t value) noexcept {
  return static_cast<std::uint16_t>(value);
}

// A result string of length bytes at address; length 0 gives the empty string without looking
// at the address.
HostString MakeResultString(const void* address, std::uint16_t length) noexcept;

// A variant of type Integer, Long, Single or Double as a Long: Integers sign-extended, floats
// truncated toward zero and the low 32 bits of that integer kept (so large values wrap; the
// same rule holds for magnitudes of 2^63 and more). NaN and infinities give 0. Other types, and
// a failed fetch, give 0.
std::int32_t VariantToLong(const HostVariant* variant) noexcept;

// The same truncation on a plain double, for callers that already hold the value.
std::int32_t DoubleToLongWrapped(double value) noexcept;

}  // namespace orbeline::frame
