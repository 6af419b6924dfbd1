// The prompt: statements typed at a terminal, one line at a time. An error is reported and the
// session goes on.
#pragma once

#include "interpreter.h"

namespace orbeline::cli {

// Runs the session until End (or Exit, Quit) or the end of input; answers the exit status.
// With line editing (libedit): history kept in the user's data folder, completion of routine
// names, built-ins and variables with Tab, Ctrl-C dropping the line being typed.
int RunPrompt(Interpreter& interpreter);

}  // namespace orbeline::cli
