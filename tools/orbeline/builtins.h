// The built-in functions of the language (Chr$, Len, Mid$, Val, CInt, LBound, Help, ...).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "evaluator.h"

namespace orbeline::cli {

struct Builtin {
  std::string_view name;
  int min_args, max_args;
};

std::span<const Builtin> Builtins();
// Null when upper is not the name (upper case, without suffix) of a built-in.
const Builtin* FindBuiltin(std::string_view upper);
// Calls the built-in e names; its argument count was checked.
Value CallBuiltin(const Expr& e, Evaluator& ev);

}  // namespace orbeline::cli
