#include "interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>

#include "orbeline/host.h"
#include "rules.h"

namespace orbeline::cli {

std::string_view KindName(Kind kind) noexcept {
  switch (kind) {
    case Kind::Void: return "nothing";
    case Kind::Integer: return "Integer";
    case Kind::Long: return "Long";
    case Kind::Single: return "Single";
    case Kind::Double: return "Double";
    case Kind::Currency: return "Currency";
    case Kind::StringRef: return "String by reference";
    case Kind::StringVal: return "String by value";
    case Kind::StringResult: return "String";
    case Kind::IntegerRef: return "Integer by reference";
    case Kind::LongRef: return "Long by reference";
    case Kind::SingleRef: return "Single by reference";
    case Kind::DoubleRef: return "Double by reference";
    case Kind::Variant: return "Variant";
    case Kind::Array: return "Array";
    case Kind::Record: return "Record";
    case Kind::Unsupported: return "unsupported kind";
  }
  return "?";
}

bool IsByReference(Kind kind) noexcept {
  switch (kind) {
    case Kind::StringRef:
    case Kind::IntegerRef:
    case Kind::LongRef:
    case Kind::SingleRef:
    case Kind::DoubleRef:
    case Kind::Variant:
    case Kind::Array:
    case Kind::Record: return true;
    default: return false;
  }
}

namespace {

// The declared type of a variable or array; Variant holds any value.
enum class VarType { Integer, Long, Single, Double, Currency, String, Variant };

std::string_view VarTypeName(VarType t) {
  switch (t) {
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::String: return "String";
    case VarType::Variant: return "Variant";
  }
  return "?";
}

Type ValueTypeOf(VarType t) {
  switch (t) {
    case VarType::Integer: return Type::Integer;
    case VarType::Long: return Type::Long;
    case VarType::Single: return Type::Single;
    case VarType::Double: return Type::Double;
    case VarType::Currency: return Type::Currency;
    case VarType::String: return Type::String;
    case VarType::Variant: return Type::Empty;
  }
  return Type::Empty;
}

std::int16_t HostTypeOf(VarType t) {
  switch (t) {
    case VarType::Integer: return HOST_TYPE_INTEGER;
    case VarType::Long: return HOST_TYPE_LONG;
    case VarType::Single: return HOST_TYPE_SINGLE;
    case VarType::Double: return HOST_TYPE_DOUBLE;
    case VarType::Currency: return HOST_TYPE_CURRENCY;
    case VarType::String: return HOST_TYPE_STRING;
    case VarType::Variant: return HOST_TYPE_EMPTY;
  }
  return HOST_TYPE_EMPTY;
}

bool SuffixType(char suffix, VarType& type) {
  switch (suffix) {
    case '%': type = VarType::Integer; return true;
    case '&': type = VarType::Long; return true;
    case '!': type = VarType::Single; return true;
    case '#': type = VarType::Double; return true;
    case '@': type = VarType::Currency; return true;
    case '$': type = VarType::String; return true;
    default: return false;
  }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

[[noreturn]] void Fail(const std::string& message, int column) { throw LanguageError(message, column); }

std::string BytesOf(HostString s) {
  std::uint16_t length = 0;
  const char* bytes = HostStringDeref(s, &length);
  return std::string(bytes, length);
}

HostString NewHostString(const std::string& bytes, int column) {
  if (bytes.size() > kMaxStringLength) Fail("string too long for a host string (65,535 bytes at most)", column);
  HostString s = HostStringCreate(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  if (s == nullptr && !bytes.empty()) Fail("out of memory", column);
  return s;
}

void AssignHostString(HostString* variable, const std::string& bytes, int column) {
  if (bytes.size() > kMaxStringLength) Fail("string too long for a host string (65,535 bytes at most)", column);
  if (bytes.size() == 0xFFFF) {
    // A length of 0xFFFF tells the host that the data is a string handle, so a text of exactly
    // that many bytes is made into a string first and assigned as one.
    HostString whole = NewHostString(bytes, column);
    const std::int16_t status = HostStringAssign(variable, whole, 0xFFFF);
    HostStringDestroy(whole);
    if (status != 0) Fail("out of memory", column);
    return;
  }
  if (HostStringAssign(variable, bytes.empty() ? nullptr : bytes.data(),
                       static_cast<std::uint16_t>(bytes.size())) != 0) {
    Fail("out of memory", column);
  }
}

Value FromVariant(const HostVariant* v) {
  std::int16_t type = HostVariantType(v);
  unsigned char area[8] = {};
  if (type < HOST_TYPE_INTEGER || type > HOST_TYPE_STRING || HostVariantValue(v, area) != 0) return Value();
  switch (type) {
    case HOST_TYPE_INTEGER: { std::int16_t x; std::memcpy(&x, area, sizeof x); return Value::OfInteger(x); }
    case HOST_TYPE_LONG: { std::int32_t x; std::memcpy(&x, area, sizeof x); return Value::OfLong(x); }
    case HOST_TYPE_SINGLE: { float x; std::memcpy(&x, area, sizeof x); return Value::OfSingle(x); }
    case HOST_TYPE_DOUBLE:
    case HOST_TYPE_DATE: { double x; std::memcpy(&x, area, sizeof x); return Value::OfDouble(x); }
    case HOST_TYPE_CURRENCY: { std::int64_t x; std::memcpy(&x, area, sizeof x); return Value::OfCurrency(x); }
    case HOST_TYPE_STRING: {
      HostString s;
      std::memcpy(&s, area, sizeof s);
      Value r;
      r.type = Type::String;
      r.text = BytesOf(s);
      return r;
    }
    default: return Value();
  }
}

void ToVariant(HostVariant* v, const Value& value, int column) {
  std::int16_t status = 0;
  switch (value.type) {
    case Type::Empty: HostVariantClear(v); return;
    case Type::Integer: status = HostSetVariant(v, HOST_TYPE_INTEGER, &value.integer); break;
    case Type::Long: status = HostSetVariant(v, HOST_TYPE_LONG, &value.long_); break;
    case Type::Single: status = HostSetVariant(v, HOST_TYPE_SINGLE, &value.single); break;
    case Type::Double: status = HostSetVariant(v, HOST_TYPE_DOUBLE, &value.double_); break;
    case Type::Currency: status = HostSetVariant(v, HOST_TYPE_CURRENCY, &value.currency); break;
    case Type::String: {
      HostString s = NewHostString(value.text, column);
      status = HostSetVariant(v, HOST_TYPE_STRING, &s);
      HostStringDestroy(s);
      break;
    }
  }
  if (status != 0) Fail("out of memory", column);
}

// Reads or writes a number of a given type at an address the host gave.
Value LoadNumber(const void* address, VarType type) {
  switch (type) {
    case VarType::Integer: { std::int16_t x; std::memcpy(&x, address, sizeof x); return Value::OfInteger(x); }
    case VarType::Long: { std::int32_t x; std::memcpy(&x, address, sizeof x); return Value::OfLong(x); }
    case VarType::Single: { float x; std::memcpy(&x, address, sizeof x); return Value::OfSingle(x); }
    case VarType::Double: { double x; std::memcpy(&x, address, sizeof x); return Value::OfDouble(x); }
    case VarType::Currency: { std::int64_t x; std::memcpy(&x, address, sizeof x); return Value::OfCurrency(x); }
    case VarType::String: {
      HostString s;
      std::memcpy(&s, address, sizeof s);
      Value r;
      r.type = Type::String;
      r.text = BytesOf(s);
      return r;
    }
    case VarType::Variant: break;
  }
  return Value();
}

void StoreAt(void* address, VarType type, const Value& value, int column) {
  switch (type) {
    case VarType::Integer: { auto x = ToInteger(value, column); std::memcpy(address, &x, sizeof x); return; }
    case VarType::Long: { auto x = ToLong(value, column); std::memcpy(address, &x, sizeof x); return; }
    case VarType::Single: { auto x = ToSingle(value, column); std::memcpy(address, &x, sizeof x); return; }
    case VarType::Double: { auto x = ToDouble(value, column); std::memcpy(address, &x, sizeof x); return; }
    case VarType::Currency: { auto x = ToCurrency(value, column); std::memcpy(address, &x, sizeof x); return; }
    case VarType::String: AssignHostString(static_cast<HostString*>(address), ToText(value, column), column); return;
    case VarType::Variant: return;
  }
}

// JSON pieces.
std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", b);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(const Value& v) {
  char buffer[64];
  switch (v.type) {
    case Type::Integer: return std::to_string(v.integer);
    case Type::Long: return std::to_string(v.long_);
    case Type::Single: {
      if (!std::isfinite(v.single)) return "null";
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v.single));
      return buffer;
    }
    case Type::Double: {
      if (!std::isfinite(v.double_)) return "null";
      std::snprintf(buffer, sizeof buffer, "%.17g", v.double_);
      return buffer;
    }
    case Type::Currency: {
      std::string s = FormatNumber(v);
      if (s.rfind(".", 0) == 0) s.insert(0, "0");
      else if (s.rfind("-.", 0) == 0) s.insert(1, "0");
      return s;
    }
    default: return "null";
  }
}

std::string JsonValueFields(const Value& v) {
  std::string out = "\"kind\":" + JsonString(TypeName(v.type)) + ",\"value\":";
  if (v.type == Type::String) return out + JsonString(HexBytes(v.text)) + ",\"length\":" + std::to_string(v.text.size());
  out += JsonNumber(v);
  char buffer[32];
  if (v.type == Type::Single) {
    std::uint32_t bits;
    std::memcpy(&bits, &v.single, sizeof bits);
    std::snprintf(buffer, sizeof buffer, ",\"bits\":\"%08X\"", bits);
    out += buffer;
  } else if (v.type == Type::Double) {
    std::uint64_t bits;
    std::memcpy(&bits, &v.double_, sizeof bits);
    std::snprintf(buffer, sizeof buffer, ",\"bits\":\"%016llX\"", static_cast<unsigned long long>(bits));
    out += buffer;
  }
  return out;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

struct Builtin {
  const char* name;
  int min_args, max_args;
};

constexpr Builtin kBuiltins[] = {
    {"CHR", 1, 1},   {"ASC", 1, 1},   {"LEN", 1, 1},   {"LEFT", 2, 2},  {"RIGHT", 2, 2},
    {"MID", 2, 3},   {"STRING", 2, 2}, {"SPACE", 1, 1}, {"HEX", 1, 1},   {"OCT", 1, 1},
    {"STR", 1, 1},   {"VAL", 1, 1},   {"LCASE", 1, 1}, {"UCASE", 1, 1}, {"LTRIM", 1, 1},
    {"RTRIM", 1, 1}, {"TRIM", 1, 1},  {"INSTR", 2, 3}, {"CINT", 1, 1},  {"CLNG", 1, 1},
    {"CSNG", 1, 1},  {"CDBL", 1, 1},  {"CCUR", 1, 1},  {"ABS", 1, 1},   {"SGN", 1, 1},
    {"INT", 1, 1},   {"FIX", 1, 1},   {"SQR", 1, 1},   {"HELP", 1, 1},  {"LBOUND", 1, 2},
    {"UBOUND", 1, 2},
};

const Builtin* FindBuiltin(const std::string& upper) {
  for (const Builtin& b : kBuiltins) {
    if (upper == b.name) return &b;
  }
  return nullptr;
}

}  // namespace

struct Interpreter::Variable {
  std::string spelling;
  VarType type = VarType::Variant;
  bool is_array = false;
  std::int16_t integer = 0;
  std::int32_t long_ = 0;
  float single = 0;
  double double_ = 0;
  std::int64_t currency = 0;
  HostString string = nullptr;
  HostVariant variant{};
  HostArray array = nullptr;

  Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  ~Variable() {
    HostStringDestroy(string);
    HostVariantClear(&variant);
    HostArrayDestroy(array);
  }

  void* Address() {
    switch (type) {
      case VarType::Integer: return &integer;
      case VarType::Long: return &long_;
      case VarType::Single: return &single;
      case VarType::Double: return &double_;
      case VarType::Currency: return &currency;
      case VarType::String: return &string;
      case VarType::Variant: return &variant;
    }
    return nullptr;
  }

  std::size_t ElementCount() const {
    std::size_t n = 1;
    std::int16_t dims = HostArrayDimensions(array);
    for (std::int16_t d = 1; d <= dims; ++d) {
      std::int32_t b = HostArrayBounds(array, d);
      auto lower = static_cast<std::int16_t>(b & 0xFFFF);
      auto upper = static_cast<std::int16_t>((b >> 16) & 0xFFFF);
      n *= static_cast<std::size_t>(upper - lower + 1);
    }
    return n;
  }
};

// Names that statements earlier on the same line will have made when a later one runs.
struct Interpreter::Pending {
  std::set<std::string> scalars, arrays;
};

// Everything one call needs beside its slots: temporaries, and what to copy back afterwards.
struct Interpreter::CallFrame {
  struct WriteBack {
    Variable* variable = nullptr;  // a Variant or typed variable passed through a temporary
    void* element = nullptr;       // or an array element of element_type
    VarType element_type = VarType::Variant;
    Kind kind = Kind::Void;
    void* temporary = nullptr;
    int column = 0;
  };
  struct ByRef {
    std::size_t argument = 0;
    std::string name;  // as written, "" for a temporary
    Kind kind = Kind::Void;
    void* address = nullptr;
    std::size_t size = 0;  // records: bytes
    VarType array_type = VarType::Variant;
    HostArray array = nullptr;
  };

  std::deque<std::string> texts;
  std::deque<Slot> cells;
  std::deque<HostString> strings;
  std::deque<HostVariant> variants;
  std::vector<WriteBack> write_backs;
  std::vector<ByRef> by_ref;

  CallFrame() = default;
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  ~CallFrame() {
    for (HostString s : strings) HostStringDestroy(s);
    for (HostVariant& v : variants) HostVariantClear(&v);
  }
};

Interpreter::Interpreter(std::span<const Routine> routines, std::ostream& out, Options options)
    : routines_(routines), out_(out), options_(options) {
  for (const Routine& r : routines_) by_name_.emplace(std::string(r.name), &r);
}

Interpreter::~Interpreter() = default;

const Routine* Interpreter::FindRoutine(const std::string& upper_name) const {
  auto it = by_name_.find(upper_name);
  return it == by_name_.end() ? nullptr : it->second;
}

Interpreter::Variable* Interpreter::FindVariable(const std::string& upper_name) const {
  auto it = variables_.find(upper_name);
  return it == variables_.end() ? nullptr : it->second.get();
}

std::string Interpreter::Describe(const Routine& routine) {
  std::string s(routine.name);
  s += "(";
  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    if (i) s += ", ";
    s += KindName(routine.arguments[i]);
  }
  s += ")";
  if (routine.result != Kind::Void) {
    s += " As ";
    s += KindName(routine.result);
  }
  return s;
}

std::string Interpreter::Help(const std::string& name) const {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const Routine* r = FindRoutine(upper)) return Describe(*r);
  if (const Builtin* b = FindBuiltin(upper)) {
    return std::string(b->name) + ": a built-in function of " + std::to_string(b->min_args) +
           (b->max_args != b->min_args ? " or " + std::to_string(b->max_args) : "") + " argument(s)";
  }
  std::string list;
  for (const Routine& r : routines_) {
    if (!upper.empty() && r.name.substr(0, upper.size()) == upper) {
      list += list.empty() ? "" : ", ";
      list += r.name;
    }
  }
  if (!list.empty()) return list;
  return "no routine is named " + Quoted(name);
}

// ---- Checking ----

void Interpreter::UnknownName(const Expr& e) const {
  std::vector<std::pair<std::size_t, std::string_view>> near;
  std::size_t limit = std::max<std::size_t>(2, e.name.size() / 3);
  for (const Routine& r : routines_) {
    std::size_t d = EditDistance(e.name, std::string(r.name));
    bool prefix = e.name.size() >= 3 && r.name.substr(0, e.name.size()) == e.name;
    if (d <= limit || prefix) near.emplace_back(prefix ? std::min<std::size_t>(d, 1) : d, r.name);
  }
  std::stable_sort(near.begin(), near.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string message = "unknown name " + Quoted(e.spelling);
  if (near.empty()) {
    message += ": not a variable, a built-in function or a routine";
  } else {
    message += "; nearest routines: ";
    for (std::size_t i = 0; i < near.size() && i < 5; ++i) {
      if (i) message += ", ";
      message += near[i].second;
    }
  }
  Fail(message, e.column);
}

void Interpreter::Check(const std::vector<StmtPtr>& statements, Pending& pending) const {
  for (const StmtPtr& s : statements) CheckStmt(*s, pending);
}

void Interpreter::CheckStmt(const Stmt& s, Pending& pending) const {
  switch (s.form) {
    case Stmt::Form::Print:
      for (const PrintItem& item : s.items) {
        if (item.value) CheckExpr(*item.value, pending);
      }
      return;
    case Stmt::Form::Assign: {
      const Expr& t = *s.target;
      if (FindRoutine(t.name) || FindBuiltin(t.name)) {
        Fail(Quoted(t.spelling) + " is a routine or a built-in function, not a variable", t.column);
      }
      CheckExpr(*s.value, pending);
      if (t.form == Expr::Form::Apply) {
        Variable* v = FindVariable(t.name);
        bool array = (v && v->is_array) || pending.arrays.count(t.name);
        if (!array) {
          if (v || pending.scalars.count(t.name)) Fail(Quoted(t.spelling) + " is not an array", t.column);
          UnknownName(t);
        }
        for (const ExprPtr& a : t.arguments) CheckExpr(*a, pending);
      } else {
        Variable* v = FindVariable(t.name);
        if ((v && v->is_array) || pending.arrays.count(t.name)) {
          Fail(Quoted(t.spelling) + " is an array: give the indexes of an element", t.column);
        }
        pending.scalars.insert(t.name);
      }
      return;
    }
    case Stmt::Form::Dim:
      for (const DimDecl& d : s.decls) {
        if (FindRoutine(d.name) || FindBuiltin(d.name)) {
          Fail(Quoted(d.spelling) + " is the name of a routine or a built-in function", d.column);
        }
        if (FindVariable(d.name) || pending.scalars.count(d.name) || pending.arrays.count(d.name)) {
          Fail(Quoted(d.spelling) + " is already declared", d.column);
        }
        static const char* const kTypes[] = {"INTEGER", "LONG", "SINGLE", "DOUBLE", "CURRENCY", "STRING", "VARIANT"};
        if (!d.type_name.empty() &&
            std::none_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return d.type_name == t; })) {
          Fail("unknown type " + Quoted(d.type_name) +
                   " (Integer, Long, Single, Double, Currency, String or Variant)",
               d.type_column);
        }
        for (const DimBound& b : d.bounds) {
          if (b.lower) CheckExpr(*b.lower, pending);
          CheckExpr(*b.upper, pending);
        }
        (d.is_array ? pending.arrays : pending.scalars).insert(d.name);
      }
      return;
    case Stmt::Form::Call: {
      const Expr& c = *s.call;
      const Routine* r = FindRoutine(c.name);
      if (!r) {
        if (FindBuiltin(c.name)) Fail(Quoted(c.spelling) + " is a built-in function: use it in an expression, as in ? " + c.spelling + "(...)", c.column);
        if (FindVariable(c.name) || pending.scalars.count(c.name) || pending.arrays.count(c.name)) {
          Fail(Quoted(c.spelling) + " is a variable, not a routine (to give it a value write " + c.spelling + " = ...)", c.column);
        }
        UnknownName(c);
      }
      Expr apply;
      apply.form = Expr::Form::Apply;
      apply.column = c.column;
      apply.name = c.name;
      apply.spelling = c.spelling;
      for (const ExprPtr& a : c.arguments) CheckExpr(*a, pending);
      if (c.arguments.size() != r->arguments.size()) {
        Fail("wrong number of arguments: " + std::string(r->name) + " takes " + std::to_string(r->arguments.size()) +
                 ", given " + std::to_string(c.arguments.size()) + " (" + Describe(*r) + ")",
             c.column);
      }
      return;
    }
    case Stmt::Form::If: {
      CheckExpr(*s.condition, pending);
      Check(s.then_branch, pending);
      Check(s.else_branch, pending);
      return;
    }
    case Stmt::Form::Error: CheckExpr(*s.value, pending); return;
    case Stmt::Form::End: return;
  }
}

void Interpreter::CheckExpr(const Expr& e, const Pending& pending) const {
  switch (e.form) {
    case Expr::Form::Literal: return;
    case Expr::Form::Paren:
    case Expr::Form::Unary: CheckExpr(*e.left, pending); return;
    case Expr::Form::Binary:
      CheckExpr(*e.left, pending);
      CheckExpr(*e.right, pending);
      return;
    case Expr::Form::Name: {
      if (FindVariable(e.name) || pending.scalars.count(e.name) || pending.arrays.count(e.name)) return;
      if (const Routine* r = FindRoutine(e.name)) {
        if (!r->arguments.empty()) {
          Fail("wrong number of arguments: " + std::string(r->name) + " takes " + std::to_string(r->arguments.size()) +
                   ", given none (" + Describe(*r) + ")",
               e.column);
        }
        return;
      }
      if (const Builtin* b = FindBuiltin(e.name)) {
        Fail(Quoted(e.spelling) + " needs " + std::to_string(b->min_args) + " argument(s) in parentheses", e.column);
      }
      UnknownName(e);
    }
    case Expr::Form::Apply: {
      for (const ExprPtr& a : e.arguments) CheckExpr(*a, pending);
      Variable* v = FindVariable(e.name);
      if ((v && v->is_array) || pending.arrays.count(e.name)) return;
      if (v || pending.scalars.count(e.name)) Fail(Quoted(e.spelling) + " is not an array", e.column);
      if (const Routine* r = FindRoutine(e.name)) {
        if (e.arguments.size() != r->arguments.size()) {
          Fail("wrong number of arguments: " + std::string(r->name) + " takes " + std::to_string(r->arguments.size()) +
                   ", given " + std::to_string(e.arguments.size()) + " (" + Describe(*r) + ")",
               e.column);
        }
        return;
      }
      if (const Builtin* b = FindBuiltin(e.name)) {
        auto n = static_cast<int>(e.arguments.size());
        if (n < b->min_args || n > b->max_args) {
          Fail("wrong number of arguments: " + e.spelling + " takes " + std::to_string(b->min_args) +
                   (b->max_args != b->min_args ? " or " + std::to_string(b->max_args) : "") + ", given " +
                   std::to_string(n),
               e.column);
        }
        return;
      }
      UnknownName(e);
    }
  }
}

// ---- Running ----

Interpreter::Outcome Interpreter::RunLine(const std::string& line, int line_number) {
  line_number_ = line_number;
  std::vector<StmtPtr> statements;
  try {
    statements = ParseLine(line);
    Pending pending;
    Check(statements, pending);
  } catch (const LanguageError& e) {
    ReportError(e, line_number, line);
    return Outcome::Error;
  }
  for (const StmtPtr& s : statements) {
    json_results_.clear();
    json_byref_.clear();
    try {
      bool go_on = ExecuteStmt(*s);
      if (options_.json) EmitJson(*s);
      if (!go_on) return Outcome::Ended;
    } catch (const LanguageError& e) {
      ReportError(e, line_number, s->text);
      return Outcome::Error;
    }
  }
  return Outcome::Ok;
}

Interpreter::Outcome Interpreter::RunScript(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    try {
      (void)ParseLine(lines[i]);
    } catch (const LanguageError& e) {
      ReportError(e, static_cast<int>(i + 1), lines[i]);
      return Outcome::Error;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Outcome o = RunLine(lines[i], static_cast<int>(i + 1));
    if (o != Outcome::Ok) return o;
  }
  return Outcome::Ok;
}

void Interpreter::ReportError(const LanguageError& e, int line_number, const std::string& statement) {
  last_error_ = "line " + std::to_string(line_number);
  if (e.column > 0) last_error_ += ", column " + std::to_string(e.column);
  last_error_ += ": ";
  last_error_ += e.what();
  if (options_.json) {
    out_ << "{\"line\":" << line_number << ",\"column\":" << e.column << ",\"statement\":" << JsonString(statement)
         << ",\"error\":" << JsonString(e.what()) << "}\n";
  }
}

void Interpreter::EmitJson(const Stmt& s) {
  out_ << "{\"line\":" << line_number_ << ",\"column\":" << s.column << ",\"statement\":" << JsonString(s.text)
       << ",\"results\":[";
  for (std::size_t i = 0; i < json_results_.size(); ++i) out_ << (i ? "," : "") << json_results_[i];
  out_ << "],\"byref\":[";
  for (std::size_t i = 0; i < json_byref_.size(); ++i) out_ << (i ? "," : "") << json_byref_[i];
  out_ << "]}\n";
}

bool Interpreter::Execute(const std::vector<StmtPtr>& statements, int) {
  for (const StmtPtr& s : statements) {
    if (!ExecuteStmt(*s)) return false;
  }
  return true;
}

bool Interpreter::ExecuteStmt(const Stmt& s) {
  switch (s.form) {
    case Stmt::Form::Print: ExecutePrint(s); return true;
    case Stmt::Form::Assign: ExecuteAssign(s); return true;
    case Stmt::Form::Dim: ExecuteDim(s); return true;
    case Stmt::Form::Call: {
      const Routine* r = FindRoutine(s.call->name);
      if (!r) UnknownName(*s.call);
      Value result = CallRoutine(*r, *s.call);
      if (options_.json && r->result != Kind::Void) json_results_.push_back("{" + JsonValueFields(result) + "}");
      return true;
    }
    case Stmt::Form::If: {
      Value c = Evaluate(*s.condition);
      bool truth = ToDouble(c, s.condition->column) != 0.0;
      return Execute(truth ? s.then_branch : s.else_branch, line_number_);
    }
    case Stmt::Form::Error: {
      Value v = Evaluate(*s.value);
      Fail(v.type == Type::String ? v.text : "error " + FormatNumber(v), s.column);
    }
    case Stmt::Form::End: return false;
  }
  return true;
}

void Interpreter::ExecutePrint(const Stmt& s) {
  std::string line;
  bool newline = true;
  for (const PrintItem& item : s.items) {
    if (item.value) {
      Value v = Evaluate(*item.value);
      if (options_.json) json_results_.push_back("{" + JsonValueFields(v) + "}");
      std::string text = PrintText(v, options_.raw);
      line += text;
      print_column_ += text.size();
    }
    newline = item.separator == 0;
    if (item.separator == ',') {
      std::size_t pad = 14 - print_column_ % 14;
      line.append(pad, ' ');
      print_column_ += pad;
    }
  }
  if (newline) {
    line += '\n';
    print_column_ = 0;
  }
  if (!options_.json) {
    out_ << line;
    out_.flush();
  }
}

Interpreter::Variable& Interpreter::ImplicitVariable(const Expr& target) {
  if (Variable* v = FindVariable(target.name)) return *v;
  auto v = std::make_unique<Variable>();
  v->spelling = target.spelling;
  VarType t;
  v->type = SuffixType(target.suffix, t) ? t : VarType::Variant;
  Variable& ref = *v;
  variables_.emplace(target.name, std::move(v));
  return ref;
}

void Interpreter::ExecuteAssign(const Stmt& s) {
  Value value = Evaluate(*s.value);
  const Expr& t = *s.target;
  if (t.form == Expr::Form::Apply) {
    Variable* v = FindVariable(t.name);
    if (!v || !v->is_array) Fail(Quoted(t.spelling) + " is not an array", t.column);
    void* address = ElementAddress(*v, t);
    StoreAt(address, v->type, value, s.value->column);
    if (options_.json) json_results_.push_back("{" + JsonValueFields(LoadNumber(address, v->type)) + "}");
    return;
  }
  Variable* existing = FindVariable(t.name);
  if (existing && existing->is_array) Fail(Quoted(t.spelling) + " is an array: give the indexes of an element", t.column);
  // Convert before creating, so a failed conversion leaves no half-made variable behind.
  VarType suffix_type;
  if (!existing && SuffixType(t.suffix, suffix_type)) (void)ConvertTo(value, ValueTypeOf(suffix_type), s.value->column);
  Variable& v = ImplicitVariable(t);
  Store(v, value, s.value->column);
  if (options_.json) json_results_.push_back("{" + JsonValueFields(Read(v)) + "}");
}

void Interpreter::ExecuteDim(const Stmt& s) {
  for (const DimDecl& d : s.decls) {
    if (FindVariable(d.name)) Fail(Quoted(d.spelling) + " is already declared", d.column);
    auto v = std::make_unique<Variable>();
    v->spelling = d.spelling;
    VarType t = VarType::Variant;
    if (!SuffixType(d.suffix, t)) t = VarType::Variant;
    if (d.type_name == "INTEGER") t = VarType::Integer;
    else if (d.type_name == "LONG") t = VarType::Long;
    else if (d.type_name == "SINGLE") t = VarType::Single;
    else if (d.type_name == "DOUBLE") t = VarType::Double;
    else if (d.type_name == "CURRENCY") t = VarType::Currency;
    else if (d.type_name == "STRING") t = VarType::String;
    else if (d.type_name == "VARIANT") t = VarType::Variant;
    v->type = t;
    if (d.is_array) {
      if (t == VarType::Variant) Fail("arrays of Variants are not supported: give the element type with As", d.column);
      if (d.bounds.size() > 60) Fail("an array has at most 60 dimensions", d.column);
      std::vector<std::int16_t> lower, upper;
      std::size_t elements = 1;
      for (const DimBound& b : d.bounds) {
        std::int16_t lo = b.lower ? ToInteger(Evaluate(*b.lower), b.lower->column) : 0;
        std::int16_t hi = ToInteger(Evaluate(*b.upper), b.upper->column);
        if (hi < lo) Fail("the upper bound is below the lower bound", b.upper->column);
        elements *= static_cast<std::size_t>(hi - lo + 1);
        if (elements > (1u << 22)) Fail("the array is too large (4,194,304 elements at most)", d.column);
        lower.push_back(lo);
        upper.push_back(hi);
      }
      v->array = HostArrayCreate(HostTypeOf(t), 0, static_cast<std::int16_t>(lower.size()), lower.data(), upper.data());
      if (!v->array) Fail("the host could not make the array (shape not valid or out of memory)", d.column);
      v->is_array = true;
    }
    variables_.emplace(d.name, std::move(v));
  }
}

Value Interpreter::Read(const Variable& v) const {
  switch (v.type) {
    case VarType::Variant: return FromVariant(&v.variant);
    case VarType::String: {
      Value r;
      r.type = Type::String;
      r.text = BytesOf(v.string);
      return r;
    }
    default: return LoadNumber(const_cast<Variable&>(v).Address(), v.type);
  }
}

void Interpreter::Store(Variable& v, const Value& value, int column) {
  if (v.type == VarType::Variant) {
    ToVariant(&v.variant, value, column);
  } else {
    StoreAt(v.Address(), v.type, value, column);
  }
}

void* Interpreter::ElementAddress(Variable& v, const Expr& apply) {
  std::int16_t dims = HostArrayDimensions(v.array);
  if (static_cast<std::size_t>(dims) != apply.arguments.size()) {
    Fail(Quoted(v.spelling) + " has " + std::to_string(dims) + " dimension(s), given " +
             std::to_string(apply.arguments.size()) + " index(es)",
         apply.column);
  }
  std::vector<std::int16_t> indexes;
  for (const ExprPtr& a : apply.arguments) indexes.push_back(ToInteger(Evaluate(*a), a->column));
  void* address = HostArrayElement(v.array, dims, indexes.data());
  if (!address) Fail("subscript out of range", apply.column);
  return address;
}

// ---- Expressions ----

Value Interpreter::Evaluate(const Expr& e) {
  switch (e.form) {
    case Expr::Form::Literal: return e.literal;
    case Expr::Form::Paren: return Evaluate(*e.left);
    case Expr::Form::Name: return EvaluateName(e);
    case Expr::Form::Apply: return EvaluateApply(e);
    case Expr::Form::Unary: return Unary(e);
    case Expr::Form::Binary: return Binary(e);
  }
  return Value();
}

Value Interpreter::EvaluateName(const Expr& e) {
  if (Variable* v = FindVariable(e.name)) {
    if (v->is_array) Fail(Quoted(e.spelling) + " is an array: give the indexes of an element", e.column);
    return Read(*v);
  }
  if (const Routine* r = FindRoutine(e.name)) {
    Expr call;
    call.form = Expr::Form::Apply;
    call.column = e.column;
    call.name = e.name;
    call.spelling = e.spelling;
    return CallRoutine(*r, call);
  }
  UnknownName(e);
}

Value Interpreter::EvaluateApply(const Expr& e) {
  if (Variable* v = FindVariable(e.name)) {
    if (!v->is_array) Fail(Quoted(e.spelling) + " is not an array", e.column);
    return LoadNumber(ElementAddress(*v, e), v->type);
  }
  if (const Routine* r = FindRoutine(e.name)) return CallRoutine(*r, e);
  if (FindBuiltin(e.name)) return CallBuiltin(e);
  UnknownName(e);
}

namespace {

int Rank(Type t) {
  switch (t) {
    case Type::Empty:
    case Type::Integer: return 1;
    case Type::Long: return 2;
    case Type::Single: return 3;
    case Type::Double: return 5;
    case Type::Currency: return 4;
    case Type::String: return 9;
  }
  return 9;
}

// The type of a + b, a - b and a * b, as the host widens: Single with a Long, and Currency with
// a Single or Double, give a Double.
Type Widen(Type a, Type b) {
  if (a == Type::Empty) a = Type::Integer;
  if (b == Type::Empty) b = Type::Integer;
  if (a == b) return a;
  if (Rank(a) > Rank(b)) std::swap(a, b);
  if (b == Type::Double) return Type::Double;
  if (b == Type::Currency) return a == Type::Single ? Type::Double : Type::Currency;
  if (b == Type::Single) return a == Type::Long ? Type::Double : Type::Single;
  return Type::Long;
}

Value WholeResult(long double r, Type type, int column) {
  if (type == Type::Integer) {
    if (r < -32768.0L || r > 32767.0L) Fail("overflow: the result does not fit in an Integer", column);
    return Value::OfInteger(static_cast<std::int16_t>(r));
  }
  if (r < -2147483648.0L || r > 2147483647.0L) Fail("overflow: the result does not fit in a Long", column);
  return Value::OfLong(static_cast<std::int32_t>(r));
}

Value RealResult(double r, Type type, bool inputs_finite, int column) {
  if (type == Type::Single) {
    if (inputs_finite && std::isfinite(r) && std::fabs(r) > static_cast<double>(std::numeric_limits<float>::max())) {
      Fail("overflow: the result does not fit in a Single", column);
    }
    return Value::OfSingle(static_cast<float>(r));
  }
  if (inputs_finite && !std::isfinite(r) && !std::isnan(r)) Fail("overflow: the result does not fit in a Double", column);
  return Value::OfDouble(r);
}

int CompareText(const std::string& a, const std::string& b) {
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

Value Interpreter::Unary(const Expr& e) {
  Value v = Evaluate(*e.left);
  int column = e.column;
  if (e.op == "+") {
    (void)ToDouble(v, column);
    return v;
  }
  if (e.op == "NOT") {
    if (v.type == Type::Integer || v.type == Type::Empty) return Value::OfInteger(static_cast<std::int16_t>(~ToInteger(v, column)));
    return Value::OfLong(~ToLong(v, column));
  }
  switch (v.type) {
    case Type::Empty:
    case Type::Integer: return WholeResult(-static_cast<long double>(ToInteger(v, column)), Type::Integer, column);
    case Type::Long: return WholeResult(-static_cast<long double>(v.long_), Type::Long, column);
    case Type::Single: return Value::OfSingle(-v.single);
    case Type::Double: return Value::OfDouble(-v.double_);
    case Type::Currency:
      if (v.currency == std::numeric_limits<std::int64_t>::min()) Fail("overflow: the result does not fit in a Currency", column);
      return Value::OfCurrency(-v.currency);
    case Type::String: break;
  }
  Fail("type mismatch: a String where a number is needed", e.left->column);
}

Value Interpreter::Binary(const Expr& e) {
  Value a = Evaluate(*e.left);
  Value b = Evaluate(*e.right);
  const std::string& op = e.op;
  int column = e.column;

  if (op == "&") {
    std::string left = a.type == Type::String ? a.text : FormatNumber(a);
    std::string right = b.type == Type::String ? b.text : FormatNumber(b);
    if (left.size() + right.size() > kMaxStringLength) {
      Fail("string too long: " + std::to_string(left.size() + right.size()) + " bytes, a host string holds at most 65,535", column);
    }
    return Value::OfString(left + right);
  }

  bool strings = a.type == Type::String || b.type == Type::String;
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    int c;
    if (strings) {
      c = CompareText(ToText(a, e.left->column), ToText(b, e.right->column));
    } else if (a.type == Type::Currency && b.type == Type::Currency) {
      c = a.currency < b.currency ? -1 : (a.currency > b.currency ? 1 : 0);
    } else {
      double x = ToDouble(a, e.left->column), y = ToDouble(b, e.right->column);
      if (std::isnan(x) || std::isnan(y)) return Value::OfTruth(op == "<>");
      c = x < y ? -1 : (x > y ? 1 : 0);
    }
    bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
    return Value::OfTruth(r);
  }

  if (op == "+" && a.type == Type::String && b.type == Type::String) {
    if (a.text.size() + b.text.size() > kMaxStringLength) {
      Fail("string too long: " + std::to_string(a.text.size() + b.text.size()) + " bytes, a host string holds at most 65,535", column);
    }
    return Value::OfString(a.text + b.text);
  }
  if (strings) {
    const Expr& culprit = a.type == Type::String ? *e.left : *e.right;
    Fail("type mismatch: a String where a number is needed", culprit.column);
  }

  if (op == "AND" || op == "OR" || op == "XOR" || op == "EQV" || op == "IMP") {
    bool integer = (a.type == Type::Integer || a.type == Type::Empty) && (b.type == Type::Integer || b.type == Type::Empty);
    std::int32_t x = ToLong(a, e.left->column), y = ToLong(b, e.right->column);
    std::int32_t r = op == "AND" ? (x & y) : op == "OR" ? (x | y) : op == "XOR" ? (x ^ y) : op == "EQV" ? ~(x ^ y) : (~x | y);
    return integer ? Value::OfInteger(static_cast<std::int16_t>(r)) : Value::OfLong(r);
  }

  if (op == "\\" || op == "MOD") {
    bool integer = (a.type == Type::Integer || a.type == Type::Empty) && (b.type == Type::Integer || b.type == Type::Empty);
    std::int64_t x = ToLong(a, e.left->column), y = ToLong(b, e.right->column);
    if (y == 0) Fail("division by zero", e.right->column);
    std::int64_t r = op == "MOD" ? x % y : x / y;
    return WholeResult(static_cast<long double>(r), integer ? Type::Integer : Type::Long, column);
  }

  if (op == "/" || op == "^") {
    double x = ToDouble(a, e.left->column), y = ToDouble(b, e.right->column);
    bool finite = std::isfinite(x) && std::isfinite(y);
    Type t = Type::Double;
    if (op == "/" && (a.type == Type::Single || b.type == Type::Single) && Rank(a.type) <= 3 && Rank(b.type) <= 3 &&
        a.type != Type::Long && b.type != Type::Long) {
      t = Type::Single;
    }
    if (op == "/") {
      if (y == 0.0) Fail("division by zero", e.right->column);
      return RealResult(x / y, t, finite, column);
    }
    if (x == 0.0 && y < 0.0) Fail("division by zero", column);
    double p = std::pow(x, y);
    // The host has no not-a-number: a negative base to a fractional power is refused.
    if (finite && std::isnan(p)) Fail("invalid argument: a negative number to a fractional power", column);
    return RealResult(p, t, finite, column);
  }

  Type t = Widen(a.type, b.type);
  if (t == Type::Integer || t == Type::Long) {
    long double x = ToLong(a, e.left->column), y = ToLong(b, e.right->column);
    long double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
    return WholeResult(r, t, column);
  }
  if (t == Type::Currency) {
    std::int64_t x = ToCurrency(a, e.left->column), y = ToCurrency(b, e.right->column);
    std::int64_t r = 0;
    bool overflow;
    if (op == "+") {
      overflow = __builtin_add_overflow(x, y, &r);
    } else if (op == "-") {
      overflow = __builtin_sub_overflow(x, y, &r);
    } else {
      long double p = std::nearbyint(static_cast<long double>(x) * static_cast<long double>(y) / 10000.0L);
      overflow = !(p >= -9223372036854775808.0L && p < 9223372036854775808.0L);
      if (!overflow) r = static_cast<std::int64_t>(p);
    }
    if (overflow) Fail("overflow: the result does not fit in a Currency", column);
    return Value::OfCurrency(r);
  }
  double x = ToDouble(a, e.left->column), y = ToDouble(b, e.right->column);
  double r = op == "+" ? x + y : op == "-" ? x - y : x * y;
  return RealResult(r, t, std::isfinite(x) && std::isfinite(y), column);
}

// ---- Built-in functions ----

Value Interpreter::CallBuiltin(const Expr& e) {
  const std::string& n = e.name;
  int column = e.column;
  auto arg = [&](std::size_t i) { return Evaluate(*e.arguments[i]); };
  auto col = [&](std::size_t i) { return e.arguments[i]->column; };
  auto text = [&](std::size_t i) { return ToText(arg(i), col(i)); };
  auto count = [&](std::size_t i, const char* what) {
    std::int32_t c = ToLong(arg(i), col(i));
    if (c < 0) Fail(std::string("invalid argument: the ") + what + " cannot be negative", col(i));
    return static_cast<std::size_t>(c);
  };
  auto array_of = [&](std::size_t i) -> Variable& {
    const Expr& a = *e.arguments[i];
    Variable* v = a.form == Expr::Form::Name ? FindVariable(a.name) : nullptr;
    if (!v || !v->is_array) Fail(e.spelling + " needs the name of an array", a.column);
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
    return Value::OfInteger(static_cast<unsigned char>(s[0]));
  }
  if (n == "LEN") {
    const Expr& a = *e.arguments[0];
    if (a.form == Expr::Form::Name) {
      if (Variable* v = FindVariable(a.name); v && !v->is_array && v->type != VarType::String && v->type != VarType::Variant) {
        static const std::int16_t kSizes[] = {2, 4, 4, 8, 8};
        return Value::OfInteger(kSizes[static_cast<int>(v->type)]);
      }
    }
    Value v = arg(0);
    if (v.type != Type::String) return Value::OfLong(static_cast<std::int32_t>(FormatNumber(v).size()));
    return Value::OfLong(static_cast<std::int32_t>(v.text.size()));
  }
  if (n == "LEFT" || n == "RIGHT") {
    std::string s = text(0);
    std::size_t c = std::min(count(1, "length"), s.size());
    return Value::OfString(n == "LEFT" ? s.substr(0, c) : s.substr(s.size() - c));
  }
  if (n == "MID") {
    std::string s = text(0);
    std::int32_t start = ToLong(arg(1), col(1));
    if (start < 1) Fail("invalid argument: the start of Mid$ counts from 1", col(1));
    std::size_t length = e.arguments.size() > 2 ? count(2, "length") : s.size();
    auto first = static_cast<std::size_t>(start - 1);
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
        if (code < 0 || code > 255) Fail("invalid argument: String$ takes a code from 0 to 255", col(1));
        fill = static_cast<char>(code);
      }
    }
    if (c > kMaxStringLength) {
      Fail("string too long: " + std::to_string(c) + " bytes, a host string holds at most 65,535", col(0));
    }
    return Value::OfString(std::string(c, fill));
  }
  if (n == "HEX" || n == "OCT") {
    Value v = arg(0);
    char buffer[16];
    bool integer = v.type == Type::Integer || v.type == Type::Empty;
    std::uint32_t x = integer ? static_cast<std::uint16_t>(ToInteger(v, col(0))) : static_cast<std::uint32_t>(ToLong(v, col(0)));
    std::snprintf(buffer, sizeof buffer, n == "HEX" ? "%X" : "%o", x);
    return Value::OfString(buffer);
  }
  if (n == "STR") {
    Value v = arg(0);
    (void)ToDouble(v, col(0));
    std::string s = FormatNumber(v);
    if (s.empty() || s[0] != '-') s.insert(0, " ");
    return Value::OfString(s);
  }
  if (n == "VAL") {
    std::string s = text(0);
    std::string digits;
    std::size_t i = 0;
    auto skip = [&] { while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i; };
    skip();
    if (i + 1 < s.size() && s[i] == '&') {
      int radix = 8;
      ++i;
      if (std::toupper(static_cast<unsigned char>(s[i])) == 'H') radix = 16, ++i;
      else if (std::toupper(static_cast<unsigned char>(s[i])) == 'O') ++i;
      std::uint64_t x = 0;
      while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
        int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 10;
        if (d >= radix) break;
        x = x * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (x > 0xFFFFFFFFu) Fail("overflow: the number does not fit in a Long", col(0));
        ++i;
      }
      if (x <= 0xFFFF) return Value::OfDouble(static_cast<std::int16_t>(static_cast<std::uint16_t>(x)));
      return Value::OfDouble(static_cast<std::int32_t>(static_cast<std::uint32_t>(x)));
    }
    // Blanks inside the number are skipped, as the host does ("1 2" is 12).
    for (; i < s.size(); ++i) {
      char c = s[i];
      if (c == ' ' || c == '\t') continue;
      bool sign = (c == '+' || c == '-') && (digits.empty() || digits.back() == 'E');
      bool exponent = (c == 'e' || c == 'E' || c == 'd' || c == 'D') && !digits.empty() && digits.find('E') == std::string::npos;
      bool point = c == '.' && digits.find('.') == std::string::npos && digits.find('E') == std::string::npos;
      if (std::isdigit(static_cast<unsigned char>(c)) || sign || point) digits += c;
      else if (exponent) digits += 'E';
      else break;
    }
    double number = digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(number)) Fail("overflow: the number does not fit in a Double", col(0));
    return Value::OfDouble(number);
  }
  if (n == "LCASE" || n == "UCASE") {
    std::string s = text(0);
    for (char& c : s) {
      if (n == "LCASE" && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (n == "UCASE" && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return Value::OfString(s);
  }
  if (n == "LTRIM" || n == "RTRIM" || n == "TRIM") {
    std::string s = text(0);
    std::size_t b = 0, f = s.size();
    if (n != "RTRIM") while (b < f && s[b] == ' ') ++b;
    if (n != "LTRIM") while (f > b && s[f - 1] == ' ') --f;
    return Value::OfString(s.substr(b, f - b));
  }
  if (n == "INSTR") {
    std::size_t start = 1, i = 0;
    if (e.arguments.size() == 3) {
      std::int32_t s = ToLong(arg(0), col(0));
      if (s < 1) Fail("invalid argument: the start of InStr counts from 1", col(0));
      start = static_cast<std::size_t>(s);
      i = 1;
    }
    std::string hay = text(i), needle = text(i + 1);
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
    if (n == "SGN") return Value::OfInteger(static_cast<std::int16_t>(x > 0 ? 1 : (x < 0 ? -1 : 0)));
    if (n == "SQR") {
      if (x < 0) Fail("invalid argument: Sqr of a negative number", col(0));
      return Value::OfDouble(std::sqrt(x));
    }
    if (n == "ABS") {
      if (x >= 0) return v;
      Expr negate;
      negate.form = Expr::Form::Unary;
      negate.op = "-";
      negate.column = column;
      auto literal = std::make_unique<Expr>();
      literal->form = Expr::Form::Literal;
      literal->literal = v;
      literal->column = col(0);
      negate.left = std::move(literal);
      return Unary(negate);
    }
    double r = n == "INT" ? std::floor(x) : std::trunc(x);
    switch (v.type) {
      case Type::Single: return Value::OfSingle(static_cast<float>(r));
      case Type::Double: return Value::OfDouble(r);
      case Type::Currency: return Value::OfCurrency(ToCurrency(Value::OfDouble(r), column));
      default: return v;
    }
  }
  if (n == "HELP") return Value::OfString(Help(text(0)));
  if (n == "LBOUND" || n == "UBOUND") {
    Variable& v = array_of(0);
    std::int32_t d = e.arguments.size() > 1 ? ToLong(arg(1), col(1)) : 1;
    if (d < 1 || d > HostArrayDimensions(v.array)) Fail("subscript out of range: no such dimension", column);
    std::int32_t b = HostArrayBounds(v.array, static_cast<std::int16_t>(d));
    return Value::OfInteger(static_cast<std::int16_t>(n == "LBOUND" ? (b & 0xFFFF) : ((b >> 16) & 0xFFFF)));
  }
  Fail("unknown built-in function " + Quoted(e.spelling), column);
}

// ---- Calls of routines ----

Value Interpreter::CallRoutine(const Routine& routine, const Expr& call) {
  const std::string rname(routine.name);
  if (call.arguments.size() != routine.arguments.size()) {
    Fail("wrong number of arguments: " + rname + " takes " + std::to_string(routine.arguments.size()) + ", given " +
             std::to_string(call.arguments.size()),
         call.column);
  }
  if (routine.result == Kind::Unsupported) Fail(rname + " gives a result of a kind orbeline cannot show", call.column);

  CallFrame frame;
  std::vector<Slot> slots(routine.arguments.size() + 1);
  struct RecordArg {
    void* address = nullptr;
    std::size_t size = 0;
    bool string_array = false;
  };
  std::vector<RecordArg> records(routine.arguments.size());

  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    const Expr& a = *call.arguments[i];
    Kind kind = routine.arguments[i];
    Slot& slot = slots[i];
    const std::string where = "argument " + std::to_string(i + 1) + " of " + rname;
    // An argument written as a bare variable (or an array element) passes that variable.
    Variable* var = (a.form == Expr::Form::Name || a.form == Expr::Form::Apply) ? FindVariable(a.name) : nullptr;
    bool element = var && var->is_array && a.form == Expr::Form::Apply;
    if (var && !element && a.form == Expr::Form::Apply) var = nullptr;  // evaluated normally (and fails)
    CallFrame::ByRef report;
    report.argument = i + 1;
    report.kind = kind;
    if (var) report.name = a.spelling;

    switch (kind) {
      case Kind::Integer: slot.integer = ToInteger(Evaluate(a), a.column); break;
      case Kind::Long: slot.long_ = ToLong(Evaluate(a), a.column); break;
      case Kind::Single: slot.single = ToSingle(Evaluate(a), a.column); break;
      case Kind::Double: slot.double_ = ToDouble(Evaluate(a), a.column); break;
      case Kind::Currency: slot.currency = ToCurrency(Evaluate(a), a.column); break;
      case Kind::StringVal: {
        Value v = Evaluate(a);
        frame.texts.push_back(ToText(v, a.column));  // the routine reads up to the first zero byte
        slot.string_val = frame.texts.back().c_str();
        break;
      }
      case Kind::StringRef: {
        if (var && element && var->type == VarType::String) {
          slot.string_ref = static_cast<HostString*>(ElementAddress(*var, a));
        } else if (var && !element && var->type == VarType::String) {
          slot.string_ref = &var->string;
        } else if (var && (var->type == VarType::Variant) && !element) {
          Value v = Read(*var);
          frame.strings.push_back(NewHostString(ToText(v, a.column), a.column));
          slot.string_ref = &frame.strings.back();
          frame.write_backs.push_back({var, nullptr, VarType::String, kind, slot.string_ref, a.column});
        } else if (var) {
          Fail("type mismatch: " + where + " is a String variable; " + a.spelling + " is " +
                   std::string(element ? "an element of " : "") +
                   (VarTypeName(var->type).front() == 'I' ? "an " : "a ") + std::string(VarTypeName(var->type)) +
                   " (write (" + a.spelling + ") to pass a copy)",
               a.column);
        } else {
          Value v = Evaluate(a);
          frame.strings.push_back(NewHostString(ToText(v, a.column), a.column));
          slot.string_ref = &frame.strings.back();
        }
        report.address = slot.string_ref;
        break;
      }
      case Kind::IntegerRef:
      case Kind::LongRef:
      case Kind::SingleRef:
      case Kind::DoubleRef: {
        VarType wanted = kind == Kind::IntegerRef ? VarType::Integer
                         : kind == Kind::LongRef  ? VarType::Long
                         : kind == Kind::SingleRef ? VarType::Single
                                                   : VarType::Double;
        void* address = nullptr;
        if (var && var->type == wanted) {
          address = element ? ElementAddress(*var, a) : var->Address();
        } else if (var && var->type == VarType::Variant && !element) {
          frame.cells.emplace_back();
          address = &frame.cells.back();
          StoreAt(address, wanted, Read(*var), a.column);
          frame.write_backs.push_back({var, nullptr, wanted, kind, address, a.column});
        } else if (var) {
          Fail("type mismatch: " + where + " is " + std::string(KindName(kind)) + "; " + a.spelling + " is " +
                   std::string(element ? "an element of a " : "a ") + std::string(VarTypeName(var->type)) +
                   " (write (" + a.spelling + ") to pass a copy)",
               a.column);
        } else {
          frame.cells.emplace_back();
          address = &frame.cells.back();
          StoreAt(address, wanted, Evaluate(a), a.column);
        }
        slot.integer_ref = static_cast<std::int16_t*>(address);
        slot.long_ref = static_cast<std::int32_t*>(address);
        slot.single_ref = static_cast<float*>(address);
        slot.double_ref = static_cast<double*>(address);
        report.address = address;
        report.array_type = wanted;
        break;
      }
      case Kind::Variant: {
        if (var && !element && var->type == VarType::Variant) {
          slot.variant = &var->variant;
        } else {
          void* element_address = element ? ElementAddress(*var, a) : nullptr;
          Value initial = var ? (element ? LoadNumber(element_address, var->type) : Read(*var)) : Evaluate(a);
          frame.variants.emplace_back();
          HostVariant* temp = &frame.variants.back();
          *temp = HostVariant{};
          ToVariant(temp, initial, a.column);
          slot.variant = temp;
          if (var) {
            frame.write_backs.push_back({element ? nullptr : var, element_address, var->type, kind, temp, a.column});
          }
        }
        report.address = slot.variant;
        break;
      }
      case Kind::Array: {
        if (!var || element || !var->is_array || a.form != Expr::Form::Name) {
          Fail(where + " must be the name of an array variable", a.column);
        }
        const char* problem = ArrayProblem(routine.name, i, HostTypeOf(var->type));
        if (problem) Fail(where + ": " + problem + "; " + a.spelling + " is an array of " + std::string(VarTypeName(var->type)), a.column);
        slot.array = var->array;
        report.array = var->array;
        report.array_type = var->type;
        break;
      }
      case Kind::Record: {
        if (var && !element && var->is_array && a.form == Expr::Form::Name) {
          records[i].address = HostArrayFirstElement(var->array);
          records[i].size = var->ElementCount() * HostArrayElementSize(var->array);
          records[i].string_array = var->type == VarType::String;
        } else if (var && !element && !var->is_array && var->type == VarType::String) {
          std::uint16_t length = 0;
          records[i].address = HostStringDeref(var->string, &length);
          records[i].size = length;
        } else {
          Fail(where + " is a record: give a String variable (its bytes are the record) or an array (its storage)", a.column);
        }
        slot.record = records[i].address;
        report.address = records[i].address;
        report.size = records[i].size;
        break;
      }
      case Kind::Unsupported:
      case Kind::Void:
      case Kind::StringResult:
        Fail(where + " is of a kind orbeline cannot make", a.column);
    }
    if (IsByReference(kind)) frame.by_ref.push_back(std::move(report));
  }

  // Records: the routine cannot know their size, so measure them against what it will touch.
  for (std::size_t i = 0; i < routine.arguments.size(); ++i) {
    if (routine.arguments[i] != Kind::Record) continue;
    RecordNeed need = RecordRequirement(routine, i, slots.data());
    const std::string where = "argument " + std::to_string(i + 1) + " of " + rname;
    const Expr& a = *call.arguments[i];
    if (!need.known) Fail(rname + " takes a record whose size orbeline does not know, so it refuses the call", a.column);
    if (need.string_fields) {
      if (!records[i].string_array || records[i].size < need.bytes) {
        Fail(where + " must be a String array of at least " + std::to_string(need.bytes / sizeof(HostString)) + " elements", a.column);
      }
    } else {
      if (records[i].string_array) Fail(where + ": an array of Strings holds handles, not bytes; use a String variable or a numeric array", a.column);
      if (need.bytes > records[i].size) {
        Fail(where + ": the call reaches " + std::to_string(need.bytes) + " bytes into a record of " +
                 std::to_string(records[i].size) + " bytes",
             a.column);
      }
    }
  }

  Slot result{};
  routine.Invoke(slots.data(), &result);

  Value value;
  switch (routine.result) {
    case Kind::Integer: value = Value::OfInteger(result.integer); break;
    case Kind::Long: value = Value::OfLong(result.long_); break;
    case Kind::Single: value = Value::OfSingle(result.single); break;
    case Kind::Double: value = Value::OfDouble(result.double_); break;
    case Kind::Currency: value = Value::OfCurrency(result.currency); break;
    case Kind::StringResult:
      value.type = Type::String;
      value.text = BytesOf(result.string);
      HostStringDestroy(result.string);
      break;
    default: break;
  }

  // Temporaries standing for Variants and typed variables go back to their variables.
  for (const CallFrame::WriteBack& w : frame.write_backs) {
    Value v;
    if (w.kind == Kind::Variant) v = FromVariant(static_cast<HostVariant*>(w.temporary));
    else if (w.kind == Kind::StringRef) v = LoadNumber(w.temporary, VarType::String);
    else v = LoadNumber(w.temporary, w.element_type);
    if (w.variable) Store(*w.variable, v, w.column);
    else if (w.element) StoreAt(w.element, w.element_type, v, w.column);
  }

  if (options_.json) {
    for (const CallFrame::ByRef& b : frame.by_ref) {
      std::string j = "{\"routine\":" + JsonString(rname) + ",\"argument\":" + std::to_string(b.argument) +
                      ",\"name\":" + (b.name.empty() ? std::string("null") : JsonString(b.name)) + ",";
      switch (b.kind) {
        case Kind::StringRef: j += JsonValueFields(LoadNumber(b.address, VarType::String)); break;
        case Kind::IntegerRef:
        case Kind::LongRef:
        case Kind::SingleRef:
        case Kind::DoubleRef: j += JsonValueFields(LoadNumber(b.address, b.array_type)); break;
        case Kind::Variant: j += "\"variant\":{" + JsonValueFields(FromVariant(static_cast<HostVariant*>(b.address))) + "}"; break;
        case Kind::Record:
          j += "\"kind\":\"Record\",\"value\":" +
               JsonString(HexBytes(std::string_view(static_cast<const char*>(b.address), b.size))) +
               ",\"length\":" + std::to_string(b.size);
          break;
        case Kind::Array: {
          j += "\"kind\":\"Array\",\"type\":" + JsonString(VarTypeName(b.array_type)) + ",\"value\":[";
          std::size_t n = 1;
          std::int16_t dims = HostArrayDimensions(b.array);
          for (std::int16_t d = 1; d <= dims; ++d) {
            std::int32_t bounds = HostArrayBounds(b.array, d);
            n *= static_cast<std::size_t>(static_cast<std::int16_t>((bounds >> 16) & 0xFFFF) -
                                          static_cast<std::int16_t>(bounds & 0xFFFF) + 1);
          }
          auto* base = static_cast<const unsigned char*>(HostArrayFirstElement(b.array));
          std::uint16_t size = HostArrayElementSize(b.array);
          for (std::size_t k = 0; k < n; ++k) {
            Value element = LoadNumber(base + k * size, b.array_type);
            j += (k ? "," : "");
            j += element.type == Type::String ? JsonString(HexBytes(element.text)) : JsonNumber(element);
          }
          j += "]";
          break;
        }
        default: break;
      }
      json_byref_.push_back(j + "}");
    }
  }
  return value;
}

}  // namespace orbeline::cli
