// The CRC-32 table (reflected polynomial 0xEDB88320): the remainder of each byte value. Made at
// compile time, once, and used by the start-up state and by every CRC path.
#pragma once

#include <array>
#include <cstdint>

namespace orbeline::frame {

inline constexpr std::uint32_t kCrcReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() noexcept {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t v = i;
    for (int bit = 0; bit < 8; ++bit) v = (v & 1u) ? (v >> 1) ^ kCrcReflectedPolynomial : v >> 1;
    table[i] = v;
  }
  return table;
}

inline constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace orbeline::frame
