// Values of the statement language (the host's Integer, Long, Single, Double, Currency and
// String, and Empty for a fresh Variant), their conversions and how they print.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbeline::cli {

// A hash of a name for the tables of variables and routines: names are short, so a loop over
// their bytes (FNV-1a) beats the general string hash and its call.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::uint64_t h = 14695981039346656037u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return static_cast<std::size_t>(h);
  }
};

// The longest host string.
inline constexpr std::size_t kMaxStringLength = 65535;

enum class Type : std::uint8_t { Empty, Integer, Long, Single, Double, Currency, String };

std::string_view TypeName(Type type) noexcept;

// Something the user wrote cannot be done. column is 1-based within the line (0: unknown).
struct LanguageError : std::runtime_error {
  LanguageError(std::string message, int error_column)
      : std::runtime_error(std::move(message)), column(error_column) {}
  int column;
};

[[noreturn]] inline void Fail(const std::string& message, int column) {
  throw LanguageError(message, column);
}
inline std::string Quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q += s;
  q += '"';
  return q;
}

struct Value {
  Type type = Type::Empty;
  union {
    std::int16_t integer;
    std::int32_t long_;
    float single;
    double double_;
    std::int64_t currency;  // amount x 10,000
  };
  std::string text;  // the bytes of a String

  Value() : currency(0) {}
  static Value OfInteger(std::int16_t v) {
    Value r;
    r.type = Type::Integer;
    r.integer = v;
    return r;
  }
  static Value OfLong(std::int32_t v) {
    Value r;
    r.type = Type::Long;
    r.long_ = v;
    return r;
  }
  static Value OfSingle(float v) {
    Value r;
    r.type = Type::Single;
    r.single = v;
    return r;
  }
  static Value OfDouble(double v) {
    Value r;
    r.type = Type::Double;
    r.double_ = v;
    return r;
  }
  static Value OfCurrency(std::int64_t v) {
    Value r;
    r.type = Type::Currency;
    r.currency = v;
    return r;
  }
  static Value OfString(std::string v);  // throws when longer than a host string
  static Value OfTruth(bool b) { return OfInteger(b ? -1 : 0); }

  bool IsNumber() const { return type != Type::String; }
};

// Numeric conversions as the host does them: halves round to even, out of range is an overflow.
// column is where the error is reported. Strings give a type mismatch; Empty is 0 or "".
double ToDouble(const Value& v, int column);
std::int16_t ToInteger(const Value& v, int column);
std::int32_t ToLong(const Value& v, int column);
float ToSingle(const Value& v, int column);
std::int64_t ToCurrency(const Value& v, int column);
// A decimal literal (digits, an optional point and exponent) as Currency, exactly: through a
// Double its last places would be lost (922337203685477 has 19 digits in ten-thousandths).
std::int64_t CurrencyFromDecimal(std::string_view literal, int column);
const std::string& ToText(const Value& v, int column);
Value ConvertTo(const Value& v, Type type, int column);

// Numbers as the host prints them: Integers and Longs plainly, Singles with up to 7 significant
// digits, Doubles with up to 15, Currency with up to 4 decimals; no leading zero before the
// point (".5"), exponents as "1E+07".
std::string FormatNumber(const Value& v);

// The bytes of a string for a reader: printable ASCII as it stands, a backslash doubled, and
// every other byte as \xHH.
std::string EscapeBytes(std::string_view bytes);
std::string HexBytes(std::string_view bytes);

// A value as Print shows it: a number formatted with a blank before it (where a minus sign
// goes) and one after it, as the host prints; a string escaped (or raw); Empty as nothing.
std::string PrintText(const Value& v, bool raw);

}  // namespace orbeline::cli
