// Eight bytes at any address as one word, and back: the word-at-a-time loops of the families
// read and write through these (a memcpy the compiler turns into one move).
#pragma once

#include <cstdint>
#include <cstring>

namespace orbeline::frame {

inline std::uint64_t Load64(const std::uint8_t* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store64(std::uint8_t* p, std::uint64_t v) noexcept {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace orbeline::frame
