// Eight bytes at any address as one word, and back: the word-at-a-time loops of the families
// read and write through these (a memcpy the compiler turns into one move).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orbeline::frame {

inline std::uint64_t Load64(const std::uint8_t* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store64(std::uint8_t* p, std::uint64_t v) noexcept {
  std::memcpy(p, &v, sizeof v);
}

// Copies count bytes (1 to 64) between areas that do not overlap, in at most two overlapping
// moves of one fixed size and without a call: for short results, where a library copy's call and
// its dispatch on the size cost more than the copy, and which callers read back at once (whole
// moves forward to the loads that follow; byte stores and a library's masked ones do not).
inline void CopyShort(void* dst, const void* src, std::size_t count) noexcept {
  auto* to = static_cast<char*>(dst);
  const auto* from = static_cast<const char*>(src);
  auto two = [&](auto size) {
    constexpr std::size_t kSize = decltype(size)::value;
    char head[kSize];
    char tail[kSize];
    std::memcpy(head, from, kSize);
    std::memcpy(tail, from + count - kSize, kSize);
    std::memcpy(to, head, kSize);
    std::memcpy(to + count - kSize, tail, kSize);
  };
  if (count >= 32) {
    two(std::integral_constant<std::size_t, 32>{});
  } else if (count >= 16) {
    two(std::integral_constant<std::size_t, 16>{});
  } else if (count >= 8) {
    two(std::integral_constant<std::size_t, 8>{});
  } else if (count >= 4) {
    two(std::integral_constant<std::size_t, 4>{});
  } else if (count >= 2) {
    two(std::integral_constant<std::size_t, 2>{});
  } else {
    to[0] = from[0];
  }
}

}  // namespace orbeline::frame
