// Bulk updates of numeric arrays in place: set, add, fill with a counting or stepped sequence.
//
// Integer and Long arithmetic wraps around in its width. Single and Double arithmetic is done in
// extended precision (long double) and rounded to the element type when stored; a fill's running
// value stays in extended precision and is never read back from the array.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

namespace orbeline::arrays {

namespace detail {

template <class T>
T WrappingAdd(T a, T b) noexcept {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

}  // namespace detail

template <class T>
void SetElements(std::span<T> elements, T value) noexcept {
  std::fill(elements.begin(), elements.end(), value);
}

template <std::integral T>
void AddToElements(std::span<T> elements, T value) noexcept {
  for (T& x : elements) x = detail::WrappingAdd(x, value);
}

template <std::floating_point T>
void AddToElements(std::span<T> elements, T value) noexcept {
  const long double v = value;
  for (T& x : elements) x = static_cast<T>(static_cast<long double>(x) + v);
}

// Element i receives start plus i repeated additions of step.
template <std::integral T>
void FillSequence(std::span<T> elements, T start, T step) noexcept {
  T running = start;
  for (T& x : elements) {
    x = running;
    running = detail::WrappingAdd(running, step);
  }
}

template <std::floating_point T>
void FillSequence(std::span<T> elements, T start, T step) noexcept {
  long double running = start;
  const long double increment = step;
  for (T& x : elements) {
    x = static_cast<T>(running);
    running += increment;
  }
}

}  // namespace orbeline::arrays
