// orbeline: an immediate window over every routine of the library.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter.h"
#include "orbeline/orbeline.h"
#include "routine.h"
#include "script.h"

namespace {

using orbeline::cli::Interpreter;

constexpr const char* kUsage = R"(usage: orbeline [options] [SCRIPT | -]

Runs statements over the routines of the library, in the manner of the host's immediate
window: from -e TEXT, from a script file (or - for standard input), from standard input when
it is not a terminal, or typed at the prompt.

options:
  -e TEXT     run TEXT (may be given more than once; no script is read then)
  --json      write one JSON object per statement instead of printed text
  --raw       print strings as their bytes, without escapes
  --list      list every routine with its argument and result kinds
  --version   show the library's version and the international settings in force
  --help      show this text

statements (several on a line with ":"; comments start with ' or Rem):
  ? expr; expr, expr      print (";" joins, "," moves to the next zone of 14 columns,
  Print expr              a trailing ";" or "," keeps the line open)
  x = expr   Let x = expr   a(1, 2) = expr
  Dim x As Integer|Long|Single|Double|Currency|String|Variant
  Dim a(1 To 3, 0 To 1) As Integer   (a bound alone counts from 0)
  Call R(args)   R args   (a routine's result may be printed: ? R(args))
  If cond Then statements [Else statements]
  End                    (stops the script)
  Error "text"           (stops the script with that message and exit status 1)

values: 123 (Integer when it fits, else Long), 123% 123& 1.5! 1.5# 1.5@ (Integer, Long,
  Single, Double, Currency), &H1F &O17, 1.5E3 (Double), "text" ("" is a quote).
  An undeclared variable comes into being at its first assignment, as a Variant unless its
  name ends in a type suffix (% & ! # @ $).
operators: ^  - (negation)  * /  \  Mod  + -  &  = <> < > <= >=  Not  And  Or  Xor  Eqv  Imp
built-ins: Chr$ Asc Len Left$ Right$ Mid$ String$ Space$ Hex$ Oct$ Str$ Val LCase$ UCase$
  LTrim$ RTrim$ Trim$ InStr CInt CLng CSng CDbl CCur Abs Sgn Int Fix Sqr LBound UBound
  Help("NAME") (a routine's kinds, or the routines whose names start with NAME)

calls: routine names are found without regard to letter case; every argument is converted to
  the kind the routine declares (a fraction rounds half to even; a value out of range is an
  overflow). A variable given where a routine takes a String or a number by reference is
  passed itself, so the routine can change it; an expression, or a variable in parentheses,
  passes a copy. Arrays pass by name. A record is a String variable (its bytes) or an array
  (its storage); a call that would reach beyond it is refused.

printing: as the host prints, a number has a blank before it (the place of a minus sign) and
  one after it, so ? -1; 2; -3 shows "-1  2 -3 ". Integers and Longs plainly, Singles to 7
  significant digits, Doubles to 15, Currency to 4 decimals, no zero before a decimal point
  (.5), exponents as 1E+07; Str$ keeps the blank before, & joins numbers without blanks. Strings
  print their bytes: printable ASCII as it stands, a backslash as \\, every other byte as
  \xHH (so CR LF prints as \x0D\x0A). --raw prints the bytes unchanged.

scripts: CR LF or LF line ends, a leading UTF-8 byte-order mark and a closing Ctrl-Z are all
  accepted, as files from either system have them.

errors give the script (or the -e, when there are several), the line and the column; a script
stops at the first one (exit status 1), the prompt goes on.
)";

void PrintVersion() {
  auto text = [](HostString s) {
    std::uint16_t length = 0;
    const char* bytes = HostStringDeref(s, &length);
    std::string out = orbeline::cli::EscapeBytes(std::string_view(bytes, length));
    HostStringDestroy(s);
    return out;
  };
  std::cout << "orbeline " << orbeline::cli::FormatNumber(orbeline::cli::Value::OfSingle(CGETVERSION())) << "\n"
            << "date format     " << text(CGETDATEFORMAT()) << "\n"
            << "hour format     " << text(CGETHOURFORMAT()) << "\n"
            << "date separator  " << text(CGETDATESEPARATOR()) << "\n"
            << "time separator  " << text(CGETTIMESEPARATOR()) << "\n"
            << "list separator  " << text(CGETLISTSEPARATOR()) << "\n";
}

std::string ReadAll(std::istream& in) {
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

int Finish(Interpreter::Outcome outcome, const Interpreter& interpreter) {
  if (outcome == Interpreter::Outcome::Error) {
    std::cerr << "orbeline: " << interpreter.LastError() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  orbeline::cli::Options options;
  std::vector<std::string> texts;
  std::string script;
  bool have_script = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-e") {
      if (i + 1 >= argc) {
        std::cerr << "orbeline: -e needs a text\n";
        return 2;
      }
      texts.push_back(argv[++i]);
    } else if (a == "--json") {
      options.json = true;
    } else if (a == "--raw") {
      options.raw = true;
    } else if (a == "--list") {
      for (const auto& r : orbeline::cli::LibraryRoutines()) std::cout << Interpreter::Describe(r) << "\n";
      return 0;
    } else if (a == "--version") {
      PrintVersion();
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "-" || a.empty() || a[0] != '-') {
      if (have_script) {
        std::cerr << "orbeline: give one script only\n";
        return 2;
      }
      script = a;
      have_script = true;
    } else {
      std::cerr << "orbeline: unknown option " << a << " (see --help)\n";
      return 2;
    }
  }

  Interpreter interpreter(orbeline::cli::LibraryRoutines(), std::cout, options);
  if (!texts.empty()) {
    // The -e texts are one script; with several, a message names the -e its line came from.
    std::vector<orbeline::cli::SourceLine> lines;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      auto part = orbeline::cli::SplitScript(texts[k], texts.size() > 1 ? "-e " + std::to_string(k + 1) : "");
      lines.insert(lines.end(), part.begin(), part.end());
    }
    return Finish(interpreter.RunScript(lines), interpreter);
  }
  if (have_script && script != "-") {
    std::string text, error;
    if (!orbeline::cli::ReadScriptFile(script, text, error)) {
      std::cerr << "orbeline: " << error << "\n";
      return 2;
    }
    return Finish(interpreter.RunScript(orbeline::cli::SplitScript(text, script)), interpreter);
  }
  if (have_script || !isatty(STDIN_FILENO)) {
    return Finish(interpreter.RunScript(orbeline::cli::SplitScript(ReadAll(std::cin), "")), interpreter);
  }

  // At the prompt an error is reported and the session goes on.
  std::string line;
  int number = 0;
  for (;;) {
    std::cout << "> " << std::flush;
    if (!std::getline(std::cin, line)) break;
    auto outcome = interpreter.RunLine(line, ++number);
    if (outcome == Interpreter::Outcome::Error) std::cerr << interpreter.LastError() << "\n";
    if (outcome == Interpreter::Outcome::Ended) break;
  }
  std::cout << "\n";
  return 0;
}
