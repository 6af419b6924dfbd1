// Sorting in place: numeric arrays by an in-place radix sort over order-preserving keys, and
// tables of fixed-width records held in a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::arrays {

// Numeric sorts, ascending and descending. Equal values may end in any order. Floats are ordered
// by their bit patterns made order-preserving: -0.0 comes before 0.0 (after it, descending), and
// not-a-number values go to the ends by their sign bit (negative ones first, positive ones last,
// ascending); every other value in numeric order.
// work, when given (aligned for the element type), is room for runs of up to its size to be
// dealt out of place, which is faster; the sort needs none.
void SortAscending(std::span<std::int16_t> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortAscending(std::span<std::int32_t> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortAscending(std::span<float> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortAscending(std::span<double> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortDescending(std::span<std::int16_t> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortDescending(std::span<std::int32_t> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortDescending(std::span<float> elements, std::span<std::uint8_t> work = {}) noexcept;
void SortDescending(std::span<double> elements, std::span<std::uint8_t> work = {}) noexcept;

// Compares the texts that start at offsets a and b of data: byte by byte, letters A to Z folded
// to lower case where the bytes differ, ending at a zero byte or a difference (folded bytes read
// as unsigned); the end of data reads as a zero byte. Negative, 0 or positive.
int CompareRecordTexts(std::span<const std::uint8_t> data, std::size_t a, std::size_t b) noexcept;

// True when a table of count records of width bytes in a string of length bytes is refused:
// an empty string, count < 2, width 0, or count * width beyond the string.
bool RecordSortRefused(std::size_t length, std::uint16_t count, std::uint16_t width) noexcept;

// Working memory of SortRecords, by the way it ranks the records: 8 bytes per record rank them
// by a folded 6-byte prefix and compare in full only records that share it; 2 bytes per record
// sort an index with full comparisons; with less they are sorted where they lie.
inline constexpr std::size_t kRankedEntryBytes = 8;
inline constexpr std::size_t kIndexEntryBytes = 2;
// Records an index can number (16-bit entries).
inline constexpr std::size_t kMaxIndexedRecords = 65535;

// Sorts the count records of width bytes at the start of data (count * width <= data.size(),
// count >= 2, width >= 1), ascending or descending under CompareRecordTexts; bytes after the last
// record are not moved. With work (8-byte aligned, 8 or 2 bytes per record) and hold (width
// bytes), the records are ranked where they lay before the sort, so texts running past their
// width compare as the table stood; without, they are sorted where they lie by a heap sort, each
// comparison reading the table as it stands at that moment.
void SortRecords(std::span<std::uint8_t> data, std::size_t count, std::size_t width,
                 bool descending, std::span<std::uint8_t> work,
                 std::span<std::uint8_t> hold) noexcept;

}  // namespace orbeline::arrays
