#include "integrity/cipher.h"

#include <algorithm>

#include "encodings/byte_transforms.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "integrity/cipher_kernels.h"
#include "orbeline/orbeline.h"
#include "platform/file_transfer.h"

namespace orbeline::integrity {
namespace {

namespace enc = orbeline::encodings;
namespace ck = cipher_kernels;

constexpr std::int16_t kTopLevel = 4;
// The two bit-moving transforms reach a span given by the length modulo this.
constexpr std::size_t kSpanModulus = 8192;

// The table steps of a level composed for one byte, by [code table][mirror][byte bit swap]:
// enciphering swaps, mirrors, then translates; deciphering undoes each in the reverse order.
// The buffer bit reversal is a byte reversal with every byte mirrored, so its mirror is a table
// step and the reversal itself the pass's way of moving bytes.
struct ComposedTables {
  ck::ByteTable encipher[2][2][2];
  ck::ByteTable decipher[2][2][2];
};

std::uint8_t Swapped(std::uint8_t b) noexcept {
  enc::ReverseAllBitsByChar(&b, 1);
  return b;
}

const ComposedTables& Tables() noexcept {
  static const ComposedTables tables = [] {
    ComposedTables t{};
    for (int code = 0; code < 2; ++code) {
      for (int mirror = 0; mirror < 2; ++mirror) {
        for (int swap = 0; swap < 2; ++swap) {
          for (unsigned v = 0; v < 256; ++v) {
            auto e = static_cast<std::uint8_t>(v);
            if (swap) e = Swapped(e);
            if (mirror) e = enc::MirrorByte(e);
            if (code) e = enc::kAsciiToEbcdic[e];
            t.encipher[code][mirror][swap][v] = e;
            auto d = static_cast<std::uint8_t>(v);
            if (code) d = enc::kEbcdicToAscii[d];
            if (mirror) d = enc::MirrorByte(d);
            if (swap) d = Swapped(d);
            t.decipher[code][mirror][swap][v] = d;
          }
        }
      }
    }
    return t;
  }();
  return tables;
}

// Inversion to fold into the key step: levels 0 and 1 invert once; from level 2 on the two
// inversions cancel, since inverting commutes with both bit-moving transforms.
std::uint8_t KeyMask(std::int16_t level) noexcept {
  return level == 0 || level == 1 ? 0xFF : 0x00;
}

// From 8,192 bytes on, an odd span moves four bits more: the high half of byte w against the
// low half of byte n-1-w (the encodings' rule), between the steps around it.
void HalfPair(bool encipher, const ComposedTables& t, int code, const ck::KeyStream& key,
              std::size_t at, std::uint8_t* dst, const std::uint8_t* src, std::size_t n,
              std::size_t w) noexcept {
  const std::size_t back = n - 1 - w;
  const std::uint8_t key_front = key.bytes[(at + w) % key.period];
  const std::uint8_t key_back = key.bytes[(at + back) % key.period];
  if (encipher) {
    // Byte w lies inside the swap's span, byte n-1-w beyond it.
    const std::uint8_t f = Swapped(static_cast<std::uint8_t>(src[w] ^ key_front));
    const auto b = static_cast<std::uint8_t>(src[back] ^ key_back);
    const auto& out = t.encipher[code][0][0];
    dst[w] = out[(f & 0x0F) | (enc::MirrorByte(b) & 0xF0)];
    dst[back] = out[(b & 0xF0) | (enc::MirrorByte(f) & 0x0F)];
  } else {
    const auto& in = t.decipher[code][0][0];
    const std::uint8_t f = in[src[w]];
    const std::uint8_t b = in[src[back]];
    dst[w] = static_cast<std::uint8_t>(
        Swapped(static_cast<std::uint8_t>((f & 0x0F) | (enc::MirrorByte(b) & 0xF0))) ^ key_front);
    dst[back] = static_cast<std::uint8_t>(((b & 0xF0) | (enc::MirrorByte(f) & 0x0F)) ^ key_back);
  }
}

// A level's steps over n bytes from src into dst (which may be src), the key standing at
// position at of its stream: each part of the buffer in one pass, keyed and translated at once.
void Run(bool encipher, std::uint8_t* dst, const std::uint8_t* src, std::size_t n,
         const ck::KeyLayout& layout, std::size_t at, std::int16_t level) noexcept {
  if (n == 0) return;
  level = std::min(level, kTopLevel);
  const ck::KeyStream& key = layout.stream();
  const ck::Pass pass{layout.wide() ? ck::BestMethod() : ck::Method::kPlain,
                      encipher ? ck::KeyOrder::kBeforeTable : ck::KeyOrder::kAfterTable, &key,
                      KeyMask(level)};
  const ComposedTables& tables = Tables();
  const auto& t = encipher ? tables.encipher : tables.decipher;
  const auto from = [&](std::size_t offset) { return (at + offset) % key.period; };
  const std::size_t swapped = n % kSpanModulus;  // bytes the byte bit swap reaches
  if (level <= 0) return ck::Forward(pass, nullptr, dst, src, n, at);
  if (level <= 2) {
    ck::Forward(pass, &t[0][0][1], dst, src, swapped, at);
    ck::Forward(pass, nullptr, dst + swapped, src + swapped, n - swapped, from(swapped));
    return;
  }
  const int code = level >= 4 ? 1 : 0;
  if (n < kSpanModulus) {
    // The whole buffer reversed: bytes trade ends, each swapped, mirrored and translated; the
    // middle byte of an odd buffer mirrors in itself.
    const auto& all = t[code][1][1];
    const std::size_t pairs = n / 2;
    ck::Mirrored(pass, all, all, dst, src, n, pairs, at);
    if (n % 2 != 0) ck::Forward(pass, &all, dst + pairs, src + pairs, 1, from(pairs));
    return;
  }
  // The reversal moves the first w bytes and their mirrors at the end (and four bits each of
  // the pair inside them when the span is odd); the swap reaches the first `swapped` bytes,
  // and the mirrors at the end lie beyond it. Enciphering swaps before the bytes move,
  // deciphering after.
  const std::size_t w = swapped / 2;
  const std::size_t half = swapped % 2;
  const auto& swapped_mirror = t[code][1][1];
  const auto& mirror_only = t[code][1][0];
  ck::Mirrored(pass, encipher ? mirror_only : swapped_mirror,
               encipher ? swapped_mirror : mirror_only, dst, src, n, w, at);
  if (half != 0) HalfPair(encipher, tables, code, key, at, dst, src, n, w);
  const std::size_t inner = w + half;
  ck::Forward(pass, &t[code][0][1], dst + inner, src + inner, swapped - inner, from(inner));
  ck::Forward(pass, code != 0 ? &t[1][0][0] : nullptr, dst + swapped, src + swapped,
              n - inner - swapped, from(swapped));
}

std::size_t NextPosition(std::span<const std::uint8_t> key, std::size_t key_position,
                         std::size_t n) noexcept {
  const std::size_t k = key.size();
  if (k == 0) return key_position;
  return (key_position % k + n % k) % k;
}

std::size_t RunOnce(bool encipher, const std::uint8_t* source, std::span<std::uint8_t> buffer,
                    std::span<const std::uint8_t> key, std::size_t key_position,
                    std::int16_t level) noexcept {
  const ck::KeyLayout layout(key, key_position, buffer.size());
  const std::size_t at = key.empty() ? 0 : key_position % key.size();
  Run(encipher, buffer.data(), source, buffer.size(), layout, at, level);
  return NextPosition(key, key_position, buffer.size());
}

}  // namespace

std::size_t ApplyKey(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key,
                     std::size_t key_position) noexcept {
  return RunOnce(true, bytes.data(), bytes, key, key_position, -1);
}

std::size_t EncipherCopy(const std::uint8_t* source, std::span<std::uint8_t> buffer,
                         std::span<const std::uint8_t> key, std::size_t key_position,
                         std::int16_t level) noexcept {
  return RunOnce(true, source, buffer, key, key_position, level);
}

std::size_t EncipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept {
  return RunOnce(true, buffer.data(), buffer, key, key_position, level);
}

std::size_t DecipherCopy(const std::uint8_t* source, std::span<std::uint8_t> buffer,
                         std::span<const std::uint8_t> key, std::size_t key_position,
                         std::int16_t level) noexcept {
  return RunOnce(false, source, buffer, key, key_position, level);
}

std::size_t DecipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept {
  return RunOnce(false, buffer.data(), buffer, key, key_position, level);
}

BlockCipher::BlockCipher(std::span<const std::uint8_t> key, std::int16_t level,
                         bool encipher) noexcept
    : layout_(key, 0, static_cast<std::size_t>(-1)),
      key_length_(key.size()),
      level_(level),
      encipher_(encipher) {}

void BlockCipher::Next(std::span<std::uint8_t> block) noexcept {
  if (key_length_ == 0) {
    Run(encipher_, block.data(), block.data(), block.size(), layout_, 0, level_);
    return;
  }
  Run(encipher_, block.data(), block.data(), block.size(), layout_, position_, level_);
  position_ = (position_ + block.size() % key_length_) % key_length_;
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
    integrity::DecipherCopy(bytes.data(), work.bytes(), key_bytes, 0, level);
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
  integrity::BlockCipher cipher(key_bytes, level, direction == Direction::kEncipher);
  // A read fills the buffer unless the file ends, so every block but the last is whole.
  const auto pieces = transfer.StreamBuffer(kFileBlock, buffer.bytes());
  transfer.Pump(0, pieces, [&](std::span<std::uint8_t> piece) {
    for (std::size_t at = 0; at < piece.size(); at += kFileBlock) {
      cipher.Next(piece.subspan(at, std::min(kFileBlock, piece.size() - at)));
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
