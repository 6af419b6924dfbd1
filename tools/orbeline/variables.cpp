/*
 * Moves values between the language's Value and the fixed-width fields, string handles and
 * variants that the host works with. Read and Store are the entry points for a whole variable:
 * they send Variants through FromVariant and ToVariant, and other types through LoadNumber and
 * StoreAt at the variable's own address. Those two also work on an address supplied from
 * elsewhere. Text crosses the boundary through BytesOf, NewHostString and AssignHostString, which
 * keep the host's length limit. The column passed along serves only to place an error message.
 */
#include "variables.h"

#include <algorithm>
#include <cstring>

namespace orbeline::cli {

std::string_view VarTypeName(VarType t) {
  switch (t) {
    case VarType::Integer:
      return "Integer";
    case VarType::Long:
      return "Long";
    case VarType::Single:
      return "Single";
    case VarType::Double:
      return "Double";
    case VarType::Currency:
      return "Currency";
    case VarType::String:
      return "String";
    case VarType::Variant:
      return "Variant";
  }
  return "?";
}

std::string WithArticle(std::string_view type_name) {
  return (type_name.front() == 'I' || type_name.front() == 'E' ? "an " : "a ") +
         std::string(type_name);
}

Type ValueTypeOf(VarType t) {
  switch (t) {
    case VarType::Integer:
      return Type::Integer;
    case VarType::Long:
      return Type::Long;
    case VarType::Single:
      return Type::Single;
    case VarType::Double:
      return Type::Double;
    case VarType::Currency:
      return Type::Currency;
    case VarType::String:
      return Type::String;
    // A Variant has no fixed value type, so it maps to Empty, as HostTypeOf also does.
    case VarType::Variant:
      return Type::Empty;
  }
  return Type::Empty;
}

std::int16_t HostTypeOf(VarType t) {
  switch (t) {
    case VarType::Integer:
      return HOST_TYPE_INTEGER;
    case VarType::Long:
      return HOST_TYPE_LONG;
    case VarType::Single:
      return HOST_TYPE_SINGLE;
    case VarType::Double:
      return HOST_TYPE_DOUBLE;
    case VarType::Currency:
      return HOST_TYPE_CURRENCY;
    case VarType::String:
      return HOST_TYPE_STRING;
    case VarType::Variant:
      return HOST_TYPE_EMPTY;
  }
  return HOST_TYPE_EMPTY;
}

// On false, type is left untouched, so a caller's preset default survives.
bool SuffixType(char suffix, VarType& type) {
  switch (suffix) {
    case '%':
      type = VarType::Integer;
      return true;
    case '&':
      type = VarType::Long;
      return true;
    case '!':
      type = VarType::Single;
      return true;
    case '#':
      type = VarType::Double;
      return true;
    case '@':
      type = VarType::Currency;
      return true;
    case '$':
      type = VarType::String;
      return true;
    default:
      return false;
  }
}

// All three are released whatever the type is, so each field must hold either its initial value or
// something this variable owns. This is also why copying is deleted: two copies would release the
// same handles.
Variable::~Variable() {
  HostStringDestroy(string);
  HostVariantClear(&variant);
  HostArrayDestroy(array);
}

// The pointer leads into this object and lasts only as long as it does. For a String it is the
// address of the handle, not of the text, so the host can replace the handle.
void* Variable::Address() {
  switch (type) {
    case VarType::Integer:
      return &integer;
    case VarType::Long:
      return &long_;
    case VarType::Single:
      return &single;
    case VarType::Double:
      return &double_;
    case VarType::Currency:
      return &currency;
    case VarType::String:
      return &string;
    case VarType::Variant:
      return &variant;
  }
  return nullptr;
}

// Multiplies the extents of all dimensions: bounds 0 to 2 and 1 to 4 give 3 * 4 = 12. With no
// dimensions the loop is skipped and the result is 1.
std::size_t Variable::ElementCount() const {
  std::size_t n = 1;
  std::int16_t dims = HostArrayDimensions(array);
  for (std::int16_t d = 1; d <= dims; ++d) {
    std::int32_t b = HostArrayBounds(array, d);
    // One call returns both bounds, lower in the low 16 bits and upper in the high 16. The casts
    // restore the sign: 0x0003FFFF is -1 to 3, hence 5 elements, where an unsigned reading would
    // make the lower bound 65535.
    auto lower = static_cast<std::int16_t>(b & 0xFFFF);
    auto upper = static_cast<std::int16_t>((b >> 16) & 0xFFFF);
    n *= static_cast<std::size_t>(upper - lower + 1);
  }
  return n;
}

// The match is exact, so the caller must already have upper-cased the name and dropped its suffix.
// The map keeps ownership of the result.
Variable* Variables::Find(std::string_view upper_name) const {
  auto it = by_name_.find(upper_name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

// The name must not be present yet: emplace does not replace an existing entry, so check with Find
// first. The reference stays good as the map grows, because the map holds pointers and the
// Variable itself never moves.
Variable& Variables::Add(std::string_view upper_name, std::unique_ptr<Variable> v) {
  // Taken before the move, which leaves v null.
  Variable& ref = *v;
  by_name_.emplace(upper_name, std::move(v));
  return ref;
}

std::vector<std::string> Variables::Names() const {
  std::vector<std::string> names;
  for (const auto& [upper, v] : by_name_) names.push_back(v->shown);
  // The map has no order of its own. The sort compares bytes of the names as written, so "B" comes
  // before "a".
  std::sort(names.begin(), names.end());
  return names;
}

// The text is copied by its length, so zero bytes inside it are kept.
std::string BytesOf(HostString s) {
  std::uint16_t length = 0;
  const char* bytes = HostStringDeref(s, &length);
  return std::string(bytes, length);
}

// The caller owns the returned handle and must destroy it. The size is checked before the cast to
// 16 bits, which would otherwise turn 65,536 into 0.
HostString NewHostString(std::string_view bytes, int column) {
  if (bytes.size() > kMaxStringLength)
    Fail("string too long for a host string (65,535 bytes at most)", column);
  HostString s = HostStringCreate(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  // A null handle counts as failure only when there were bytes to store; for empty text it is an
  // acceptable result.
  if (s == nullptr && !bytes.empty()) Fail("out of memory", column);
  return s;
}

void AssignHostString(HostString* variable, const std::string& bytes, int column) {
  if (bytes.size() > kMaxStringLength)
    Fail("string too long for a host string (65,535 bytes at most)", column);
  if (bytes.size() == 0xFFFF) {
    // A length of 0xFFFF tells the host that the data is a string handle, so a text of exactly
    // that many bytes is made into a string first and assigned as one.
    HostString whole = NewHostString(bytes, column);
    // The status is kept so that the temporary string is destroyed before Fail is reached.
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
  // Types outside this range, or a value the host will not hand over, give a default Value instead
  // of an error.
  if (type < HOST_TYPE_INTEGER || type > HOST_TYPE_STRING || HostVariantValue(v, area) != 0)
    return Value();
  switch (type) {
    case HOST_TYPE_INTEGER: {
      std::int16_t x;
      std::memcpy(&x, area, sizeof x);
      return Value::OfInteger(x);
    }
    case HOST_TYPE_LONG: {
      std::int32_t x;
      std::memcpy(&x, area, sizeof x);
      return Value::OfLong(x);
    }
    case HOST_TYPE_SINGLE: {
      float x;
      std::memcpy(&x, area, sizeof x);
      return Value::OfSingle(x);
    }
    case HOST_TYPE_DOUBLE:
    // The language has no date type here, so a date is read as its underlying Double.
    case HOST_TYPE_DATE: {
      double x;
      std::memcpy(&x, area, sizeof x);
      return Value::OfDouble(x);
    }
    case HOST_TYPE_CURRENCY: {
      std::int64_t x;
      std::memcpy(&x, area, sizeof x);
      return Value::OfCurrency(x);
    }
    case HOST_TYPE_STRING: {
      HostString s;
      std::memcpy(&s, area, sizeof s);
      Value r;
      r.type = Type::String;
      r.text = BytesOf(s);
      return r;
    }
    default:
      return Value();
  }
}

// The variant takes on the type of the value, with no conversion.
void ToVariant(HostVariant* v, const Value& value, int column) {
  std::int16_t status = 0;
  switch (value.type) {
    case Type::Empty:
      HostVariantClear(v);
      return;
    case Type::Integer:
      status = HostSetVariant(v, HOST_TYPE_INTEGER, &value.integer);
      break;
    case Type::Long:
      status = HostSetVariant(v, HOST_TYPE_LONG, &value.long_);
      break;
    case Type::Single:
      status = HostSetVariant(v, HOST_TYPE_SINGLE, &value.single);
      break;
    case Type::Double:
      status = HostSetVariant(v, HOST_TYPE_DOUBLE, &value.double_);
      break;
    case Type::Currency:
      status = HostSetVariant(v, HOST_TYPE_CURRENCY, &value.currency);
      break;
    case Type::String: {
      HostString s = NewHostString(value.text, column);
      status = HostSetVariant(v, HOST_TYPE_STRING, &s);
      // The temporary is destroyed whether or not the call succeeded, so the variant must not
      // depend on this handle afterwards.
      HostStringDestroy(s);
      break;
    }
  }
  if (status != 0) Fail("out of memory", column);
}

// Values are copied out with memcpy, so the address needs no particular alignment. A Variant
// yields a default Value; FromVariant reads those.
Value LoadNumber(const void* address, VarType type) {
  switch (type) {
    case VarType::Integer: {
      std::int16_t x;
      std::memcpy(&x, address, sizeof x);
      return Value::OfInteger(x);
    }
    case VarType::Long: {
      std::int32_t x;
      std::memcpy(&x, address, sizeof x);
      return Value::OfLong(x);
    }
    case VarType::Single: {
      float x;
      std::memcpy(&x, address, sizeof x);
      return Value::OfSingle(x);
    }
    case VarType::Double: {
      double x;
      std::memcpy(&x, address, sizeof x);
      return Value::OfDouble(x);
    }
    case VarType::Currency: {
      std::int64_t x;
      std::memcpy(&x, address, sizeof x);
      return Value::OfCurrency(x);
    }
    case VarType::String: {
      HostString s;
      std::memcpy(&s, address, sizeof s);
      Value r;
      r.type = Type::String;
      r.text = BytesOf(s);
      return r;
    }
    case VarType::Variant:
      break;
  }
  return Value();
}

// Each number is converted before memory is written, so a conversion that fails leaves the old
// contents in place. Storing 5 at a Double address writes 5.0. A Variant is left unchanged here,
// as Store sends those to ToVariant.
void StoreAt(void* address, VarType type, const Value& value, int column) {
  switch (type) {
    case VarType::Integer: {
      auto x = ToInteger(value, column);
      std::memcpy(address, &x, sizeof x);
      return;
    }
    case VarType::Long: {
      auto x = ToLong(value, column);
      std::memcpy(address, &x, sizeof x);
      return;
    }
    case VarType::Single: {
      auto x = ToSingle(value, column);
      std::memcpy(address, &x, sizeof x);
      return;
    }
    case VarType::Double: {
      auto x = ToDouble(value, column);
      std::memcpy(address, &x, sizeof x);
      return;
    }
    case VarType::Currency: {
      auto x = ToCurrency(value, column);
      std::memcpy(address, &x, sizeof x);
      return;
    }
    case VarType::String:
      // The address must already hold a valid or null handle, because the host assigns over it.
      AssignHostString(static_cast<HostString*>(address), ToText(value, column), column);
      return;
    case VarType::Variant:
      return;
  }
}

Value Read(const Variable& v) {
  switch (v.type) {
    case VarType::Variant:
      return FromVariant(&v.variant);
    case VarType::String: {
      Value r;
      r.type = Type::String;
      r.text = BytesOf(v.string);
      return r;
    }
    default:
      // Address is not const, but LoadNumber only reads through it.
      return LoadNumber(const_cast<Variable&>(v).Address(), v.type);
  }
}

void Store(Variable& v, const Value& value, int column) {
  // The variant's current type is tested too, because its string member may be used as a handle
  // only while it holds a String.
  if (v.type == VarType::Variant && value.type == Type::String &&
      HostVariantType(&v.variant) == HOST_TYPE_STRING) {
    // A String over a String: the variant's own string takes the bytes, with no copy between.
    AssignHostString(&v.variant.value.string, value.text, column);
    return;
  }
  if (v.type == VarType::Variant) {
    ToVariant(&v.variant, value, column);
  } else {
    StoreAt(v.Address(), v.type, value, column);
  }
}

}  // namespace orbeline::cli
