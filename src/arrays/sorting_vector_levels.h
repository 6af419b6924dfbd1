// The vector sort of each processor level, each in a unit of its own compiled for that level;
// VectorSort chooses among them.
#pragma once

#include <cstddef>

#include "arrays/sorting_vector.h"

namespace orbeline::arrays {

// As VectorSort (n of at least 2, depth already chosen), on 512-bit or on 256-bit vectors.
void VectorSortAvx512(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                      int depth) noexcept;
void VectorSortAvx2(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                    int depth) noexcept;

}  // namespace orbeline::arrays
