/*
 * Classifies the kinds a routine can declare for its arguments and result: one function gives the
 * words shown to the user, the other says whether the kind is passed by reference. Both are plain
 * switches without state.
 */
#include "routine.h"

namespace orbeline::cli {

std::string_view KindName(Kind kind) noexcept {
  switch (kind) {
    case Kind::Void:
      return "nothing";
    case Kind::Integer:
      return "Integer";
    case Kind::Long:
      return "Long";
    case Kind::Single:
      return "Single";
    case Kind::Double:
      return "Double";
    case Kind::Currency:
      return "Currency";
    case Kind::StringRef:
      return "String by reference";
    case Kind::StringVal:
      return "String by value";
    // A result reads simply as String, while string arguments also say how they are passed.
    case Kind::StringResult:
      return "String";
    case Kind::IntegerRef:
      return "Integer by reference";
    case Kind::LongRef:
      return "Long by reference";
    case Kind::SingleRef:
      return "Single by reference";
    case Kind::DoubleRef:
      return "Double by reference";
    case Kind::Variant:
      return "Variant";
    case Kind::Array:
      return "Array";
    case Kind::Record:
      return "Record";
    case Kind::Control:
      return "Control";
    case Kind::Unsupported:
      return "unsupported kind";
  }
  // Reached only by a value outside the cases above; with no default, a compiler can warn when a
  // new Kind lacks a name.
  return "?";
}

bool IsByReference(Kind kind) noexcept {
  switch (kind) {
    case Kind::StringRef:
    case Kind::IntegerRef:
    case Kind::LongRef:
    case Kind::SingleRef:
    case Kind::DoubleRef:
    // Variant, Array and Record count as by reference although their names do not say so.
    case Kind::Variant:
    case Kind::Array:
    case Kind::Record:
      return true;
    default:
      return false;
  }
}

}  // namespace orbeline::cli
