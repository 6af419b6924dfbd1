#include "integrity/cipher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORB_CIPHER_X86 1
#endif

#include "encodings/byte_transforms.h"
#include "frame/cpu_features.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/dos_files.h"

namespace orbeline::integrity {
namespace {

namespace enc = orbeline::encodings;

constexpr std::int16_t kTopLevel = 4;

// dst[i] = src[i] XOR key byte XOR mask, the key starting at key_position; answers the position
// after the last byte. dst and src may be the same buffer.
std::size_t KeyStep(std::uint8_t* dst, const std::uint8_t* src, std::size_t n,
                    std::span<const std::uint8_t> key, std::size_t key_position,
                    std::uint8_t mask) noexcept {
  const std::size_t k = key.size();
  if (k == 0) {
    if (dst != src) std::memmove(dst, src, n);
    if (mask != 0) {
      for (std::size_t i = 0; i < n; ++i) dst[i] ^= mask;
    }
    return key_position;
  }
  key_position %= k;
  const std::size_t next = (key_position + n % k) % k;
  // The key, with the mask folded in, laid out often enough that every run is long.
  constexpr std::size_t kMinRun = 64;
  std::uint8_t pattern[2 * kMinRun];
  const std::uint8_t* source = key.data();
  std::size_t period = k;
  if (k < kMinRun) {
    period = k * ((kMinRun + k - 1) / k);
    for (std::size_t i = 0; i < period; ++i) {
      pattern[i] = static_cast<std::uint8_t>(key[i % k] ^ mask);
    }
    source = pattern;
    mask = 0;
  }
  std::size_t pos = key_position;  // also a valid position within the pattern
  while (n > 0) {
    const std::size_t run = std::min(n, period - pos);
    const std::uint8_t* kp = source + pos;
    for (std::size_t i = 0; i < run; ++i) dst[i] = static_cast<std::uint8_t>(src[i] ^ kp[i] ^ mask);
    dst += run;
    src += run;
    n -= run;
    pos += run;
    if (pos == period) pos = 0;
  }
  return next;
}

#ifdef ORB_CIPHER_X86
bool HasAvx2() noexcept { return frame::CpuHas(frame::cpu::kAvx2); }

// A byte-for-byte table applied 32 bytes at a time: for each high nibble k, the table's row k
// looked up by the low nibble, kept only for bytes whose high nibble is k (the unsigned
// saturating add sends every other byte to an index with its top bit set, which looks up 0).
__attribute__((target("avx2"))) void TranslateWide(const std::uint8_t* table, std::uint8_t* p,
                                                   std::size_t n) noexcept {
  __m256i rows[16];
  for (int k = 0; k < 16; ++k) {
    rows[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
  }
  const __m256i sixteen = _mm256_set1_epi8(16);
  const __m256i lift = _mm256_set1_epi8(0x70);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i result = _mm256_setzero_si256();
    for (int k = 0; k < 16; ++k) {
      result = _mm256_or_si256(result, _mm256_shuffle_epi8(rows[k], _mm256_adds_epu8(index, lift)));
      index = _mm256_sub_epi8(index, sixteen);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), result);
  }
  for (; i < n; ++i) p[i] = table[p[i]];
}
#endif

// The code table steps: the table the encodings keep, applied wide where the processor can.
void ToEbcdic(std::uint8_t* p, std::size_t n) noexcept {
#ifdef ORB_CIPHER_X86
  if (n >= 64 && HasAvx2()) return TranslateWide(enc::kAsciiToEbcdic.data(), p, n);
#endif
  enc::AsciiToEbcdic(p, n);
}

void ToAscii(std::uint8_t* p, std::size_t n) noexcept {
#ifdef ORB_CIPHER_X86
  if (n >= 64 && HasAvx2()) return TranslateWide(enc::kEbcdicToAscii.data(), p, n);
#endif
  enc::EbcdicToAscii(p, n);
}

// The steps after the key. Inverting commutes with both bit-moving transforms (they only move
// bits), so from level 2 on the two inversions cancel and are left out; below that the one
// inversion is folded into the key step by the caller.
void TransformsAfterKey(std::uint8_t* p, std::size_t n, std::int16_t level) noexcept {
  if (level >= 1) enc::ReverseAllBitsByChar(p, n);
  if (level >= 3) enc::ReverseAllBits(p, n);
  if (level >= 4) ToEbcdic(p, n);
}

// Inversion to fold into the key step: levels 0 and 1 invert once, 2 and up twice (cancelled).
std::uint8_t KeyMask(std::int16_t level) noexcept {
  return level == 0 || level == 1 ? 0xFF : 0x00;
}

}  // namespace

std::size_t ApplyKey(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key,
                     std::size_t key_position) noexcept {
  return KeyStep(bytes.data(), bytes.data(), bytes.size(), key, key_position, 0);
}

std::size_t EncipherCopy(const std::uint8_t* source, std::span<std::uint8_t> buffer,
                         std::span<const std::uint8_t> key, std::size_t key_position,
                         std::int16_t level) noexcept {
  level = std::min(level, kTopLevel);
  const std::size_t next =
      KeyStep(buffer.data(), source, buffer.size(), key, key_position, KeyMask(level));
  TransformsAfterKey(buffer.data(), buffer.size(), level);
  return next;
}

std::size_t EncipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept {
  return EncipherCopy(buffer.data(), buffer, key, key_position, level);
}

std::size_t DecipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept {
  level = std::min(level, kTopLevel);
  std::uint8_t* p = buffer.data();
  const std::size_t n = buffer.size();
  if (level >= 4) ToAscii(p, n);
  if (level >= 3) enc::ReverseAllBits(p, n);
  if (level >= 1) enc::ReverseAllBitsByChar(p, n);
  return KeyStep(p, p, n, key, key_position, KeyMask(level));
}

}  // namespace orbeline::integrity

namespace {

namespace integrity = orbeline::integrity;
namespace platform = orbeline::platform;
using orbeline::frame::ScratchBlock;

constexpr std::size_t kFileBlock = 0x4000;
// Reads and writes go faster in larger pieces; a piece holds whole blocks, each transformed on
// its own as before, so the output does not depend on the piece. The one-block buffer is the
// fallback, so a call that can have 16,384 bytes of scratch memory still works.
constexpr std::size_t kPreferredBlocks = 3;
// Names are held in 128-byte buffers with their terminator.
constexpr std::size_t kMaxNameLength = 127;

enum class Direction { kEncipher, kDecipher };

HostString StringCipher(HostString* data, HostString* key, std::int16_t level,
                        Direction direction) noexcept {
  const auto bytes = orbeline::frame::StringView(data);
  if (bytes.empty()) return orbeline::frame::EmptyString();
  const auto key_bytes = orbeline::frame::StringView(key);
  if (key_bytes.empty()) return orbeline::frame::NewString(bytes);
  ScratchBlock work(bytes.size());
  if (!work) return orbeline::frame::EmptyString();
  if (direction == Direction::kEncipher) {
    integrity::EncipherCopy(bytes.data(), work.bytes(), key_bytes, 0, level);
  } else {
    std::memcpy(work.data(), bytes.data(), bytes.size());
    integrity::DecipherBuffer(work.bytes(), key_bytes, 0, level);
  }
  return orbeline::frame::NewString(work.data(), work.size());
}

std::string_view NameOf(const char* text) noexcept {
  const auto b = orbeline::frame::TextBytes(text);
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

std::int32_t FileCipher(const char* source_name, const char* destination_name, HostString* key,
                        std::int16_t level, Direction direction) {
  ScratchBlock buffer(kPreferredBlocks * kFileBlock);
  if (!buffer) buffer = ScratchBlock(kFileBlock);
  if (!buffer) return integrity::kCipherNoBuffer;
  const auto key_bytes = orbeline::frame::StringView(key);
  if (key_bytes.empty()) return integrity::kCipherEmptyKey;
  const std::string_view source_text = NameOf(source_name);
  const std::string_view destination_text = NameOf(destination_name);
  if (source_text.size() > kMaxNameLength) return integrity::kCipherSourceNotOpened;
  if (destination_text.size() > kMaxNameLength) return integrity::kCipherDestinationNotOpened;

  platform::File source = platform::File::Open(source_text, platform::OpenMode::kRead);
  if (!source) return integrity::kCipherSourceNotOpened;
  {
    // Creating the destination would empty a source that is the same file under another name.
    platform::File existing = platform::File::Open(destination_text, platform::OpenMode::kRead);
    if (existing && existing.SameFileAs(source)) return integrity::kCipherDestinationNotOpened;
  }
  platform::File destination = platform::File::Open(destination_text, platform::OpenMode::kWrite);
  if (!destination) return integrity::kCipherDestinationNotOpened;

  std::int64_t total = 0;
  std::int32_t failure = 0;
  std::size_t key_position = 0;
  while (true) {
    // A read fills the buffer unless the file ends, so every block but the last is whole.
    const std::ptrdiff_t got = source.Read(buffer.data(), buffer.size());
    // A read cut short by an error delivers a count; the error still ends the call, or the
    // short piece would be transformed as if it were the last block.
    if (got < 0 || source.error() != 0) {
      failure = integrity::kCipherReadError;
      break;
    }
    if (got == 0) break;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += kFileBlock) {
      const std::span<std::uint8_t> block(buffer.data() + at,
                                          std::min(kFileBlock, static_cast<std::size_t>(got) - at));
      key_position = direction == Direction::kEncipher
                         ? integrity::EncipherBuffer(block, key_bytes, key_position, level)
                         : integrity::DecipherBuffer(block, key_bytes, key_position, level);
    }
    const std::ptrdiff_t written = destination.Write(buffer.data(), static_cast<std::size_t>(got));
    if (written < 0) {
      failure = integrity::kCipherWriteError;
      break;
    }
    if (written < got) {
      failure = integrity::kCipherShortWrite;
      break;
    }
    total += written;
  }
  source.Close();
  // A close that fails may have lost written data: the destination is not complete.
  if (destination.Close() != 0 && failure == 0) failure = integrity::kCipherWriteError;
  if (failure != 0) {
    platform::RemoveFile(destination_text);
    return failure;
  }
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t GuardedFileCipher(const char* source, const char* destination, HostString* key,
                               std::int16_t level, Direction direction) noexcept {
  try {
    return FileCipher(source, destination, key, level, direction);
  } catch (...) {
    // Only the name handling allocates, before any destination exists.
    return integrity::kCipherSourceNotOpened;
  }
}

}  // namespace

extern "C" {

HostString CENCRYPT(HostString* data, HostString* key, int16_t level) noexcept {
  return StringCipher(data, key, level, Direction::kEncipher);
}

HostString CDECRYPT(HostString* data, HostString* key, int16_t level) noexcept {
  return StringCipher(data, key, level, Direction::kDecipher);
}

int32_t CFILEENCRYPT(const char* source, const char* destination, HostString* key,
                     int16_t level) noexcept {
  return GuardedFileCipher(source, destination, key, level, Direction::kEncipher);
}

int32_t CFILEDECRYPT(const char* source, const char* destination, HostString* key,
                     int16_t level) noexcept {
  return GuardedFileCipher(source, destination, key, level, Direction::kDecipher);
}

}  // extern "C"
