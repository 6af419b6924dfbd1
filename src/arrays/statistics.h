// Statistics and extremes of numeric arrays.
//
// Running sums are held in extended precision (the 80-bit format with a 64-bit significand that
// long double is on x86-64) and rounded to Double once. A build whose long double is Double (or
// a wider format) accumulates in that format instead; its results may then differ in the last
// bit for sums that need the extra precision, e.g. the deviation of 1, 2, 3 comes out as the
// Double just above sqrt(2) / 3 where long double is Double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::arrays {

// Element type codes of the statistics (the host's type codes); any other code reads every
// element as 0.
inline constexpr std::int16_t kIntegerElements = 2;
inline constexpr std::int16_t kLongElements = 3;
inline constexpr std::int16_t kSingleElements = 4;
inline constexpr std::int16_t kDoubleElements = 5;

// Bytes per element of a type code (0 for a code that is not a number type).
std::size_t ElementWidth(std::int16_t type) noexcept;

// Statistics of count elements of the given type stored back to back from first (which holds
// count * ElementWidth(type) bytes). A count of 0 gives 0.0 for all three.
double Sum(const void* first, std::size_t count, std::int16_t type) noexcept;
// Sum / count, divided in extended precision and rounded once.
double Mean(const void* first, std::size_t count, std::int16_t type) noexcept;
// sqrt(sum of (x - mean)^2) / count, the mean being the Double that Mean gives; root and
// division taken in extended precision, rounded once.
double Deviation(const void* first, std::size_t count, std::int16_t type) noexcept;

// The largest (smallest) element: the running result starts as the first element and is
// replaced only by one strictly greater (smaller), so a leading NaN stays and later NaNs never
// win. An empty span gives 0.
template <class T>
T Largest(std::span<const T> elements) noexcept {
  if (elements.empty()) return T{};
  T best = elements[0];
  for (const T x : elements) {
    if (x > best) best = x;
  }
  return best;
}
template <class T>
T Smallest(std::span<const T> elements) noexcept {
  if (elements.empty()) return T{};
  T best = elements[0];
  for (const T x : elements) {
    if (x < best) best = x;
  }
  return best;
}

}  // namespace orbeline::arrays
