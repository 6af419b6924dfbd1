// Variants for tests: an owner that clears what it holds, and builders of each number type.
#pragma once

#include <cstdint>

#include "orbeline/host.h"

namespace orbeline::test {

class OwnedVariant {
 public:
  OwnedVariant() = default;
  ~OwnedVariant() { HostVariantClear(&v_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;

  HostVariant* get() noexcept { return &v_; }
  const HostVariant* get() const noexcept { return &v_; }
  std::int16_t type() const noexcept { return v_.type; }
  const HostVariant& value() const noexcept { return v_; }

 private:
  HostVariant v_{};
};

// A variant of the host type holding value, converted to that type's C type (Integer, Long,
// Single, Currency as its raw count, Double and Date as given).
inline HostVariant VariantOf(std::int16_t type, double value) {
  HostVariant v{};
  switch (type) {
    case HOST_TYPE_INTEGER: {
      const auto x = static_cast<std::int16_t>(value);
      HostSetVariant(&v, type, &x);
      break;
    }
    case HOST_TYPE_LONG: {
      const auto x = static_cast<std::int32_t>(value);
      HostSetVariant(&v, type, &x);
      break;
    }
    case HOST_TYPE_SINGLE: {
      const auto x = static_cast<float>(value);
      HostSetVariant(&v, type, &x);
      break;
    }
    case HOST_TYPE_CURRENCY: {
      const auto x = static_cast<std::int64_t>(value);
      HostSetVariant(&v, type, &x);
      break;
    }
    default:
      HostSetVariant(&v, type, &value);
      break;
  }
  return v;
}

// The Long a variant holds, or fallback when it holds another type.
inline std::int32_t LongIn(const HostVariant& v, std::int32_t fallback = 0) {
  return v.type == HOST_TYPE_LONG ? v.value.long_ : fallback;
}

}  // namespace orbeline::test
