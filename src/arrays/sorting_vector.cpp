/*
 * Picks at run time which build of the vector sort runs, 512-bit before 256-bit, and supplies
 * scalar comparison sorts of keys; off x86-64 the vector sort reports itself unavailable.
 */
#include "arrays/sorting_vector.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "arrays/sorting_vector_levels.h"
#include "frame/cpu_features.h"

namespace orbeline::arrays {

void SortKeysByComparison(std::int32_t* keys, std::size_t n) noexcept {
  std::sort(keys, keys + n);
}

void SortKeysByComparison(std::int64_t* keys, std::size_t n) noexcept {
  std::sort(keys, keys + n);
}

#if defined(__x86_64__)

namespace {

// POPCNT, BMI1 and BMI2 are required too, because both levels are compiled with those instructions
// enabled.
constexpr std::uint32_t kAvx512Level =
    frame::cpu::kAvx512 | frame::cpu::kPopcnt | frame::cpu::kBmi1 | frame::cpu::kBmi2;
constexpr std::uint32_t kAvx2Level =
    frame::cpu::kAvx2 | frame::cpu::kPopcnt | frame::cpu::kBmi1 | frame::cpu::kBmi2;

}  // namespace

bool VectorSortAvailable() noexcept {
  return frame::CpuHas(kAvx2Level);
}

// A negative depth takes the default: n = 1000 has bit width 10, giving 2 * 10 + 4 = 24. With
// neither level present, the data stays unsorted.
void VectorSort(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                int depth) noexcept {
  if (n < 2) return;
  // Pivots from samples split evenly but for contrived data; past twice the levels an even
  // split needs, the rest goes by comparison.
  if (depth < 0) depth = 2 * static_cast<int>(std::bit_width(n)) + 4;
  if (frame::CpuHas(kAvx512Level)) {
    VectorSortAvx512(kind, data, spare, n, descending, depth);
  } else if (frame::CpuHas(kAvx2Level)) {
    VectorSortAvx2(kind, data, spare, n, descending, depth);
  }
}

#else

bool VectorSortAvailable() noexcept {
  return false;
}
// Leaves the data as it is, so callers must check VectorSortAvailable() first.
void VectorSort(VectorKind, void*, void*, std::size_t, bool, int) noexcept {}

#endif

}  // namespace orbeline::arrays
