/*
 * Holds the table of built-in functions and carries out calls to them. FindBuiltin finds a name in
 * the table, and CallBuiltin picks the branch for that name, evaluates the arguments through the
 * Evaluator and passes their columns along for error messages. CallBuiltin indexes the arguments
 * without counting them, so the call must already fit the limits in the table. The branches also
 * rely on Fail not returning. A new function needs both a row and a branch, as a row alone ends in
 * the last Fail.
 */
#include "builtins.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "operators.h"
#include "orbeline/host.h"

namespace orbeline::cli {
namespace {

// Each row gives a name in capitals without its $, then the fewest and the most arguments: MID
// takes 2 or 3. A name outside 3 to 6 letters would never be found, because FindBuiltin tests the
// length first.
constexpr Builtin kBuiltins[] = {
    {"CHR", 1, 1},    {"ASC", 1, 1},    {"LEN", 1, 1},   {"LEFT", 2, 2},  {"RIGHT", 2, 2},
    {"MID", 2, 3},    {"STRING", 2, 2}, {"SPACE", 1, 1}, {"HEX", 1, 1},   {"OCT", 1, 1},
    {"STR", 1, 1},    {"VAL", 1, 1},    {"LCASE", 1, 1}, {"UCASE", 1, 1}, {"LTRIM", 1, 1},
    {"RTRIM", 1, 1},  {"TRIM", 1, 1},   {"INSTR", 2, 3}, {"CINT", 1, 1},  {"CLNG", 1, 1},
    {"CSNG", 1, 1},   {"CDBL", 1, 1},   {"CCUR", 1, 1},  {"ABS", 1, 1},   {"SGN", 1, 1},
    {"INT", 1, 1},    {"FIX", 1, 1},    {"SQR", 1, 1},   {"HELP", 1, 1},  {"LBOUND", 1, 2},
    {"UBOUND", 1, 2},
};

}  // namespace

std::span<const Builtin> Builtins() {
  return kBuiltins;
}

// Compares exactly, so the caller must pass the name in capitals. The result points into the
// static table and stays valid for the whole run; it is null for an unknown name.
const Builtin* FindBuiltin(std::string_view upper) {
  // Their names have 3 to 6 letters: most names (x, CGETIN, a1) end here.
  if (upper.size() < 3 || upper.size() > 6) return nullptr;
  for (const Builtin& b : kBuiltins) {
    if (upper == b.name) return &b;
  }
  return nullptr;
}

Value CallBuiltin(const Expr& e, Evaluator& ev) {
  std::string_view n = e.name;
  int column = e.column;
  // Evaluates the argument anew on each call, and so do text and count. A branch should therefore
  // fetch each argument once and keep the result, or its side effects would happen twice.
  auto arg = [&](std::size_t i) { return ev.Evaluate(*e.arguments[i]); };
  auto col = [&](std::size_t i) { return e.arguments[i]->column; };
  auto text = [&](std::size_t i) { return ToText(arg(i), col(i)); };
  auto count = [&](std::size_t i, const char* what) {
    std::int32_t c = ToLong(arg(i), col(i));
    // Must come before the cast: -1 would turn into a huge size_t.
    if (c < 0) Fail(std::string("invalid argument: the ") + what + " cannot be negative", col(i));
    return static_cast<std::size_t>(c);
  };
  // Looks the variable up instead of evaluating the argument, since the bounds belong to the array
  // itself and not to a value.
  auto array_of = [&](std::size_t i) -> Variable& {
    const Expr& a = *e.arguments[i];
    Variable* v = a.form == Expr::Form::Name ? ev.FindVariable(a) : nullptr;
    if (!v || !v->is_array) Fail(e.Shown() + " needs the name of an array", a.column);
    return *v;
  };

  if (n == "CHR") {
    std::int32_t c = ToLong(arg(0), col(0));
    if (c < 0 || c > 255) Fail("invalid argument: Chr$ takes a code from 0 to 255", col(0));
    return Value::OfString(std::string(1, static_cast<char>(c)));
  }
  if (n == "ASC") {
    std::string s = text(0);
    if (s.empty()) Fail("invalid argument: Asc of an empty string", col(0));
    // Without the cast to unsigned char, codes above 127 would come out negative where char is
    // signed.
    return Value::OfInteger(static_cast<unsigned char>(s[0]));
  }
  if (n == "LEN") {
    const Expr& a = *e.arguments[0];
    if (a.form == Expr::Form::Name) {
      if (Variable* v = ev.FindVariable(a);
          v && !v->is_array && v->type != VarType::String && v->type != VarType::Variant) {
        // Indexed by the value of VarType, so the order here must follow that enum. String and
        // Variant variables are kept out by the test above and are measured as values below.
        static const std::int16_t kSizes[] = {2, 4, 4, 8, 8};
        return Value::OfInteger(kSizes[static_cast<int>(v->type)]);
      }
    }
    Value v = arg(0);
    if (v.type != Type::String)
      return Value::OfLong(static_cast<std::int32_t>(FormatNumber(v).size()));
    return Value::OfLong(static_cast<std::int32_t>(v.text.size()));
  }
  if (n == "LEFT" || n == "RIGHT") {
    std::string s = text(0);
    // Limiting the count to the string's size keeps the subtraction for RIGHT from wrapping:
    // Right("abc", 5) uses 3 and returns the whole string.
    std::size_t c = std::min(count(1, "length"), s.size());
    return Value::OfString(n == "LEFT" ? s.substr(0, c) : s.substr(s.size() - c));
  }
  if (n == "MID") {
    std::string s = text(0);
    std::int32_t start = ToLong(arg(1), col(1));
    if (start < 1) Fail("invalid argument: the start of Mid$ counts from 1", col(1));
    std::size_t length = e.arguments.size() > 2 ? count(2, "length") : s.size();
    auto first = static_cast<std::size_t>(start - 1);
    // substr throws when the position lies beyond the end, so this test comes first. Mid("hello",
    // 2, 3) has first = 1 and gives "ell"; a start of 6 or more gives an empty string.
    if (first >= s.size()) return Value::OfString("");
    return Value::OfString(s.substr(first, length));
  }
  if (n == "STRING" || n == "SPACE") {
    std::size_t c = count(0, "count");
    char fill = ' ';
    if (n == "STRING") {
      Value f = arg(1);
      if (f.type == Type::String) {
        if (f.text.empty()) Fail("invalid argument: String$ of an empty string", col(1));
        fill = f.text[0];
      } else {
        std::int32_t code = ToLong(f, col(1));
        if (code < 0 || code > 255)
          Fail("invalid argument: String$ takes a code from 0 to 255", col(1));
        fill = static_cast<char>(code);
      }
    }
    // Checked before the string is built, so an oversized count fails without allocating that much
    // memory.
    if (c > kMaxStringLength) {
      Fail("string too long: " + std::to_string(c) + " bytes, a host string holds at most 65,535",
           col(0));
    }
    return Value::OfString(std::string(c, fill));
  }
  if (n == "HEX" || n == "OCT") {
    Value v = arg(0);
    char buffer[16];
    bool integer = v.type == Type::Integer || v.type == Type::Empty;
    // An Integer goes through 16 bits, so Hex of -1 is FFFF; as a Long it is FFFFFFFF. Without the
    // inner cast the sign would spread into the upper half.
    std::uint32_t x = integer ? static_cast<std::uint16_t>(ToInteger(v, col(0)))
                              : static_cast<std::uint32_t>(ToLong(v, col(0)));
    std::snprintf(buffer, sizeof buffer, n == "HEX" ? "%X" : "%o", x);
    return Value::OfString(buffer);
  }
  if (n == "STR") {
    Value v = arg(0);
    (void)ToDouble(v, col(0));
    std::string s = FormatNumber(v);
    // A number that is not negative gets a blank where the minus sign would stand.
    if (s.empty() || s[0] != '-') s.insert(0, " ");
    return Value::OfString(s);
  }
  if (n == "VAL") {
    std::string s = text(0);
    std::string digits;
    std::size_t i = 0;
    auto skip = [&] {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    };
    skip();
    // A lone "&" has no character after it and falls through to the decimal loop, which stops at
    // once and gives 0.
    if (i + 1 < s.size() && s[i] == '&') {
      // Octal unless an H follows: &17 and &O17 both give 15, &H1F gives 31.
      int radix = 8;
      ++i;
      if (std::toupper(static_cast<unsigned char>(s[i])) == 'H')
        radix = 16, ++i;
      else if (std::toupper(static_cast<unsigned char>(s[i])) == 'O')
        ++i;
      std::uint64_t x = 0;
      while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
        int d = std::isdigit(static_cast<unsigned char>(s[i]))
                    ? s[i] - '0'
                    : std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 10;
        if (d >= radix) break;
        x = x * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        // Tested after every digit, so the 64-bit x never comes near its own limit.
        if (x > 0xFFFFFFFFu) Fail("overflow: the number does not fit in a Long", col(0));
        ++i;
      }
      // Values that fit in 16 bits are read as a signed Integer: &HFFFF is -1, while &H10000 is
      // 65536. Larger ones are read as a signed Long, so &HFFFFFFFF is -1 too.
      if (x <= 0xFFFF)
        return Value::OfDouble(static_cast<std::int16_t>(static_cast<std::uint16_t>(x)));
      return Value::OfDouble(static_cast<std::int32_t>(static_cast<std::uint32_t>(x)));
    }
    // Blanks inside the number are skipped, as the host does ("1 2" is 12).
    for (; i < s.size(); ++i) {
      char c = s[i];
      if (c == ' ' || c == '\t') continue;
      // A sign counts only at the start or right after the exponent letter. D is stored as E,
      // which strtod understands and this test looks for: "1.5d-3x" collects "1.5E-3" and stops at
      // the x.
      bool sign = (c == '+' || c == '-') && (digits.empty() || digits.back() == 'E');
      bool exponent = (c == 'e' || c == 'E' || c == 'd' || c == 'D') && !digits.empty() &&
                      digits.find('E') == std::string::npos;
      bool point = c == '.' && digits.find('.') == std::string::npos &&
                   digits.find('E') == std::string::npos;
      if (std::isdigit(static_cast<unsigned char>(c)) || sign || point)
        digits += c;
      else if (exponent)
        digits += 'E';
      else
        break;
    }
    // strtod ignores an unfinished tail, so "1E" gives 1. A number such as 1E999 comes back
    // infinite and fails below.
    double number = digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(number)) Fail("overflow: the number does not fit in a Double", col(0));
    return Value::OfDouble(number);
  }
  if (n == "LCASE" || n == "UCASE") {
    std::string s = text(0);
    for (char& c : s) {
      // Only the letters A to Z change case, whatever the locale; other bytes stay as they are.
      if (n == "LCASE" && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (n == "UCASE" && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return Value::OfString(s);
  }
  if (n == "LTRIM" || n == "RTRIM" || n == "TRIM") {
    std::string s = text(0);
    // b and f enclose the part to keep. Both loops stop when they meet, so a string of blanks
    // gives an empty one.
    std::size_t b = 0, f = s.size();
    if (n != "RTRIM")
      while (b < f && s[b] == ' ') ++b;
    if (n != "LTRIM")
      while (f > b && s[f - 1] == ' ') --f;
    return Value::OfString(s.substr(b, f - b));
  }
  if (n == "INSTR") {
    // With three arguments the start comes first and the two texts move up by one, which i
    // accounts for. InStr(3, "abcabc", "a") searches from offset 2, finds offset 3 and returns 4.
    std::size_t start = 1, i = 0;
    if (e.arguments.size() == 3) {
      std::int32_t s = ToLong(arg(0), col(0));
      if (s < 1) Fail("invalid argument: the start of InStr counts from 1", col(0));
      start = static_cast<std::size_t>(s);
      i = 1;
    }
    std::string hay = text(i), needle = text(i + 1);
    // A start one past the end is still allowed, so an empty needle is found there: InStr(4,
    // "abc", "") gives 4.
    if (start > hay.size() + 1) return Value::OfInteger(0);
    std::size_t p = hay.find(needle, start - 1);
    return Value::OfLong(p == std::string::npos ? 0 : static_cast<std::int32_t>(p + 1));
  }
  if (n == "CINT") return ConvertTo(arg(0), Type::Integer, col(0));
  if (n == "CLNG") return ConvertTo(arg(0), Type::Long, col(0));
  if (n == "CSNG") return ConvertTo(arg(0), Type::Single, col(0));
  if (n == "CDBL") return ConvertTo(arg(0), Type::Double, col(0));
  if (n == "CCUR") return ConvertTo(arg(0), Type::Currency, col(0));
  if (n == "ABS" || n == "SGN" || n == "INT" || n == "FIX" || n == "SQR") {
    Value v = arg(0);
    double x = ToDouble(v, col(0));
    if (v.type == Type::Empty) v = Value::OfInteger(0);
    if (n == "SGN")
      return Value::OfInteger(static_cast<std::int16_t>(x > 0 ? 1 : (x < 0 ? -1 : 0)));
    if (n == "SQR") {
      if (x < 0) Fail("invalid argument: Sqr of a negative number", col(0));
      return Value::OfDouble(std::sqrt(x));
    }
    if (n == "ABS") {
      if (x >= 0) return v;
      return ApplyUnary("-", v, {column, col(0), 0});
    }
    // The two differ only below zero: for -2.5, INT gives -3 and FIX gives -2. The switch then
    // returns the result in the argument's own type.
    double r = n == "INT" ? std::floor(x) : std::trunc(x);
    switch (v.type) {
      case Type::Single:
        return Value::OfSingle(static_cast<float>(r));
      case Type::Double:
        return Value::OfDouble(r);
      case Type::Currency:
        return Value::OfCurrency(ToCurrency(Value::OfDouble(r), column));
      default:
        return v;
    }
  }
  if (n == "HELP") return Value::OfString(ev.Help(text(0)));
  if (n == "LBOUND" || n == "UBOUND") {
    Variable& v = array_of(0);
    std::int32_t d = e.arguments.size() > 1 ? ToLong(arg(1), col(1)) : 1;
    if (d < 1 || d > HostArrayDimensions(v.array))
      Fail("subscript out of range: no such dimension", column);
    // One Long carries both bounds, the lower in its low 16 bits and the upper in its high 16
    // bits. The cast to 16 signed bits restores negative bounds: 0x000AFFFF means -1 to 10.
    std::int32_t b = HostArrayBounds(v.array, static_cast<std::int16_t>(d));
    return Value::OfInteger(
        static_cast<std::int16_t>(n == "LBOUND" ? (b & 0xFFFF) : ((b >> 16) & 0xFFFF)));
  }
  Fail("unknown built-in function " + Quoted(e.Shown()), column);
}

}  // namespace orbeline::cli
