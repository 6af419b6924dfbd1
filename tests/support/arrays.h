// Host arrays for the array tests: an owner that releases the array, typed access to its storage
// in storage order, and the host type code of each element type.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "orbeline/host.h"

namespace orbeline::test {

template <class T>
constexpr std::int16_t HostTypeOf();
template <>
constexpr std::int16_t HostTypeOf<std::int16_t>() {
  return HOST_TYPE_INTEGER;
}
template <>
constexpr std::int16_t HostTypeOf<std::int32_t>() {
  return HOST_TYPE_LONG;
}
template <>
constexpr std::int16_t HostTypeOf<float>() {
  return HOST_TYPE_SINGLE;
}
template <>
constexpr std::int16_t HostTypeOf<double>() {
  return HOST_TYPE_DOUBLE;
}

struct Bounds {
  std::int16_t lower;
  std::int16_t upper;
};

class OwnedArray {
 public:
  OwnedArray(std::int16_t type, const std::vector<Bounds>& dims, std::uint16_t record = 0) {
    std::vector<std::int16_t> lower;
    std::vector<std::int16_t> upper;
    total_ = 1;
    for (const Bounds& b : dims) {
      lower.push_back(b.lower);
      upper.push_back(b.upper);
      total_ *= static_cast<std::size_t>(b.upper - b.lower + 1);
    }
    a_ = HostArrayCreate(type, record, static_cast<std::int16_t>(dims.size()), lower.data(),
                         upper.data());
  }
  ~OwnedArray() { HostArrayDestroy(a_); }
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;

  HostArray get() const { return a_; }
  std::size_t total() const { return total_; }
  // The whole storage as T, in storage order (first index fastest).
  template <class T>
  std::span<T> as() const {
    return {static_cast<T*>(HostArrayFirstElement(a_)), total_};
  }

 private:
  HostArray a_ = nullptr;
  std::size_t total_ = 0;
};

// A one-dimensional array of T from lower on, holding values.
template <class T>
std::unique_ptr<OwnedArray> NewArray(const std::vector<T>& values, std::int16_t lower = 1) {
  const auto upper = static_cast<std::int16_t>(lower + static_cast<int>(values.size()) - 1);
  auto a = std::make_unique<OwnedArray>(HostTypeOf<T>(), std::vector<Bounds>{{lower, upper}});
  std::span<T> s = a->template as<T>();
  for (std::size_t i = 0; i < values.size(); ++i) s[i] = values[i];
  return a;
}

template <class T>
std::vector<T> Contents(const OwnedArray& a) {
  std::span<T> s = a.template as<T>();
  return {s.begin(), s.end()};
}

}  // namespace orbeline::test
