#include "encodings/roman.h"

#include <algorithm>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

struct Step {
  std::int32_t value;
  const char* letters;
  std::size_t length;
};
// After the thousands, taken greedily in this order.
constexpr Step kSteps[] = {{900, "cm", 2}, {500, "d", 1}, {400, "cd", 2}, {100, "c", 1},
                           {90, "xc", 2},  {50, "l", 1},  {40, "xl", 2},  {10, "x", 1},
                           {9, "ix", 2},   {5, "v", 1},   {4, "iv", 2},   {1, "i", 1}};

// The block a numeral was always built in; the numeral and its terminator had to fit.
constexpr std::size_t kBlock = 256;

}  // namespace

std::size_t RomanLength(std::int32_t value) noexcept {
  if (value <= 0) return 0;
  std::size_t length = static_cast<std::size_t>(value / 1000);
  std::int32_t rest = value % 1000;
  for (const Step& s : kSteps) {
    length += static_cast<std::size_t>(rest / s.value) * s.length;
    rest %= s.value;
  }
  return length;
}

void WriteRoman(std::int32_t value, std::uint8_t* out) noexcept {
  if (value <= 0) return;
  const auto thousands = static_cast<std::size_t>(value / 1000);
  std::memset(out, 'm', thousands);
  out += thousands;
  std::int32_t rest = value % 1000;
  for (const Step& s : kSteps) {
    for (; rest >= s.value; rest -= s.value) {
      std::memcpy(out, s.letters, s.length);
      out += s.length;
    }
  }
}

std::int32_t ReadRoman(std::span<const std::uint8_t> numeral) noexcept {
  std::int32_t total = 0;  // at most 65,535 x 1,000: no overflow
  const std::size_t n = numeral.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t next = i + 1 < n ? numeral[i + 1] : 0;
    switch (numeral[i]) {
      case 'm':
        total += 1000;
        break;
      case 'd':
        total += 500;
        break;
      case 'l':
        total += 50;
        break;
      case 'c':
        if (next == 'm') {
          total += 900;
          ++i;
        } else if (next == 'd') {
          total += 400;
          ++i;
        } else {
          total += 100;
        }
        break;
      case 'x':
        if (next == 'c') {
          total += 90;
          ++i;
        } else if (next == 'l') {
          total += 40;
          ++i;
        } else {
          total += 10;
        }
        break;
      case 'i':
        if (next == 'v') {
          total += 4;
          ++i;
        } else if (next == 'x') {
          total += 9;
          ++i;
        } else {
          total += 1;
        }
        break;
      case 'v':
        if (next == 'x') {
          total += 9;
          ++i;
        } else {
          total += 5;
        }
        break;
      default:
        break;
    }
  }
  return total;
}

}  // namespace orbeline::encodings

namespace enc = orbeline::encodings;
namespace frame = orbeline::frame;

extern "C" {

HostString CARABICTOROMAN(HostVariant* value) noexcept {
  const std::int32_t v = frame::VariantToLong(value);
  const std::size_t length = enc::RomanLength(v);
  // A numeral too long for the customary block gets a block of its own size rather than being
  // written past it; one too long for any string gives the empty string.
  return frame::ResultInBlock(std::max(length, enc::kBlock), [&](frame::MutableBytes out) noexcept {
    if (length == 0) return std::size_t{0};
    enc::WriteRoman(v, out.data());
    return length;
  });
}

std::int16_t CROMANTOARABIC(HostString* numeral, HostVariant* result) noexcept {
  const std::int32_t total = enc::ReadRoman(frame::StringView(numeral));
  return frame::StoreLong(result, total);
}

}  // extern "C"
