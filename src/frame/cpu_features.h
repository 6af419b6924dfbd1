// The processor features the fast paths may use, detected once and asked by every path, so that
// a test can withhold features and run each level on any machine.
#pragma once

#include <cstdint>

namespace orbeline::frame {

// One bit per feature; a path asks for all the features its code was compiled for.
namespace cpu {
inline constexpr std::uint32_t kSse2 = 1u << 0;
inline constexpr std::uint32_t kSse41 = 1u << 1;
inline constexpr std::uint32_t kPopcnt = 1u << 2;
inline constexpr std::uint32_t kPclmul = 1u << 3;
inline constexpr std::uint32_t kAvx2 = 1u << 4;
inline constexpr std::uint32_t kBmi1 = 1u << 5;
inline constexpr std::uint32_t kLzcnt = 1u << 6;
inline constexpr std::uint32_t kVpclmulqdq = 1u << 7;
// AVX-512 foundation with its vector-length, doubleword-quadword and byte-word parts.
inline constexpr std::uint32_t kAvx512 = 1u << 8;
inline constexpr std::uint32_t kBmi2 = 1u << 9;
// AVX-512 byte and word compress and expand (VBMI2).
inline constexpr std::uint32_t kAvx512Vbmi2 = 1u << 10;
// AVX-512 byte permutes across a whole vector (vpermb, vpermi2b); asked together with kAvx512.
inline constexpr std::uint32_t kAvx512Vbmi = 1u << 11;
// Affine transforms of bytes over GF(2) (GFNI), asked together with the vector width they run at.
inline constexpr std::uint32_t kGfni = 1u << 12;
inline constexpr std::uint32_t kAll = (1u << 13) - 1;
}  // namespace cpu

// The features of this processor (0 off x86), whatever a test withholds.
std::uint32_t CpuDetected() noexcept;

// True when the processor has every feature in features and none of them is withheld. Cheap
// (one relaxed load after the first call), so paths may ask on every call.
bool CpuHas(std::uint32_t features) noexcept;

// For tests: features outside allowed are reported missing until the guard ends, so a fast path
// below the best can be run. Guards nest; the last one made must end first. Set between calls:
// a routine already running on another thread may see either answer.
class ScopedCpuFeatures {
 public:
  explicit ScopedCpuFeatures(std::uint32_t allowed) noexcept;
  ~ScopedCpuFeatures();
  ScopedCpuFeatures(const ScopedCpuFeatures&) = delete;
  ScopedCpuFeatures& operator=(const ScopedCpuFeatures&) = delete;

 private:
  std::uint32_t previous_;
};

}  // namespace orbeline::frame
