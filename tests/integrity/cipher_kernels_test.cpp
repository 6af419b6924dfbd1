// The cipher's fused passes at each processor level: every pass equal to its byte loop, and every
// buffer and file block equal to the plain model, over the lengths where the passes change
// hands (vector widths, the 8,192-byte span rule, odd spans) and keys of every layout (repeated
// into a pattern, used as they stand, copied to the heap).
#include "integrity/cipher_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "frame/cpu_features.h"
#include "integrity/cipher.h"
#include "support/cipher_model.h"
#include "support/cpu_levels.h"
#include "support/fixture.h"
#include "support/strings.h"

namespace orbeline {
namespace {

namespace ck = integrity::cipher_kernels;
namespace cpu = frame::cpu;
using test::AsBytes;
using test::CipherModel;
using test::RandomBytes;

struct MethodCase {
  const char* name;
  ck::Method method;
};
const MethodCase kMethods[] = {
    {"plain", ck::Method::kPlain}, {"AVX2", ck::Method::kAvx2}, {"AVX-512", ck::Method::kAvx512}};

using Level = test::CpuLevel;
const Level kLevels[] = {
    {"best", cpu::kAll},
    {"without AVX-512 VBMI", cpu::kAll & ~cpu::kAvx512Vbmi},
    {"without AVX-512", cpu::kAll & ~cpu::kAvx512},
    {"without AVX2", cpu::kAll & ~cpu::kAvx2},
    {"plain", 0},
};

ck::ByteTable RandomTable(std::uint32_t seed) {
  ck::ByteTable t;
  std::iota(t.begin(), t.end(), std::uint8_t{0});
  std::shuffle(t.begin(), t.end(), std::mt19937(seed));
  return t;
}

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// The passes' rules, one byte at a time over the key as it stands.
std::uint8_t KeyAt(const std::string& key, std::size_t at, std::size_t x) {
  return static_cast<std::uint8_t>(key[(at + x) % key.size()]);
}

Bytes ForwardModel(const Bytes& src, const std::string& key, std::size_t at, bool before,
                   const ck::ByteTable* table, std::uint8_t mask) {
  Bytes out(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    const auto k = static_cast<std::uint8_t>(KeyAt(key, at, i) ^ mask);
    const std::uint8_t x = src[i];
    if (table == nullptr) {
      out[i] = static_cast<std::uint8_t>(x ^ k);
    } else {
      out[i] = before ? (*table)[x ^ k] : static_cast<std::uint8_t>((*table)[x] ^ k);
    }
  }
  return out;
}

Bytes MirroredModel(const Bytes& src, const std::string& key, std::size_t at, bool before,
                    const ck::ByteTable& front, const ck::ByteTable& back, std::size_t pairs,
                    std::uint8_t mask) {
  Bytes out = src;
  const std::size_t n = src.size();
  for (std::size_t j = 0; j < pairs; ++j) {
    const std::size_t mirror = n - 1 - j;
    const auto kj = static_cast<std::uint8_t>(KeyAt(key, at, j) ^ mask);
    const auto km = static_cast<std::uint8_t>(KeyAt(key, at, mirror) ^ mask);
    if (before) {
      out[j] = front[src[mirror] ^ km];
      out[mirror] = back[src[j] ^ kj];
    } else {
      out[j] = static_cast<std::uint8_t>(front[src[mirror]] ^ kj);
      out[mirror] = static_cast<std::uint8_t>(back[src[j]] ^ km);
    }
  }
  return out;
}

class CipherKernels : public test::LibraryTest {};

TEST_F(CipherKernels, EachMethodIsOfferedOnlyWhereTheProcessorHasIt) {
  EXPECT_TRUE(ck::MethodAvailable(ck::Method::kPlain));
  EXPECT_EQ(ck::MethodAvailable(ck::Method::kAvx2), frame::CpuHas(cpu::kAvx2));
  EXPECT_EQ(ck::MethodAvailable(ck::Method::kAvx512),
            frame::CpuHas(cpu::kAvx2 | cpu::kAvx512 | cpu::kAvx512Vbmi));
  {
    const frame::ScopedCpuFeatures without(cpu::kAll & ~cpu::kAvx512Vbmi);
    EXPECT_FALSE(ck::MethodAvailable(ck::Method::kAvx512));
    EXPECT_NE(ck::BestMethod(), ck::Method::kAvx512);
  }
  const frame::ScopedCpuFeatures none(0);
  EXPECT_FALSE(ck::MethodAvailable(ck::Method::kAvx2));
  EXPECT_EQ(ck::BestMethod(), ck::Method::kPlain);
}

// Each pass, out of place and in place, against its byte loop: lengths around every vector
// width, keys of each layout, key positions at both ends of the key, both key orders, with and
// without a table, with and without the inversion mask.
TEST_F(CipherKernels, EveryPassEqualsItsByteLoop) {
  const std::size_t lengths[] = {1,  2,  7,   8,   9,   15,  31,  32,  33,  63,   64,
                                 65, 95, 127, 128, 129, 191, 255, 256, 257, 1000, 4097};
  const std::string keys[] = {"k",
                              "key",
                              "a key of some length",
                              RandomBytes(63, 256, 1),
                              RandomBytes(64, 256, 2),
                              RandomBytes(65, 256, 3),
                              RandomBytes(700, 256, 4),
                              RandomBytes(3000, 256, 5)};
  const ck::ByteTable front = RandomTable(1);
  const ck::ByteTable back = RandomTable(2);
  for (const MethodCase& m : kMethods) {
    if (!ck::MethodAvailable(m.method)) continue;
    for (std::size_t n : lengths) {
      const Bytes src = ToBytes(RandomBytes(n, 256, static_cast<std::uint32_t>(n)));
      for (const std::string& key : keys) {
        for (std::size_t position : {std::size_t{0}, key.size() / 2, key.size() - 1}) {
          // Laid out for this buffer alone (a long key may serve as it stands), for data
          // without end (always a pattern or a copy), and the key as it stands, which the plain
          // passes take when the heap refuses a long key's copy.
          for (int kind = 0; kind < 3; ++kind) {
            const std::size_t reach = kind == 0 ? n : static_cast<std::size_t>(-1);
            const ck::KeyLayout layout(AsBytes(key), position, reach);
            ck::KeyStream stream = layout.stream();
            if (kind == 2) {
              if (m.method != ck::Method::kPlain || key.size() < 64) continue;
              stream = {reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), key.size()};
            } else if (m.method != ck::Method::kPlain && !layout.wide()) {
              continue;
            }
            for (bool before : {true, false}) {
              for (std::uint8_t mask : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
                SCOPED_TRACE(std::string(m.name) + " length " + std::to_string(n) + " key " +
                             std::to_string(key.size()) + " at " + std::to_string(position) +
                             " layout " + std::to_string(kind) + (before ? " before" : " after") +
                             " mask " + std::to_string(mask));
                const ck::Pass pass{m.method,
                                    before ? ck::KeyOrder::kBeforeTable : ck::KeyOrder::kAfterTable,
                                    &stream, mask};
                for (const ck::ByteTable* table :
                     {static_cast<const ck::ByteTable*>(nullptr), &front}) {
                  const Bytes expected = ForwardModel(src, key, position, before, table, mask);
                  // Destinations at several distances from a cache line; nothing written
                  // around them.
                  for (std::size_t shift : {0, 1, 33}) {
                    Bytes out(n + 128, 0xA5);
                    ck::Forward(pass, table, out.data() + shift, src.data(), n, position);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + shift))
                        << "forward, shift " << shift;
                    ASSERT_EQ(std::count(out.begin(), out.end(), 0xA5) -
                                  std::count(out.begin() + shift, out.begin() + shift + n, 0xA5),
                              128)
                        << "forward, shift " << shift;
                  }
                  Bytes in_place = src;
                  ck::Forward(pass, table, in_place.data(), in_place.data(), n, position);
                  ASSERT_EQ(in_place, expected) << "forward in place";
                }
                for (std::size_t pairs :
                     {n / 2, n / 2 > 0 ? n / 2 - 1 : 0, std::min<std::size_t>(n / 2, 70)}) {
                  const Bytes expected =
                      MirroredModel(src, key, position, before, front, back, pairs, mask);
                  Bytes out = src;
                  ck::Mirrored(pass, front, back, out.data(), src.data(), n, pairs, position);
                  ASSERT_EQ(out, expected) << "mirrored, pairs " << pairs;
                  Bytes in_place = src;
                  ck::Mirrored(pass, front, back, in_place.data(), in_place.data(), n, pairs,
                               position);
                  ASSERT_EQ(in_place, expected) << "mirrored in place, pairs " << pairs;
                }
              }
            }
          }
        }
      }
    }
  }
}

// Whole buffers at each processor level: below 8,192 bytes the reversal is whole; from there the
// swap reaches n mod 8,192 bytes and the reversal half of them at each end, an odd span moving
// four bits more in the middle pair; a multiple of 8,192 leaves both untouched.
TEST_F(CipherKernels, BuffersEqualTheModelAtEveryProcessorLevel) {
  const std::size_t lengths[] = {1,     2,     3,     64,    127,   128,   129,
                                 1024,  8191,  8192,  8193,  8194,  8195,  8319,
                                 8320,  8321,  8447,  12345, 16383, 16384, 16385,
                                 16386, 16387, 24575, 24576, 24577, 40000, 65535};
  struct KeyCase {
    std::string key;
    std::size_t position;
  };
  const KeyCase keys[] = {{"k", 0},
                          {"a key of some length", 7},
                          {RandomBytes(64, 256, 11), 63},
                          {RandomBytes(300, 256, 12), 0},
                          {RandomBytes(1100, 256, 13), 1099},
                          {RandomBytes(65535, 256, 14), 20000}};
  for (const Level& level : kLevels) {
    const frame::ScopedCpuFeatures forced(level.allowed);
    for (std::size_t n : lengths) {
      const std::string data = RandomBytes(n, 256, static_cast<std::uint32_t>(n * 3));
      const auto* src = reinterpret_cast<const std::uint8_t*>(data.data());
      for (const KeyCase& k : keys) {
        for (int cipher_level = -1; cipher_level <= 5; ++cipher_level) {
          SCOPED_TRACE(std::string(level.name) + " length " + std::to_string(n) + " key " +
                       std::to_string(k.key.size()) + " level " + std::to_string(cipher_level));
          const auto l = static_cast<std::int16_t>(cipher_level);
          std::string out(n, '\0');
          auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
          const std::size_t next =
              integrity::EncipherCopy(src, {dst, n}, AsBytes(k.key), k.position, l);
          ASSERT_EQ(out, CipherModel(data, k.key, k.position, cipher_level, true));
          ASSERT_EQ(next, (k.position + n) % k.key.size());
          integrity::DecipherCopy(src, {dst, n}, AsBytes(k.key), k.position, l);
          ASSERT_EQ(out, CipherModel(data, k.key, k.position, cipher_level, false));
        }
      }
    }
  }
}

// A file's blocks in turn, the key running on, each block one buffer of the model; a short block
// between whole ones too, as a caller of the core may give.
TEST_F(CipherKernels, BlocksEqualTheModelWithTheKeyRunningOn) {
  const std::size_t blocks[] = {16384, 16384, 10000, 16384, 8193, 100, 1, 16384};
  const std::string keys[] = {"abc", RandomBytes(64, 256, 21), RandomBytes(2000, 256, 22)};
  std::size_t total = 0;
  for (std::size_t b : blocks) total += b;
  const std::string data = RandomBytes(total, 256, 23);
  for (const Level& level : kLevels) {
    const frame::ScopedCpuFeatures forced(level.allowed);
    for (const std::string& key : keys) {
      for (int cipher_level = -1; cipher_level <= 4; ++cipher_level) {
        for (bool encipher : {true, false}) {
          SCOPED_TRACE(std::string(level.name) + " key " + std::to_string(key.size()) + " level " +
                       std::to_string(cipher_level) + (encipher ? " encipher" : " decipher"));
          integrity::BlockCipher cipher(AsBytes(key), static_cast<std::int16_t>(cipher_level),
                                        encipher);
          std::size_t at = 0;
          for (std::size_t b : blocks) {
            std::string block = data.substr(at, b);
            cipher.Next({reinterpret_cast<std::uint8_t*>(block.data()), b});
            ASSERT_EQ(block, CipherModel(data.substr(at, b), key, at, cipher_level, encipher))
                << "block at " << at;
            at += b;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orbeline
