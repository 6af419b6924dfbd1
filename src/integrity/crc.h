// CRC-32 (the reflected 0xEDB88320 polynomial, register preset to all ones, result inverted) and
// the one-byte LRC. The register is passed in and out so that a caller can run the CRC over data
// that arrives in pieces; start with kCrcInitial and invert at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbeline::integrity {

inline constexpr std::uint32_t kCrcInitial = 0xFFFFFFFFu;

// The register after running the CRC update over bytes: the fastest method this processor has.
std::uint32_t Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) noexcept;

// The same update, one table look-up per byte over the given table (the rule itself).
std::uint32_t Crc32UpdateByTable(const std::array<std::uint32_t, 256>& table, std::uint32_t crc,
                                 std::span<const std::uint8_t> bytes) noexcept;

// The ways the update can be computed; all give the same register.
enum class CrcMethod {
  kSlicing,        // eight tables, eight bytes per step
  kFolding,        // carry-less multiplication on 128-bit lanes
  kWideFolding,    // carry-less multiplication on 256-bit vectors
  kAvx512Folding,  // carry-less multiplication on 512-bit vectors
  kAvx512Affine,  // byte-wise affine transforms (GFNI) on 512-bit vectors, blocks joined by folding
};
bool CrcMethodAvailable(CrcMethod method) noexcept;
// The update by a chosen method; a method the processor lacks falls back to slicing.
std::uint32_t Crc32UpdateUsing(CrcMethod method, std::uint32_t crc,
                               std::span<const std::uint8_t> bytes) noexcept;

// What a text-mode read delivers, as a filter that runs across pieces: CR LF arrives as LF, a
// lone CR stays, and the data ends at the first Ctrl-Z. A CR ending one piece is held until the
// next piece (or the end) shows whether an LF follows.
class TextModeCrc {
 public:
  explicit TextModeCrc(std::uint32_t crc = kCrcInitial) noexcept : crc_(crc) {}
  // Runs the CRC over the piece as the text read delivers it. Answers false once a Ctrl-Z has
  // ended the data (later pieces are not looked at).
  bool Update(std::span<const std::uint8_t> piece) noexcept;
  // The register after the end of the data (a held CR counts).
  std::uint32_t Finish() noexcept;
  bool ended() const noexcept { return ended_; }

 private:
  std::uint32_t crc_;
  bool pending_cr_ = false;
  bool ended_ = false;
};

// The XOR of all bytes (0 for none).
std::uint8_t Lrc(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace orbeline::integrity
