/*
 * Turns results of statements and calls into JSON text built by plain string appending. JsonString
 * and JsonNumber make single values, JsonValueFields joins them into fields without braces, and
 * JsonByRef wraps those fields in an object for an argument read back from its address. The
 * address or array handle must therefore still be live when JsonByRef runs.
 */
#include "json.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace orbeline::cli {

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Without the unsigned cast, a byte such as E9 could be negative where char is signed, and
    // would format as a long run of F digits.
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
    case Type::Integer:
      return std::to_string(v.integer);
    case Type::Long:
      return std::to_string(v.long_);
    case Type::Single: {
      // JSON has no NaN or infinity, so these become null; JsonValueFields still adds their bits.
      if (!std::isfinite(v.single)) return "null";
      // Nine significant digits bring back the same Single when read again; a Double needs
      // seventeen.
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
      // JSON requires a digit before the point, so .5 becomes 0.5 and -.5 becomes -0.5.
      if (s.rfind(".", 0) == 0)
        s.insert(0, "0");
      else if (s.rfind("-.", 0) == 0)
        s.insert(1, "0");
      return s;
    }
    default:
      return "null";
  }
}

std::string JsonValueFields(const Value& v) {
  std::string out = "\"kind\":" + JsonString(TypeName(v.type)) + ",\"value\":";
  if (v.type == Type::String)
    return out + JsonString(HexBytes(v.text)) + ",\"length\":" + std::to_string(v.text.size());
  out += JsonNumber(v);
  char buffer[32];
  if (v.type == Type::Single) {
    // Copying the bytes reads the float's representation without breaking the aliasing rules; a
    // Single of 1 gives 3F800000.
    std::uint32_t bits;
    std::memcpy(&bits, &v.single, sizeof bits);
    std::snprintf(buffer, sizeof buffer, ",\"bits\":\"%08X\"", bits);
    out += buffer;
  } else if (v.type == Type::Double) {
    std::uint64_t bits;
    std::memcpy(&bits, &v.double_, sizeof bits);
    std::snprintf(buffer, sizeof buffer, ",\"bits\":\"%016llX\"",
                  static_cast<unsigned long long>(bits));
    out += buffer;
  }
  return out;
}

std::string JsonByRef(std::string_view routine, const ByRefArgument& b) {
  std::string j = "{\"routine\":" + JsonString(routine) +
                  ",\"argument\":" + std::to_string(b.argument) +
                  ",\"name\":" + (b.name.empty() ? std::string("null") : JsonString(b.name)) + ",";
  switch (b.kind) {
    case Kind::StringRef:
      j += JsonValueFields(LoadNumber(b.address, VarType::String));
      break;
    case Kind::IntegerRef:
    case Kind::LongRef:
    case Kind::SingleRef:
    case Kind::DoubleRef:
      j += JsonValueFields(LoadNumber(b.address, b.array_type));
      break;
    case Kind::Variant:
      j += "\"variant\":{" + JsonValueFields(FromVariant(static_cast<HostVariant*>(b.address))) +
           "}";
      break;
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
        // The upper bound is in the high 16 bits and the lower in the low 16, both signed. For
        // 0x0002FFFF the bounds are 2 and -1, so this dimension multiplies n by 4.
        std::int32_t bounds = HostArrayBounds(b.array, d);
        n *= static_cast<std::size_t>(static_cast<std::int16_t>((bounds >> 16) & 0xFFFF) -
                                      static_cast<std::int16_t>(bounds & 0xFFFF) + 1);
      }
      auto* base = static_cast<const unsigned char*>(HostArrayFirstElement(b.array));
      std::uint16_t size = HostArrayElementSize(b.array);
      // All dimensions come out as one flat list in storage order; a 2 by 3 array gives six
      // values.
      for (std::size_t k = 0; k < n; ++k) {
        Value element = LoadNumber(base + k * size, b.array_type);
        j += (k ? "," : "");
        j +=
            element.type == Type::String ? JsonString(HexBytes(element.text)) : JsonNumber(element);
      }
      j += "]";
      break;
    }
    default:
      break;
  }
  return j + "}";
}

}  // namespace orbeline::cli
