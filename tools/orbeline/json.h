// The --json form of results: one object per statement, strings and records in hex, floats also
// as their bits, so that another program reads exactly what the library gave.
#pragma once

#include <string>
#include <string_view>

#include "routine.h"
#include "value.h"
#include "variables.h"

namespace orbeline::cli {

std::string JsonString(std::string_view s);
std::string JsonNumber(const Value& v);
// "kind":..,"value":.. (and "length" or "bits"), without braces.
std::string JsonValueFields(const Value& v);

// What a by-reference argument holds after a call.
struct ByRefArgument {
  std::size_t argument = 0;
  std::string name;  // as written, "" for a temporary
  Kind kind = Kind::Void;
  void* address = nullptr;
  std::size_t size = 0;  // records: bytes
  VarType array_type = VarType::Variant;
  HostArray array = nullptr;
};
std::string JsonByRef(std::string_view routine, const ByRefArgument& b);

}  // namespace orbeline::cli
