#include "arrays/array_shape.h"

#include <algorithm>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"

namespace orbeline::arrays {

namespace {

std::int16_t Low16(std::uint32_t value) noexcept {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

std::uint32_t DimensionCount(std::int32_t bounds) noexcept {
  const auto word = static_cast<std::uint32_t>(bounds);
  const auto lower = static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFFu));
  const auto upper = static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> 16));
  const std::int32_t count = std::int32_t{upper} - std::int32_t{lower} + 1;
  return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
}

}  // namespace

void GetArrayShape(HostArray array, ArrayShape* shape) noexcept {
  const HostOperations& host = frame::Host();
  const std::int32_t bounds = host.ArrayBounds(array, 1);
  const std::uint16_t element_size = host.ArrayElementSize(array);
  const std::int16_t dimensions = host.ArrayDimensions(array);
  const auto word = static_cast<std::uint32_t>(bounds);
  shape->boundsLower = Low16(word);
  shape->boundsUpper = Low16(word >> 16);
  shape->lowerBound = shape->boundsLower;
  shape->upperBound = shape->boundsUpper;
  shape->elementSize = static_cast<std::int16_t>(element_size);
  shape->dimensionCount = dimensions;
  // An array without dimensions has no element, whatever bounds the host answers for it.
  shape->elementCount = dimensions < 1 ? std::int16_t{0} : Low16(DimensionCount(bounds));
}

std::uint32_t ArrayElementCount(HostArray array) noexcept {
  ArrayShape shape{};
  GetArrayShape(array, &shape);
  if (shape.dimensionCount < 1) return 0;
  const std::int32_t count = std::int32_t{shape.upperBound} - std::int32_t{shape.lowerBound} + 1;
  return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
}

Coverage CoverArray(HostArray array, std::size_t width) noexcept {
  Coverage coverage;
  const std::uint32_t count = ArrayElementCount(array);
  if (count == 0 || width == 0) return coverage;
  const HostOperations& host = frame::Host();
  // Numbers are never read from or written over the handles of a string array (freeing it
  // afterwards would release whatever the numbers made of them).
  if (host.ArrayElementType != nullptr && host.ArrayElementType(array) == HOST_TYPE_STRING) {
    return coverage;
  }
  auto* first = static_cast<std::uint8_t*>(host.ArrayFirstElement(array));
  if (first == nullptr) return coverage;
  // Bytes of storage, dimension by dimension, until they reach what we would cover (so the
  // product stays small: at most 65,536 times the wanted bytes).
  const std::size_t wanted = std::size_t{count} * width;
  std::size_t storage = host.ArrayElementSize(array);
  const std::int16_t dimensions = host.ArrayDimensions(array);
  for (std::int16_t d = 1; d <= dimensions && storage < wanted; ++d) {
    storage *= DimensionCount(host.ArrayBounds(array, d));
  }
  coverage.first = first;
  coverage.count = std::min<std::size_t>(count, storage / width);
  return coverage;
}

}  // namespace orbeline::arrays

extern "C" int16_t CARRAYPRM(HostArray array, void* shape) noexcept {
  if (shape == nullptr) return orbeline::frame::kFalse;
  orbeline::arrays::ArrayShape record{};
  orbeline::arrays::GetArrayShape(array, &record);
  std::memcpy(shape, &record, sizeof record);
  return orbeline::frame::kTrue;
}
