/*
 * Evaluates one operator on typed values and gives a typed result, or reports through Fail the
 * column to blame. ApplyBinary first settles the operators that have their own typing (joining,
 * comparison, logic, whole and real division, power), so that only + - * reach Widen, which picks
 * the result type from the operand types alone. Whole results then pass through WholeResult and
 * real ones through RealResult, which hold the range checks, while Currency is checked in place.
 */
#include "operators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace orbeline::cli {
namespace {

// The order serves Widen, which wants the wider operand second, and the test for a Single quotient
// in ApplyBinary, which accepts ranks up to 3.
int Rank(Type t) {
  switch (t) {
    case Type::Empty:
    case Type::Integer:
      return 1;
    case Type::Long:
      return 2;
    case Type::Single:
      return 3;
    case Type::Double:
      return 5;
    case Type::Currency:
      return 4;
    case Type::String:
      return 9;
  }
  return 9;
}

// The type of a + b, a - b and a * b, as the host widens: Single with a Long, and Currency with
// a Single or Double, give a Double.
Type Widen(Type a, Type b) {
  if (a == Type::Empty) a = Type::Integer;
  if (b == Type::Empty) b = Type::Integer;
  if (a == b) return a;
  // After the swap b has the higher rank, so each pair is tested in one order only: Long + Single
  // and Single + Long both arrive as a Long and b Single, and give Double.
  if (Rank(a) > Rank(b)) std::swap(a, b);
  if (b == Type::Double) return Type::Double;
  if (b == Type::Currency) return a == Type::Single ? Type::Double : Type::Currency;
  if (b == Type::Single) return a == Type::Long ? Type::Double : Type::Single;
  return Type::Long;
}

// The type is fixed before the value is known, so a result out of range is refused, not moved to a
// wider type: Integer 200 * 200 = 40000 fails although a Long would hold it.
Value WholeResult(long double r, Type type, int column) {
  if (type == Type::Integer) {
    if (r < -32768.0L || r > 32767.0L)
      Fail("overflow: the result does not fit in an Integer", column);
    return Value::OfInteger(static_cast<std::int16_t>(r));
  }
  if (r < -2147483648.0L || r > 2147483647.0L)
    Fail("overflow: the result does not fit in a Long", column);
  return Value::OfLong(static_cast<std::int32_t>(r));
}

// Overflow means that finite inputs gave too large a result; an infinity that came in as an
// operand passes through. r is still a double here, so a Single is checked against the largest
// float before it is narrowed.
Value RealResult(double r, Type type, bool inputs_finite, int column) {
  if (type == Type::Single) {
    if (inputs_finite && std::isfinite(r) &&
        std::fabs(r) > static_cast<double>(std::numeric_limits<float>::max())) {
      Fail("overflow: the result does not fit in a Single", column);
    }
    return Value::OfSingle(static_cast<float>(r));
  }
  if (inputs_finite && !std::isfinite(r) && !std::isnan(r))
    Fail("overflow: the result does not fit in a Double", column);
  return Value::OfDouble(r);
}

// memcmp reads bytes as unsigned and does not stop at a zero byte. When the shared part is equal
// the shorter text is the smaller, so "AB" < "ABC".
int CompareText(const std::string& a, const std::string& b) {
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

Value ApplyUnary(std::string_view op, const Value& v, OperatorColumns at) {
  int column = at.op;
  if (op == "+") {
    (void)ToDouble(v, column);
    return v;
  }
  if (op == "NOT") {
    if (v.type == Type::Integer || v.type == Type::Empty)
      return Value::OfInteger(static_cast<std::int16_t>(~ToInteger(v, column)));
    return Value::OfLong(~ToLong(v, column));
  }
  switch (v.type) {
    case Type::Empty:
    case Type::Integer:
      // Negated as a long double, so -(-32768) becomes 32768 and the range check refuses it.
      return WholeResult(-static_cast<long double>(ToInteger(v, column)), Type::Integer, column);
    case Type::Long:
      return WholeResult(-static_cast<long double>(v.long_), Type::Long, column);
    case Type::Single:
      return Value::OfSingle(-v.single);
    case Type::Double:
      return Value::OfDouble(-v.double_);
    case Type::Currency:
      // The lowest 64-bit number has no positive counterpart, and negating it is undefined in C++.
      if (v.currency == std::numeric_limits<std::int64_t>::min())
        Fail("overflow: the result does not fit in a Currency", column);
      return Value::OfCurrency(-v.currency);
    case Type::String:
      break;
  }
  Fail("type mismatch: a String where a number is needed", at.left);
}

Value ApplyBinary(std::string_view op, const Value& a, const Value& b, OperatorColumns at) {
  int column = at.op;

  if (op == "&") {
    std::string left = a.type == Type::String ? a.text : FormatNumber(a);
    std::string right = b.type == Type::String ? b.text : FormatNumber(b);
    if (left.size() + right.size() > kMaxStringLength) {
      Fail("string too long: " + std::to_string(left.size() + right.size()) +
               " bytes, a host string holds at most 65,535",
           column);
    }
    return Value::OfString(left + right);
  }

  bool strings = a.type == Type::String || b.type == Type::String;
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    int c;
    if (strings) {
      c = CompareText(ToText(a, at.left), ToText(b, at.right));
    } else if (a.type == Type::Currency && b.type == Type::Currency) {
      // Compared as whole numbers, since a double holds them all exactly only up to 2^53.
      c = a.currency < b.currency ? -1 : (a.currency > b.currency ? 1 : 0);
    } else {
      double x = ToDouble(a, at.left), y = ToDouble(b, at.right);
      // A NaN is unequal to everything, itself included, so only <> holds.
      if (std::isnan(x) || std::isnan(y)) return Value::OfTruth(op == "<>");
      c = x < y ? -1 : (x > y ? 1 : 0);
    }
    bool r = op == "="    ? c == 0
             : op == "<>" ? c != 0
             : op == "<"  ? c < 0
             : op == ">"  ? c > 0
             : op == "<=" ? c <= 0
                          : c >= 0;
    return Value::OfTruth(r);
  }

  if (op == "+" && a.type == Type::String && b.type == Type::String) {
    if (a.text.size() + b.text.size() > kMaxStringLength) {
      Fail("string too long: " + std::to_string(a.text.size() + b.text.size()) +
               " bytes, a host string holds at most 65,535",
           column);
    }
    return Value::OfString(a.text + b.text);
  }
  // Two Strings under + have returned by now; a String mixed with a number is refused, not joined.
  if (strings)
    Fail("type mismatch: a String where a number is needed",
         a.type == Type::String ? at.left : at.right);

  if (op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP") {
    bool integer = (a.type == Type::Integer || a.type == Type::Empty) &&
                   (b.type == Type::Integer || b.type == Type::Empty);
    std::int32_t x = ToLong(a, at.left), y = ToLong(b, at.right);
    // 5 EQV 3 is ~(5 ^ 3) = ~6 = -7. Operands within 16 bits give a result within 16 bits, so the
    // cast below loses nothing.
    std::int32_t r = op == "AND"   ? (x & y)
                     : op == "OR"  ? (x | y)
                     : op == "XOR" ? (x ^ y)
                     : op == "EQV" ? ~(x ^ y)
                                   : (~x | y);
    return integer ? Value::OfInteger(static_cast<std::int16_t>(r)) : Value::OfLong(r);
  }

  if (op == "\\" || op == "MOD") {
    bool integer = (a.type == Type::Integer || a.type == Type::Empty) &&
                   (b.type == Type::Integer || b.type == Type::Empty);
    std::int64_t x = ToLong(a, at.left), y = ToLong(b, at.right);
    if (y == 0) Fail("division by zero", at.right);
    std::int64_t r = op == "MOD" ? x % y : x / y;
    return WholeResult(static_cast<long double>(r), integer ? Type::Integer : Type::Long, column);
  }

  if (op == "/" || op == "^") {
    double x = ToDouble(a, at.left), y = ToDouble(b, at.right);
    bool finite = std::isfinite(x) && std::isfinite(y);
    Type t = Type::Double;
    // Single only when one side is Single and the other is Single, Integer or Empty. Long ranks
    // below Single, so it has to be excluded by name.
    if (op == "/" && (a.type == Type::Single || b.type == Type::Single) && Rank(a.type) <= 3 &&
        Rank(b.type) <= 3 && a.type != Type::Long && b.type != Type::Long) {
      t = Type::Single;
    }
    if (op == "/") {
      if (y == 0.0) Fail("division by zero", at.right);
      return RealResult(x / y, t, finite, column);
    }
    // Tested before pow, which would answer an infinity here instead of an error.
    if (x == 0.0 && y < 0.0) Fail("division by zero", column);
    double p = std::pow(x, y);
    // The host has no not-a-number: a negative base to a fractional power is refused.
    if (finite && std::isnan(p))
      Fail("invalid argument: a negative number to a fractional power", column);
    return RealResult(p, t, finite, column);
  }

  Type t = Widen(a.type, b.type);
  if (t == Type::Integer || t == Type::Long) {
    long double x = ToLong(a, at.left), y = ToLong(b, at.right);
    long double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
    return WholeResult(r, t, column);
  }
  if (t == Type::Currency) {
    std::int64_t x = ToCurrency(a, at.left), y = ToCurrency(b, at.right);
    std::int64_t r = 0;
    bool overflow;
    if (op == "+") {
      overflow = __builtin_add_overflow(x, y, &r);
    } else if (op == "-") {
      overflow = __builtin_sub_overflow(x, y, &r);
    } else {
      // Both amounts are scaled by 10,000, so the product carries the scale twice: 1.5 * 2.5 is
      // 15000 * 25000 / 10000 = 37500, which is 3.75.
      long double p =
          std::nearbyint(static_cast<long double>(x) * static_cast<long double>(y) / 10000.0L);
      // The upper bound is strict because 2^63 itself does not fit in 64 signed bits.
      overflow = !(p >= -9223372036854775808.0L && p < 9223372036854775808.0L);
      if (!overflow) r = static_cast<std::int64_t>(p);
    }
    if (overflow) Fail("overflow: the result does not fit in a Currency", column);
    return Value::OfCurrency(r);
  }
  double x = ToDouble(a, at.left), y = ToDouble(b, at.right);
  double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
  return RealResult(r, t, std::isfinite(x) && std::isfinite(y), column);
}

}  // namespace orbeline::cli
