// Swaps of two variables, the larger or smaller of two values, range tests, the sign of an
// Integer and increments in place.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"

using orbeline::frame::StoreLong;
using orbeline::frame::Truth;
using orbeline::frame::VariantToLong;

namespace {

// Exchanges the bytes, so every bit pattern (not-a-number values included) survives unchanged.
template <class T>
void SwapBytes(T* a, T* b) noexcept {
  if (a == nullptr || b == nullptr) return;
  unsigned char x[sizeof(T)];
  std::memcpy(x, a, sizeof x);
  std::memmove(a, b, sizeof x);
  std::memcpy(b, x, sizeof x);
}

template <class T>
T WrapAdd(T value, T delta) noexcept {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(value) + static_cast<U>(delta)));
}

}  // namespace

extern "C" {

void CSWAPI(int16_t* a, int16_t* b) noexcept {
  SwapBytes(a, b);
}
void CSWAPL(int32_t* a, int32_t* b) noexcept {
  SwapBytes(a, b);
}
void CSWAPS(float* a, float* b) noexcept {
  SwapBytes(a, b);
}
void CSWAPD(double* a, double* b) noexcept {
  SwapBytes(a, b);
}

void CSWAPSTR(HostString* a, HostString* b) noexcept {
  if (a == nullptr || b == nullptr) return;
  const HostOperations& host = orbeline::frame::Host();
  std::uint16_t length = 0;
  const char* bytes = host.StringDeref(*b, &length);
  const HostString held = host.StringCopyCreate(bytes, length);
  if (held == nullptr && length != 0) return;  // no copy of the second: nothing changes
  // A host string passed with the length 0xFFFF is copied by the assignment.
  constexpr std::uint16_t kHandle = 0xFFFF;
  if (host.StringAssign(b, *a, kHandle) != 0) {
    host.StringDestroy(held);
    return;
  }
  if (host.StringAssign(a, held, kHandle) != 0) {
    // The first keeps its value; give the second its own back rather than lose it.
    host.StringAssign(b, held, kHandle);
  }
  host.StringDestroy(held);
}

int16_t CMAX(HostVariant* value1, HostVariant* value2, HostVariant* result) noexcept {
  const int32_t x = VariantToLong(value1);
  const int32_t y = VariantToLong(value2);
  return StoreLong(result, y > x ? y : x);
}

int16_t CMIN(HostVariant* value1, HostVariant* value2, HostVariant* result) noexcept {
  const int32_t x = VariantToLong(value1);
  const int32_t y = VariantToLong(value2);
  return StoreLong(result, y < x ? y : x);
}

int16_t CBETWEEN(HostVariant* value, HostVariant* low, HostVariant* high) noexcept {
  const int32_t v = VariantToLong(value);
  const int32_t lo = VariantToLong(low);
  const int32_t hi = VariantToLong(high);
  return Truth(lo <= v && v <= hi);
}

int16_t CTRUEBETWEEN(HostVariant* value, HostVariant* low, HostVariant* high) noexcept {
  const int32_t v = VariantToLong(value);
  const int32_t lo = VariantToLong(low);
  const int32_t hi = VariantToLong(high);
  return Truth(lo < v && v < hi);
}

int16_t CSGN(int16_t value) noexcept {
  return static_cast<int16_t>(value < 0 ? -1 : (value > 0 ? 1 : 0));
}

void CINCRI(int16_t* variable) noexcept {
  if (variable != nullptr) *variable = WrapAdd<int16_t>(*variable, 1);
}
void CINCRL(int32_t* variable) noexcept {
  if (variable != nullptr) *variable = WrapAdd<int32_t>(*variable, 1);
}
void CDECRI(int16_t* variable) noexcept {
  if (variable != nullptr) *variable = WrapAdd<int16_t>(*variable, -1);
}
void CDECRL(int32_t* variable) noexcept {
  if (variable != nullptr) *variable = WrapAdd<int32_t>(*variable, -1);
}

}  // extern "C"
