// The conventions every exported routine answers in: truth values, unsigned reading of Integers,
// result strings, and the one shared conversion of a variant to a Long.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/host.h"

namespace orbeline::frame {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;
inline constexpr std::int16_t Truth(bool b) noexcept {
  return b ? kTrue : kFalse;
}

// An Integer position, count or length read as the unsigned 16-bit number it stands for.
inline constexpr std::uint16_t AsUnsigned(std::int16_t value) noexcept {
  return static_cast<std::uint16_t>(value);
}

// A result string of length bytes at address; length 0 gives the empty string without looking
// at the address.
HostString MakeResultString(const void* address, std::uint16_t length) noexcept;

// A result string built in one scratch block of capacity bytes: build(MutableBytes) writes into
// the block and answers the result's length. The empty string when capacity is 0, when the block
// cannot be had, or when build answers 0 or more than capacity (a core's "does not fit").
template <typename Build>
HostString ResultInBlock(std::size_t capacity, Build&& build) noexcept {
  ScratchBlock block(capacity);
  if (!block) return EmptyString();
  const std::size_t length = build(block.bytes());
  if (length == 0 || length > capacity) return EmptyString();
  return NewString(block.data(), length);
}

// A result of exactly size bytes that fill(std::uint8_t*) writes in full.
template <typename Fill>
HostString FilledResult(std::size_t size, Fill&& fill) noexcept {
  return ResultInBlock(size, [&](MutableBytes out) noexcept {
    fill(out.data());
    return out.size();
  });
}

// A variant of type Integer, Long, Single or Double as a Long: Integers sign-extended, floats
// truncated toward zero and the low 32 bits of that integer kept (so large values wrap; the
// same rule holds for magnitudes of 2^63 and more). NaN and infinities give 0. Other types, and
// a failed fetch, give 0.
std::int32_t VariantToLong(const HostVariant* variant) noexcept;

// Stores value into variant as a Long through the host; answers the host's status (0 stored).
inline std::int16_t StoreLong(HostVariant* variant, std::int32_t value) noexcept {
  return Host().SetVariant(variant, HOST_TYPE_LONG, &value);
}

// The same truncation on a plain double, for callers that already hold the value.
std::int32_t DoubleToLongWrapped(double value) noexcept;

}  // namespace orbeline::frame
