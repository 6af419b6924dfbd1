/*
 * Computes sums, means, deviations, maxima and minima of numeric elements, and exports them for
 * host arrays under C names, one entry for each element type. The sum, mean and deviation entries
 * pass a type code down; the array is first reduced to a start address and a count, then the run
 * functions read raw bytes by that code, accumulate in long double and return a double. The maxima
 * and minima take a separate path through typed templates and use no type code. No state is kept
 * between calls.
 */
#include "arrays/statistics.h"

#include <cmath>
#include <cstring>

#include "arrays/array_shape.h"
#include "arrays/elements.h"
#include "orbeline/orbeline.h"

namespace orbeline::arrays {

namespace {

using Extended = long double;

// Copying the bytes reads a T at any address; dereferencing a cast pointer would be undefined
// where the address is not aligned for T.
template <class T>
Extended Load(const std::uint8_t* at) noexcept {
  T value;
  std::memcpy(&value, at, sizeof value);
  return static_cast<Extended>(value);
}

// Element i of the run, converted exactly to extended precision.
Extended ElementAt(const std::uint8_t* first, std::size_t i, std::int16_t type) noexcept {
  // The strides here must agree with ElementWidth, which the coverage is counted by: Long element
  // 3 is read at byte 12.
  switch (type) {
    case kIntegerElements:
      return Load<std::int16_t>(first + i * 2);
    case kLongElements:
      return Load<std::int32_t>(first + i * 4);
    case kSingleElements:
      return Load<float>(first + i * 4);
    case kDoubleElements:
      return Load<double>(first + i * 8);
    default:
      // An unknown type gives 0 without touching memory, so its sum is 0 at any count.
      return 0.0L;
  }
}

// Integer elements are widened before they are added, so totals do not wrap at the element's
// width: two Longs of 2147483647 give 4294967294.
Extended ExtendedSum(const void* first, std::size_t count, std::int16_t type) noexcept {
  const auto* bytes = static_cast<const std::uint8_t*>(first);
  Extended sum = 0.0L;
  for (std::size_t i = 0; i < count; ++i) sum += ElementAt(bytes, i, type);
  return sum;
}

// The array-level statistics: the covered elements at the width of the type code.
std::size_t CoveredCount(HostArray array, std::int16_t type, const void** first) noexcept {
  const std::size_t width = ElementWidth(type);
  // An unknown type reads every element as 0; it still counts dimension 1's elements.
  const Coverage coverage = CoverArray(array, width == 0 ? 1 : width);
  *first = coverage.first;
  return coverage.count;
}

// When no elements are covered, Sum answers 0.0 without reading through first; the mean and
// deviation below do likewise.
double ArraySum(HostArray array, std::int16_t type) noexcept {
  const void* first = nullptr;
  const std::size_t count = CoveredCount(array, type, &first);
  return Sum(first, count, type);
}

double ArrayMean(HostArray array, std::int16_t type) noexcept {
  const void* first = nullptr;
  const std::size_t count = CoveredCount(array, type, &first);
  return Mean(first, count, type);
}

double ArrayDeviation(HostArray array, std::int16_t type) noexcept {
  const void* first = nullptr;
  const std::size_t count = CoveredCount(array, type, &first);
  return Deviation(first, count, type);
}

}  // namespace

// The 0 for an unknown type is a marker, not a usable stride: CoveredCount replaces it with 1.
std::size_t ElementWidth(std::int16_t type) noexcept {
  switch (type) {
    case kIntegerElements:
      return 2;
    case kLongElements:
      return 4;
    case kSingleElements:
      return 4;
    case kDoubleElements:
      return 8;
    default:
      return 0;
  }
}

// The total is narrowed to double once, after the last addition, so partial sums keep the extra
// precision.
double Sum(const void* first, std::size_t count, std::int16_t type) noexcept {
  if (count == 0) return 0.0;
  return static_cast<double>(ExtendedSum(first, count, type));
}

double Mean(const void* first, std::size_t count, std::int16_t type) noexcept {
  // Without this an empty run would divide 0 by 0 and give NaN.
  if (count == 0) return 0.0;
  return static_cast<double>(ExtendedSum(first, count, type) / static_cast<Extended>(count));
}

double Deviation(const void* first, std::size_t count, std::int16_t type) noexcept {
  if (count == 0) return 0.0;
  // Mean returns a double, so the differences below are taken from the rounded mean widened again.
  // This costs a first pass over the run; the loop is the second.
  const Extended mean = Mean(first, count, type);
  const auto* bytes = static_cast<const std::uint8_t*>(first);
  Extended squares = 0.0L;
  for (std::size_t i = 0; i < count; ++i) {
    // Squaring keeps differences of opposite sign from cancelling: 1 and 3 have mean 2,
    // differences -1 and 1, and squares adding to 2.
    const Extended d = ElementAt(bytes, i, type) - mean;
    squares += d * d;
  }
  return static_cast<double>(std::sqrt(squares) / static_cast<Extended>(count));
}

}  // namespace orbeline::arrays

namespace arrays = orbeline::arrays;

extern "C" {

// The type code is fixed by the entry, not taken from the array; it sets both the width for the
// coverage and how the bytes are read.
double CSUMI(HostArray array) noexcept {
  return arrays::ArraySum(array, arrays::kIntegerElements);
}
double CSUML(HostArray array) noexcept {
  return arrays::ArraySum(array, arrays::kLongElements);
}
double CSUMS(HostArray array) noexcept {
  return arrays::ArraySum(array, arrays::kSingleElements);
}
double CSUMD(HostArray array) noexcept {
  return arrays::ArraySum(array, arrays::kDoubleElements);
}

// Integer elements keep their fraction in the mean: 1 and 2 give 1.5.
double CMEANI(HostArray array) noexcept {
  return arrays::ArrayMean(array, arrays::kIntegerElements);
}
double CMEANL(HostArray array) noexcept {
  return arrays::ArrayMean(array, arrays::kLongElements);
}
double CMEANS(HostArray array) noexcept {
  return arrays::ArrayMean(array, arrays::kSingleElements);
}
double CMEAND(HostArray array) noexcept {
  return arrays::ArrayMean(array, arrays::kDoubleElements);
}

double CDEVIATIONI(HostArray array) noexcept {
  return arrays::ArrayDeviation(array, arrays::kIntegerElements);
}
double CDEVIATIONL(HostArray array) noexcept {
  return arrays::ArrayDeviation(array, arrays::kLongElements);
}
double CDEVIATIONS(HostArray array) noexcept {
  return arrays::ArrayDeviation(array, arrays::kSingleElements);
}
double CDEVIATIOND(HostArray array) noexcept {
  return arrays::ArrayDeviation(array, arrays::kDoubleElements);
}

// An extreme is returned in the element's own type, while a sum needs the wider double: two
// Integers of 32767 add to 65534.
int16_t CMAXI(HostArray array) noexcept {
  return arrays::Largest<int16_t>(arrays::CoveredElements<int16_t>(array));
}
int32_t CMAXL(HostArray array) noexcept {
  return arrays::Largest<int32_t>(arrays::CoveredElements<int32_t>(array));
}
float CMAXS(HostArray array) noexcept {
  return arrays::Largest<float>(arrays::CoveredElements<float>(array));
}
double CMAXD(HostArray array) noexcept {
  return arrays::Largest<double>(arrays::CoveredElements<double>(array));
}

// The return type and both template arguments name the element type and must be changed together.
int16_t CMINI(HostArray array) noexcept {
  return arrays::Smallest<int16_t>(arrays::CoveredElements<int16_t>(array));
}
int32_t CMINL(HostArray array) noexcept {
  return arrays::Smallest<int32_t>(arrays::CoveredElements<int32_t>(array));
}
float CMINS(HostArray array) noexcept {
  return arrays::Smallest<float>(arrays::CoveredElements<float>(array));
}
double CMIND(HostArray array) noexcept {
  return arrays::Smallest<double>(arrays::CoveredElements<double>(array));
}

}  // extern "C"
