/*
 * Builds little-endian byte strings from numbers, reads them back, and turns decimal text into the
 * ten-byte extended format. For that format, ReadDecimal reduces the text to digits and a power of
 * ten, and ExtendedFromDecimal converts these with either strtold or exact integer arithmetic, a
 * choice fixed at compile time. Both routes settle zero and far out-of-range magnitudes first,
 * which bounds the work and the buffers after that point. The other exports assemble bytes by
 * shifting, so their results do not depend on the machine's byte order.
 */
#include "encodings/number_images.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/call_conventions.h"
#include "frame/host_interface.h"
#include "orbeline/orbeline.h"

namespace orbeline::encodings {
namespace {

// All three conditions must hold before the first ten bytes of a long double can be copied out as
// the image.
constexpr bool kNativeExtended =
    LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && std::endian::native == std::endian::little;

// Decimal magnitudes beyond which the value is surely infinite or surely rounds to zero (the
// largest extended value is about 1.19e4932, the smallest subnormal about 3.65e-4951).
constexpr std::int64_t kOverflowMagnitude = 4934;
constexpr std::int64_t kUnderflowMagnitude = -4952;
// Applied after every exponent digit, so the largest intermediate is 1000000 * 10 + 9 and a long
// run of digits cannot overflow.
constexpr std::int64_t kExponentClamp = 1000000;

constexpr int kBias = 16383;
constexpr int kMinExponent = 1 - kBias;  // of the leading bit of the smallest normal value
constexpr int kMaxExponent = kBias;

bool IsBlank(std::uint8_t c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(std::uint8_t c) noexcept {
  return c >= '0' && c <= '9';
}

// Bytes 0 to 7 hold the significand and bytes 8 and 9 the exponent field, with the sign as its top
// bit. For 1.0 the significand is 1 << 63 and the field 16383, giving seven 00 bytes, then 80 FF
// 3F.
ExtendedImage MakeImage(bool negative, std::uint64_t significand, unsigned exponent_field) {
  ExtendedImage image{};
  for (int i = 0; i < 8; ++i) image[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  const unsigned top = (exponent_field & 0x7FFFu) | (negative ? 0x8000u : 0u);
  image[8] = static_cast<std::uint8_t>(top);
  image[9] = static_cast<std::uint8_t>(top >> 8);
  return image;
}

// Only the explicit leading bit may be set here: with the exponent field all ones, other fraction
// bits would make it a NaN.
ExtendedImage Infinity(bool negative) {
  return MakeImage(negative, 1ull << 63, 0x7FFF);
}

// An unsigned integer of 32-bit limbs, least significant first; just the operations the exact
// conversion needs.
class BigNumber {
 public:
  // Zero is the empty vector, and the highest limb is never zero. BitLength, Compare and IsZero
  // all rely on this, so an operation that can clear the top limb must call Trim.
  explicit BigNumber(std::uint32_t v = 0) {
    if (v != 0) limbs_.push_back(v);
  }
  // The factor must be non-zero, since nothing is trimmed afterwards. A full limb times a full
  // factor plus a full carry is still below 2^64, so t cannot overflow.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  // 10^9 is the largest power of ten that fits a limb. For e = 20 this multiplies by it twice,
  // then by kSmall[2] = 100.
  void MultiplyPow10(std::int64_t e) {
    for (; e >= 9; e -= 9) MultiplyAdd(1000000000u, 0);
    static constexpr std::uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
    if (e > 0) MultiplyAdd(kSmall[e], 0);
  }
  void ShiftLeft(std::size_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const std::size_t words = bits / 32;
    const unsigned rest = static_cast<unsigned>(bits % 32);
    // The guard is needed because with rest == 0 the carry would shift a 32-bit limb by 32, which
    // is undefined.
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), words, 0u);
  }
  // Working upward, each limb takes the low bit of its higher neighbour before that neighbour is
  // changed.
  void ShiftRightOne() {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u;
      limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
  }
  // The precondition guarantees that no borrow is left after the top limb; the difference may be
  // much shorter, hence the Trim.
  void Subtract(const BigNumber& other) {  // *this >= other
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{limbs_[i]} - borrow -
                       (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    Trim();
  }
  std::size_t BitLength() const {
    if (limbs_.empty()) return 0;
    return 32 * (limbs_.size() - 1) + static_cast<std::size_t>(std::bit_width(limbs_.back()));
  }
  bool IsZero() const { return limbs_.empty(); }
  // Limb counts decide first, which is valid only because neither number has leading zero limbs.
  friend int Compare(const BigNumber& a, const BigNumber& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// Forms the value as a fraction of two integers, finds its binary exponent, scales it to a 64-bit
// quotient and rounds by the remainder. For 0.1 the fraction is 1/10, e2 is -4, and 2^67 / 10
// gives CCCCCCCCCCCCCCCC with remainder 8, rounded up to end in CD, with exponent field 16379.
ExtendedImage PortableConversion(const DecimalNumber& number) {
  const bool negative = number.negative;
  if (number.count == 0) return MakeImage(negative, 0, 0);
  // The first digit is non-zero, so the value lies from 10^(magnitude - 1) up to, but not
  // including, 10^magnitude. The two tests below also keep the big integers to a bounded size.
  const std::int64_t magnitude = static_cast<std::int64_t>(number.count) + number.exponent;
  if (magnitude - 1 >= kOverflowMagnitude) return Infinity(negative);
  if (magnitude < kUnderflowMagnitude) return MakeImage(negative, 0, 0);

  // value = num / den exactly.
  BigNumber num;
  for (std::size_t i = 0; i < number.count; ++i) {
    num.MultiplyAdd(10, static_cast<std::uint32_t>(number.digits[i] - '0'));
  }
  BigNumber den(1);
  if (number.exponent >= 0) {
    num.MultiplyPow10(number.exponent);
  } else {
    den.MultiplyPow10(-number.exponent);
  }

  // e2 = floor(log2(value)), from the bit lengths and one comparison.
  const auto num_bits = static_cast<std::int64_t>(num.BitLength());
  const auto den_bits = static_cast<std::int64_t>(den.BitLength());
  // The difference of bit lengths is either the wanted exponent or one too high. For 1/10 it is 1
  // - 4 = -3; comparing 1 << 3 with 10 shows the value is below 2^-3, so e2 becomes -4.
  std::int64_t e2 = num_bits - den_bits;
  {
    // The comparison shifts copies, because num and den are still needed unscaled below.
    BigNumber a = num, b = den;
    if (e2 >= 0) {
      b.ShiftLeft(static_cast<std::size_t>(e2));
    } else {
      a.ShiftLeft(static_cast<std::size_t>(-e2));
    }
    if (Compare(a, b) < 0) --e2;
  }
  if (e2 > kMaxExponent) return Infinity(negative);

  // Scale so the significand's last bit has weight 1, then divide with the remainder.
  const std::int64_t leading = std::max<std::int64_t>(e2, kMinExponent);
  // For a subnormal, leading stays at kMinExponent instead of following e2, so the quotient comes
  // out with its top bit clear and fewer significant bits.
  const std::int64_t scale = 63 - leading;
  if (scale >= 0) {
    num.ShiftLeft(static_cast<std::size_t>(scale));
  } else {
    den.ShiftLeft(static_cast<std::size_t>(-scale));
  }
  // Binary long division: step starts at den * 2^63 and halves each round. The scaling keeps num /
  // den below 2^64, so 64 rounds yield the whole quotient and leave the remainder in num.
  std::uint64_t q = 0;
  BigNumber step = den;
  step.ShiftLeft(63);
  for (int bit = 63; bit >= 0; --bit) {
    if (Compare(num, step) >= 0) {
      num.Subtract(step);
      q |= std::uint64_t{1} << bit;
    }
    step.ShiftRightOne();
  }
  // num is now the remainder: round half to even.
  num.ShiftLeft(1);
  // Twice the remainder is compared with den, which avoids halving an odd den. An exact quotient
  // counts as below half.
  const int half = num.IsZero() ? -1 : Compare(num, den);
  std::int64_t exponent = leading;
  if (half > 0 || (half == 0 && (q & 1) != 0)) {
    // Adding 1 to an all-ones significand would wrap to zero; the true result 2^64 is written as
    // 2^63 with the exponent one higher. That can pass the largest exponent, hence the second
    // infinity test.
    if (q == ~std::uint64_t{0}) {
      q = std::uint64_t{1} << 63;
      ++exponent;
    } else {
      ++q;
    }
  }
  if (exponent > kMaxExponent) return Infinity(negative);
  // A clear top bit means subnormal or zero, stored with field 0. A subnormal that rounds up to
  // 2^63 gets field -16382 + 16383 = 1, the smallest normal value.
  const unsigned field = (q >> 63) != 0 ? static_cast<unsigned>(exponent + kBias) : 0u;
  return MakeImage(negative, q, field);
}

}  // namespace

// Collects digits without the point and counts in shift how far the point moved. "12.50e3" keeps
// 1250 with shift -2, so the exponent is 3 - 2 = 1 and the value 1250 x 10^1.
void ReadDecimal(std::span<const std::uint8_t> text, DecimalNumber& number) noexcept {
  number = DecimalNumber{};
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  bool any_digit = false, point = false, dropped_nonzero = false;
  std::int64_t shift = 0;  // from dropped integer digits and kept fraction digits
  for (; i < n; ++i) {
    const std::uint8_t c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDigit(c)) break;
    any_digit = true;
    // Leading zeros are not stored, so count stays 0 until a significant digit arrives. "0.05"
    // stores just 5, with shift -2.
    if (number.count == 0 && c == '0') {
      if (point) --shift;  // a leading zero after the point still scales the value
      continue;
    }
    if (number.count < DecimalNumber::kMaxDigits) {
      number.digits[number.count++] = static_cast<char>(c);
      if (point) --shift;
    } else {
      dropped_nonzero = dropped_nonzero || c != '0';
      // A dropped integer digit still makes the number ten times larger; a dropped fraction digit
      // changes no scale.
      if (!point) ++shift;
    }
  }
  if (!any_digit) return;  // no number: zero

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) exponent_negative = text[j++] == '-';
    // An exponent letter without digits after it is ignored, so "5e+" reads as 5.
    if (j < n && IsDigit(text[j])) {
      for (; j < n && IsDigit(text[j]); ++j) {
        exponent = std::min<std::int64_t>(exponent * 10 + (text[j] - '0'), kExponentClamp);
      }
      if (exponent_negative) exponent = -exponent;
    }
  }
  number.negative = negative;
  if (number.count == 0) return;  // zero, with its sign
  // The sticky digit uses the array's one extra slot and sits a place below the last kept digit,
  // hence the further shift. It keeps a value just above a rounding tie from looking like the tie
  // itself.
  if (dropped_nonzero) {
    number.digits[number.count++] = '1';
    --shift;
  }
  number.exponent = exponent + shift;
}

ExtendedImage ExtendedFromDecimalPortable(const DecimalNumber& number) noexcept {
  // The limbs live in a vector whose allocation can throw, and an exception leaving this noexcept
  // function would end the program.
  try {
    return PortableConversion(number);
  } catch (...) {
    return MakeImage(false, 0, 0);  // only when memory is exhausted
  }
}

bool NativeExtendedAvailable() noexcept {
  return kNativeExtended;
}

ExtendedImage ExtendedFromDecimal(const DecimalNumber& number) noexcept {
  if constexpr (!kNativeExtended) {
    return ExtendedFromDecimalPortable(number);
  } else {
    // Zero has no digits for strtold to read, so it is answered here. The magnitude limits hold
    // the exponent to five digits, so the 32 spare characters cover the sticky digit, signs, 'e',
    // exponent and terminator.
    if (number.count == 0) return MakeImage(number.negative, 0, 0);
    const std::int64_t magnitude = static_cast<std::int64_t>(number.count) + number.exponent;
    if (magnitude - 1 >= kOverflowMagnitude) return Infinity(number.negative);
    if (magnitude < kUnderflowMagnitude) return MakeImage(number.negative, 0, 0);
    // Digits and an exponent only: no decimal point, so the reading does not depend on the
    // locale. The conversion may set errno, which is the caller's and is put back.
    char text[DecimalNumber::kMaxDigits + 32];
    std::size_t length = 0;
    if (number.negative) text[length++] = '-';
    std::memcpy(text + length, number.digits.data(), number.count);
    length += number.count;
    text[length++] = 'e';
    std::int64_t e = number.exponent;
    if (e < 0) {
      text[length++] = '-';
      e = -e;
    }
    char reversed[24];
    std::size_t r = 0;
    // Digits come out lowest first, so they are reversed afterwards. The do loop writes one '0'
    // for a zero exponent.
    do {
      reversed[r++] = static_cast<char>('0' + e % 10);
      e /= 10;
    } while (e != 0);
    while (r > 0) text[length++] = reversed[--r];
    text[length] = '\0';
    const int saved_errno = errno;
    const long double value = std::strtold(text, nullptr);
    errno = saved_errno;
    ExtendedImage image;
    // Copies ten bytes only, leaving out the padding a long double may carry.
    std::memcpy(image.data(), &value, image.size());
    return image;
  }
}

}  // namespace orbeline::encodings

namespace {

namespace enc = orbeline::encodings;
namespace frame = orbeline::frame;

// The type of the argument sets the length of the string, so callers cast to the width they want.
// The 16-bit value 0x1234 becomes the bytes 34 12.
template <typename Unsigned>
HostString LittleEndianImage(Unsigned bits) noexcept {
  std::uint8_t bytes[sizeof(Unsigned)];
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  return frame::NewString(bytes, sizeof bytes);
}

template <typename Unsigned>
Unsigned ReadLittleEndian(HostString* image) noexcept {
  const auto bytes = enc::ImagePrefix<sizeof(Unsigned)>(frame::StringView(image));
  Unsigned bits = 0;
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    // Widening to 64 bits before the shift keeps shifts of up to 56 valid for every width.
    bits = static_cast<Unsigned>(bits | (std::uint64_t{bytes[i]} << (8 * i)));
  }
  return bits;
}

}  // namespace

extern "C" {

HostString CMKB(std::int16_t value) noexcept {
  return LittleEndianImage(static_cast<std::uint8_t>(value));
}
HostString CMKI(std::int16_t value) noexcept {
  return LittleEndianImage(static_cast<std::uint16_t>(value));
}
HostString CMKL(std::int32_t value) noexcept {
  return LittleEndianImage(static_cast<std::uint32_t>(value));
}
HostString CMKS(float value) noexcept {
  // Takes the bit pattern; a plain cast would convert the number and lose its fraction.
  return LittleEndianImage(std::bit_cast<std::uint32_t>(value));
}
HostString CMKD(double value) noexcept {
  return LittleEndianImage(std::bit_cast<std::uint64_t>(value));
}
HostString CMKC(std::int64_t value) noexcept {
  return LittleEndianImage(static_cast<std::uint64_t>(value));
}

HostString CMKN(const char* number) noexcept {
  enc::DecimalNumber decimal;
  enc::ReadDecimal(frame::TextBytes(number), decimal);
  const enc::ExtendedImage image = enc::ExtendedFromDecimal(decimal);
  return frame::NewString(image.data(), image.size());
}

std::int16_t CCVB(HostString* image) noexcept {
  // The signed cast extends the sign, so the byte FF reads as -1, not 255.
  return static_cast<std::int8_t>(ReadLittleEndian<std::uint8_t>(image));
}
std::int16_t CCVI(HostString* image) noexcept {
  return static_cast<std::int16_t>(ReadLittleEndian<std::uint16_t>(image));
}
std::int32_t CCVL(HostString* image) noexcept {
  return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(image));
}
float CCVS(HostString* image) noexcept {
  return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>(image));
}
double CCVD(HostString* image) noexcept {
  return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>(image));
}
std::int64_t CCVC(HostString* image) noexcept {
  return static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>(image));
}

}  // extern "C"
