/*
 * Exported record routines check for null pointers, read their 16-bit counts as unsigned and then
 * work on raw bytes. Compare and copy go through the two core functions, which take pointers as
 * given; clear and the two extracting routines do their work directly. No state is kept between
 * calls.
 */
#include "arrays/records.h"

#include <cstring>

#include "frame/call_conventions.h"
#include "orbeline/orbeline.h"

namespace orbeline::arrays {

bool RecordsEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) noexcept {
  // memcmp over zero bytes would report equality, so the count is tested first.
  return count != 0 && std::memcmp(a, b, count) == 0;
}

void CopyRecordBytes(const std::uint8_t* source, std::uint8_t* destination,
                     std::size_t count) noexcept {
  const auto s = reinterpret_cast<std::uintptr_t>(source);
  const auto d = reinterpret_cast<std::uintptr_t>(destination);
  // Only a destination that starts inside the source after its first byte sees the difference
  // between a forward byte copy and a block copy.
  if (d <= s || d >= s + count) {
    // The ranges may still overlap when the destination starts below the source, which memcpy
    // would not allow.
    std::memmove(destination, source, count);
    return;
  }
  // With destination = source + 1 and count 3, bytes 1 2 3 4 become 1 1 1 1, because each read
  // finds the byte just written.
  for (std::size_t i = 0; i < count; ++i) destination[i] = source[i];
}

}  // namespace orbeline::arrays

namespace arrays = orbeline::arrays;
using orbeline::frame::AsUnsigned;

namespace {

const std::uint8_t* Bytes(const void* record) noexcept {
  return static_cast<const std::uint8_t*>(record);
}

}  // namespace

extern "C" {

int16_t CTYPESCOMPARE(void* record1, void* record2, int16_t count) noexcept {
  const std::uint16_t n = AsUnsigned(count);
  if (n == 0 || record1 == nullptr || record2 == nullptr) return orbeline::frame::kFalse;
  return orbeline::frame::Truth(arrays::RecordsEqual(Bytes(record1), Bytes(record2), n));
}

void CTYPESCOPY(void* source, void* destination, int16_t count) noexcept {
  if (source == nullptr || destination == nullptr) return;
  arrays::CopyRecordBytes(Bytes(source), static_cast<std::uint8_t*>(destination),
                          AsUnsigned(count));
}

void CTYPECLEAR(void* record, int16_t count) noexcept {
  if (record == nullptr) return;
  std::memset(record, 0, AsUnsigned(count));
}

HostString CTYPETRANSFERT(void* record, int16_t count) noexcept {
  const std::uint16_t n = AsUnsigned(count);
  if (n == 0 || record == nullptr) return orbeline::frame::EmptyString();
  return orbeline::frame::MakeResultString(record, n);
}

HostString CTYPEMID(void* record, int16_t start, int16_t length) noexcept {
  const std::uint16_t from = AsUnsigned(start);
  const std::uint16_t n = AsUnsigned(length);
  // Start counts from 1, so 0 would point one byte before the record.
  if (from == 0 || n == 0 || record == nullptr) return orbeline::frame::EmptyString();
  // Start 3 with length 2 takes the bytes at offsets 2 and 3.
  return orbeline::frame::MakeResultString(Bytes(record) + (from - 1), n);
}

}  // extern "C"
