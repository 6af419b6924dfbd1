#include "encodings/roman.h"

#include <algorithm>
#include <cstring>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "frame/scratch_heap.h"
#include "frame/unaligned.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

// Below the thousands, each decimal digit is written on its own with its power's three letters
// (one, five, ten): the greedy walk of cm d cd c xc l xl x ix v iv i gives exactly these.
struct DigitLetters {
  char letters[4];
  std::uint8_t length;
};
constexpr DigitLetters MakeDigit(int digit, const char one, const char five, const char ten) {
  constexpr const char* kShapes[10] = {"", "a", "aa", "aaa", "ab", "b", "ba", "baa", "baaa", "ac"};
  DigitLetters d{};
  std::uint8_t n = 0;
  for (const char* p = kShapes[digit]; *p != 0; ++p) {
    d.letters[n++] = *p == 'a' ? one : *p == 'b' ? five : ten;
  }
  d.length = n;
  return d;
}
struct DigitTable {
  DigitLetters digits[3][10];  // hundreds, tens, units
};
constexpr DigitTable MakeTable() {
  DigitTable t{};
  for (int d = 0; d < 10; ++d) {
    t.digits[0][d] = MakeDigit(d, 'c', 'd', 'm');
    t.digits[1][d] = MakeDigit(d, 'x', 'l', 'c');
    t.digits[2][d] = MakeDigit(d, 'i', 'v', 'x');
  }
  return t;
}
constexpr DigitTable kDigits = MakeTable();

// The block a numeral was always built in; the numeral and its terminator had to fit.
constexpr std::size_t kBlock = 256;

}  // namespace

std::size_t RomanLength(std::int32_t value) noexcept {
  if (value <= 0) return 0;
  const auto rest = static_cast<std::uint32_t>(value % 1000);
  return static_cast<std::size_t>(value / 1000) + kDigits.digits[0][rest / 100].length +
         kDigits.digits[1][rest / 10 % 10].length + kDigits.digits[2][rest % 10].length;
}

void WriteRoman(std::int32_t value, std::uint8_t* out) noexcept {
  if (value <= 0) return;
  const auto thousands = static_cast<std::size_t>(value / 1000);
  std::memset(out, 'm', thousands);
  out += thousands;
  const auto rest = static_cast<std::uint32_t>(value % 1000);
  // The three digits' letters (at most 12) go to a local area four at a time, then as many as
  // they are to out, which may end with the numeral (the area is as large as a short copy may
  // read).
  char tail[64];
  std::size_t at = 0;
  for (const DigitLetters& d : {kDigits.digits[0][rest / 100], kDigits.digits[1][rest / 10 % 10],
                                kDigits.digits[2][rest % 10]}) {
    std::memcpy(tail + at, d.letters, sizeof d.letters);
    at += d.length;
  }
  if (at != 0) frame::CopyShort(out, tail, at);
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
