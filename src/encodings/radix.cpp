/*
 * Converts bytes to and from hexadecimal and binary text, and rewrites integers from one base to
 * another. The text exports view the host string, work out the result length, and let a lambda
 * fill the result through one of the Write or Read functions. Base conversion goes through a
 * 32-bit integer: ReadInBase produces it and WriteInBase spells it out. The hexadecimal and binary
 * readers give every character some value, while ReadInBase stops at the first character that is
 * no digit of its base.
 */
#include "encodings/radix.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

// For every byte, a word whose byte lanes are 0xFF where the byte's bits are set, the 0x80 bit
// in the first lane of memory.
constexpr std::array<std::uint64_t, 256> BuildLaneMasks() {
  std::array<std::uint64_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) {
    std::array<std::uint8_t, 8> lanes{};
    for (unsigned k = 0; k < 8; ++k) lanes[k] = (v & (0x80u >> k)) ? 0xFF : 0x00;
    std::uint64_t w = 0;
    for (unsigned k = 0; k < 8; ++k) {
      // Picks the shift by byte order, so that copying the word to memory puts lane 0 first on
      // either kind of machine. For 0xA0 the bytes in memory are FF 00 FF and five 00.
      const unsigned shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
      w |= std::uint64_t{lanes[k]} << shift;
    }
    t[v] = w;
  }
  return t;
}
constexpr auto kLaneMasks = BuildLaneMasks();

// 99 exceeds the highest base, 36, so a single d >= base test rejects both foreign characters and
// digits too large for the base.
int DigitValue(std::uint8_t c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

bool IsBlank(std::uint8_t c) noexcept {
  return c == ' ' || (c >= 9 && c <= 13);
}

}  // namespace

void WriteHex(std::span<const std::uint8_t> data, std::uint8_t* out) noexcept {
  // Branch-free digits so the compiler can work on many bytes at once.
  const std::uint8_t* in = data.data();
  const std::size_t n = data.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned high = in[i] >> 4, low = in[i] & 15u;
    out[2 * i] = static_cast<std::uint8_t>(high + '0' + (high > 9 ? 7u : 0u));
    out[2 * i + 1] = static_cast<std::uint8_t>(low + '0' + (low > 9 ? 7u : 0u));
  }
}

namespace {
// The lenient digit value, modulo 256, in byte arithmetic and without a table lookup, so the
// compiler can work on many bytes at once.
inline std::uint8_t LenientHexValue(std::uint8_t k) noexcept {
  // The narrowing cast wraps characters below 65 to large values, so one comparison tests both
  // ends of the range. 'A' gives 65 - 48 - 7 = 10, and 'a' gives 97 - 48 - 7 - 32 = 10.
  const std::uint8_t capital = static_cast<std::uint8_t>(k - 65) < 63 ? 7 : 0;  // 65 to 127
  const std::uint8_t small = static_cast<std::uint8_t>(k - 97) < 31 ? 32 : 0;   // 97 to 127
  return static_cast<std::uint8_t>(k - 48 - capital - small);
}
}  // namespace

void ReadHexPairs(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  // Rounds down, so an unpaired last character is ignored.
  const std::size_t n = text.size() / 2;
  const std::uint8_t* p = text.data();
  for (std::size_t i = 0; i < n; ++i) {
    // The halves are added, not ORed, which matters when a value exceeds 15. In "1G" the G counts
    // as 16, so the byte is 0x10 + 0x10 = 0x20, where OR would give 0x10.
    out[i] =
        static_cast<std::uint8_t>((LenientHexValue(p[2 * i]) << 4) + LenientHexValue(p[2 * i + 1]));
  }
}

void WriteBinary(std::span<const std::uint8_t> data, std::uint8_t set, std::uint8_t clear,
                 std::uint8_t* out) noexcept {
  constexpr std::uint64_t kLanes = 0x0101010101010101ull;
  // Multiplying by kLanes copies a byte into all eight lanes. The XOR below then turns clear into
  // set just where the mask is FF: for '1' and '0' the change is 0x01, and 0x30 ^ 0x01 = 0x31.
  const std::uint64_t clear_word = kLanes * clear;
  const std::uint64_t change = kLanes * static_cast<std::uint8_t>(set ^ clear);
  for (std::uint8_t b : data) {
    const std::uint64_t w = clear_word ^ (kLaneMasks[b] & change);
    std::memcpy(out, &w, sizeof w);
    out += 8;
  }
}

// Any character other than set counts as a 0 bit, and fewer than eight characters left at the end
// are ignored. The first character of each group becomes the 0x80 bit.
void ReadBinary(std::span<const std::uint8_t> text, std::uint8_t set, std::uint8_t* out) noexcept {
  const std::size_t n = text.size() / 8;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* g = text.data() + 8 * i;
    unsigned v = 0;
    for (unsigned k = 0; k < 8; ++k) v = (v << 1) | (g[k] == set ? 1u : 0u);
    out[i] = static_cast<std::uint8_t>(v);
  }
}

// Base 0 takes the base from the prefix: "0x1F" reads as 31, "017" as 15 and "17" as 17. An
// unusable base or a text without digits yields 0, which CBASECONVERSION answers with an empty
// string.
std::int32_t ReadInBase(std::span<const std::uint8_t> text, int base) noexcept {
  if (base == 1 || base < 0 || base > 36) return 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex_prefix = i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
  if (base == 0) {
    if (hex_prefix) {
      base = 16;
      i += 2;
    } else {
      base = (i < n && text[i] == '0') ? 8 : 10;
    }
  } else if (base == 16 && hex_prefix) {
    i += 2;
  }
  constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int d = DigitValue(text[i]);
    if (d >= base) break;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (magnitude > kMax) magnitude = kMax + 1;  // stays above the clamp, never overflows
  }
  // Too large a number becomes 2147483647 or, with a minus sign, -2147483647, so the negation
  // below cannot overflow.
  if (magnitude > kMax) magnitude = kMax;
  const auto value = static_cast<std::int32_t>(magnitude);
  return negative ? -value : value;
}

// Returns the number of characters written and adds no terminator. Only base 10 uses a minus sign;
// other bases spell the 32-bit two's complement pattern, so -1 in base 16 is "ffffffff".
std::size_t WriteInBase(std::int32_t value, int base, std::span<char, kBaseTextRoom> out) noexcept {
  if (value == 0 || base < 2 || base > 36) return 0;
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  const bool signed_decimal = base == 10 && value < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the lowest 32-bit value,
  // whose signed negation would overflow.
  std::uint32_t u =
      signed_decimal ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Base 2 is the longest case, with 32 digits. They are produced lowest first and reversed on the
  // way out.
  char digits[32];
  std::size_t count = 0;
  while (u != 0) {
    digits[count++] = kDigits[u % static_cast<unsigned>(base)];
    u /= static_cast<unsigned>(base);
  }
  std::size_t length = 0;
  if (signed_decimal) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  return length;
}

}  // namespace orbeline::encodings

namespace {

namespace enc = orbeline::encodings;
namespace frame = orbeline::frame;

// Lets a short digits string supply part of the pair: "x" alone gives 'x' for set bits and keeps
// '0' for clear ones.
std::uint8_t DigitOr(frame::Bytes digits, std::size_t index, std::uint8_t fallback) noexcept {
  return index < digits.size() ? digits[index] : fallback;
}

HostString ToBinary(HostString* data, std::uint8_t set, std::uint8_t clear) noexcept {
  const frame::Bytes bytes = frame::StringView(data);
  if (bytes.empty() || bytes.size() > enc::kMaxBinaryInput) return frame::EmptyString();
  return frame::FilledResult(8 * bytes.size(), [&](std::uint8_t* out) noexcept {
    enc::WriteBinary(bytes, set, clear, out);
  });
}

HostString FromBinary(HostString* text, std::uint8_t set) noexcept {
  const frame::Bytes bytes = frame::StringView(text);
  return frame::FilledResult(bytes.size() / 8,
                             [&](std::uint8_t* out) noexcept { enc::ReadBinary(bytes, set, out); });
}

}  // namespace

extern "C" {

HostString CTOHEXA(HostString* data) noexcept {
  const frame::Bytes bytes = frame::StringView(data);
  if (bytes.empty() || bytes.size() > enc::kMaxHexInput) return frame::EmptyString();
  return frame::FilledResult(2 * bytes.size(),
                             [&](std::uint8_t* out) noexcept { enc::WriteHex(bytes, out); });
}

HostString CFROMHEXA(HostString* text) noexcept {
  const frame::Bytes bytes = frame::StringView(text);
  return frame::FilledResult(bytes.size() / 2,
                             [&](std::uint8_t* out) noexcept { enc::ReadHexPairs(bytes, out); });
}

HostString CTOBINARY(HostString* data) noexcept {
  return ToBinary(data, '1', '0');
}

HostString CTOBINARY2(HostString* data, HostString* digits) noexcept {
  const frame::Bytes d = frame::StringView(digits);
  return ToBinary(data, DigitOr(d, 0, '1'), DigitOr(d, 1, '0'));
}

HostString CFROMBINARY(HostString* text) noexcept {
  return FromBinary(text, '1');
}

HostString CFROMBINARY2(HostString* text, HostString* digits) noexcept {
  return FromBinary(text, DigitOr(frame::StringView(digits), 0, '1'));
}

HostString CBASECONVERSION(const char* number, std::int16_t from, std::int16_t to) noexcept {
  const std::int32_t value = enc::ReadInBase(frame::TextBytes(number), from);
  if (value == 0 || to < 2 || to > 36) return frame::EmptyString();
  // The lambda returns the length used within the block. The span has a fixed extent, so the 33
  // passed here must equal kBaseTextRoom and stay within the 80 bytes requested.
  return frame::ResultInBlock(80, [&](frame::MutableBytes area) noexcept {
    return enc::WriteInBase(
        value, to, std::span<char, enc::kBaseTextRoom>(reinterpret_cast<char*>(area.data()), 33));
  });
}

}  // extern "C"
