// Values for sorting benchmarks and tests, the same on every machine: Integers and Longs uniform
// over their whole range, Singles and Doubles uniform in [-1E6, 1E6], from one fixed seed.
#pragma once

#include <cstddef>
#include <random>
#include <type_traits>
#include <vector>

namespace orbeline::test {

template <class T>
std::vector<T> RandomValues(std::size_t n) {
  std::mt19937_64 rng(12345);
  std::vector<T> v(n);
  if constexpr (std::is_integral_v<T>) {
    for (T& x : v) x = static_cast<T>(rng());
  } else {
    std::uniform_real_distribution<T> dist(T(-1e6), T(1e6));
    for (T& x : v) x = dist(rng);
  }
  return v;
}

}  // namespace orbeline::test
