// Arrays of the substitute host: up to 60 dimensions with Integer bounds, stored with the first
// index varying fastest. String elements are handles the array owns.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "orbeline/host.h"

// The descriptor and its element storage are two separate allocations, made and freed together.
struct OrbHostArray {
  std::int16_t element_type;
  // Bytes per element: the caller's figure for records, the type's own size otherwise.
  std::uint16_t element_size;
  std::int16_t dimensions;
  std::int16_t lower[60];
  std::int16_t upper[60];
  std::size_t count;  // elements in all
  unsigned char* storage;
};

namespace {

// Must not exceed the length of the lower and upper arrays above, which creation fills up to this
// many entries.
constexpr int kMaxDimensions = 60;
constexpr std::size_t kMaxStorage = std::size_t{1} << 31;

// Answers 0 for an unknown type and for a record of size 0; creation refuses both.
std::uint16_t SizeOfType(std::int16_t type, std::uint16_t record_size) noexcept {
  switch (type) {
    case HOST_TYPE_INTEGER:
      return 2;
    case HOST_TYPE_LONG:
      return 4;
    case HOST_TYPE_SINGLE:
      return 4;
    case HOST_TYPE_DOUBLE:
      return 8;
    case HOST_TYPE_CURRENCY:
      return 8;
    case HOST_TYPE_DATE:
      return 8;
    case HOST_TYPE_STRING:
      return sizeof(HostString);
    case HOST_TYPE_RECORD:
      return record_size;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

HostArray HostArrayCreate(std::int16_t element_type, std::uint16_t element_size,
                          std::int16_t dimensions, const std::int16_t* lower,
                          const std::int16_t* upper) noexcept {
  const std::uint16_t size = SizeOfType(element_type, element_size);
  if (size == 0 || dimensions < 1 || dimensions > kMaxDimensions || lower == nullptr ||
      upper == nullptr) {
    return nullptr;
  }
  std::size_t count = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (upper[d] < lower[d]) return nullptr;
    count *= static_cast<std::size_t>(upper[d] - lower[d] + 1);
    // Checked after each dimension, not once at the end: count stays small enough that the next
    // factor, at most 65536, cannot wrap a 64-bit product.
    if (count * size > kMaxStorage) return nullptr;
  }
  auto* a = static_cast<OrbHostArray*>(std::calloc(1, sizeof(OrbHostArray)));
  if (a == nullptr) return nullptr;
  // Zero-filled, so string elements start as null handles rather than stray values.
  a->storage = static_cast<unsigned char*>(std::calloc(count, size));
  if (a->storage == nullptr) {
    std::free(a);
    return nullptr;
  }
  a->element_type = element_type;
  a->element_size = size;
  a->dimensions = dimensions;
  a->count = count;
  for (int d = 0; d < dimensions; ++d) {
    a->lower[d] = lower[d];
    a->upper[d] = upper[d];
  }
  return a;
}

void HostArrayDestroy(HostArray a) noexcept {
  if (a == nullptr) return;
  // The handles lie inside the storage, so the strings go before it is freed.
  if (a->element_type == HOST_TYPE_STRING) {
    auto* strings = reinterpret_cast<HostString*>(a->storage);
    for (std::size_t i = 0; i < a->count; ++i) HostStringDestroy(strings[i]);
  }
  std::free(a->storage);
  std::free(a);
}

std::int16_t HostArrayDimensions(HostArray a) noexcept {
  return a == nullptr ? 0 : a->dimensions;
}

// Packs the bounds of a dimension, counted from 1, with the lower in the low 16 bits and the upper
// in the high. Going through unsigned 16-bit values keeps a negative lower bound from spreading
// into the upper half: -1 to 5 gives 0x0005FFFF. A refused request answers 0, just as bounds 0 to
// 0 do.
std::int32_t HostArrayBounds(HostArray a, std::int16_t dimension) noexcept {
  if (a == nullptr || dimension < 1 || dimension > a->dimensions) return 0;
  const auto lo = static_cast<std::uint16_t>(a->lower[dimension - 1]);
  const auto hi = static_cast<std::uint16_t>(a->upper[dimension - 1]);
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(hi) << 16) | lo);
}

std::uint16_t HostArrayElementSize(HostArray a) noexcept {
  return a == nullptr ? 0 : a->element_size;
}

std::int16_t HostArrayElementType(HostArray a) noexcept {
  return a == nullptr ? 0 : a->element_type;
}

void* HostArrayFirstElement(HostArray a) noexcept {
  return a == nullptr ? nullptr : a->storage;
}

// Null unless count matches the dimensions and each index is within its bounds. With bounds 0 to 2
// and 1 to 4, indexes (2, 3) give 2 * 1 + 2 * 3 = element 8.
void* HostArrayElement(HostArray a, std::int16_t count, const std::int16_t* indexes) noexcept {
  if (a == nullptr || indexes == nullptr || count != a->dimensions) return nullptr;
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (int d = 0; d < count; ++d) {
    if (indexes[d] < a->lower[d] || indexes[d] > a->upper[d]) return nullptr;
    offset += static_cast<std::size_t>(indexes[d] - a->lower[d]) * stride;
    // The next index steps over whole runs of this one, which makes the first vary fastest.
    stride *= static_cast<std::size_t>(a->upper[d] - a->lower[d] + 1);
  }
  return a->storage + offset * a->element_size;
}

}  // extern "C"
