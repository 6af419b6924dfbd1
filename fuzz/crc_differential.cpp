// Every CRC method against the table, one look-up per byte: the first four bytes give the start
// register, the fifth where the data is cut in two (the second piece chained on the first's
// register), the rest are the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "frame/crc_table.h"
#include "integrity/crc.h"

namespace integrity = orbeline::integrity;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::uint32_t start;
  std::memcpy(&start, data, 4);
  const std::span<const std::uint8_t> input(data + 5, size - 5);
  const std::size_t cut = input.size() * data[4] / 255;
  const std::uint32_t expected =
      integrity::Crc32UpdateByTable(orbeline::frame::kCrcTable, start, input);
  const integrity::CrcMethod methods[] = {
      integrity::CrcMethod::kSlicing, integrity::CrcMethod::kFolding,
      integrity::CrcMethod::kWideFolding, integrity::CrcMethod::kAvx512Folding,
      integrity::CrcMethod::kAvx512Affine};
  for (auto method : methods) {
    if (integrity::Crc32UpdateUsing(method, start, input) != expected) std::abort();
    const std::uint32_t front = integrity::Crc32UpdateUsing(method, start, input.first(cut));
    if (integrity::Crc32UpdateUsing(method, front, input.subspan(cut)) != expected) std::abort();
  }
  if (integrity::Crc32Update(start, input) != expected) std::abort();
  return 0;
}
