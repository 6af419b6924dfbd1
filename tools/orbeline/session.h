// What an interactive session needs beside the language: where its history is kept, what a
// word at the cursor may complete to, and the greeting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog.h"

namespace orbeline::cli {

// The one line shown when the prompt starts.
inline constexpr const char* kGreeting =
    "orbeline: statements run as you type them. Help \"NAME\" (or Help \"CGET*\") shows routines, "
    "--help the language; End, Exit, Quit or Ctrl-D leaves, Ctrl-C drops the line.\n";

// The history file: $XDG_DATA_HOME/orbeline/history, else ~/.local/share/orbeline/history;
// "" when neither variable gives a folder (the history is then not kept).
std::string HistoryPath(const char* xdg_data_home, const char* home);

// The names that a word being typed may complete to, without regard to letter case: routines
// (as declared, in capitals), built-in functions and statements (as the help writes them) and
// the session's variables (as first written), sorted and without repeats.
std::vector<std::string> Completions(std::string_view word, const Catalog& catalog,
                                     const std::vector<std::string>& variables);

// The longest start that all the texts share, letter case compared as the first text has it.
std::string CommonPrefix(const std::vector<std::string>& texts);

}  // namespace orbeline::cli
