// Calls of the library's routines: every argument converted to the kind the routine declares,
// variables passed by reference (through temporaries where their types differ), records and
// arrays measured against what the routine will touch, and results brought back.
#pragma once

#include <string>
#include <vector>

#include "evaluator.h"
#include "routine.h"

namespace orbeline::cli {

// Calls routine with the arguments of call (an Apply). When json_byref is given, it receives one
// JSON object per by-reference argument as it stands after the call.
Value CallRoutine(const Routine& routine, const Expr& call, Evaluator& ev,
                  std::vector<std::string>* json_byref);

}  // namespace orbeline::cli
