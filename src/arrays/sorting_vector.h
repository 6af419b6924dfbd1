// The numeric sorts on vectors: a quicksort over order-preserving keys that partitions a vector
// of keys at a time, between the elements and a room as large (in place for the longest runs),
// and sorts the pieces of up to 32 vectors (16 on 256-bit ones) in registers by a bitonic
// network. On 512-bit vectors where the processor has AVX-512, else on 256-bit vectors where it
// has AVX2, chosen at run time; the order is the keys' order, the same as the radix sort's.
#pragma once

#include <cstddef>

namespace orbeline::arrays {

enum class VectorKind { kLong, kSingle, kDouble };

// True when this processor runs the vector sort (at either level).
bool VectorSortAvailable() noexcept;

// Sorts the n elements of the kind at data in place, ascending or descending, with room for n
// elements at spare (any contents; left in any state). Needs VectorSortAvailable(). Runs still
// longer than a piece after depth partitions on one path (by default twice the levels of even
// splits) are sorted by comparison; tests pass a small depth to take that road.
void VectorSort(VectorKind kind, void* data, void* spare, std::size_t n, bool descending,
                int depth = -1) noexcept;

}  // namespace orbeline::arrays
