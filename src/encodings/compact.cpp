/*
 * Packs digit text two digits to a byte, writes bytes back out as digits, and recodes strings
 * between ASCII and EBCDIC where they lie. Each packing export views the host string, answers
 * empty input early, then hands FilledResult a length and a lambda writing exactly that many
 * bytes, so the two must stay in step.
 */
#include "encodings/compact.h"

#include <array>

#include "encodings/byte_transforms.h"
#include "encodings/radix.h"
#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

constexpr std::array<std::uint8_t, 256> BuildPackValues() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    // Lower case works too: 'a' is 0x61 - 0x37 = 42, and 42 % 16 = 10. Adding 16 keeps characters
    // below 0x37 from going negative: a space gives -23, then -7, then 9.
    const int v = (c >= '0' && c <= '9') ? c - 0x30 : ((c - 0x37) % 16 + 16) % 16;
    t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
  }
  return t;
}
constexpr auto kPackValues = BuildPackValues();

}  // namespace

void PackDigits(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept {
  const std::uint8_t* p = text.data();
  std::size_t n = text.size();
  // "123" packs to 01 23. Advancing both pointers here lets the loop below index whole pairs from
  // zero.
  if (n % 2 != 0) {
    *out++ = kPackValues[*p++];
    --n;
  }
  // The same values as the table, computed without a lookup so many bytes go at once.
  const auto value = [](unsigned c) noexcept {
    // Characters below '0' wrap to huge unsigned values, so they also lose the 7, as in the table.
    return (c - 0x30u - (c - 0x30u > 9u ? 7u : 0u)) & 15u;
  };
  for (std::size_t i = 0; i < n / 2; ++i) {
    out[i] = static_cast<std::uint8_t>((value(p[2 * i]) << 4) | value(p[2 * i + 1]));
  }
}

}  // namespace orbeline::encodings

namespace {

namespace enc = orbeline::encodings;
namespace frame = orbeline::frame;

template <void (*kTransform)(std::uint8_t*, std::size_t) noexcept>
std::int16_t TranslateInPlace(HostString* text) noexcept {
  const frame::MutableBytes bytes = frame::InPlaceBytes(text);
  if (bytes.empty()) return frame::kFalse;
  kTransform(bytes.data(), bytes.size());
  return frame::kTrue;
}

}  // namespace

extern "C" {

HostString CCOMPACT(HostString* text) noexcept {
  const frame::Bytes bytes = frame::StringView(text);
  if (bytes.empty()) return frame::EmptyString();
  return frame::FilledResult(enc::PackedLength(bytes.size()),
                             [&](std::uint8_t* out) noexcept { enc::PackDigits(bytes, out); });
}

HostString CUNCOMPACT(HostString* text) noexcept {
  const frame::Bytes bytes = frame::StringView(text);
  if (bytes.empty() || bytes.size() > enc::kMaxUncompactInput) return frame::EmptyString();
  return frame::FilledResult(2 * bytes.size(),
                             [&](std::uint8_t* out) noexcept { enc::WriteHex(bytes, out); });
}

std::int16_t CCNVASCIITOEBCDIC(HostString* text) noexcept {
  return TranslateInPlace<enc::AsciiToEbcdic>(text);
}

std::int16_t CCNVEBCDICTOASCII(HostString* text) noexcept {
  return TranslateInPlace<enc::EbcdicToAscii>(text);
}

}  // extern "C"
