// Records (user-defined types) as plain bytes: compare, copy, clear, extract.
//
// A record routine never learns the size of the record it is given: it works on exactly the
// bytes the caller's count, start and length name, and the caller keeps them within the record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orbeline::arrays {

// True when the first count bytes of a and b are equal; false for a count of 0.
bool RecordsEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) noexcept;

// Copies count bytes one at a time from the first, so a destination that overlaps the source
// further on repeats the source's leading bytes, as a byte-wise copy does.
void CopyRecordBytes(const std::uint8_t* source, std::uint8_t* destination,
                     std::size_t count) noexcept;

}  // namespace orbeline::arrays
