// The cipher's plain model for tests and fuzz targets: every step of a level in its stated order,
// one transform call each over the whole buffer, with the transforms held to their plain forms.
// The cipher may take shorter roads but must land on the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encodings/byte_transforms.h"
#include "frame/cpu_features.h"

namespace orbeline::test {

// One buffer enciphered (or deciphered) at level, the key starting at key_position.
inline std::string CipherModel(std::string data, std::string_view key, std::size_t key_position,
                               int level, bool encipher) {
  const frame::ScopedCpuFeatures plain(0);
  auto* p = reinterpret_cast<std::uint8_t*>(data.data());
  const std::size_t n = data.size();
  auto key_step = [&] {
    if (key.empty()) return;
    std::size_t k = key_position % key.size();
    for (std::size_t i = 0; i < n; ++i) {
      p[i] ^= static_cast<std::uint8_t>(key[k]);
      if (++k == key.size()) k = 0;
    }
  };
  if (encipher) {
    key_step();
    if (level >= 0) encodings::ToggleAllBits(p, n);
    if (level >= 1) encodings::ReverseAllBitsByChar(p, n);
    if (level >= 2) encodings::ToggleAllBits(p, n);
    if (level >= 3) encodings::ReverseAllBits(p, n);
    if (level >= 4) encodings::AsciiToEbcdic(p, n);
  } else {
    if (level >= 4) encodings::EbcdicToAscii(p, n);
    if (level >= 3) encodings::ReverseAllBits(p, n);
    if (level >= 2) encodings::ToggleAllBits(p, n);
    if (level >= 1) encodings::ReverseAllBitsByChar(p, n);
    if (level >= 0) encodings::ToggleAllBits(p, n);
    key_step();
  }
  return data;
}

}  // namespace orbeline::test
