// Typed views of the elements a numeric array routine covers.
#pragma once

#include <cstdint>
#include <span>

#include "arrays/array_shape.h"
#include "orbeline/host.h"

namespace orbeline::arrays {

// The covered elements of array as T. The host keeps element storage aligned for its widest
// number type; storage that is not aligned for T is taken as holding no element rather than
// being read misaligned.
template <class T>
std::span<T> CoveredElements(HostArray array) noexcept {
  const Coverage coverage = CoverArray(array, sizeof(T));
  if (coverage.count == 0 || reinterpret_cast<std::uintptr_t>(coverage.first) % alignof(T) != 0) {
    return {};
  }
  return {reinterpret_cast<T*>(coverage.first), coverage.count};
}

}  // namespace orbeline::arrays
