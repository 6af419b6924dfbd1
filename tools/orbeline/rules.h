// What the immediate window must know about routines beyond their signatures: the element type
// an array argument must have, and how many bytes of a record argument a call will touch. The
// routines themselves cannot check either (they see a bare address or cover the storage at the
// width of their own type), so the program refuses a call that would reach past what it passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "routine.h"

namespace orbeline::cli {

// Null when an array of host element type element_type suits argument index of routine; else
// what the argument needs ("an array of Integer", ...).
const char* ArrayProblem(std::string_view routine, std::size_t index, std::int16_t element_type);

struct RecordNeed {
  bool known = false;          // false: the record's size is not known, refuse the call
  bool string_fields = false;  // the record is String fields: pass a String array
  std::size_t bytes = 0;       // bytes the call reaches into the record
};

// The bytes that record argument index of routine will touch, given the converted arguments.
RecordNeed RecordRequirement(const Routine& routine, std::size_t index, const Slot* arguments);

}  // namespace orbeline::cli
