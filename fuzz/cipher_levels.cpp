// The cipher's buffers and file blocks at every processor level against the plain model: the
// input chooses the level, the direction, the key, its starting position and the length (the
// input's own bytes repeated up to it, so that lengths past 8,192 and their span rules are met
// whatever the input's size), then each level's bytes must be the model's and decipher back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "frame/cpu_features.h"
#include "integrity/cipher.h"
#include "support/cipher_model.h"

namespace {

namespace cpu = orbeline::frame::cpu;

const std::uint32_t kLevels[] = {cpu::kAll, cpu::kAll & ~cpu::kAvx512, 0};

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const int level = static_cast<int>(data[0] % 10) - 3;
  const bool encipher = (data[1] & 1) != 0;
  const std::size_t key_length = 1 + (data[2] | (data[3] << 8)) % 1500;
  const std::size_t position = data[4] | (data[5] << 8);
  const std::size_t length = data[6] | (data[7] << 8);
  const std::string rest(reinterpret_cast<const char*>(data + 8), size - 8);
  if (rest.empty()) return 0;
  // The key from the front of the rest, the data the rest repeated to the chosen length.
  std::string key;
  while (key.size() < key_length) key += rest.substr(0, key_length - key.size());
  std::string plain;
  while (plain.size() < length) plain += rest.substr(0, length - plain.size());

  const std::string expected = orbeline::test::CipherModel(plain, key, position, level, encipher);
  const auto l = static_cast<std::int16_t>(level);
  for (std::uint32_t allowed : kLevels) {
    const orbeline::frame::ScopedCpuFeatures forced(allowed);
    std::string out(plain.size(), '\0');
    const std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    const auto* source = reinterpret_cast<const std::uint8_t*>(plain.data());
    if (encipher) {
      orbeline::integrity::EncipherCopy(source, buffer, Bytes(key), position, l);
    } else {
      orbeline::integrity::DecipherCopy(source, buffer, Bytes(key), position, l);
    }
    Check(out == expected);
    // In place, the other way: the data comes back.
    if (encipher) {
      orbeline::integrity::DecipherBuffer(buffer, Bytes(key), position, l);
    } else {
      orbeline::integrity::EncipherBuffer(buffer, Bytes(key), position, l);
    }
    Check(out == plain);
    // As file blocks of the input's choosing, the key running on from 0.
    const std::size_t block = 1 + (data[1] >> 1) * 300u;
    orbeline::integrity::BlockCipher cipher(Bytes(key), l, encipher);
    std::string blocks = plain;
    for (std::size_t at = 0; at < blocks.size(); at += block) {
      const std::size_t n = std::min(block, blocks.size() - at);
      cipher.Next({reinterpret_cast<std::uint8_t*>(blocks.data()) + at, n});
      Check(blocks.compare(
                at, n,
                orbeline::test::CipherModel(plain.substr(at, n), key, at, level, encipher)) == 0);
    }
  }
  return 0;
}
