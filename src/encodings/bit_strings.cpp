#include "encodings/bit_strings.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "encodings/byte_transforms.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

constexpr std::uint8_t MaskOf(std::uint16_t bit) noexcept {
  return static_cast<std::uint8_t>(0x80u >> (bit % 8));
}

// Up to eight bytes from p as one word whose most significant bit is the first bit; missing
// bytes are zero.
std::uint64_t LoadBitWord(const std::uint8_t* p, std::size_t available) noexcept {
  std::uint64_t w = 0;
  const std::size_t n = std::min<std::size_t>(available, 8);
  for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{p[i]} << (56 - 8 * i);
  return w;
}

std::uint64_t LoadFullBitWord(const std::uint8_t* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}

}  // namespace

bool BitIsValid(std::span<const std::uint8_t> bits, std::uint16_t bit) noexcept {
  return std::size_t{bit} < 8 * bits.size();
}

bool ReadBit(std::span<const std::uint8_t> bits, std::uint16_t bit) noexcept {
  return (bits[bit / 8] & MaskOf(bit)) != 0;
}

void WriteBit(std::span<std::uint8_t> bits, std::uint16_t bit, bool value) noexcept {
  std::uint8_t& b = bits[bit / 8];
  b = value ? static_cast<std::uint8_t>(b | MaskOf(bit))
            : static_cast<std::uint8_t>(b & ~MaskOf(bit));
}

bool FlipBit(std::span<std::uint8_t> bits, std::uint16_t bit) noexcept {
  std::uint8_t& b = bits[bit / 8];
  const bool was = (b & MaskOf(bit)) != 0;
  b = static_cast<std::uint8_t>(b ^ MaskOf(bit));
  return was;
}

std::optional<std::uint32_t> FindBit(std::span<const std::uint8_t> bits, std::uint32_t first,
                                     std::uint32_t last, bool value) noexcept {
  if (first > last || std::size_t{last} >= 8 * bits.size()) return std::nullopt;
  const std::uint64_t invert = value ? 0 : ~std::uint64_t{0};
  std::uint32_t bit = first;
  while (bit <= last) {
    const std::size_t byte = bit / 8;
    const std::size_t available = bits.size() - byte;
    std::uint64_t w = available >= 8 ? LoadFullBitWord(bits.data() + byte)
                                     : LoadBitWord(bits.data() + byte, available);
    w ^= invert;
    w &= ~std::uint64_t{0} >> (bit % 8);  // bits before the first of this word
    const std::uint32_t word_start = static_cast<std::uint32_t>(byte * 8);
    if (last - word_start < 63) w &= ~(~std::uint64_t{0} >> (last - word_start + 1));
    if (w != 0) return word_start + static_cast<std::uint32_t>(std::countl_zero(w));
    bit = word_start + 64;
  }
  return std::nullopt;
}

bool IsBitPalindrome(std::span<const std::uint8_t> bits) noexcept {
  const std::size_t n = bits.size();
  if (n == 0) return false;
  for (std::size_t k = 0; k < (n + 1) / 2; ++k) {
    if (bits[k] != MirrorByte(bits[n - 1 - k])) return false;
  }
  return true;
}

std::size_t BytePalindromes(std::span<std::uint8_t, 256> out) noexcept {
  std::size_t count = 0;
  for (unsigned v = 0; v < 256; ++v) {
    bool same = true;
    for (unsigned k = 0; k < 4 && same; ++k) {
      same = ((v & (0x80u >> k)) != 0) == ((v & (0x01u << k)) != 0);
    }
    if (same) out[count++] = static_cast<std::uint8_t>(v);
  }
  return count;
}

}  // namespace orbeline::encodings

namespace {

namespace enc = orbeline::encodings;
namespace frame = orbeline::frame;

// A single-bit routine: 0 and nothing changed unless the bit lies inside the string.
template <typename Op>
std::int16_t WithValidBit(HostString* bits, std::int16_t bit, Op op) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(bits);
  const std::uint16_t b = frame::AsUnsigned(bit);
  if (bytes.empty() || !enc::BitIsValid(bytes, b)) return 0;
  return op(bytes, b);
}

template <void (*kTransform)(std::uint8_t*, std::size_t) noexcept>
std::int16_t TransformInPlace(HostString* bits) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(bits);
  if (bytes.empty()) return frame::kFalse;
  kTransform(bytes.data(), bytes.size());
  return frame::kTrue;
}

std::int16_t FindFrom(HostString* bits, std::int16_t start, bool value) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(bits);
  if (bytes.empty()) return -1;
  const std::uint32_t first = static_cast<std::uint16_t>(frame::AsUnsigned(start) + 1u);
  const std::uint32_t last =
      static_cast<std::uint32_t>(std::min<std::size_t>(8 * bytes.size(), 65536) - 1);
  const auto found = enc::FindBit(bytes, first, last, value);
  // Numbers above 32,767 come back as negative Integers, the way callers have always read them.
  return found ? static_cast<std::int16_t>(static_cast<std::uint16_t>(*found)) : std::int16_t{-1};
}

}  // namespace

extern "C" {

HostString CCREATEBITS(std::int16_t bits) noexcept {
  const std::size_t count = frame::AsUnsigned(bits);
  if (count == 0) return frame::EmptyString();
  // The block comes zero-filled: every bit clear.
  return frame::FilledResult((count + 7) / 8, [](std::uint8_t*) noexcept {});
}

std::int16_t CGETBIT(HostString* bits, std::int16_t bit) noexcept {
  return WithValidBit(bits, bit, [](frame::MutableBytes b, std::uint16_t n) noexcept {
    return frame::Truth(enc::ReadBit(b, n));
  });
}

std::int16_t CSETBIT(HostString* bits, std::int16_t bit, std::int16_t value) noexcept {
  return WithValidBit(bits, bit, [value](frame::MutableBytes b, std::uint16_t n) noexcept {
    enc::WriteBit(b, n, value != 0);
    return frame::kTrue;
  });
}

std::int16_t CSETBITTOTRUE(HostString* bits, std::int16_t bit) noexcept {
  return CSETBIT(bits, bit, frame::kTrue);
}

std::int16_t CSETBITTOFALSE(HostString* bits, std::int16_t bit) noexcept {
  return CSETBIT(bits, bit, frame::kFalse);
}

std::int16_t CTOGGLEBIT(HostString* bits, std::int16_t bit) noexcept {
  // Answers 1, not True, for a bit that was set.
  return WithValidBit(bits, bit, [](frame::MutableBytes b, std::uint16_t n) noexcept {
    return static_cast<std::int16_t>(enc::FlipBit(b, n) ? 1 : 0);
  });
}

std::int16_t CSETALLBITS(HostString* bits, std::int16_t value) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(bits);
  if (bytes.empty()) return frame::kFalse;
  std::memset(bytes.data(), value != 0 ? 0xFF : 0x00, bytes.size());
  return frame::kTrue;
}

std::int16_t CTOGGLEALLBITS(HostString* bits) noexcept {
  return TransformInPlace<enc::ToggleAllBits>(bits);
}

std::int16_t CREVERSEALLBITS(HostString* bits) noexcept {
  return TransformInPlace<enc::ReverseAllBits>(bits);
}

std::int16_t CREVERSEALLBITSBYCHAR(HostString* bits) noexcept {
  return TransformInPlace<enc::ReverseAllBitsByChar>(bits);
}

std::int16_t CFINDBITSET(HostString* bits, std::int16_t start) noexcept {
  return FindFrom(bits, start, true);
}

std::int16_t CFINDBITRESET(HostString* bits, std::int16_t start) noexcept {
  return FindFrom(bits, start, false);
}

std::int16_t CISBITPALINDROME(HostString* bits) noexcept {
  return frame::Truth(enc::IsBitPalindrome(frame::StringView(bits)));
}

HostString CGIVEBITPALINDROME(void) noexcept {
  return frame::ResultInBlock(256, [](frame::MutableBytes out) noexcept {
    return enc::BytePalindromes(std::span<std::uint8_t, 256>(out.data(), 256));
  });
}

}  // extern "C"
