// How the library reads a host array: the shape record of dimension 1, its element count, and
// the run of elements a numeric routine covers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orbeline/host.h"

namespace orbeline::arrays {

// The record the caller's shape routine receives: seven 16-bit fields, 14 bytes.
struct ArrayShape {
  std::int16_t boundsLower;  // the host's bounds of dimension 1: low word
  std::int16_t boundsUpper;  // and high word
  std::int16_t lowerBound;   // the same bounds again
  std::int16_t upperBound;
  std::int16_t elementSize;     // bytes per element
  std::int16_t dimensionCount;  // number of dimensions
  std::int16_t elementCount;    // upperBound - lowerBound + 1, low 16 bits
};
static_assert(sizeof(ArrayShape) == 14);

// Asks the host for the bounds of dimension 1, the element size and the number of dimensions,
// in that order, and fills every field.
void GetArrayShape(HostArray array, ArrayShape* shape) noexcept;

// The true element count of dimension 1 (1 to 65,536 for a host array); 0 for an array without
// dimensions. A 16-bit count would turn 32,768 and more elements negative and 65,536 into 0.
std::uint32_t ArrayElementCount(HostArray array) noexcept;

// The elements a numeric routine covers: the first count elements of width bytes from first.
struct Coverage {
  std::uint8_t* first = nullptr;
  std::size_t count = 0;
};

// The first ArrayElementCount elements of width bytes, never more than the whole storage holds
// (so an element type wider than the array's own cannot reach beyond it); nothing of an array
// of strings.
Coverage CoverArray(HostArray array, std::size_t width) noexcept;

}  // namespace orbeline::arrays
