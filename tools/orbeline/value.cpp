#include "value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orbeline::cli {

std::string_view TypeName(Type type) noexcept {
  switch (type) {
    case Type::Empty:
      return "Empty";
    case Type::Integer:
      return "Integer";
    case Type::Long:
      return "Long";
    case Type::Single:
      return "Single";
    case Type::Double:
      return "Double";
    case Type::Currency:
      return "Currency";
    case Type::String:
      return "String";
  }
  return "?";
}

// The length is checked before the text is moved in. No source position is known here, so the
// error carries column 0.
Value Value::OfString(std::string v) {
  if (v.size() > kMaxStringLength) {
    throw LanguageError("string too long: " + std::to_string(v.size()) +
                            " bytes, a host string holds at most 65,535",
                        0);
  }
  Value r;
  r.type = Type::String;
  r.text = std::move(v);
  return r;
}

namespace {

// The article follows the type name's first letter, giving "an Integer" or "an Empty" but "a
// String"; the wanted text brings its own article.
[[noreturn]] void Mismatch(const Value& v, std::string_view wanted, int column) {
  std::string_view name = TypeName(v.type);
  throw LanguageError(std::string("type mismatch: ") +
                          (name.front() == 'I' || name.front() == 'E' ? "an " : "a ") +
                          std::string(name) + " where " + std::string(wanted) + " is needed",
                      column);
}

[[noreturn]] void Overflow(std::string_view type, int column) {
  throw LanguageError("overflow: the value does not fit in " + std::string(type), column);
}

// Halves to even, as the host rounds when it stores a fraction into a whole number.
double RoundHalfEven(double x) {
  // nearbyint follows the current floating-point rounding mode, which by default is to nearest
  // even: 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(x);
}

}  // namespace

double ToDouble(const Value& v, int column) {
  switch (v.type) {
    case Type::Empty:
      return 0.0;
    case Type::Integer:
      return v.integer;
    case Type::Long:
      return v.long_;
    case Type::Single:
      return v.single;
    case Type::Double:
      return v.double_;
    case Type::Currency:
      return static_cast<double>(v.currency) / 10000.0;
    case Type::String:
      break;
  }
  Mismatch(v, "a number", column);
}

std::int16_t ToInteger(const Value& v, int column) {
  if (v.type == Type::Integer) return v.integer;
  if (v.type == Type::Empty) return 0;
  if (v.type == Type::Long) {
    if (v.long_ < -32768 || v.long_ > 32767) Overflow("an Integer", column);
    return static_cast<std::int16_t>(v.long_);
  }
  // The range is tested after rounding, so 32767.4 fits as 32767, while 32767.5 rounds to 32768
  // and overflows.
  double r = RoundHalfEven(ToDouble(v, column));
  // Written as a negated "in range" test so that NaN, which fails every comparison, also ends as
  // an overflow instead of reaching the cast.
  if (!(r >= -32768.0 && r <= 32767.0)) Overflow("an Integer", column);
  return static_cast<std::int16_t>(r);
}

std::int32_t ToLong(const Value& v, int column) {
  if (v.type == Type::Integer) return v.integer;
  if (v.type == Type::Long) return v.long_;
  if (v.type == Type::Empty) return 0;
  double r = RoundHalfEven(ToDouble(v, column));
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) Overflow("a Long", column);
  return static_cast<std::int32_t>(r);
}

float ToSingle(const Value& v, int column) {
  if (v.type == Type::Single) return v.single;
  double d = ToDouble(v, column);
  // Only finite values can overflow here; an infinity or NaN passes through and stays what it is
  // in the float.
  if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    Overflow("a Single", column);
  }
  return static_cast<float>(d);
}

std::int64_t ToCurrency(const Value& v, int column) {
  switch (v.type) {
    case Type::Currency:
      return v.currency;
    case Type::Empty:
      return 0;
    case Type::Integer:
      // Widened before multiplying, since a large Long times 10000 does not fit in 32 bits.
      return std::int64_t{v.integer} * 10000;
    case Type::Long:
      return std::int64_t{v.long_} * 10000;
    default:
      break;
  }
  // The product is taken in long double, whose 64-bit mantissa holds every Currency exactly.
  long double r = std::nearbyint(static_cast<long double>(ToDouble(v, column)) * 10000.0L);
  // 2^63 is the first value beyond the range; compare against it, not against INT64_MAX.
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) Overflow("a Currency", column);
  return static_cast<std::int64_t>(r);
}

// Collects the digits without the point and tracks a power of ten beside them. "1.5" gives digits
// "15" and exponent 4 - 1 = 3, hence 15 x 1000 = 15000 ten-thousandths. No sign is read, and
// scanning stops at the first character that does not fit.
std::int64_t CurrencyFromDecimal(std::string_view literal, int column) {
  std::string digits;  // significant digits, without the point
  long exponent = 4;   // ten-thousandths
  std::size_t i = 0;
  for (; i < literal.size() && std::isdigit(static_cast<unsigned char>(literal[i])); ++i)
    digits += literal[i];
  if (i < literal.size() && literal[i] == '.') {
    for (++i; i < literal.size() && std::isdigit(static_cast<unsigned char>(literal[i])); ++i) {
      digits += literal[i];
      --exponent;
    }
  }
  if (i < literal.size() && (literal[i] == 'E' || literal[i] == 'e')) {
    ++i;
    bool negative = i < literal.size() && literal[i] == '-';
    if (i < literal.size() && (literal[i] == '-' || literal[i] == '+')) ++i;
    long e = 0;
    for (; i < literal.size() && std::isdigit(static_cast<unsigned char>(literal[i])); ++i) {
      // Further exponent digits are consumed but ignored once e reaches 100000, so a very long
      // exponent cannot overflow the long.
      if (e < 100000) e = e * 10 + (literal[i] - '0');
    }
    exponent += negative ? -e : e;
  }
  std::size_t first = digits.find_first_not_of('0');
  // Zero returns before the size checks, so a zero with a huge exponent is still 0 and not an
  // overflow.
  if (first == std::string::npos) return 0;
  digits.erase(0, first);
  // digits x 10^exponent, rounded half to even to a whole number of ten-thousandths.
  std::size_t kept = digits.size();
  // A negative exponent cuts that many digits off the end, possibly all of them. Otherwise the
  // digits plus the appended zeros must not exceed 19, which also bounds the multiplying loop
  // below.
  if (exponent < 0)
    kept = static_cast<std::size_t>(std::max<long>(0, static_cast<long>(digits.size()) + exponent));
  else if (static_cast<long>(digits.size()) + exponent > 19)
    Overflow("a Currency", column);
  if (kept > 19) Overflow("a Currency", column);
  // At most 19 digits: below 10^19, within an unsigned 64-bit number even after rounding up.
  std::uint64_t r = 0;
  for (std::size_t k = 0; k < kept; ++k) r = r * 10 + static_cast<unsigned>(digits[k] - '0');
  for (long k = 0; k < exponent; ++k) r *= 10;
  // The first dropped digit decides, and an exact half goes to the even neighbour: 0.00015 keeps 1
  // and drops 5, giving 2, while 0.00005 keeps nothing and gives 0.
  if (kept < digits.size()) {
    char next = digits[kept];
    bool rest = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    if (next > '5' || (next == '5' && (rest || (r & 1) != 0))) ++r;
  }
  // Nineteen digits can still exceed the signed range, so the limit is checked before the cast.
  if (r > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    Overflow("a Currency", column);
  return static_cast<std::int64_t>(r);
}

// The result refers to v's own text or to a shared empty string, so it must not be used after v is
// gone. Numbers are not turned into text here.
const std::string& ToText(const Value& v, int column) {
  static const std::string kEmpty;
  if (v.type == Type::String) return v.text;
  if (v.type == Type::Empty) return kEmpty;
  Mismatch(v, "a String", column);
}

Value ConvertTo(const Value& v, Type type, int column) {
  switch (type) {
    case Type::Empty:
      // Empty as the target means no conversion: the value keeps its own type.
      return v;
    case Type::Integer:
      return Value::OfInteger(ToInteger(v, column));
    case Type::Long:
      return Value::OfLong(ToLong(v, column));
    case Type::Single:
      return Value::OfSingle(ToSingle(v, column));
    case Type::Double:
      return Value::OfDouble(ToDouble(v, column));
    case Type::Currency:
      return Value::OfCurrency(ToCurrency(v, column));
    case Type::String:
      return Value::OfString(ToText(v, column));
  }
  return v;
}

namespace {

std::string FormatReal(double d, int digits) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
  // Catches negative zero too, which would otherwise print as "-0".
  if (d == 0.0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, d);
  std::string s = buffer;
  // The host writes no zero before the decimal point.
  if (s.rfind("0.", 0) == 0)
    s.erase(0, 1);
  else if (s.rfind("-0.", 0) == 0)
    s.erase(1, 1);
  return s;
}

}  // namespace

std::string FormatNumber(const Value& v) {
  switch (v.type) {
    case Type::Empty:
      return "";
    case Type::Integer:
      return std::to_string(v.integer);
    case Type::Long:
      return std::to_string(v.long_);
    case Type::Single:
      return FormatReal(v.single, 7);
    case Type::Double:
      return FormatReal(v.double_, 15);
    case Type::Currency: {
      // Negated as unsigned, because the most negative Currency has no positive counterpart in 64
      // signed bits.
      std::uint64_t magnitude = v.currency < 0 ? 0 - static_cast<std::uint64_t>(v.currency)
                                               : static_cast<std::uint64_t>(v.currency);
      std::string s = v.currency < 0 ? "-" : "";
      std::uint64_t whole = magnitude / 10000;
      std::uint64_t fraction = magnitude % 10000;
      if (whole != 0 || fraction == 0) s += std::to_string(whole);
      if (fraction != 0) {
        char digits[8];
        // Padding to four digits keeps the zeros after the point: 50 becomes "0050", then "005"
        // once trailing zeros go, and prints as ".005".
        std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(fraction));
        std::string f = digits;
        while (!f.empty() && f.back() == '0') f.pop_back();
        s += "." + f;
      }
      return s;
    }
    case Type::String:
      return v.text;
  }
  return "";
}

std::string EscapeBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Plain char may be signed; without this cast, bytes from 0x80 up could give negative table
    // indexes.
    auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string HexBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string PrintText(const Value& v, bool raw) {
  if (v.type == Type::String) return raw ? v.text : EscapeBytes(v.text);
  // FormatNumber returns empty text for Empty, so this return must come before the call to front()
  // below.
  if (v.type == Type::Empty) return "";
  // The host's Print keeps a sign's place before a number and a blank after it.
  std::string number = FormatNumber(v);
  if (number.front() != '-') number.insert(0, " ");
  return number + " ";
}

}  // namespace orbeline::cli
