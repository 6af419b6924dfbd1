// The library's cipher: the data XORed with the key (repeated), then up to five fixed byte and
// bit transforms chosen by the level. Deciphering applies the inverse steps in reverse order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "integrity/cipher_kernels.h"
#include "platform/file_transfer.h"

namespace orbeline::integrity {

// XORs bytes with the key, byte i taking key byte (key_position + i) mod key length; answers
// the key position after the last byte. An empty key leaves the bytes unchanged.
std::size_t ApplyKey(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key,
                     std::size_t key_position) noexcept;

// Enciphers or deciphers one buffer in place, the key starting at key_position (the number of
// bytes of the whole data that came before this buffer, modulo the key length); answers the
// key position for the buffer that follows. Levels below 0 use the key alone; above 4 act as 4.
std::size_t EncipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept;
// EncipherBuffer from source (buffer.size() bytes) into buffer: source is buffer.data() or
// lies apart from it (bytes trade ends, so a partial overlap would read bytes already written).
// Each part of the buffer is read, keyed and translated in one pass.
std::size_t EncipherCopy(const std::uint8_t* source, std::span<std::uint8_t> buffer,
                         std::span<const std::uint8_t> key, std::size_t key_position,
                         std::int16_t level) noexcept;
std::size_t DecipherBuffer(std::span<std::uint8_t> buffer, std::span<const std::uint8_t> key,
                           std::size_t key_position, std::int16_t level) noexcept;
// DecipherBuffer from source into buffer, on the same terms as EncipherCopy.
std::size_t DecipherCopy(const std::uint8_t* source, std::span<std::uint8_t> buffer,
                         std::span<const std::uint8_t> key, std::size_t key_position,
                         std::int16_t level) noexcept;

// A file's blocks, one after another, each enciphered or deciphered in place as one buffer, the
// key running on from block to block (the first block at key position 0). The key is laid out
// once for all of them; it must outlive the object and stay unchanged.
class BlockCipher {
 public:
  BlockCipher(std::span<const std::uint8_t> key, std::int16_t level, bool encipher) noexcept;
  void Next(std::span<std::uint8_t> block) noexcept;

 private:
  cipher_kernels::KeyLayout layout_;
  std::size_t key_length_;
  std::size_t position_ = 0;
  std::int16_t level_;
  bool encipher_;
};

// Result codes of the file routines.
inline constexpr std::int32_t kCipherEmptyKey = -1;
inline constexpr std::int32_t kCipherNoBuffer = platform::stream_code::kNoBuffer;
inline constexpr std::int32_t kCipherSourceNotOpened = platform::stream_code::kSourceNotOpened;
inline constexpr std::int32_t kCipherDestinationNotOpened = platform::stream_code::kSecondNotOpened;
inline constexpr std::int32_t kCipherReadError = platform::stream_code::kReadError;
inline constexpr std::int32_t kCipherWriteError = platform::stream_code::kWriteError;
inline constexpr std::int32_t kCipherShortWrite = platform::stream_code::kShortWrite;

}  // namespace orbeline::integrity
