#include "frame/call_conventions.h"

#include <cmath>
#include <cstring>

namespace orbeline::frame {

HostString MakeResultString(const void* address, std::uint16_t length) noexcept {
  if (length == 0) return EmptyString();
  return Host().StringCreate(address, length);
}

std::int32_t DoubleToLongWrapped(double value) noexcept {
  // The low 32 bits of the value truncated toward zero. Taking the remainder by 2^32 (exact in
  // floating point) gives the same bits as a 64-bit truncation wherever that exists, and extends
  // the rule to every magnitude without leaving the defined range of a conversion.
  if (!std::isfinite(value)) return 0;
  const double low = std::fmod(std::trunc(value), 4294967296.0);
  const auto wide = static_cast<std::int64_t>(low);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::int32_t VariantToLong(const HostVariant* variant) noexcept {
  const HostOperations& host = Host();
  const std::int16_t type = host.VariantType(variant);
  unsigned char area[8] = {};
  switch (type) {
    case HOST_TYPE_INTEGER: {
      if (host.VariantValue(variant, area) == -1) return 0;
      std::int16_t v;
      std::memcpy(&v, area, sizeof v);
      return v;
    }
    case HOST_TYPE_LONG: {
      if (host.VariantValue(variant, area) == -1) return 0;
      std::int32_t v;
      std::memcpy(&v, area, sizeof v);
      return v;
    }
    case HOST_TYPE_SINGLE: {
      if (host.VariantValue(variant, area) == -1) return 0;
      float v;
      std::memcpy(&v, area, sizeof v);
      return DoubleToLongWrapped(v);
    }
    case HOST_TYPE_DOUBLE: {
      if (host.VariantValue(variant, area) == -1) return 0;
      double v;
      std::memcpy(&v, area, sizeof v);
      return DoubleToLongWrapped(v);
    }
    default:
      return 0;
  }
}

}  // namespace orbeline::frame
