#include "integrity/cipher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "encodings/byte_transforms.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"
#include "platform/file_transfer.h"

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
  // The key, with the mask folded in, laid out often enough that every run is long (512 bytes
  // measured faster than 64 to 256 on both 1 KB and 60 KB).
  // Laid out by doubling copies: a division per pattern byte cost more than a 1 KB key step.
  constexpr std::size_t kMinRun = 512;
  std::uint8_t pattern[2 * kMinRun];
  const std::uint8_t* source = key.data();
  std::size_t period = k;
  if (k < kMinRun) {
    period = k * ((kMinRun + k - 1) / k);
    for (std::size_t i = 0; i < k; ++i) pattern[i] = static_cast<std::uint8_t>(key[i] ^ mask);
    for (std::size_t filled = k; filled < period; filled *= 2) {
      std::memcpy(pattern + filled, pattern, std::min(filled, period - filled));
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

// The steps after the key. Inverting commutes with both bit-moving transforms (they only move
// bits), so from level 2 on the two inversions cancel and are left out; below that the one
// inversion is folded into the key step by the caller.
void TransformsAfterKey(std::uint8_t* p, std::size_t n, std::int16_t level) noexcept {
  if (level >= 1) enc::ReverseAllBitsByChar(p, n);
  if (level >= 3) enc::ReverseAllBits(p, n);
  if (level >= 4) enc::AsciiToEbcdic(p, n);
}

// Inversion to fold into the key step: levels 0 and 1 invert once, 2 and up twice (cancelled).
std::uint8_t KeyMask(std::int16_t level) noexcept {
  return level == 0 || level == 1 ? 0xFF : 0x00;
}

// Below 8,192 bytes the two bit-moving steps mirror every byte, swap its bit pairs and reverse
// the byte order, so levels 3 and 4 become one reversal with a per-byte table: the table steps
// composed for one byte, in their order (enciphering) or their inverse order (deciphering).
constexpr std::size_t kWholeBufferMoves = 8192;

struct ByteTables {
  std::array<std::uint8_t, 256> encipher3, encipher4, decipher3, decipher4;
};

const ByteTables& Composed() noexcept {
  static const ByteTables tables = [] {
    ByteTables t{};
    for (unsigned v = 0; v < 256; ++v) {
      std::uint8_t b = static_cast<std::uint8_t>(v);
      enc::ReverseAllBitsByChar(&b, 1);
      b = enc::MirrorByte(b);
      t.encipher3[v] = b;
      t.encipher4[v] = enc::kAsciiToEbcdic[b];
      std::uint8_t d = enc::MirrorByte(static_cast<std::uint8_t>(v));
      enc::ReverseAllBitsByChar(&d, 1);
      t.decipher3[v] = d;
      d = enc::MirrorByte(enc::kEbcdicToAscii[v]);
      enc::ReverseAllBitsByChar(&d, 1);
      t.decipher4[v] = d;
    }
    return t;
  }();
  return tables;
}

// Out of line, so that the paths that do not take it keep their own code as it was.
[[gnu::noinline]] void ReverseComposed(bool encipher, std::int16_t level, std::uint8_t* p,
                                       std::size_t n) noexcept {
  const auto& t = Composed();
  const auto& table = encipher ? (level >= 4 ? t.encipher4 : t.encipher3)
                               : (level >= 4 ? t.decipher4 : t.decipher3);
  enc::ReverseAndTranslate(table, p, n);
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
  if (level >= 3 && buffer.size() < kWholeBufferMoves) {
    ReverseComposed(true, level, buffer.data(), buffer.size());
  } else {
    TransformsAfterKey(buffer.data(), buffer.size(), level);
  }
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
  if (level >= 3 && n < kWholeBufferMoves) {
    ReverseComposed(false, level, p, n);
  } else {
    if (level >= 4) enc::EbcdicToAscii(p, n);
    if (level >= 3) enc::ReverseAllBits(p, n);
    if (level >= 1) enc::ReverseAllBitsByChar(p, n);
  }
  return KeyStep(p, p, n, key, key_position, KeyMask(level));
}

}  // namespace orbeline::integrity

namespace {

namespace integrity = orbeline::integrity;
namespace platform = orbeline::platform;
using orbeline::frame::ScratchBlock;

// The work buffer; reads and writes go in the driver's larger pieces where it has them, each
// piece whole blocks transformed one by one, so the output does not depend on the piece.
constexpr std::size_t kFileBlock = 0x4000;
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

constexpr platform::TransferCodes kFileCodes = {
    .source_not_opened = integrity::kCipherSourceNotOpened,
    .destination_not_opened = integrity::kCipherDestinationNotOpened,
    .same_file = integrity::kCipherDestinationNotOpened,
    .read_error = integrity::kCipherReadError,
    .write_error = integrity::kCipherWriteError,
    .short_write = integrity::kCipherShortWrite,
    .max_name_length = kMaxNameLength,
};

std::int32_t FileCipher(const char* source_name, const char* destination_name, HostString* key,
                        std::int16_t level, Direction direction) {
  ScratchBlock buffer(kFileBlock);
  if (!buffer) return integrity::kCipherNoBuffer;
  const auto key_bytes = orbeline::frame::StringView(key);
  if (key_bytes.empty()) return integrity::kCipherEmptyKey;
  platform::FileTransfer transfer(kFileCodes);
  if (const auto r = transfer.OpenSource(platform::DosName(source_name))) return r;
  if (const auto r = transfer.OpenDestination(platform::DosName(destination_name))) return r;
  std::size_t key_position = 0;
  // A read fills the buffer unless the file ends, so every block but the last is whole.
  const auto pieces = transfer.StreamBuffer(kFileBlock, buffer.bytes());
  transfer.Pump(0, pieces, [&](std::span<std::uint8_t> piece) {
    for (std::size_t at = 0; at < piece.size(); at += kFileBlock) {
      const auto block = piece.subspan(at, std::min(kFileBlock, piece.size() - at));
      key_position = direction == Direction::kEncipher
                         ? integrity::EncipherBuffer(block, key_bytes, key_position, level)
                         : integrity::DecipherBuffer(block, key_bytes, key_position, level);
    }
    return std::span<const std::uint8_t>(piece);
  });
  if (const auto r = transfer.Commit()) return r;
  return platform::ClampToLong(transfer.written());
}

std::int32_t GuardedFileCipher(const char* source, const char* destination, HostString* key,
                               std::int16_t level, Direction direction) noexcept {
  try {
    return FileCipher(source, destination, key, level, direction);
  } catch (...) {
    // The driver answers its own failures; nothing else here throws.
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
